#include "app/reports/kml/KmlAccessPoints.h"

#include "app/document/CZubDoc.h"
#include "app/document/MacVendor.h"

#include <QLineF>

#include <cmath>
#include <numbers>

namespace {

/// A position rounded to whole display units.
struct Pole {
    QPointF positionMm;
    double altitudeM;
};

double MmPerUnit(const KmlWriter& kml) {
    return ConvertUnits(1.0f, kml.DisplayUnit(), Unit::Millimetres);
}

Pole KmlAPPosition(const KmlWriter& kml, const KmlAPScene& scene, QPoint positionMm, double altitudeM) {
    const QPoint units(ConvertUnits(positionMm.x(), Unit::Millimetres, kml.DisplayUnit()),
                       ConvertUnits(positionMm.y(), Unit::Millimetres, kml.DisplayUnit()));
    return {QPointF(units) * MmPerUnit(kml), altitudeM < 0 ? scene.surfaceHeight(units) : altitudeM};
}

void AddPoint(KmlWriter& kml, const Pole& pole) {
    kml.Add("Point", {{"extrude", "1"},
                      {"altitudeMode", "relativeToGround"},
                      {"coordinates", kml.Coordinates(pole.positionMm, pole.altitudeM, 6)}});
}

QString Description(const KmlWriter& kml, KmlAPKind kind, const _APDetails* ap, const Pole& pole) {
    const bool isMarker = kind == KmlAPKind::Marker;
    QString html =
        QString("<table>  <tr><td colspan=2>%1</td></tr>").arg(isMarker ? "AP Marker" : "Estimated Location");
    const auto addRow = [&](const QString& label, const QString& value) {
        html += "  <tr><td>" + label + ":</td><td>" + KmlCleanText(value) + "</td></tr>";
    };
    if (ap) {
        if (isMarker)
            addRow("SSID", ap->ssid);
        addRow("MAC", LookupMACVendor(ap->mac));
        if (isMarker)
            addRow("Channel", QString::number(ap->channel));
        addRow("Mode", ap->infrastructure ? "Infra" : "Ad Hoc");
        addRow("Security", CZubDoc::FormatSecurity(ap->security));
    }
    // Only the short table of a marker without an access point keeps its last label on one line.
    return html + "  <tr><td nowrap>Lat, Lon:</td><td nowrap>" + kml.LatLonText(pole.positionMm) +
           "</td></tr>  <tr><td" + (ap ? "" : " nowrap") + ">X, Y:</td><td nowrap>" +
           kml.PositionText(pole.positionMm, 0) + "</td></tr></table>";
}

QString Name(const SurveyData& survey, KmlAPKind kind, const _APLocation& location, const _APDetails* ap) {
    const QString number = QString("AP#%1").arg(ap ? location.apIndex + 1 : 0);
    if (kind == KmlAPKind::EstimatedLocation && ap)
        return number + ": " + (ap->name.isEmpty() ? "" : ap->name + ", ") + QString("Ch%1, ").arg(ap->channel) +
               ap->ssid;
    const QString name =
        ap ? survey.markers.GetNameByAP(location.apIndex) : survey.markers.GetNameById(location.radioId);
    return name.isEmpty() ? number : name;
}

void WriteArrow(KmlWriter& kml, const QString& name, const Pole& from, const Pole& to) {
    constexpr double kHalfAngle = std::numbers::pi / 10;
    const _SurveyProps& floor = kml.Survey().props;
    const double averageSideM = (double(floor.width) + floor.height) / 2 / 1000;
    const double size = std::max(std::round(0.02 * averageSideM), 1.0) * MmPerUnit(kml);
    const QLineF back(to.positionMm, from.positionMm);
    if (back.length() <= 3 * size + 0.5)
        return;

    const QPointF tip = back.pointAt(size / back.length());
    const double side = 0.5 * size / std::sin(kHalfAngle);
    const double barbAltitude = to.altitudeM - (to.altitudeM - from.altitudeM) * side / back.length();
    const auto barb = [&](double turn) {
        const double angle = std::atan2(back.dy(), back.dx()) + turn;
        return kml.Coordinates(tip + side * QPointF(std::cos(angle), std::sin(angle)), barbAltitude, 6);
    };
    const QString tipCoordinates = kml.Coordinates(tip, to.altitudeM, 6);
    const auto placemark = kml.Enter("Placemark", {{"name", name},
                                                   {"Snippet", ""},
                                                   {"description", ""},
                                                   {"visibility", "0"},
                                                   {"styleUrl", "#msMovedAPMarkerArrow"}});
    kml.AddPolygon("relativeToGround", tipCoordinates + barb(-kHalfAngle) +
                                           kml.Coordinates(from.positionMm, from.altitudeM, 6) + barb(kHalfAngle) +
                                           tipCoordinates);
}

} // namespace

void KmlWriteAPPlacemark(KmlWriter& kml, const KmlAPScene& scene, KmlAPKind kind, const _APLocation& location) {
    const SurveyData& survey = kml.Survey();
    const _APDetails* ap = survey.IsAPIndex(location.apIndex) ? &survey.accessPoints[location.apIndex] : nullptr;
    const bool isMarker = kind == KmlAPKind::Marker;
    const QString name = KmlCleanText(Name(survey, kind, location, ap));
    const Pole pole = KmlAPPosition(kml, scene, {location.x, location.y}, location.height);
    {
        const auto placemark = kml.Enter("Placemark", {{"name", name}, {"visibility", "0"}, {"Snippet", ""}});
        kml.AddCData("description", Description(kml, kind, ap, pole));
        kml.Add({{"styleUrl", !isMarker ? "#msAPLocation" : ap ? "#msAPMarker" : "#msAPMarkerGray"}});
        AddPoint(kml, pole);
    }

    const auto proposal = std::ranges::find(scene.proposals, location.apIndex, &_MovedRefAP::apIndex);
    if (!isMarker || !ap || proposal == scene.proposals.end())
        return;
    const QString proposedName = name + " (Proposed Location)";
    const Pole proposed = KmlAPPosition(kml, scene, {proposal->x, proposal->y}, -1);
    {
        const auto placemark = kml.Enter("Placemark", {{"name", proposedName},
                                                       {"visibility", "0"},
                                                       {"Snippet", ""},
                                                       {"description", ""},
                                                       {"styleUrl", "#msMovedAPMarker"}});
        AddPoint(kml, proposed);
    }
    WriteArrow(kml, proposedName, pole, proposed);
}
