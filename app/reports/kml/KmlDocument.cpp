#include "app/reports/kml/KmlDocument.h"

#include "app/document/SurveyData.h"
#include "app/reports/kml/KmlIcons.h"
#include "app/shell/base/Files.h"

namespace {

const QString kWhite = "ffffffff";
const QString kBalloonColor = "cc9cddfe";

QString Balloon(const QString& headingColor) {
    return "<b><font color=\"" + headingColor + "\" size=\"+1\">$[name]</font></b><br/>$[description]";
}

class StyleSheet {
public:
    StyleSheet(KmlWriter& kml, const QString& levelOfDetail)
        : m_kml(kml), m_detail(levelOfDetail == "Low"    ? 0.33
                               : levelOfDetail == "High" ? 1
                                                         : 0.67) {}

    void Write() {
        DataPoint("datapoint", "dpicon");
        DataPoint("datapointExcluded", "dpexcludedicon");
        DataPoint("datapointSA", "DP-SA-Icon");
        DataPoint("datapointSAExcluded", "DP-SA-Excluded-Icon");
        GridPoint();
        Pair("APLocation", [&](bool lit) { AccessPoint(lit ? "GE-AP-HiLite2" : "GE-AP2", lit); });
        Pair("APMarker", [&](bool lit) { AccessPoint(lit ? "GE-APMarker-HiLite2" : "GE-APMarker2", lit); });
        Style("APMarkerGray", [&] { AccessPoint("GE-APMarkerGray", false); });
        StyleMap("APMarkerGray", "APMarkerHighlight");
        MovedMarker();
        Information("Overview", "GEInfo");
        Information("APList", "GEAPs");
        ValueChart();
        Style("coverageMap", [&] { m_kml.Add("PolyStyle", {{"color", "7fff6060"}}); });
        Style("clickablePoly", [&] {
            m_kml.Add("LineStyle", {{"width", "0"}});
            m_kml.Add("PolyStyle", {{"color", "01000000"}});
        });
    }

private:
    void Style(const QString& id, const std::function<void()>& contents) {
        const auto style = m_kml.Enter("Style");
        m_kml.Xml().writeAttribute("id", id);
        contents();
    }

    void StyleMap(const QString& normal, const QString& highlight) {
        const auto map = m_kml.Enter("StyleMap");
        m_kml.Xml().writeAttribute("id", "ms" + normal.left(1).toUpper() + normal.mid(1));
        m_kml.Add("Pair", {{"key", "normal"}, {"styleUrl", '#' + normal}});
        m_kml.Add("Pair", {{"key", "highlight"}, {"styleUrl", '#' + highlight}});
    }

    /// A style, the one for when the pointer is over the placemark, and the map that joins the two.
    void Pair(const QString& id, const std::function<void(bool highlighted)>& contents) {
        Style(id, [&] { contents(false); });
        Style(id + "Highlight", [&] { contents(true); });
        StyleMap(id, id + "Highlight");
    }

    void Icon(const QString& name, const QString& scale, const QString& color) {
        const auto style = m_kml.Enter("IconStyle");
        m_kml.Add("Icon", {{"href", KmlIconPath(name)}});
        m_kml.Add({{"scale", scale}, {"color", color}});
    }

    void LabelOnHover(bool highlighted, const QString& scale) {
        if (highlighted)
            m_kml.Add("LabelStyle", {{"color", kWhite}, {"scale", scale}});
        else
            m_kml.Add("LabelStyle", {{"scale", "0"}});
    }

    void BalloonStyle(const QString& text, const QString& background = {}) {
        const auto style = m_kml.Enter("BalloonStyle");
        m_kml.AddCData("text", text);
        if (!background.isEmpty())
            m_kml.Add({{"bgColor", background}});
    }

    void DataPoint(const QString& id, const QString& icon) {
        Pair(id, [&](bool lit) {
            Icon(icon, QString::number((lit ? 0.8 : 0.7) - m_detail * 0.2, 'f', 2), lit ? kWhite : "c0ffffff");
            m_kml.Add("LabelStyle", {{"scale", lit ? "0.9" : "0"}});
            BalloonStyle(Balloon("#CC0000"), "cc9cdeff");
        });
    }

    void GridPoint() {
        Pair("vertice", [&](bool lit) {
            Icon("dot", QString::number((lit ? 0.5 : 0.4) - m_detail * 0.15, 'f', 2), lit ? kWhite : "80ffffff");
            LabelOnHover(lit, "0.9");
            const auto balloon = m_kml.Enter("BalloonStyle", {{"bgColor", kBalloonColor}});
            m_kml.AddCData("text", Balloon("#CC0000"));
        });
    }

    void Pole(bool highlighted) { m_kml.Add("LineStyle", {{"color", "ffff0000"}, {"width", highlighted ? "2" : "1"}}); }

    void AccessPoint(const QString& icon, bool highlighted) {
        Icon(icon, "0.9", kWhite);
        LabelOnHover(highlighted, "0.9");
        Pole(highlighted);
        BalloonStyle(Balloon("#ff0000"), kBalloonColor);
    }

    void MovedMarker() {
        Pair("MovedAPMarker", [&](bool lit) {
            Icon("GE-APMarker-Moved", lit ? "1.0" : "0.9", kWhite);
            LabelOnHover(lit, "1.0");
            Pole(lit);
            m_kml.Add("BalloonStyle", {{"text", ""}});
        });
        Pair("MovedAPMarkerArrow", [&](bool lit) {
            m_kml.Add("LabelStyle", {{"color", "00ffffff"}, {"scale", "1.0"}});
            m_kml.Add("LineStyle", {{"width", lit ? "2.0" : "1.0"}, {"color", lit ? "ff000000" : "ff303030"}});
            m_kml.Add("PolyStyle", {{"color", "ff00ff55"}});
        });
    }

    void Information(const QString& id, const QString& icon) {
        Pair(id, [&](bool lit) {
            Icon(icon, lit ? "1.6" : "1.4", kWhite);
            LabelOnHover(lit, "1.0");
            BalloonStyle(Balloon("#ff0000"));
        });
    }

    void ValueChart() {
        Pair("ValueChart", [&](bool lit) {
            m_kml.Add("LabelStyle", {{"color", lit ? kWhite : "00ffffff"}, {"scale", lit ? "0.8" : "1.0"}});
            BalloonStyle("$[description]");
            m_kml.Add("LineStyle", {{"width", "2.0"}, {"color", kWhite}});
            m_kml.Add("PolyStyle", {{"color", lit ? "7fff0000" : "54000000"}});
            Icon("dot", "2", "01ffffff");
        });
    }

    KmlWriter& m_kml;
    const double m_detail;
};

void AddAttributes(KmlWriter& kml, const QString& element, KmlWriter::Elements attributes) {
    kml.Xml().writeEmptyElement(element);
    for (const auto& [name, value] : attributes)
        kml.Xml().writeAttribute(name, value);
}

} // namespace

void KmlWriteDocumentHeader(KmlWriter& kml) {
    QXmlStreamWriter& xml = kml.Xml();
    xml.writeStartDocument();
    xml.writeStartElement("kml");
    xml.writeAttribute("xmlns", "http://earth.google.com/kml/2.1");
    xml.writeStartElement("Document");
}

void KmlWriteStyles(KmlWriter& kml, const QString& title, const QString& levelOfDetail) {
    kml.Add({{"name", KmlCleanText(title)}});
    StyleSheet(kml, levelOfDetail).Write();
}

void KmlWriteLogoOverlay(KmlWriter& kml) {
    const auto overlay = kml.Enter("ScreenOverlay");
    kml.Xml().writeAttribute("id", "HalvernLogo");
    kml.Add({{"name", "Halvern Site Survey"},
             {"description", "Halvern Site Survey - Wi-Fi surveys and planning."},
             {"color", "a0ffffff"}});
    kml.Add("Icon", {{"href", KmlIconPath("halvern")}});
    AddAttributes(kml, "overlayXY", {{"x", "0"}, {"y", "0"}});
    AddAttributes(kml, "screenXY", {{"x", "3"}, {"y", "50"}, {"xunits", "pixels"}, {"yunits", "pixels"}});
}

void KmlWriteFloorPlanOverlay(KmlWriter& kml, const QString& packedImage) {
    const _SurveyProps& props = kml.Survey().props;
    const QString name = RemoveFileExt(ExtractFileName(props.imageFilenameOriginal));
    const auto overlay = kml.Enter("GroundOverlay", {{"name", KmlCleanText(name)}, {"color", "80ffffff"}});
    kml.Add("Icon", {{"href", packedImage}});
    kml.AddLatLonBox(props.PlanRect());
}

bool KmlCloseDocument(KmlWriter& kml) {
    kml.Xml().writeEndDocument();
    return !kml.Xml().hasError();
}
