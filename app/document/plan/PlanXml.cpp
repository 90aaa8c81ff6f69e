#include "app/document/plan/PlanXml.h"

#include "app/document/plan/PlanFields.h"

#include <algorithm>

namespace {

const QStringList& PatternKeys() {
    static const QStringList keys{"omni", "dipole", "halfbeamwidth"};
    return keys;
}

void CheckId(XmlInput& xml, int id) {
    xml.Require(id >= 0 && id <= kHighestStoredId, QObject::tr("the id %1 is out of range").arg(id));
}

void CheckNewId(XmlInput& xml, int id, bool taken) {
    CheckId(xml, id);
    xml.Require(!taken, QObject::tr("the id %1 is used twice").arg(id));
}

QString WriteDocument(auto write) {
    QString text;
    QXmlStreamWriter xml(&text);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    write(xml);
    xml.writeEndDocument();
    return text;
}

// Settings

void PropertyFields(auto field, PredictProperties& properties) {
    MaterialField ceiling{properties.ceilingMaterial}, floor{properties.floorMaterial};
    field("simDetail", properties.simDetail);
    field("legendMin", properties.legendMin);
    field("legendMax", properties.legendMax);
    field("legendThreshold1", properties.legendThreshold1);
    field("legendThreshold2", properties.legendThreshold2);
    field("legendTransparency", properties.legendTransparency);
    field("ceilingMaterial", ceiling);
    field("ceilingThickness", properties.ceilingThickness);
    field("elevation", properties.ceilingHeight);
    field("floorMaterial", floor);
    field("floorThickness", properties.floorThickness);
    field("pathLossModel", properties.pathLossModel);
    field("exponent", properties.exponent);
    field("samplePointHeight", properties.samplePointHeight);
}

void ReadProperties(XmlInput& xml, PredictProperties& p) {
    xml.ForEachChild([&] { PropertyFields(xml.Element(), p); });
    xml.Require(p.ceilingHeight >= 0 && p.ceilingThickness >= 0 && p.floorThickness >= 0,
                QObject::tr("the floor or the ceiling has a negative size"));
    xml.Require(p.pathLossModel >= PathLossModel::NLOS && p.pathLossModel <= PathLossModel::Freespace,
                QObject::tr("there is no path-loss model %1").arg(static_cast<int>(p.pathLossModel)));

    constexpr int kWidestLegendDb = 1000;
    if (p.simDetail != SimDetail::Low && p.simDetail != SimDetail::High)
        p.simDetail = SimDetail::Medium;
    p.legendMin = std::clamp(p.legendMin, -kWidestLegendDb, kWidestLegendDb - 1);
    p.legendMax = std::clamp(p.legendMax, p.legendMin + 1, kWidestLegendDb);
    p.legendThreshold1 = std::clamp(p.legendThreshold1, p.legendMin, p.legendMax);
    p.legendThreshold2 = std::clamp(p.legendThreshold2, p.legendThreshold1, p.legendMax);
    p.legendTransparency = std::clamp(p.legendTransparency, 0, 100);
    p.ceilingMaterial = std::max(p.ceilingMaterial, 0);
    p.floorMaterial = std::max(p.floorMaterial, 0);
}

// Barriers

void EndFields(auto field, auto& end) {
    field("x", end.x);
    field("z", end.z);
}

void PlacementFields(auto field, auto& placement) {
    field("position", placement.position);
    field("elevationOffset", placement.elevationOffset);
}

void WriteBarrier(QXmlStreamWriter& xml, const PredictivePlan& plan, const _Barrier& barrier) {
    const auto placement = plan.subBarriers.find(barrier.id);
    const bool isOpening = placement != plan.subBarriers.end();
    xml.writeStartElement(isOpening ? "subBarrier" : "barrier");
    AsElements(xml)("id", barrier.id);
    AsElements(xml)("type", barrier.type);
    xml.writeEmptyElement("start");
    EndFields(AsAttributes(xml), barrier.start);
    xml.writeEmptyElement("end");
    EndFields(AsAttributes(xml), barrier.end);
    BarrierTypeInfo shape = BarrierTypeInfo::FromBarrier({}, barrier, plan.properties.ceilingHeight);
    ShapeFields(AsElements(xml), shape);
    if (isOpening) {
        PlacementFields(AsElements(xml), *placement);
    } else {
        for (const int id : plan.SubBarriersOf(barrier.id))
            if (const _Barrier* opening = plan.barriers.Find(id))
                WriteBarrier(xml, plan, *opening);
    }
    xml.writeEndElement();
}

BarrierRecord ReadBarrier(XmlInput& xml, double ceilingHeight) {
    BarrierRecord record;
    if (xml.At("subBarrier"))
        record.placement.emplace();
    int id = -1;
    ScenePoint start, end;
    BarrierTypeInfo shape;
    xml.ForEachChild([&] {
        if (xml.At("start") || xml.At("end")) {
            EndFields(xml.Attributes(), xml.At("start") ? start : end);
        } else if (xml.At("subBarrier")) {
            xml.Require(!record.placement, QObject::tr("a window or door holds another one"));
            if (!record.placement)
                record.subBarriers.push_back(ReadBarrier(xml, ceilingHeight));
        } else {
            xml.Element()("id", id);
            xml.Element()("type", shape.type);
            ShapeFields(xml.Element(), shape);
            if (record.placement)
                PlacementFields(xml.Element(), *record.placement);
        }
    });
    CheckId(xml, id);
    CheckShape(xml, shape);

    record.barrier = shape.ToBarrier(ceilingHeight);
    record.barrier.id = id;
    record.barrier.start = start;
    record.barrier.end = end;
    if (record.placement)
        record.placement->position = std::clamp(record.placement->position, 0.0f, 1.0f);
    for (BarrierRecord& opening : record.subBarriers)
        opening.placement->parentId = id;
    return record;
}

void StoreBarrier(XmlInput& xml, PredictivePlan& plan, const BarrierRecord& record) {
    const int id = record.barrier.id;
    CheckNewId(xml, id, plan.barriers.Contains(id));
    if (id > kHighestStoredId)
        return;
    plan.barriers.Add(record.barrier);
    if (record.placement)
        plan.subBarriers.insert(id, *record.placement);
    for (const BarrierRecord& opening : record.subBarriers)
        StoreBarrier(xml, plan, opening);
}

// Radios

void RadioFields(auto field, auto& radio) {
    field("id", radio.id);
    field("name", radio.name);
    field("channel", radio.channel);
    field("power", radio.power);
    field("gain", radio.gain);
    field("beamWidth", radio.beamWidth);
    field("beamHeight", radio.beamHeight);
    field("rotateVertical", radio.rotateVertical);
    field("rotateHorizontal", radio.rotateHorizontal);
    field("size", radio.size);
}

void WriteRadio(QXmlStreamWriter& xml, const PredictivePlan& plan, const _RadioInfo& radio) {
    xml.writeStartElement("radio");
    RadioFields(AsElements(xml), radio);
    AsElements(xml)("pattern", PatternKeys().value(static_cast<int>(radio.pattern)));
    AsElements(xml)("checked", plan.checkedRadios.contains(radio.id));
    xml.writeEmptyElement("position");
    EndFields(AsAttributes(xml), radio.position);
    if (radio.height >= 0)
        AsAttributes(xml)("y", PlanLength::FromMetres(radio.height, true, 1));
    else
        AsAttributes(xml)("y", radio.position.y);
    xml.writeEndElement();
}

void WriteRadiosOf(QXmlStreamWriter& xml, const PredictivePlan& plan, int apId) {
    for (const _RadioInfo& radio : plan.radios.Items())
        if ((plan.aps.contains(radio.parentId) ? radio.parentId : -1) == apId)
            WriteRadio(xml, plan, radio);
}

void StartGroup(QXmlStreamWriter& xml, const char* element, int id, const QString& name) {
    xml.writeStartElement(element);
    AsAttributes(xml)("id", id);
    AsAttributes(xml)("name", name);
}

void WriteAP(QXmlStreamWriter& xml, const PredictivePlan& plan, int id) {
    StartGroup(xml, "ap", id, plan.aps[id].name);
    WriteRadiosOf(xml, plan, id);
    xml.writeEndElement();
}

void WriteAPsOf(QXmlStreamWriter& xml, const PredictivePlan& plan, int configId) {
    for (auto ap = plan.aps.begin(); ap != plan.aps.end(); ++ap)
        if ((plan.configs.contains(ap->parentId) ? ap->parentId : -1) == configId)
            WriteAP(xml, plan, ap.key());
}

void WriteConfig(QXmlStreamWriter& xml, const PredictivePlan& plan, int id) {
    StartGroup(xml, "config", id, plan.configs[id].name);
    WriteAPsOf(xml, plan, id);
    xml.writeEndElement();
}

RadioRecord ReadRadio(XmlInput& xml, double ceilingHeight) {
    RadioRecord record;
    _RadioInfo& radio = record.radio;
    PlanLength height{100, true};
    QString pattern = PatternKeys().front();
    xml.ForEachChild([&] {
        if (xml.At("position")) {
            EndFields(xml.Attributes(), radio.position);
            xml.Attributes()("y", height);
        }
        RadioFields(xml.Element(), radio);
        xml.Element()("pattern", pattern);
        xml.Element()("checked", record.checked);
    });
    const int patternIndex = PatternKeys().indexOf(pattern.trimmed());
    xml.Require(patternIndex >= 0, QObject::tr("there is no antenna pattern \"%1\"").arg(pattern));
    xml.Require(radio.power >= 0 && radio.size >= 0 && radio.beamWidth >= 0 && radio.beamHeight >= 0 &&
                    (!height.percent || height.value >= 0),
                QObject::tr("a radio has a negative size or power"));

    radio.name = radio.name.trimmed();
    radio.pattern = static_cast<AntennaPattern>(std::max(patternIndex, 0));
    radio.height = height.percent ? height.Metres(1) : -1;
    radio.position.y = static_cast<float>(height.Metres(ceilingHeight));
    xml.Require(std::isfinite(radio.position.y), QObject::tr("a radio's height is out of range"));
    return record;
}

template <class Group>
Group ReadGroup(XmlInput& xml) {
    Group group;
    xml.Attributes()("id", group.id);
    xml.Attributes()("name", group.name);
    group.name = group.name.trimmed();
    return group;
}

APRecord ReadAP(XmlInput& xml, double ceilingHeight) {
    auto ap = ReadGroup<APRecord>(xml);
    xml.ForEach("radio", [&] { ap.radios.push_back(ReadRadio(xml, ceilingHeight)); });
    return ap;
}

RadioRecords ReadRadios(XmlInput& xml, double ceilingHeight) {
    RadioRecords records;
    xml.ForEachChild([&] {
        if (xml.At("config")) {
            ConfigRecord& config = records.configs.emplace_back(ReadGroup<ConfigRecord>(xml));
            xml.ForEach("ap", [&] { config.aps.push_back(ReadAP(xml, ceilingHeight)); });
        } else if (xml.At("ap")) {
            records.aps.push_back(ReadAP(xml, ceilingHeight));
        } else if (xml.At("radio")) {
            records.radios.push_back(ReadRadio(xml, ceilingHeight));
        }
    });
    return records;
}

void StoreRadios(XmlInput& xml, PredictivePlan& plan, const std::vector<RadioRecord>& records, int apId) {
    for (auto [radio, checked] : records) {
        CheckNewId(xml, radio.id, plan.radios.HasRadio(radio.id));
        if (radio.id > kHighestStoredId)
            return;
        radio.parentId = apId;
        plan.radios.AddRadio(radio);
        if (checked)
            plan.checkedRadios.insert(radio.id);
    }
}

void StoreAPs(XmlInput& xml, PredictivePlan& plan, const std::vector<APRecord>& records, int configId) {
    for (const APRecord& ap : records) {
        CheckNewId(xml, ap.id, plan.aps.contains(ap.id));
        plan.aps.insert(ap.id, {configId, ap.name});
        plan.lastAPId = std::max(plan.lastAPId, ap.id);
        StoreRadios(xml, plan, ap.radios, ap.id);
    }
}

void StoreRadioTree(XmlInput& xml, PredictivePlan& plan, const RadioRecords& records) {
    for (const ConfigRecord& config : records.configs) {
        CheckNewId(xml, config.id, plan.configs.contains(config.id));
        plan.configs.insert(config.id, {config.name});
        plan.lastConfigId = std::max(plan.lastConfigId, config.id);
        StoreAPs(xml, plan, config.aps, config.id);
    }
    StoreAPs(xml, plan, records.aps, -1);
    StoreRadios(xml, plan, records.radios, -1);
}

} // namespace

QString CopyBarriersToXml(const PredictivePlan& plan, int id) {
    const _Barrier* barrier = plan.barriers.Find(id);
    if (!barrier)
        return {};
    return WriteDocument([&](QXmlStreamWriter& xml) { WriteBarrier(xml, plan, *barrier); });
}

QString CopyRadiosToXml(const PredictivePlan& plan, int configId, int apId, int radioId) {
    return WriteDocument([&](QXmlStreamWriter& xml) {
        xml.writeStartElement("predictRadios");
        if (plan.configs.contains(configId))
            WriteConfig(xml, plan, configId);
        if (plan.aps.contains(apId))
            WriteAP(xml, plan, apId);
        if (_RadioInfo radio; plan.radios.GetRadio(radioId, radio))
            WriteRadio(xml, plan, radio);
    });
}

std::optional<BarrierRecord> ReadBarriersFromXml(const QString& text, double ceilingHeight) {
    XmlInput xml(text);
    if (!xml.EnterRoot() || !(xml.At("barrier") || xml.At("subBarrier")))
        return {};
    const BarrierRecord record = ReadBarrier(xml, ceilingHeight);
    return xml.Finish().isEmpty() ? std::optional(record) : std::nullopt;
}

std::optional<RadioRecords> ReadRadiosFromXml(const QString& text, double ceilingHeight) {
    XmlInput xml(text);
    if (!xml.EnterRoot() || !xml.At("predictRadios"))
        return {};
    RadioRecords records = ReadRadios(xml, ceilingHeight);
    const auto nameless = [](const auto& group) { return group.name.isEmpty(); };
    std::erase_if(records.configs, nameless);
    std::erase_if(records.aps, nameless);
    for (ConfigRecord& config : records.configs)
        std::erase_if(config.aps, nameless);
    return xml.Finish().isEmpty() ? std::optional(records) : std::nullopt;
}

void WritePlan(QXmlStreamWriter& xml, const PredictivePlan& plan) {
    xml.writeStartElement("predict");

    xml.writeStartElement("predictProperties");
    PredictProperties properties = plan.properties;
    PropertyFields(AsElements(xml), properties);
    xml.writeEndElement();

    xml.writeStartElement("barriers");
    for (const _Barrier& barrier : plan.barriers.Items())
        if (!plan.subBarriers.contains(barrier.id))
            WriteBarrier(xml, plan, barrier);
    xml.writeEndElement();

    xml.writeStartElement("predictRadios");
    for (const int id : plan.configs.keys())
        WriteConfig(xml, plan, id);
    WriteAPsOf(xml, plan, -1);
    WriteRadiosOf(xml, plan, -1);
    xml.writeEndElement();

    xml.writeEndElement();
}

void ReadPlan(XmlInput& xml, PredictivePlan& plan) {
    xml.ForEachChild([&] {
        if (xml.At("predictProperties")) {
            xml.Require(plan.barriers.Count() == 0 && plan.radios.GetCount() == 0,
                        QObject::tr("\"predictProperties\" must come before the barriers and radios"));
            ReadProperties(xml, plan.properties);
        } else if (xml.At("barriers")) {
            xml.ForEachChild([&] {
                xml.Require(!xml.At("subBarrier"), QObject::tr("a window or door has no wall"));
                if (xml.At("barrier"))
                    StoreBarrier(xml, plan, ReadBarrier(xml, plan.properties.ceilingHeight));
            });
        } else if (xml.At("predictRadios")) {
            StoreRadioTree(xml, plan, ReadRadios(xml, plan.properties.ceilingHeight));
        }
    });
}
