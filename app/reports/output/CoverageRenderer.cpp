#include "app/reports/output/CoverageRenderer.h"

#include "app/document/CZubDoc.h"
#include "app/heatmap/MapLabels.h"
#include "app/reports/kml/KmlCoverage.h"
#include "app/reports/model/CoverageItem.h"
#include "app/reports/output/ReportFont.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>

void CoverageRenderer::Recalculate() {
    m_options = ReadCoverageOptions(m_item);
    m_map = {};
    if (!m_options.surveyMap || m_item.Value("ShowConfidenceArea") == "Yes")
        m_map = DrawAPCoverageMap(Survey(), MapSettings::For(Survey()), m_options, m_context.isCancelled);
    StartOver(m_options.apFilter, true);
}

std::pair<std::vector<_APLocation>, QStringList> CoverageRenderer::PlaceLabels(const QPainter& painter) const {
    const LabelMode mode = AreaLabelMode(m_item);
    std::vector<_APLocation> placed;
    QStringList crowded;
    if (mode == LabelMode::None || m_map.IsNull())
        return {placed, crowded};
    const float cellPixels = m_page.Coords().MapToWindowLenF(float(m_map.grid.layout.CellSizeMm()));
    for (const _APLocation& label : m_map.labels) {
        // The label's middle must lie in the area's own colour; its ends may reach a little beyond.
        const QSize box = LabelBoxSize(painter, LabelStyle::Light, LabelText(Survey(), label, mode));
        const float room = float(2 * label.roomCells - 1) * cellPixels;
        if (float(box.height()) <= room && float(box.width()) <= 2 * room)
            placed.push_back(label);
        else
            crowded << LabelText(Survey(), label, mode);
    }
    for (const _APLocation& label : m_map.crowdedOut)
        crowded << LabelText(Survey(), label, mode);
    crowded.removeDuplicates();
    return {placed, crowded};
}

void CoverageRenderer::RenderPage(QPainter& painter) const {
    m_page.DrawPlan(painter);
    if (!m_map.IsNull()) {
        DrawColors(painter, m_map.grid.layout.extent, [this](const MapFrame& frame) {
            return PaintCoverageAreas(m_map.grid, m_options.overlapThreshold, frame);
        });
    }
    DrawTrailAndAccessPoints(painter);
    const auto [placed, crowded] = PlaceLabels(painter);
    DrawAPMarkerLabels(painter, LabelStyle::Light, m_page.Coords(), Survey(), placed, m_page.Size(),
                       AreaLabelMode(m_item), m_locations);
    if (!crowded.isEmpty()) {
        // Said once, in place of labels stacked on top of each other.
        const QString note = QCoreApplication::translate("CoverageRenderer",
                                                         "No room for the labels of %1: other areas lie over theirs.")
                                 .arg(crowded.join(", "));
        const QFont font = ReportFont(std::max(m_page.Size().height() / 45, 9));
        const QRect page({0, 0}, m_page.Size());
        const QRect text = QFontMetrics(font).boundingRect(page.adjusted(8, 8, -8, -8), Qt::TextWordWrap, note);
        const QRect box = text.adjusted(-4, -2, 4, 2).translated(0, page.height() - text.bottom() - 10);
        painter.save();
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 230));
        painter.drawRect(box);
        painter.setPen(Qt::black);
        painter.setFont(font);
        painter.drawText(box.adjusted(4, 2, -4, -2), Qt::TextWordWrap, note);
        painter.restore();
    }
}

PageLegend CoverageRenderer::Key() const {
    PageLegend key;
    if (m_map.IsNull() || m_options.surveyMap)
        return key;
    const LabelMode mode = m_options.colorPerAP ? (m_options.channels ? LabelMode::ChannelsAndAPs
                                                   : m_options.rates  ? LabelMode::DataRatesAndAPs
                                                                      : LabelMode::Name)
                                                : LabelMode::None;
    // Sorted by what the colours stand for, and one entry for each colour.
    std::vector<std::tuple<int, int, QString, QRgb>> entries;
    for (std::size_t id = 1; id < m_map.grid.areas.size(); ++id) {
        const CoverageArea& area = m_map.grid.areas[id];
        QString name;
        int order = area.apIndex;
        if (mode != LabelMode::None) {
            name = LabelText(Survey(), {.apIndex = area.apIndex, .groupValue = area.rateMbps}, mode);
        } else if (m_options.rates) {
            name = QString("%1 Mbps").arg(area.rateMbps);
            order = area.rateMbps;
        } else {
            name = QString("Ch %1").arg(area.channel);
            order = area.channel;
        }
        entries.emplace_back(order, area.rateMbps, name, QColor(area.color).rgb());
    }
    std::ranges::sort(entries);
    for (const auto& [order, rate, name, color] : entries) {
        const auto same = std::ranges::find(key.colors, QColor(color));
        if (same == key.colors.end()) {
            key.colors.emplace_back(color);
            key.names << name;
        } else if (QString& shared = key.names[int(same - key.colors.begin())]; !shared.split(", ").contains(name)) {
            shared += ", " + name;
        }
    }
    return key;
}

Status CoverageRenderer::GenerateOutput(RptPageOutput& page) {
    if (page.format != ReportFormat::Kmz) {
        const Status status = MapRenderer::GenerateOutput(page);
        if (const PageLegend key = Key(); status && !key.colors.empty())
            page.legend = key;
        return status;
    }

    Recalculate();
    KmlWriter kml(*page.kml, Survey());
    double highest = 0;
    if (!m_map.IsNull()) {
        // Only a choice to label nothing leaves the balloons empty; a survey map has no such choice.
        const KmlCoverageLook look{m_item.Value("LabelAPs"), Opacity(), m_page.Viewport()};
        highest = KmlWriteCoverageAreas(kml, m_map.grid, m_options, look, m_locations);
    }
    WriteDataPoints(kml, ContentWiFi);
    WriteAccessPoints(kml, {}, highest);
    return Status::Ok();
}
