#pragma once

#include "app/document/Geodesy.h"
#include "app/shell/base/Units.h"

#include <QXmlStreamWriter>

#include <optional>

struct SurveyData;

/// Makes a text from the survey fit for a name or a balloon, both of which viewers read as HTML. Control characters
/// become blanks.
QString KmlCleanText(QString text);

/// "aabbggrr", from an alpha of 0 to 255 and 0xBBGGRR.
QString KmlColor(int alpha, quint32 blueGreenRed);

/// A box that is turned about its middle by the survey's north angle.
struct KmlLatLonBox {
    double north, south, west, east;
};

/// Writes the elements of a KML document about one survey, which must have a GPS reference.
class KmlWriter {
public:
    /// Ends an element at the end of its scope.
    class [[nodiscard]] Scope {
    public:
        explicit Scope(QXmlStreamWriter& xml) : m_xml(xml) {}
        Scope(const Scope&) = delete;
        ~Scope() { m_xml.writeEndElement(); }

    private:
        QXmlStreamWriter& m_xml;
    };
    using Elements = std::initializer_list<std::pair<const char*, QString>>;

    KmlWriter(QXmlStreamWriter& xml, const SurveyData& survey);

    QXmlStreamWriter& Xml() const { return m_xml; }
    const SurveyData& Survey() const { return m_survey; }

    /// Starts an element, with some first children that hold only text.
    Scope Enter(const QString& name, Elements children = {});
    void Add(Elements elements);
    void Add(const QString& name, Elements children) { const Scope element = Enter(name, children); }
    void AddCData(const QString& name, const QString& text);
    /// `boundary` is "outerBoundaryIs" or "innerBoundaryIs".
    void AddRing(const QString& boundary, const QString& coordinates);
    void AddPolygon(const QString& altitudeMode, const QString& coordinates);
    void AddLatLonBox(const MapRect& area);

    GeoPoint SurveyToLonLat(QPointF positionMm) const;
    KmlLatLonBox BoxOf(const MapRect& area) const;
    /// "longitude,latitude".
    QString Coordinates(QPointF positionMm) const;
    /// "longitude,latitude,altitude" and a line feed.
    QString Coordinates(QPointF positionMm, double altitudeM, int altitudeDecimals = 1) const;
    /// "(latitude, longitude)", for a balloon.
    QString LatLonText(QPointF positionMm) const;
    /// "(12.5m, 7.0m)" in the display unit, for a balloon.
    QString PositionText(QPointF positionMm, int decimals = 1) const;

    Unit DisplayUnit() const { return m_unit; }
    /// How many metres high one unit of a plotted value stands.
    float KmlAltitudeScale() const;

private:
    QXmlStreamWriter& m_xml;
    const SurveyData& m_survey;
    const Unit m_unit;
};

/// Whether a position is within the viewport; without one every position is.
inline bool IsInViewport(const std::optional<MapRect>& viewport, QPoint positionMm) {
    return !viewport || viewport->Contains(positionMm.x(), positionMm.y());
}
