#pragma once

#include "protocol/SystemRecords.h"

#include <type_traits>

// Each record's fields are listed once, in the order of the wire, and handed to whatever writes or reads them: a
// document's filler, a printer or a reader. `xml.Attribute(name, value)` takes a number or flag,
// `xml.Embedded(name, vector)` a vector within the record, `xml.List(name, head)` a list of records.

namespace SystemFields {

inline constexpr char vectorName[] = "Vector_";
inline constexpr char barrierName[] = "Barrier_";
inline constexpr char accessPointName[] = "AP_";
inline constexpr char samplePointName[] = "SP_";
inline constexpr char furnitureName[] = "Furniture_";

void VectorFields(auto& vector, const auto& xml) {
    xml.Attribute("x", vector.x);
    xml.Attribute("y", vector.y);
    xml.Attribute("z", vector.z);
}

void BarrierFields(auto& barrier, const auto& xml) {
    xml.Attribute("height_lower", barrier.height_lower);
    xml.Attribute("height_upper", barrier.height_upper);
    xml.Attribute("thickness", barrier.thickness);
    xml.Attribute("medium", barrier.medium);
    xml.Attribute("vertical", barrier.vertical);
    xml.Attribute("thinBarrier", barrier.thinBarrier);
    xml.List(vectorName, barrier.points);
}

void AccessPointFields(auto& accessPoint, const auto& xml) {
    xml.Attribute("channel", accessPoint.channel);
    xml.Attribute("power", accessPoint.power);
    xml.Attribute("size", accessPoint.size);
    xml.Attribute("gain", accessPoint.gain);
    xml.Attribute("radPattern", accessPoint.radPattern);
    xml.Attribute("gainBeamWidth", accessPoint.gainBeamWidth);
    xml.Attribute("gainBeamHeight", accessPoint.gainBeamHeight);
    xml.Attribute("rotateVertical", accessPoint.rotateVertical);
    xml.Attribute("rotateHorizontal", accessPoint.rotateHorizontal);
    xml.Embedded("location", accessPoint.location);
}

void SamplePointFields(auto& sample, const auto& xml) {
    xml.Attribute("size", sample.size);
    xml.Attribute("gain", sample.gain);
    xml.Attribute("receivedPower_dBW", sample.receivedPower_dBW);
    xml.Attribute("receivedPower_dBm", sample.receivedPower_dBm);
    xml.Attribute("expectedPower_dBm", sample.expectedPower_dBm);
    xml.Attribute("simElementID", sample.simElementID);
    xml.Embedded("location", sample.location);
}

void FurnitureFields(auto& furniture, const auto& xml) {
    xml.Attribute("type", furniture.type);
    xml.Attribute("length", furniture.length);
    xml.Attribute("width", furniture.width);
    xml.Attribute("height", furniture.height);
    xml.Embedded("location", furniture.location);
    xml.Embedded("forward", furniture.forward);
    xml.Embedded("up", furniture.up);
}

void LayoutFields(auto& system, const auto& xml) {
    xml.Attribute("xMin", system.xMin);
    xml.Attribute("xMax", system.xMax);
    xml.Attribute("yMin", system.yMin);
    xml.Attribute("yMax", system.yMax);
    xml.Attribute("height", system.height);
    xml.Attribute("floorMaterial", system.floorMaterial);
    xml.Attribute("floorThickness", system.floorThickness);
    xml.Attribute("ceilingMaterial", system.ceilingMaterial);
    xml.Attribute("ceilingThickness", system.ceilingThickness);
    xml.Attribute("only2d", system.only2d);
    xml.List(barrierName, system.barriers);
    xml.List(accessPointName, system.accessPoints);
    xml.List(samplePointName, system.samplePoints);
    xml.List(furnitureName, system.furniture);
}

void TracingFields(auto& system, const auto& xml) {
    xml.Attribute("pathLoss_model", system.pathLoss_model);
    xml.Attribute("pathLoss_Exp", system.pathLoss_Exp);
    xml.Attribute("rayGap", system.rayGap);
    xml.Attribute("traceLimit", system.traceLimit);
    xml.Attribute("failPowerValue", system.failPowerValue);
}

// What a reader sets before it reads a record's fields, whatever the text then holds of them.
inline void ClearBeforeReading(e_Vector_& vector) {
    // As SetVec(&vector, 0, 0, 0), which is a call to another file for each of a system's thousands of points.
    vector.x = vector.y = vector.z = 0;
}
inline void ClearBeforeReading(e_Barrier_& barrier) {
    barrier.thickness = 0;
}
inline void ClearBeforeReading(const auto&) {}

// A record's element is called after its kind where its list gives it no name.
constexpr const char* KindName(const e_Vector_&) {
    return vectorName;
}
constexpr const char* KindName(const e_Barrier_&) {
    return barrierName;
}
constexpr const char* KindName(const e_AccessPoint_&) {
    return accessPointName;
}
constexpr const char* KindName(const e_SamplePoint_&) {
    return samplePointName;
}
constexpr const char* KindName(const e_Furniture_&) {
    return furnitureName;
}

/// A record of the kind `Kind`, to be written (const) or read.
template <typename Record, typename Kind>
concept RecordOf = std::is_same_v<std::remove_const_t<Record>, Kind>;

// The fields of a record of any of those kinds, for the writers and the readers.
void RecordFields(RecordOf<e_Vector_> auto& record, const auto& xml) {
    VectorFields(record, xml);
}
void RecordFields(RecordOf<e_Barrier_> auto& record, const auto& xml) {
    BarrierFields(record, xml);
}
void RecordFields(RecordOf<e_AccessPoint_> auto& record, const auto& xml) {
    AccessPointFields(record, xml);
}
void RecordFields(RecordOf<e_SamplePoint_> auto& record, const auto& xml) {
    SamplePointFields(record, xml);
}
void RecordFields(RecordOf<e_Furniture_> auto& record, const auto& xml) {
    FurnitureFields(record, xml);
}
/// A system's start tag holds the fields of its layout and then those of its tracing.
void RecordFields(RecordOf<e_System_> auto& record, const auto& xml) {
    LayoutFields(record, xml);
    TracingFields(record, xml);
}

} // namespace SystemFields
