#include "app/reports/kml/KmlHeatmap.h"

#include "app/document/Spectrum.h"
#include "app/heatmap/CoverageTables.h"
#include "app/reports/kml/KmlIcons.h"

#include <cmath>

namespace {

QString LegendStyleBlock() {
    return QString(R"(<style media="all" type="text/css">
table.legend {
	background-color:#FFFFFF;
	border: 0;
	margin-left: auto;
	margin-right: auto;
	border-bottom:1px solid #000;
}
td.legend {
	padding: 0px;
	border-width:0px 0px 20px 0px;
	border-style:solid;
}
table.legendnumbers {
	background-color:#FFFFFF;
	border: 0;
	margin-left: auto;
	margin-right: auto;
}
td.legendnumbers {
	padding: 0px;
	border: 0;
	text-align: center;
	vertical-align:text-top;
	background: #fff url("%1") no-repeat bottom center;
}
.legendblock {
	margin-left: auto;
	margin-right: auto;
}
</style>
)")
        .arg(KmlIconPath("GraphLegendTick"));
}

/// A quadrilateral stays whole when it rises from its lowest corner to the opposite one.
bool IsOneSlope(const KmlSurface& surface, const std::vector<int>& corners) {
    const auto lowest =
        std::ranges::min_element(corners, {}, [&](int node) { return surface.HeightOf(node); }) - corners.begin();
    const auto decimetres = [&](int step) { return int(surface.HeightOf(corners[(lowest + step) % 4]) * 10); };
    return decimetres(2) >= decimetres(1) && decimetres(2) >= decimetres(3);
}

QString FrequencyRow(int channel) {
    const int row = SpectrumChannelIndex(channel);
    const int lowMhz = row < 0 ? kSweep24StartMhz : SpectrumChannelTable[row].lowMhz;
    const int highMhz =
        row < 0 ? kSweep24StartMhz + kSweep24Size / kSweep24BinsPerMhz - 1 : SpectrumChannelTable[row].highMhz;
    return QString::asprintf("  <tr><td>Freq. Range:</td><td>%.3fGHz - %.3fGHz</td></tr>", lowMhz / 1000.0,
                             highMhz / 1000.0);
}

} // namespace

KmlSurface::KmlSurface(const KmlWriter& kml, const HeatmapGrid& grid, HeatmapValueKind kind, bool difference,
                       std::optional<MapRect> viewport)
    : m_grid(grid), m_kind(kind), m_difference(difference), m_viewport(viewport), m_scale(kml.KmlAltitudeScale()) {
    if (difference)
        m_lift = std::trunc(100 * m_scale) - std::min(std::trunc(std::ranges::min(grid.unclippedValues)), 0.0f);
}

bool KmlSurface::Shows(int node) const {
    return m_grid.shown[Layout().Flipped(node)] && IsInViewport(m_viewport, PositionMm(node).toPoint());
}

double KmlSurface::HeightAt(QPoint position) const {
    const GridLayout& grid = Layout();
    const double reach = std::ceil(std::sqrt(2.0) * grid.cellSize);
    const int firstColumn = (position.x() - grid.originX) / grid.cellSize;
    const int firstRow = (position.y() - grid.originY) / grid.cellSize;
    double weights = 0;
    double sum = 0;
    for (int row = std::max(firstRow, 0); row <= std::min(firstRow + 1, grid.rows - 1); ++row) {
        for (int column = std::max(firstColumn, 0); column <= std::min(firstColumn + 1, grid.cols - 1); ++column) {
            const double distance = std::hypot(position.x() - grid.CellX(column), position.y() - grid.CellY(row));
            const double weight = std::max(reach - distance, 0.0);
            weights += weight;
            sum += weight * HeightOf(row * grid.cols + column);
        }
    }
    return weights > 0 ? sum / weights : 0;
}

QString KmlSurface::ValueText(int node) const {
    return QString::number(std::lround(m_grid.unclippedValues[node]) + m_grid.offset) +
           HeatmapValueUnit(m_kind, m_difference);
}

QString KmlSurface::ValueName() const {
    QString name = kHeatmapValueNames[int(m_kind)];
    if (IsDbmKind(m_kind))
        name += m_kind == HeatmapValueKind::Signal ? " Strength" : " Level";
    return m_difference ? name + " Difference" : name;
}

void KmlWriteHeatmapOverlay(KmlWriter& kml, const QString& packedImage, const QString& legendHtml,
                            const MapRect& area) {
    const auto folder = kml.Enter("Folder", {{"name", "Heatmap Image"}});
    {
        const auto overlay =
            kml.Enter("GroundOverlay", {{"name", "Heatmap"}, {"visibility", "0"}, {"color", "80ffffff"}});
        kml.Add("Icon", {{"href", packedImage}});
        kml.AddLatLonBox(area);
    }
    const auto legend = kml.Enter("Placemark", {{"name", "Legend"},
                                                {"Snippet", ""},
                                                {"description", LegendStyleBlock() + legendHtml},
                                                {"visibility", "0"},
                                                {"styleUrl", "#clickablePoly"}});
    const auto [north, south, west, east] = kml.BoxOf(area);
    QString ring;
    for (auto [longitude, latitude] :
         {std::pair(west, north), {east, north}, {east, south}, {west, south}, {west, north}})
        ring += QString::asprintf("%f,%f\n", longitude, latitude);
    kml.AddPolygon("clampToGround", ring);
}

void KmlWriteCoverageGraph(KmlWriter& kml, const KmlSurface& surface, quint32 colorIndex) {
    const auto placemark =
        kml.Enter("Placemark", {{"name", "Coverage Graph"}, {"visibility", "0"}, {"styleUrl", "#coverageMap"}});
    {
        const auto style = kml.Enter("Style");
        kml.Add("PolyStyle", {{"color", KmlColor(0x7F, CoveragePalette[colorIndex % CoveragePalette.size()])}});
    }

    const GridLayout& grid = surface.Layout();
    QStringList coordinates;
    for (int node = 0; node < grid.CellCount(); ++node)
        coordinates << (surface.Shows(node) ? kml.Coordinates(surface.PositionMm(node), surface.HeightOf(node))
                                            : QString());
    const auto addPolygon = [&](const std::vector<int>& nodes) {
        QString ring;
        for (int node : nodes)
            ring += coordinates[node];
        kml.AddPolygon("relativeToGround", ring + coordinates[nodes.front()]);
    };

    const auto geometry = kml.Enter("MultiGeometry");
    for (int row = 0; row + 1 < grid.rows; ++row) {
        for (int column = 0; column + 1 < grid.cols; ++column) {
            const int first = row * grid.cols + column;
            std::vector corners = {first, first + 1, first + grid.cols + 1, first + grid.cols};
            std::erase_if(corners, [&](int node) { return coordinates[node].isEmpty(); });
            if (corners.size() == 4 && !IsOneSlope(surface, corners)) {
                addPolygon({corners[0], corners[1], corners[2]});
                addPolygon({corners[0], corners[2], corners[3]});
            } else if (corners.size() >= 3) {
                addPolygon(corners);
            }
        }
    }
}

void KmlWriteGridPoints(KmlWriter& kml, const KmlSurface& surface, std::optional<int> spectrumChannel) {
    QString namePrefix;
    if (spectrumChannel)
        namePrefix = *spectrumChannel == 0 ? "All Channels Combined: " : QString("Channel %1: ").arg(*spectrumChannel);
    const QString label = spectrumChannel ? "Max Noise Level" : surface.ValueName();
    const QString frequencies = spectrumChannel ? FrequencyRow(*spectrumChannel) : QString();

    const auto folder = kml.Enter("Folder", {{"name", "Grid Points"}});
    for (int node = 0; node < surface.Layout().CellCount(); ++node) {
        if (!surface.Shows(node))
            continue;
        const QPointF position = surface.PositionMm(node);
        const QString value = surface.ValueText(node);
        const auto placemark = kml.Enter("Placemark", {{"name", namePrefix + value}, {"visibility", "0"}});
        kml.AddCData("description", "<table>  <tr><td>" + label + ":</td><td nowrap>" + value + "</td></tr>" +
                                        frequencies + "  <tr><td>Lat, Lon:</td><td nowrap>" + kml.LatLonText(position) +
                                        "</td></tr>  <tr><td>X, Y:</td><td nowrap>" + kml.PositionText(position) +
                                        "</td></tr></table>");
        kml.Add({{"styleUrl", "#msVertice"}});
        kml.Add("Point", {{"altitudeMode", "relativeToGround"},
                          {"coordinates", kml.Coordinates(position, surface.HeightOf(node))}});
    }
}
