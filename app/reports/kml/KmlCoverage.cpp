#include "app/reports/kml/KmlCoverage.h"

#include "app/document/MacVendor.h"
#include "app/document/SurveyData.h"
#include "app/heatmap/CoverageMap.h"
#include "app/reports/kml/RegionPolygons.h"

namespace {

/// What one placemark shows: an area, or all areas of a channel or a rate.
struct Layer {
    CoverageArea area; ///< the first of them
    CellMask cells;
    int cellCount = 0; ///< within the viewport, summed over the areas, also where nothing was surveyed
};

CellMask NodesInViewport(const GridLayout& grid, const std::optional<MapRect>& viewport) {
    CellMask inside(grid.CellCount());
    for (int node = 0; node < grid.CellCount(); ++node)
        inside[grid.Flipped(node)] = IsInViewport(viewport, grid.NodeMm(node % grid.cols, node / grid.cols).toPoint());
    return inside;
}

std::vector<Layer> CalcAreaAPIDs(const CoverageGrid& coverage, const CoverageOptions& options, const CellMask& inside) {
    std::vector<Layer> layers;
    std::map<int, std::size_t> layerByKey;
    for (int id = 1; id < std::ssize(coverage.areas); ++id) {
        const CoverageArea& area = coverage.areas[id];
        const int key = !options.IsGrouped() ? id : options.channels ? area.channel : area.rateMbps;
        const auto [slot, isNew] = layerByKey.try_emplace(key, layers.size());
        if (isNew)
            layers.push_back({area, CellMask(inside.size())});
        Layer& layer = layers[slot->second];
        const std::vector<int>& ids = coverage.GridOf(id).cells;
        for (std::size_t node = 0; node < ids.size(); ++node) {
            if (ids[node] == id && inside[node]) {
                ++layer.cellCount;
                layer.cells[node] = coverage.mask[node];
            }
        }
    }
    return layers;
}

CellMask Overlaps(const CoverageGrid& coverage, int threshold, const CellMask& inside) {
    CellMask cells(inside.size());
    for (std::size_t node = 0; node < cells.size(); ++node) {
        const auto count =
            std::ranges::count_if(coverage.areaGrids, [&](const RegionGrid& grid) { return grid.cells[node] != 0; });
        cells[node] = count >= threshold && inside[node] && coverage.mask[node];
    }
    return cells;
}

double HeightStep(const GridLayout& grid, int levels) {
    constexpr double kLeastStepM = 3;
    const double cellM = grid.CellSizeMm() / 1000;
    const double step = cellM * std::max(grid.cols, grid.rows) / std::max(levels, 1);
    return std::max(std::min(step, cellM * (grid.cols + grid.rows) * 0.04), kLeastStepM);
}

/// For each layer, how many larger ones lie below it. The rates of one access point share its largest one's place.
std::vector<int> RanksBySize(const std::vector<Layer>& layers, bool grouped) {
    std::vector<const Layer*> bySize;
    for (const Layer& layer : layers) {
        if (layer.cellCount > 0)
            bySize.push_back(&layer);
    }
    std::ranges::stable_sort(bySize, std::greater(), &Layer::cellCount);

    std::vector<int> ranks;
    for (const Layer& layer : layers) {
        const auto found = std::ranges::find_if(bySize, [&](const Layer* other) {
            return grouped ? other == &layer : other->area.apIndex == layer.area.apIndex;
        });
        ranks.push_back(found == bySize.end() ? 0 : int(found - bySize.begin()));
    }
    return ranks;
}

struct Caption {
    QString name;
    QString description;
};

Caption CaptionOf(const SurveyData& survey, const CoverageArea& area, const CoverageOptions& options,
                  const QString& labels) {
    if (options.surveyMap)
        return {"Confidence Area", "Confidence Area"};
    const QString channel = QString::number(area.channel);
    const QString rate = QString("%1Mbps").arg(area.rateMbps);
    if (options.IsGrouped())
        return options.channels ? Caption{"Ch " + channel, "Channel&nbsp;" + channel}
                                : Caption{"Rate: " + rate, "Data&nbsp;Rate:&nbsp;" + rate};

    const _APDetails& ap = survey.accessPoints[area.apIndex];
    const QString number = QString("AP#%1").arg(area.apIndex + 1);
    QString name = KmlCleanText(labels == "SSID" ? ap.ssid : labels == "AP#" ? number : ap.name);
    if (name.isEmpty())
        name = number;
    if (options.channels)
        name += "&nbsp;- Ch&nbsp;" + channel;
    if (options.rates)
        name += "&nbsp;- Rate:&nbsp;" + rate;
    return {name,
            number + "&nbsp;[" + KmlCleanText(LookupMACVendor(ap.mac)) + QString("]&nbsp;Ch&nbsp;%1").arg(ap.channel)};
}

void WriteLayer(KmlWriter& kml, const GridLayout& grid, const KmlCoverageLook& look, const Caption& caption, QRgb color,
                const CellMask& cells, double altitudeM) {
    const auto placemark = kml.Enter("Placemark", {{"name", caption.name}, {"Snippet", ""}});
    if (look.labels != "None" && look.labels != "No")
        kml.Add({{"description", caption.description}});
    kml.Add({{"visibility", "0"}, {"styleUrl", "#coverageMap"}});
    {
        const auto style = kml.Enter("Style");
        kml.Add("PolyStyle", {{"color", KmlColor(look.alpha, ToColorRef(color))}});
    }

    const auto coordinatesOf = [&](const Ring& ring) {
        QString coordinates;
        for (QPoint corner : ring)
            coordinates += kml.Coordinates(grid.NodeMm(corner.x(), grid.rows - corner.y()), altitudeM);
        return coordinates;
    };
    const auto geometry = kml.Enter("MultiGeometry");
    for (const RegionPolygon& region : FindRegionPolygons(cells, grid.cols, grid.rows)) {
        const auto polygon = kml.Enter("Polygon", {{"extrude", "0"}, {"altitudeMode", "relativeToGround"}});
        kml.AddRing("outerBoundaryIs", coordinatesOf(region.outline));
        for (const Ring& hole : region.holes)
            kml.AddRing("innerBoundaryIs", coordinatesOf(hole));
    }
}

} // namespace

double KmlWriteCoverageAreas(KmlWriter& kml, const CoverageGrid& coverage, const CoverageOptions& options,
                             const KmlCoverageLook& look, std::vector<_APLocation>& locations) {
    const GridLayout& grid = coverage.layout;
    const CellMask inside = NodesInViewport(grid, look.viewport);
    const std::vector<Layer> layers = CalcAreaAPIDs(coverage, options, inside);
    const bool showsOverlaps = options.overlapThreshold > 0;
    const auto levels = options.IsGrouped()
                            ? std::ranges::count_if(layers, [](const Layer& l) { return l.cellCount > 0; })
                            : std::ssize(coverage.areas) + showsOverlaps;
    const double step = HeightStep(grid, int(levels));
    const std::vector<int> ranks =
        options.strongestOnly ? std::vector<int>(layers.size()) : RanksBySize(layers, options.IsGrouped());
    if (options.surveyMap || layers.empty()) {
        for (_APLocation& location : locations)
            location.height = step;
    }

    double highest = 0;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const CoverageArea& area = layers[i].area;
        const double altitude = step + step * 0.5 * ranks[i];
        highest = std::max(highest, altitude);
        if (const auto own = std::ranges::find(locations, area.apIndex, &_APLocation::apIndex); own != locations.end())
            own->height = altitude;
        WriteLayer(kml, grid, look, CaptionOf(kml.Survey(), area, options, look.labels), area.color, layers[i].cells,
                   altitude);
    }
    if (showsOverlaps) {
        highest += step * 0.5;
        const Caption caption{"Overlaps Highlighted",
                              QString("%1 or more overlapping areas").arg(options.overlapThreshold)};
        WriteLayer(kml, grid, look, caption, kOverlapColor, Overlaps(coverage, options.overlapThreshold, inside),
                   highest);
    }
    return highest;
}
