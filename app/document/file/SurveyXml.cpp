#include "app/document/file/SurveyXml.h"

#include "app/document/Spectrum.h"
#include "app/document/file/XmlFields.h"
#include "app/document/plan/PlanXml.h"

#include <QBuffer>

#include <algorithm>
#include <charconv>

namespace {

constexpr int kFormatVersion = 51;
/// Keeps the difference of any two coordinates within an int.
constexpr int kFarthestMm = 1'000'000'000;
constexpr int kLoudestDb = 1000;

void PropertyFields(auto field, auto& props) {
    field("surveyName", props.surveyName);
    field("company", props.company);
    field("contact", props.contact);
    field("surveyor", props.surveyor);
    field("date", props.date);
    field("time", props.time);
    field("address", props.address);
    field("building", props.building);
    field("floor", props.floor);
    field("area", props.area);
    field("notes", props.notes);
    field("imageFilenameOriginal", props.imageFilenameOriginal);
    field("scale", props.scale);
    field("scaleDistance", props.scaleDistance);
    field("scalePixels", props.scalePixels);
    field("scaleConfirmed", props.scaleConfirmed);
    field("width", props.width);
    field("height", props.height);
    field("upperLeftX", props.upperLeft.rx());
    field("upperLeftY", props.upperLeft.ry());
}

void GpsFields(auto field, auto& gps) {
    field("longitude", gps.gpsPosition.longitude);
    field("latitude", gps.gpsPosition.latitude);
    field("x", gps.gpsMapPosition.rx());
    field("y", gps.gpsMapPosition.ry());
    field("mapNorth", gps.mapNorth);
}

void PaneFields(auto field, auto& pane) {
    field("APsChecked", pane.apsChecked);
    field("APLocations", pane.markLocations);
    field("threshold1", pane.thresholdLowDbm);
    field("threshold2", pane.thresholdHighDbm);
}

void APFields(auto field, auto& ap) {
    field("mac", ap.mac);
    field("ssid", ap.ssid);
    field("name", ap.name);
    field("channel", ap.channel);
    field("width", ap.width);
    field("secondaryChannel", ap.secondaryChannel);
    field("maxRate", ap.maxRateMbps);
    field("protocol", ap.protocol);
    field("security", ap.security);
    field("infrastructure", ap.infrastructure);
}

void PointFields(auto field, auto& point) {
    field("x", point.x);
    field("y", point.y);
    field("content", point.content);
    field("time", point.timeMs);
    field("adapter", point.adapterName);
    field("run", point.mergeRun);
    field("associated", point.associatedAP);
    field("rate", point.link.dataRateMbps);
    field("txErrors", point.link.transmitErrors);
    field("rxErrors", point.link.receiveErrors);
    field("collisions", point.link.collisions);
    field("multipleCollisions", point.link.multipleCollisions);
    field("roundTrip", point.link.roundTripMs);
}

void MarkerFields(auto field, auto& marker) {
    field("id", marker.id);
    field("name", marker.name);
    field("x", marker.x);
    field("y", marker.y);
    field("ap", marker.apIndex);
}

void MovedFields(auto field, auto& moved) {
    field("ap", moved.apIndex);
    field("x", moved.x);
    field("y", moved.y);
}

// Readings are nearly all of a file, so they are a list of "ap,signal,noise" rather than an element each.

QString ReadingsText(const std::vector<_APStats>& readings) {
    std::string text;
    for (const _APStats& reading : readings) {
        if (reading.derived)
            continue;
        if (!text.empty())
            text += ' ';
        text += std::to_string(reading.apIndex) + ',' + std::to_string(reading.signalDbm) + ',' +
                std::to_string(reading.noiseDbm);
    }
    return QString::fromStdString(text);
}

bool ParseReadings(const QString& text, std::vector<_APStats>& readings) {
    const QByteArray bytes = text.toLatin1().simplified();
    const char* next = bytes.begin();
    const auto number = [&](int& value, char terminator) {
        const auto [stop, error] = std::from_chars(next, bytes.end(), value);
        next = stop == bytes.end() ? stop : stop + 1;
        return error == std::errc() && (stop == bytes.end() ? terminator == ' ' : *stop == terminator);
    };
    readings.reserve(bytes.count(' ') + 1);
    while (next != bytes.end()) {
        _APStats& reading = readings.emplace_back();
        if (!number(reading.apIndex, ',') || !number(reading.signalDbm, ',') || !number(reading.noiseDbm, ' '))
            return false;
        reading.signalDbm = std::clamp(reading.signalDbm, -kLoudestDb, kLoudestDb);
        reading.noiseDbm = std::clamp(reading.noiseDbm, -kLoudestDb, kLoudestDb);
    }
    return true;
}

void WriteSweep(QXmlStreamWriter& xml, const char* name, const Sweep& sweep) {
    if (!sweep.empty())
        xml.writeTextElement(name, QByteArray(reinterpret_cast<const char*>(sweep.data()), int(sweep.size())).toHex());
}

Sweep ReadSweep(XmlInput& xml, int size) {
    const QByteArray digits = xml.Text().toLatin1().simplified().replace(' ', "").toLower();
    const QByteArray bytes = QByteArray::fromHex(digits);
    // Qt passes over anything else, which would shift the levels to other frequencies.
    xml.Require(bytes.toHex() == digits, QObject::tr("a sweep is not pairs of hexadecimal digits"));
    xml.Require(bytes.size() == size, QObject::tr("a sweep has %1 bytes instead of %2").arg(bytes.size()).arg(size));
    return {bytes.begin(), bytes.end()};
}

void WriteEntries(QXmlStreamWriter& xml, const std::list<_DataEntry>& entries) {
    xml.writeStartElement("entries");
    for (const _DataEntry& entry : entries) {
        if (entry.IsBreak()) {
            xml.writeEmptyElement("break");
        } else if (entry.placed) {
            xml.writeStartElement("point");
            PointFields(AsAttributes(xml), entry);
            if (!entry.readings.empty())
                xml.writeTextElement("readings", ReadingsText(entry.readings));
            WriteSweep(xml, "sweep24", entry.sweep24);
            WriteSweep(xml, "sweep5", entry.sweep5);
            xml.writeEndElement();
        }
    }
    xml.writeEndElement();
}

void ReadEntries(XmlInput& xml, std::list<_DataEntry>& entries) {
    const QString badReadings = QObject::tr("the readings are not a list of \"ap,signal,noise\"");
    xml.ForEachChild([&] {
        if (xml.At("break"))
            entries.push_back(_DataEntry::Break());
        if (!xml.At("point"))
            return;
        _DataEntry& point = entries.emplace_back();
        point.content = ContentWiFi;
        PointFields(xml.Attributes(), point);
        xml.ForEachChild([&] {
            if (xml.At("readings"))
                xml.Require(ParseReadings(xml.Text(), point.readings), badReadings);
            else if (xml.At("sweep24"))
                point.sweep24 = ReadSweep(xml, kSweep24Size);
            else if (xml.At("sweep5"))
                point.sweep5 = ReadSweep(xml, kSweep5Size);
        });
    });
    // A survey saved in mid-walk ends without one, and the next walk would take the open segment for its own.
    if (!entries.empty() && !entries.back().IsBreak())
        entries.push_back(_DataEntry::Break());
}

void WriteList(QXmlStreamWriter& xml, const char* element, const auto& records, auto fields) {
    for (const auto& record : records) {
        xml.writeEmptyElement(element);
        fields(AsAttributes(xml), record);
    }
}

void ReadPane(XmlInput& xml, APPaneState& pane) {
    double opacity = 0.5;
    xml.ForEachChild([&] {
        PaneFields(xml.Element(), pane);
        xml.Element()("transparency", opacity);
    });
    pane.transparency = static_cast<int>(std::clamp(opacity, 0.0, 1.0) * 255);
    pane.thresholdLowDbm = std::clamp(pane.thresholdLowDbm, -99, -1);
    pane.thresholdHighDbm = std::clamp(pane.thresholdHighDbm, pane.thresholdLowDbm + 1, 0);
}

void ReadMarkers(XmlInput& xml, SurveyData& survey) {
    xml.Attributes()("nextId", survey.nextMarkerId);
    xml.ForEachChild([&] {
        if (xml.At("marker"))
            MarkerFields(xml.Attributes(), *survey.markers.NewEntry(0, 0, kNoAP, {}, int(survey.markers.size())));
        else if (xml.At("moved"))
            MovedFields(xml.Attributes(), survey.movedMarkers.emplace_back());
    });
}

void ReadSection(XmlInput& xml, SurveyData& survey) {
    if (xml.At("properties"))
        xml.ForEachChild([&] { PropertyFields(xml.Element(), survey.props); });
    else if (xml.At("gps"))
        GpsFields(xml.Attributes(), survey.gps);
    else if (xml.At("apPane"))
        ReadPane(xml, survey.apPane);
    else if (xml.At("adapters"))
        xml.ForEach("adapter", [&] { survey.adapterNames.append(xml.Text()); });
    else if (xml.At("accessPoints"))
        xml.ForEach("ap", [&] { APFields(xml.Attributes(), survey.accessPoints.emplace_back()); });
    else if (xml.At("entries"))
        ReadEntries(xml, survey.entries);
    else if (xml.At("markers"))
        ReadMarkers(xml, survey);
    else if (xml.At("predict"))
        ReadPlan(xml, survey.plan);
}

/// Empty when all stored numbers can be relied on.
QString FindFault(const SurveyData& survey) {
    if (survey.props.scale <= 0)
        return QObject::tr("the scale %1 is not positive").arg(survey.props.scale);
    if (survey.props.width < 0 || survey.props.height < 0)
        return QObject::tr("the floor plan has a negative size");
    const GeoPoint& geo = survey.gps.gpsPosition;
    if (survey.gps.IsSet() && (std::abs(geo.latitude) > 90 || std::abs(geo.longitude) > 180))
        return QObject::tr("the GPS reference is not on the globe");

    const auto noSuchAP = [](int index) { return QObject::tr("the access-point index %1 is out of range").arg(index); };
    for (const _DataEntry& entry : survey.entries) {
        for (const int adapter : {entry.adapterName, entry.mergeRun})
            if (adapter < 0 || adapter >= std::max(1, survey.adapterNames.size()))
                return QObject::tr("the adapter index %1 is out of range").arg(adapter);
        if (entry.associatedAP != kNoAP && !survey.IsAPIndex(entry.associatedAP))
            return noSuchAP(entry.associatedAP);
        for (const _APStats& reading : entry.readings)
            if (!survey.IsAPIndex(reading.apIndex))
                return noSuchAP(reading.apIndex);
    }
    for (const _RAPEntry& marker : survey.markers) {
        if (marker.apIndex != kNoAP && !survey.IsAPIndex(marker.apIndex))
            return noSuchAP(marker.apIndex);
        if (marker.id < 0 || marker.id > kHighestStoredId)
            return QObject::tr("the marker id %1 is out of range").arg(marker.id);
    }
    for (const _MovedRefAP& moved : survey.movedMarkers)
        if (!survey.IsAPIndex(moved.apIndex))
            return noSuchAP(moved.apIndex);
    return {};
}

/// Keeps the sums and differences that the views work out from overflowing.
void NormaliseMeasurements(_DataEntry& entry) {
    constexpr qint64 kLatestTimeMs = 253'402'214'400'000; // in the year 9999
    constexpr int kHighestLinkValue = 0xffff;
    if (entry.timeMs < 0 || entry.timeMs > kLatestTimeMs)
        entry.timeMs = kUnknownTime;
    LinkStats& link = entry.link;
    for (int* value : {&link.dataRateMbps, &link.transmitErrors, &link.receiveErrors, &link.collisions,
                       &link.multipleCollisions, &link.roundTripMs})
        *value = std::clamp(*value, 0, kHighestLinkValue);
}

/// Mends what is odd but no reason to withhold a day's readings.
void Normalise(SurveyData& survey) {
    const auto confine = [](int& x, int& y) {
        x = std::clamp(x, -kFarthestMm, kFarthestMm);
        y = std::clamp(y, -kFarthestMm, kFarthestMm);
    };
    _SurveyProps& props = survey.props;
    if (props.IsPlanPlaced()) {
        confine(props.upperLeft.rx(), props.upperLeft.ry());
        props.width = std::min(props.width, kFarthestMm - props.upperLeft.x());
        props.height = std::min(props.height, kFarthestMm + props.upperLeft.y());
    }
    if (survey.gps.gpsMapPosition.x() != kUnsetCoordinate)
        confine(survey.gps.gpsMapPosition.rx(), survey.gps.gpsMapPosition.ry());
    else if (survey.gps.IsSet())
        survey.gps.gpsMapPosition = {0, 0};
    survey.gps.mapNorth %= 360;
    for (_DataEntry& entry : survey.entries) {
        confine(entry.x, entry.y);
        NormaliseMeasurements(entry);
    }
    if (survey.nextMarkerId < 0 || survey.nextMarkerId > kHighestStoredId)
        survey.nextMarkerId = 0;
    for (_MovedRefAP& moved : survey.movedMarkers)
        confine(moved.x, moved.y);
    for (_RAPEntry& marker : survey.markers) {
        confine(marker.x, marker.y);
        survey.nextMarkerId = std::max(survey.nextMarkerId, marker.id + 1);
    }
    for (_APDetails& ap : survey.accessPoints) {
        constexpr int kHighestChannel = 255;
        ap.channel = std::clamp(ap.channel, 0, kHighestChannel);
        ap.secondaryChannel = std::clamp(ap.secondaryChannel, 0, kHighestChannel);
        ap.protocol = std::clamp(ap.protocol, Protocol::Unknown, Protocol::AC);
        if (ap.security < Security::Clear || ap.security > Security::WPA2)
            ap.security = Security::Unknown;
    }
}

} // namespace

QByteArray WriteSurveyXml(const SurveyData& survey) {
    QByteArray text;
    QXmlStreamWriter xml(&text);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument();
    xml.writeStartElement("surveyFile");
    AsAttributes(xml)("version", kFormatVersion);

    // Copies, because a QPoint gives its coordinates by reference only when it can be changed.
    _SurveyProps props = survey.props;
    GpsReference gps = survey.gps;
    xml.writeStartElement("properties");
    PropertyFields(AsElements(xml), props);
    xml.writeEndElement();
    xml.writeEmptyElement("gps");
    GpsFields(AsAttributes(xml), gps);

    xml.writeStartElement("apPane");
    PaneFields(AsElements(xml), survey.apPane);
    xml.writeTextElement("transparency", QString::number(survey.apPane.transparency / 255.0, 'f', 2));
    xml.writeEndElement();

    xml.writeStartElement("adapters");
    for (const QString& name : survey.adapterNames)
        AsElements(xml)("adapter", name);
    xml.writeEndElement();

    xml.writeStartElement("accessPoints");
    WriteList(xml, "ap", survey.accessPoints, [](auto field, auto& ap) { APFields(field, ap); });
    xml.writeEndElement();

    WriteEntries(xml, survey.entries);

    xml.writeStartElement("markers");
    AsAttributes(xml)("nextId", survey.nextMarkerId);
    WriteList(xml, "marker", survey.markers, [](auto field, auto& marker) { MarkerFields(field, marker); });
    WriteList(xml, "moved", survey.movedMarkers, [](auto field, auto& moved) { MovedFields(field, moved); });
    xml.writeEndElement();

    WritePlan(xml, survey.plan);
    xml.writeEndDocument();
    return text;
}

Status ReadSurveyXml(const QByteArray& text, SurveyData& survey) {
    XmlInput xml(text);
    xml.EnterRoot();
    xml.Require(xml.At("surveyFile"), QObject::tr("the root element is not \"surveyFile\""));
    int version = 0;
    xml.Attributes()("version", version);
    xml.Require(version <= kFormatVersion,
                QObject::tr("a newer version of the program wrote it (format %1); please update").arg(version));
    xml.Require(version == kFormatVersion, QObject::tr("format %1 is not supported").arg(version));
    xml.ForEachChild([&] { ReadSection(xml, survey); });

    QString fault = xml.Finish();
    if (fault.isEmpty())
        fault = FindFault(survey);
    if (!fault.isEmpty())
        return Status::Failure(fault);
    Normalise(survey);
    return Status::Ok();
}
