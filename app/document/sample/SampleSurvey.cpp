#include "app/document/sample/SampleSurvey.h"

#include "app/document/CZubDoc.h"
#include "app/document/sample/OfficeFloor.h"
#include "app/document/sample/SampleReport.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

constexpr qint64 kStartTimeMs = 1'773'738'000'000; // 17 March 2026, 09:00 UTC
constexpr int kWeakestHeardDbm = -90;

struct SampleAP {
    const char* name;
    const char* ssid;
    QPointF position;
    int channel;
    ChannelWidth width;
    int maxRateMbps;
};

constexpr SampleAP kSampleAPs[] = {
    {"West", "Office", {9, 13.8}, 1, ChannelWidth::Mhz20, 144},
    {"East", "Office", {39, 13.8}, 11, ChannelWidth::Mhz20, 144},
    {"Reception", "Office-Guest", {24, 4}, 6, ChannelWidth::Mhz20, 72},
    {"Boardroom", "Office", {24, 22}, 36, ChannelWidth::Mhz80, 1300},
    {"Office 2", "Office", {9.5, 21.8}, 52, ChannelWidth::Mhz80, 867},
    {"Office 5", "Office", {38.5, 21.8}, 100, ChannelWidth::Mhz80, 867},
    {"Training", "Office", {13, 6}, 149, ChannelWidth::Mhz40, 400},
    {"Workshop", "Office-Guest", {41, 6}, 132, ChannelWidth::Mhz40, 400},
};

/// The standard distributions differ between libraries; the sample must not.
class Dice {
public:
    double Uniform() { return m_engine() / 4294967296.0; }
    double Spread(double width) {
        const double first = Uniform();
        return (first + Uniform() - 1) * width;
    }

private:
    std::mt19937 m_engine{2026};
};

QPoint Millimetres(QPointF metres) {
    return (metres * 1000).toPoint();
}

_APDetails MakeAP(int index, const QString& ssid, int channel, ChannelWidth width, int maxRateMbps) {
    _APDetails ap;
    ap.ssid = ssid;
    // From the block that is set aside for documentation, for as long as that lasts.
    ap.mac = QString::asprintf("00:00:5e:00:%02x:%02x", 0x53 + (index + 1) / 256, (index + 1) % 256);
    ap.channel = channel;
    ap.width = width;
    ap.maxRateMbps = maxRateMbps;
    ap.protocol = channel > 14 ? Protocol::AC : Protocol::N;
    ap.security = ssid.endsWith("Guest") ? Security::Clear : Security::WPA2;
    return ap;
}

double OpenSignalDbm(const _APDetails& ap, QPointF from, QPointF to) {
    constexpr double kBelowCeiling = 1.8;
    const double distance = std::hypot(QLineF(from, to).length(), kBelowCeiling);
    return (ap.channel > 14 ? -30 : -28) - 28 * std::log10(distance);
}

/// Associates with the strongest access point, and gets a worse link the weaker that is.
void AddPoint(SurveyData& survey, QPointF position, std::vector<_APStats> readings, Dice& dice) {
    _DataEntry& point = survey.entries.emplace_back();
    point.x = Millimetres(position).x();
    point.y = Millimetres(position).y();
    point.content = ContentWiFi;
    point.timeMs = kStartTimeMs + 9000 * std::ssize(survey.entries);
    point.readings = std::move(readings);
    if (point.readings.empty())
        return;
    const _APStats best = std::ranges::max(point.readings, {}, &_APStats::signalDbm);
    const double quality = std::clamp((best.signalDbm + 85) / 40.0, 0.05, 1.0);
    point.associatedAP = best.apIndex;
    // A link steps between a few standard rates.
    const int reachableMbps = qRound(std::ceil(quality * 3) / 3 * survey.accessPoints[best.apIndex].maxRateMbps);
    for (int rateMbps : {6, 24, 48, 72, 144, 270, 400, 867, 1300}) {
        if (rateMbps <= reachableMbps)
            point.link.dataRateMbps = rateMbps;
    }
    point.link.transmitErrors = qRound((1 - quality) * 12 * dice.Uniform());
    point.link.receiveErrors = qRound((1 - quality) * 20 * dice.Uniform());
    point.link.roundTripMs = qRound(2 + (1 - quality) * 25 + 3 * dice.Uniform());
}

SurveyData SimulatedSurvey(const QString& name) {
    SurveyData survey;
    survey.props.surveyName = name;
    survey.props.date = "2026/03/17";
    survey.props.time = "09:00";
    survey.props.notes = "This survey is simulated: the building is imaginary, and the readings were computed.";
    survey.adapterNames << "Simulated adapter";
    survey.apPane.apsChecked = "All";
    survey.gps = {{10, 50}, {0, 0}, 0};
    return survey;
}

void SetPlan(SurveyData& survey, const QImage& picture, float mmPerPixel) {
    _SurveyProps& props = survey.props;
    props.imageFilenameOriginal = "floor-plan.png";
    props.scale = mmPerPixel;
    props.scaleConfirmed = true;
    props.width = static_cast<int>(picture.width() * mmPerPixel);
    props.height = static_cast<int>(picture.height() * mmPerPixel);
    props.upperLeft = {0, props.height};
    survey.mapImage = CZubDoc::EncodePixmap(picture, props.imageFilenameOriginal);
}

void WalkOffice(SurveyData& survey, const OfficeFloor& floor) {
    constexpr int kPointsPerRow = 18;
    Dice dice;
    bool eastwards = true;
    for (const double y : {25.0, 21.6, 18.8, 15.6, 12.4, 9.4, 6.4, 3.0}) {
        for (int step = 0; step < kPointsPerRow; ++step) {
            const int column = eastwards ? step : kPointsPerRow - 1 - step;
            QPointF position(2.3 + column * 2.55, y);
            position.rx() += dice.Spread(0.2);
            position.ry() += dice.Spread(0.25);

            std::vector<_APStats> readings;
            for (int index = 0; index < std::ssize(kSampleAPs); ++index) {
                const _APDetails& ap = survey.accessPoints[index];
                const QPointF source = kSampleAPs[index].position;
                const double walls = floor.WallLossDb(source, position) * (ap.channel > 14 ? 1.4 : 1);
                const int signal = qRound(OpenSignalDbm(ap, source, position) - walls + dice.Spread(2.5));
                // The kitchen's microwave oven.
                const double oven = ap.channel > 14 ? 0 : std::max(0.0, 14 - QLineF({4, 3}, position).length());
                const int noise = qRound(-94 + oven + dice.Spread(1.5));
                const bool missed = dice.Uniform() < 0.02;
                if (signal >= kWeakestHeardDbm && !missed)
                    readings.push_back({index, signal, noise});
            }
            AddPoint(survey, position, std::move(readings), dice);
        }
        survey.entries.push_back(_DataEntry::Break());
        eastwards = !eastwards;
    }
}

void PlanRadios(PredictivePlan& plan) {
    // The floor is well covered, so the usual legend would paint all of it red.
    plan.properties.legendMin = -70;
    plan.properties.legendThreshold1 = -55;
    plan.properties.legendThreshold2 = -37;
    plan.properties.legendTransparency = 70;
    plan.configs.insert(++plan.lastConfigId, {"As installed"});
    for (const SampleAP& ap : kSampleAPs) {
        plan.aps.insert(++plan.lastAPId, {plan.lastConfigId, ap.name});
        _RadioInfo radio;
        radio.parentId = plan.lastAPId;
        radio.position = OfficeFloor::ToScene(ap.position);
        radio.height = 0.9;
        radio.position.y = static_cast<float>(radio.height * plan.properties.ceilingHeight);
        radio.channel = ap.channel;
        plan.checkedRadios.insert(plan.radios.AddRadio(radio));
    }
}

QImage DrawRoomGrid(QSize size, int roomPixels) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(QPen(Qt::darkGray, 2));
    for (int offset = 0; offset < std::max(size.width(), size.height()); offset += roomPixels) {
        painter.drawLine(offset, 0, offset, size.height());
        painter.drawLine(0, offset, size.width(), offset);
    }
    return picture;
}

} // namespace

std::vector<QPoint> SampleAPPositions() {
    std::vector<QPoint> positions;
    for (const SampleAP& ap : kSampleAPs)
        positions.push_back(Millimetres(ap.position));
    return positions;
}

SurveyData MakeSampleSurvey() {
    SurveyData survey = SimulatedSurvey("Sample Office (simulated)");
    _SurveyProps& props = survey.props;
    props.company = "Example Ltd.";
    props.contact = "Facilities desk";
    props.surveyor = "A. Surveyor";
    props.address = "1 Example Street";
    props.building = "Head office";
    props.floor = "3";
    props.area = "Whole floor";

    const OfficeFloor floor;
    SetPlan(survey, floor.Draw(), 1000.0f / OfficeFloor::kPixelsPerMetre);
    for (const SampleAP& sample : kSampleAPs) {
        const int index = static_cast<int>(survey.accessPoints.size());
        survey.accessPoints.push_back(MakeAP(index, sample.ssid, sample.channel, sample.width, sample.maxRateMbps));
        survey.accessPoints.back().name = sample.name;
        const QPoint position = Millimetres(sample.position);
        survey.markers.NewEntry(position.x(), position.y(), index, sample.name, survey.nextMarkerId++);
    }
    WalkOffice(survey, floor);
    floor.AddBarriersTo(survey.plan);
    PlanRadios(survey.plan);
    survey.apPane.thresholdLowDbm = -60;
    survey.apPane.thresholdHighDbm = -45;
    AddSampleReport(survey);
    return survey;
}

SurveyData MakeLargeSurvey(int points, int accessPoints, int readingsPerPoint) {
    constexpr double kSpacing = 2;
    constexpr int kPlanPixels = 2000;
    constexpr int kChannels[] = {1, 6, 11, 36, 52, 100, 149};

    const int columns = static_cast<int>(std::ceil(std::sqrt(1.5 * points)));
    const double width = (columns + 1) * kSpacing, depth = (points / std::max(columns, 1) + 2) * kSpacing;
    SurveyData survey = SimulatedSurvey("Large site (simulated)");
    SetPlan(survey, DrawRoomGrid({kPlanPixels, qRound(kPlanPixels * depth / width)}, kPlanPixels / 20),
            float(width * 1000 / kPlanPixels));

    Dice dice;
    std::vector<QPointF> sources;
    for (int index = 0; index < accessPoints; ++index) {
        const int channel = kChannels[index % std::size(kChannels)];
        survey.accessPoints.push_back(MakeAP(index, QString("Network %1").arg(index % 12 + 1), channel,
                                             channel > 14 ? ChannelWidth::Mhz80 : ChannelWidth::Mhz20,
                                             channel > 14 ? 867 : 144));
        const double x = dice.Uniform() * width;
        sources.emplace_back(x, dice.Uniform() * depth);
    }

    for (int number = 0; number < points; ++number) {
        const int row = number / columns, step = number % columns;
        const QPointF position(((row % 2 ? columns - 1 - step : step) + 1) * kSpacing, (row + 1) * kSpacing);
        std::vector<_APStats> readings;
        for (int index = 0; index < accessPoints; ++index)
            readings.push_back(
                {index, qRound(OpenSignalDbm(survey.accessPoints[index], sources[index], position) + dice.Spread(3)),
                 -95});
        std::ranges::stable_sort(readings, std::greater(), &_APStats::signalDbm);
        AddPoint(survey, position, {readings.begin(), readings.begin() + std::min(readingsPerPoint, accessPoints)},
                 dice);
        if (step == columns - 1 || number == points - 1)
            survey.entries.push_back(_DataEntry::Break());
    }
    return survey;
}
