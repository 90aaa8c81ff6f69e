#include "app/reports/output/HeatmapRenderer.h"

#include "app/document/APFilter.h"
#include "app/document/MovedMarkers.h"
#include "app/heatmap/PictureTools.h"
#include "app/reports/kml/KmlHeatmap.h"
#include "app/reports/kml/KmlIcons.h"
#include "app/reports/model/DefaultTexts.h"
#include "app/reports/model/SecondarySurvey.h"
#include "app/reports/output/HtmlFragments.h"
#include "app/reports/output/ReportFont.h"

#include <QDir>
#include <QFontMetrics>

#include <algorithm>

namespace {

constexpr int kBalloonLegendWidth = 700;

std::optional<int> FixedEnd(int value) {
    return value == kAutomaticLegendEnd ? std::nullopt : std::optional(value);
}

} // namespace

HeatmapRenderer::HeatmapRenderer(RenderContext& context, const ReportItem& item) : OverlayRenderer(context, item) {}

HeatmapRenderer::~HeatmapRenderer() = default;

Status HeatmapRenderer::LoadSecondarySurvey() {
    m_secondary.reset();
    const QString path = m_item.Stored("SecondarySurveyFile");
    if (m_item.Kind() != ReportItemKind::DifferenceHeatmap || path.isEmpty())
        return Status::Ok();

    const QFileInfo file(QFileInfo(Survey().FilePath()).dir(), path);
    auto secondary = std::make_unique<CZubDoc>();
    if (!file.isFile() || !secondary->Load(file.filePath())) {
        return Status::Failure("The following file could not be loaded.  Make sure the file exists and\n"
                               "that it is a valid Halvern Survey File:\n\n" +
                               path);
    }

    const QString question = PlanMismatchQuestion(Survey(), *secondary);
    if (!question.isEmpty() && m_item.Stored("ConfirmDiffImageFiles") != "1") {
        const bool goOn = m_context.confirm(question);
        m_item.Set(goOn ? "ConfirmDiffImageFiles" : "SecondarySurveyFile", goOn ? "1" : "");
        Survey().SetModifiedFlag();
        if (!goOn) {
            RefreshDefaultText(m_item, "Caption", Survey());
            return Status::Ok();
        }
    }
    AlignSecondarySurvey(*secondary, Survey());
    m_secondary = std::move(secondary);
    return Status::Ok();
}

HeatmapRequest HeatmapRenderer::ReadRequest() const {
    HeatmapRequest request{.apFilter = m_item.APFilterText(),
                           .kind = ValueKindOf(m_item),
                           .movedAPs = ReadMovedMarkers(m_item.Element()),
                           .fixedMinimum = FixedEnd(m_settings.minimum),
                           .fixedMaximum = FixedEnd(m_settings.maximum),
                           .minimumShown = m_item.Number("MinSNR"),
                           .difference = m_item.Kind() == ReportItemKind::DifferenceHeatmap};
    if (IsDbmKind(request.kind) && request.minimumShown < 0)
        request.minimumShown -= kDbmOffset;
    if (!m_legend.Ticks().empty()) {
        request.minimumCap = std::ranges::min(m_legend.Ticks());
        request.maximumFloor = std::ranges::max(m_legend.Ticks());
    }
    if (request.difference) {
        const QString secondaryAPs = m_item.Stored("SecondaryAPFilter");
        if (secondaryAPs.isEmpty() || (!m_secondary && !m_item.Stored("SecondarySurveyFile").isEmpty()))
            request.apFilter.clear();
        request.comparisonFilter = APFilterFromLabels(secondaryAPs);
        request.comparison = m_secondary.get();
    }
    return request;
}

void HeatmapRenderer::Recalculate() {
    m_settings = ApplyLegendSettings(m_item);
    m_look = {m_settings.thresholds[0], m_settings.thresholds[1], LegendStyleOf(m_item), m_item.Number("Regions")};
    const std::optional<int> minimum = FixedEnd(m_settings.minimum);
    const std::optional<int> maximum = FixedEnd(m_settings.maximum);
    m_legend = {};
    m_legend.contourColors = m_look.style.colors;
    m_legend.SetLimits(m_settings.lowerLimit, m_settings.upperLimit);
    m_legend.SetRange(minimum.value_or(INT_MIN), maximum.value_or(INT_MAX));
    for (int threshold : m_settings.thresholds)
        m_legend.AddTick(threshold);

    m_request = ReadRequest();
    m_chart = DrawHeatmapImage(Survey(), MapSettings::For(Survey()), m_request, m_look);
    if (!m_chart.IsNull()) {
        m_legend.SetRange(minimum.value_or(TruncateToInt(std::floor(m_chart.levels.rangeLow))),
                          maximum.value_or(TruncateToInt(std::ceil(m_chart.levels.rangeHigh))));
        m_legend.SetLevels(m_chart.levels);
    }
    StartOver(m_request.apFilter, m_item.Kind() != ReportItemKind::InterferenceHeatmap);
}

void HeatmapRenderer::DrawPlanAndColors(QPainter& painter) const {
    m_page.DrawPlan(painter);
    if (!m_chart.IsNull()) {
        DrawColors(painter, m_chart.grid.layout.extent,
                   [this](const MapFrame& frame) { return Chart(m_chart.grid, m_look, frame).image; });
    }
}

QString HeatmapRenderer::MissingDataNotice() const {
    if (!m_chart.IsNull() || m_item.Kind() != ReportItemKind::InterferenceHeatmap)
        return {};
    const auto hasSweep = [](const _DataEntry& entry) { return entry.IsPlacedPoint() && entry.HasSpectrum(); };
    if (std::ranges::any_of(Survey().entries, hasSweep))
        return {};
    return "This survey holds no spectrum sweeps, so there is no interference to map. Turn on Collect Spectrum while "
           "surveying, with an adapter that can sweep, to record them.";
}

void HeatmapRenderer::RenderPage(QPainter& painter) const {
    DrawPlanAndColors(painter);
    DrawTrailAndAccessPoints(painter);
    if (const QString notice = MissingDataNotice(); !notice.isEmpty()) {
        // A bare plan would look like a map of a quiet site.
        const QRect page({0, 0}, m_page.Size());
        const QFont font = ReportFont(std::max(page.height() / 30, 10));
        const QStringList lines = WrapText(notice, font, page.width() * 0.8, true);
        const int lineHeight = QFontMetrics(font).height();
        QRect box(0, 0, int(page.width() * 0.8) + 2 * lineHeight, (int(lines.size()) + 1) * lineHeight);
        box.moveCenter(page.center());
        painter.save();
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 230));
        painter.drawRect(box);
        painter.setPen(Qt::black);
        painter.setFont(font);
        painter.drawText(box, Qt::AlignCenter, lines.join('\n'));
        painter.restore();
    }
}

std::optional<ValueRange> HeatmapRenderer::ValueAt(QPoint pagePoint) const {
    const QPoint position = m_page.Coords().WindowToMap(pagePoint.x(), pagePoint.y());
    if (!m_chart.Shows(position.x(), position.y()))
        return std::nullopt;
    const BandRange range = m_chart.RangeAt(position.x(), position.y());
    return ValueRange{range.low, range.high, ValueUnit()};
}

// A threshold outside the range that the user set widens the levels, but the values are clipped to that range. Printing
// the levels beyond it would tell the reader that no place is that weak or that strong.
PageLegend HeatmapRenderer::OutputLegend() const {
    constexpr double kJustInside = 1e-6;
    const ContourLevels& levels = m_chart.levels;
    const int first = levels.LevelOf(m_legend.GetRange().low + kJustInside);
    const int last = levels.LevelOf(m_legend.GetRange().high - kJustInside);
    PageLegend legend;
    legend.minimum = levels.LevelStart(first);
    legend.maximum = levels.LevelStart(last + 1);
    legend.unit = ValueUnit();
    for (int level = first; level <= last; ++level)
        legend.colors.emplace_back(ToQRgb(levels.levelColors[level]));
    return legend;
}

Status HeatmapRenderer::GenerateOutput(RptPageOutput& page) {
    if (const Status loaded = LoadSecondarySurvey(); !loaded)
        return loaded;
    m_page.FitPage({page.imageSize, page.imageSize});
    Recalculate();
    if (!m_chart.IsNull())
        page.legend = OutputLegend();
    if (page.format != ReportFormat::Kmz) {
        page.image = PaintImage([this](QPainter& painter) { RenderPage(painter); });
    } else if (page.legend) {
        page.image = PaintImage([this](QPainter& painter) { DrawPlanAndColors(painter); });
        WriteKml(page);
    }
    return Status::Ok();
}

void HeatmapRenderer::WriteKml(const RptPageOutput& page) const {
    KmlWriter kml(*page.kml, Survey());
    const QString legend =
        BuildHtmlLegend(*page.legend, kBalloonLegendWidth, '"' + KmlIconPath("GraphWhiteLine") + '"');
    KmlWriteHeatmapOverlay(kml, page.imageName, legend, m_page.ShownArea());

    const KmlSurface surface(kml, m_chart.grid, m_request.kind, m_request.difference, m_page.Viewport());
    {
        const auto folder = kml.Enter("Folder", {{"name", "3D Coverage Graph"}});
        KmlWriteCoverageGraph(kml, surface, HashString(m_request.apFilter.toLatin1()));
        KmlWriteGridPoints(kml, surface);
    }
    const bool namesChannels = !ParseAPFilter(m_request.apFilter, 0).channels.empty();
    WriteDataPoints(kml, namesChannels ? ContentSpectrum : ContentWiFi);
    WriteAccessPoints(kml, {[&](QPoint position) { return surface.HeightAt(position); }, m_request.movedAPs}, -1);
}
