#include "app/reports/kml/KmlItems.h"

#include "app/document/CMapCoords.h"
#include "app/document/SurveyData.h"
#include "app/heatmap/GridLayout.h"

namespace {

/// The floor plan, or what else the survey covers when it has none.
MapRect FloorRect(const SurveyData& survey) {
    return survey.props.IsPlanPlaced() ? survey.props.PlanRect() : CalcSurveyExtent(survey);
}

void WriteTable(KmlWriter& kml, const QString& name, const QString& style, const QString& html, QPoint positionMm) {
    const auto placemark =
        kml.Enter("Placemark",
                  {{"name", name}, {"Snippet", ""}, {"description", html}, {"styleUrl", style}, {"visibility", "0"}});
    kml.Add("Point", {{"altitudeMode", "clampToGround"}, {"coordinates", kml.Coordinates(positionMm) + '\n'}});
}

} // namespace

void KmlWriteImageOverlay(KmlWriter& kml, const QString& packedImage, QSize imageSize, QSize floorImageSize) {
    const _SurveyProps& props = kml.Survey().props;
    const auto lengthMm = [&](int pixels, int floorMm, int floorPixels) {
        return double(pixels) * (floorPixels > 0 ? double(floorMm) / floorPixels : props.scale);
    };
    MapRect area = FloorRect(kml.Survey());
    area.right = TruncateToInt(area.left + lengthMm(imageSize.width(), props.width, floorImageSize.width()));
    area.bottom = TruncateToInt(area.top - lengthMm(imageSize.height(), props.height, floorImageSize.height()));

    const auto overlay = kml.Enter("GroundOverlay", {{"name", "Image"}, {"visibility", "0"}, {"color", "ffffffff"}});
    kml.Add("Icon", {{"href", packedImage}});
    kml.AddLatLonBox(area);
}

void KmlWriteAPList(KmlWriter& kml, const QString& html) {
    const MapRect floor = FloorRect(kml.Survey());
    WriteTable(kml, "AP List", "#msAPList", html, {floor.right, floor.top});
}

void KmlWriteOverview(KmlWriter& kml, const QString& html) {
    const MapRect floor = FloorRect(kml.Survey());
    WriteTable(kml, "Survey Overview", "#msOverview", html, {floor.left, floor.top});
}

void KmlWritePagePicture(KmlWriter& kml, const QString& name, const QString& packedImage, QSize imageSize) {
    // A balloon much wider than this would cover the map that it belongs to.
    constexpr int kBalloonWidth = 400;
    const int width = std::min(imageSize.width(), kBalloonWidth);
    const int height = imageSize.width() > 0 ? imageSize.height() * width / imageSize.width() : 0;
    const QString html = QString("<img src=\"%1\" width=\"%2\" height=\"%3\"/>")
                             .arg(KmlCleanText(packedImage).toHtmlEscaped())
                             .arg(width)
                             .arg(height);
    const MapRect floor = FloorRect(kml.Survey());
    WriteTable(kml, name, "#msOverview", html, {(floor.left + floor.right) / 2, floor.top});
}

void KmlWriteValueChartCell(KmlWriter& kml, const QString& values, const MapRect& cell) {
    const QStringList lines = KmlCleanText(values).split('|');
    QString description = "Cell's Values<br><table border=1 cellpadding=1 cellspacing=0>";
    for (const QString& line : lines)
        description += "<tr><td nowrap>" + line.section(':', 0, 0) + "</td><td>" + line.section(':', 1) + "</td></tr>";
    description += "</table>";
    const KmlWriter::Elements heading = {{"name", lines.join("    ")},
                                         {"Snippet", ""},
                                         {"description", description},
                                         {"visibility", "0"},
                                         {"styleUrl", "#msValueChart"}};

    const QPointF topLeft(cell.left, cell.top);
    const QPointF bottomRight(cell.right, cell.bottom);
    QString ring;
    for (QPointF corner :
         {topLeft, QPointF(cell.right, cell.top), bottomRight, QPointF(cell.left, cell.bottom), topLeft})
        ring += kml.Coordinates(corner) + '\n';
    {
        const auto outline = kml.Enter("Placemark", heading);
        kml.AddPolygon("clampToGround", ring);
    }
    // Only a point shows its name when the pointer is over it.
    const auto label = kml.Enter("Placemark", heading);
    kml.Add("Point", {{"coordinates", kml.Coordinates((topLeft + bottomRight) / 2)}});
}
