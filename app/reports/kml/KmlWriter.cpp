#include "app/reports/kml/KmlWriter.h"

#include "app/document/SurveyData.h"
#include "app/shell/base/CConfig.h"
#include "app/shell/base/Text.h"

QString KmlCleanText(QString text) {
    for (QChar& character : text) {
        if (character.category() == QChar::Other_Control)
            character = ' ';
    }
    return text.replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;");
}

QString KmlColor(int alpha, quint32 blueGreenRed) {
    return QString::asprintf("%02x%06x", alpha, blueGreenRed);
}

KmlWriter::KmlWriter(QXmlStreamWriter& xml, const SurveyData& survey)
    : m_xml(xml), m_survey(survey), m_unit(CConfig::GetUnits()) {}

KmlWriter::Scope KmlWriter::Enter(const QString& name, Elements children) {
    m_xml.writeStartElement(name);
    Add(children);
    return Scope(m_xml);
}

void KmlWriter::Add(Elements elements) {
    for (const auto& [name, text] : elements)
        m_xml.writeTextElement(name, XmlSafe(text));
}

void KmlWriter::AddCData(const QString& name, const QString& text) {
    const Scope element = Enter(name);
    m_xml.writeCDATA(XmlSafe(text)); // Qt splits the section at every "]]>".
}

void KmlWriter::AddRing(const QString& boundary, const QString& coordinates) {
    const Scope element = Enter(boundary);
    Add("LinearRing", {{"coordinates", coordinates}});
}

void KmlWriter::AddPolygon(const QString& altitudeMode, const QString& coordinates) {
    const Scope polygon = Enter("Polygon", {{"altitudeMode", altitudeMode}});
    AddRing("outerBoundaryIs", coordinates);
}

void KmlWriter::AddLatLonBox(const MapRect& area) {
    const auto degrees = [](double value) { return QString::number(value, 'f', 6); };
    const KmlLatLonBox box = BoxOf(area);
    const Scope element = Enter("LatLonBox", {{"north", degrees(box.north)},
                                              {"south", degrees(box.south)},
                                              {"west", degrees(box.west)},
                                              {"east", degrees(box.east)}});
    if (m_survey.gps.mapNorth != 0)
        Add({{"rotation", QString::number(qint64(m_survey.gps.mapNorth) - 360)}});
}

GeoPoint KmlWriter::SurveyToLonLat(QPointF positionMm) const {
    return m_survey.gps.GeoFromMap(positionMm.x(), positionMm.y());
}

KmlLatLonBox KmlWriter::BoxOf(const MapRect& area) const {
    // The viewer turns the box about its middle, so only the middle is turned about the reference point here.
    GpsReference upright = m_survey.gps;
    const int north = std::exchange(upright.mapNorth, 0);
    const QPointF middle =
        (QPointF(area.left, area.top) + QPointF(area.right, area.bottom)) / 2 - upright.gpsMapPosition;
    const QPointF shift =
        QPointF(RotateNorthX(north, middle.x(), middle.y()), RotateNorthY(north, middle.x(), middle.y())) - middle;
    const GeoPoint topLeft = upright.GeoFromMap(area.left + shift.x(), area.top + shift.y());
    const GeoPoint bottomRight = upright.GeoFromMap(area.right + shift.x(), area.bottom + shift.y());
    return {topLeft.latitude, bottomRight.latitude, topLeft.longitude, bottomRight.longitude};
}

QString KmlWriter::Coordinates(QPointF positionMm) const {
    const GeoPoint place = SurveyToLonLat(positionMm);
    return QString::number(place.longitude, 'f', 6) + ',' + QString::number(place.latitude, 'f', 6);
}

QString KmlWriter::Coordinates(QPointF positionMm, double altitudeM, int altitudeDecimals) const {
    return Coordinates(positionMm) + ',' + QString::number(altitudeM, 'f', altitudeDecimals) + '\n';
}

QString KmlWriter::LatLonText(QPointF positionMm) const {
    const GeoPoint place = SurveyToLonLat(positionMm);
    return QString::asprintf("(%.6f, %.6f)", place.latitude, place.longitude);
}

QString KmlWriter::PositionText(QPointF positionMm, int decimals) const {
    const auto length = [&](double mm) {
        return QString::number(ConvertUnits(float(mm), Unit::Millimetres, m_unit), 'f', decimals) +
               (m_unit == Unit::Feet ? "ft" : "m");
    };
    return '(' + length(positionMm.x()) + ", " + length(positionMm.y()) + ')';
}

float KmlWriter::KmlAltitudeScale() const {
    const double longerSideM = std::max(m_survey.props.width, m_survey.props.height) / 1000.0;
    return std::max(float(longerSideM * 0.33 / 100), 0.1f);
}
