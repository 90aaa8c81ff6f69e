#include "app/heatmap/MapLabels.h"

#include "app/document/SurveyData.h"
#include "app/heatmap/MarkerImages.h"

#include <QCoreApplication>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kTextFlags = int(Qt::AlignCenter) | Qt::TextWordWrap;
/// On a screen or any other device of low resolution, both label fonts are a little larger.
constexpr int kLowResolutionDpi = 96;
constexpr double kLowResolutionPoints = 7.5;

struct LabelLook {
    QColor text;
    QColor fill;
    double points;
    int risePx;               ///< how far above its place a label stands
    QMargins drawnBeyondText; ///< how much more than the text the box covers
    double cornerRadius;
};

LabelLook LookOf(LabelStyle style) {
    if (style == LabelStyle::Dark)
        return {Qt::white, Qt::black, 6, 14, {0, -2, 1, 0}, 1};
    return {Qt::black, QColor(0xE0, 0xE0, 0xE0), 7, 0, {2, 0, 2, 1}, 5};
}

QFont LabelFont(const QPainter& painter, LabelStyle style) {
    QFont font("Arial");
    font.setStyleHint(QFont::SansSerif, QFont::NoSubpixelAntialias);
    const bool lowResolution = painter.device() && painter.device()->logicalDpiY() <= kLowResolutionDpi;
    font.setPointSizeF(lowResolution ? kLowResolutionPoints : LookOf(style).points);
    return font;
}

/// A label wraps at about sixteen letters, so that a long name makes it taller rather than wide across the plan.
QSize TextBoxSize(const QFontMetrics& metrics, const QString& text) {
    const QRect wrapArea(0, 0, metrics.horizontalAdvance("Xxxxxxxxxxxxxxxx"), 0);
    return metrics.boundingRect(wrapArea, kTextFlags, text).size();
}

} // namespace

QSize LabelBoxSize(const QPainter& painter, LabelStyle style, const QString& text) {
    return TextBoxSize(QFontMetrics(LabelFont(painter, style), painter.device()), text);
}

LabelMode ParseLabelMode(const QString& text) {
    using enum LabelMode;
    static const std::map<QString, LabelMode> kModes = {{"None", None},
                                                        {"No", None},
                                                        {"Name", Name},
                                                        {"SSID", SSID},
                                                        {"DataRates", DataRates},
                                                        {"DataRates+APs", DataRatesAndAPs},
                                                        {"Channels", Channels},
                                                        {"Channels+APs", ChannelsAndAPs},
                                                        {"Yes, with labels", MarkerName}};
    const auto found = kModes.find(text);
    return found == kModes.end() ? APNumber : found->second;
}

QString LabelText(const SurveyData& survey, const _APLocation& location, LabelMode mode) {
    if (!survey.IsAPIndex(location.apIndex)) {
        const QString name = survey.markers.GetNameById(location.radioId);
        return name.isEmpty() ? QCoreApplication::translate("MapLabels", "Unnamed AP Marker") : name;
    }
    const _APDetails& ap = survey.accessPoints[location.apIndex];
    const QString number = QStringLiteral("AP#%1").arg(location.apIndex + 1);
    const QString name = ap.name.isEmpty() ? number : ap.name;
    const QString rate = QStringLiteral("%1Mbps").arg(location.groupValue);
    const QString channel = QStringLiteral("Ch %1").arg(std::max(ap.channel, 0));
    switch (mode) {
    case LabelMode::Name:
    case LabelMode::MarkerName:
        return name;
    case LabelMode::SSID:
        return ap.ssid.isEmpty() ? number : ap.ssid;
    case LabelMode::DataRates:
        return rate;
    case LabelMode::DataRatesAndAPs:
        return rate + ": " + name;
    case LabelMode::Channels:
        return channel;
    case LabelMode::ChannelsAndAPs:
        return channel + ": " + name;
    default:
        return number;
    }
}

void SeparateLabels(std::vector<QRect>& labels, int pictureHeight, std::size_t fixed) {
    for (auto label = labels.begin() + fixed; label != labels.end(); ++label) {
        const int firstTop = label->top();
        int up = firstTop;
        int down = firstTop;
        const auto isInTheWay = [&](const QRect& placed) { return placed.intersects(*label); };
        for (auto other = label; (other = std::find_if(labels.begin(), label, isInTheWay)) != label;) {
            up = std::min(up, other->top() - label->height());
            down = std::max(down, other->top() + other->height());
            const bool goesUp = down + label->height() > pictureHeight || (up >= 0 && firstTop - up < down - firstTop);
            label->moveTop(goesUp ? up : down);
        }
    }
}

void DrawAPMarkerLabels(QPainter& painter, LabelStyle style, const CMapCoords& coords, const SurveyData& survey,
                        const std::vector<_APLocation>& locations, QSize pictureSize, LabelMode mode,
                        const std::vector<_APLocation>& keepClear) {
    if (mode == LabelMode::None)
        return;
    const LabelLook look = LookOf(style);
    const QFont font = LabelFont(painter, style);
    const QFontMetrics metrics(font, painter.device());

    const QRect page = QRect({0, 0}, pictureSize).adjusted(-1, -1, 2, 2);
    const QRect icon(-kAPMarkerHalfSize, -kAPMarkerHalfSize, kAPPictureSize, kAPPictureSize);

    QStringList texts;
    std::vector<QRect> boxes;
    for (const _APLocation& marker : keepClear) {
        if (const QPoint center = coords.MapToWindow(marker.x, marker.y); page.contains(center))
            boxes.push_back(icon.translated(center));
    }
    const std::size_t iconCount = boxes.size();
    for (const _APLocation& location : locations) {
        const QPoint anchor = coords.MapToWindow(location.x, location.y);
        // What belongs to a place outside the viewport must not be pushed into it.
        if (!page.contains(anchor))
            continue;
        texts << LabelText(survey, location, mode);
        const QSize text = TextBoxSize(metrics, texts.back());
        // The marker's picture keeps its size in pixels while the text grows with the resolution, so a label above
        // it rises by as much as its lower half needs to stay clear of the picture.
        const int rise = style == LabelStyle::Dark
                             ? std::max(look.risePx, kAPMarkerHalfSize + (text.height() - text.height() / 2) - 3)
                             : look.risePx;
        QRect box(anchor - QPoint(text.width() / 2, text.height() / 2 + rise), text);
        box.moveLeft(std::max(std::min(box.left(), pictureSize.width() - box.width()), 0));
        box.moveTop(std::max(std::min(box.top(), pictureSize.height() - box.height()), 0));
        boxes.push_back(box);
    }
    SeparateLabels(boxes, pictureSize.height(), iconCount);
    boxes.erase(boxes.begin(), boxes.begin() + iconCount);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font);
    painter.setBrush(look.fill);
    for (int i = 0; i < texts.size(); ++i) {
        const QRect drawn = boxes[i] + look.drawnBeyondText;
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(drawn, look.cornerRadius, look.cornerRadius);
        painter.setPen(look.text);
        painter.drawText(drawn, kTextFlags | Qt::TextDontClip, texts[i]);
    }
    painter.restore();
}
