#include "protocol/SystemWrapper.h"

#include "protocol/Log.h"
#include "protocol/SystemXml.h"

#include <tinyxml2.h>

namespace {
constexpr const char* systemName = "System_";
}

SystemBase::SystemBase() = default;
SystemBase::~SystemBase() = default;

tinyxml2::XMLDocument& SystemBase::Document() {
    if (!doc) {
        doc = std::make_unique<tinyxml2::XMLDocument>();
    }
    return *doc;
}

System_::System_(e_System_* system) : record(system) {
    if (record) {
        record->held = true;
    }
}

System_::~System_() {
    if (e_System_* released = record) {
        released->held = false;
        DeleteSystem(&released);
    }
}

bool System_::ToXML(tinyxml2::XMLElement* parent) {
    if (!record) {
        return false;
    }
    parent->DeleteChildren();
    LayoutToXML(*record, GetNewElement(parent, systemName));
    return true;
}

bool System_::FromXML(tinyxml2::XMLElement* parent) {
    return Read(parent->FirstChildElement(systemName));
}

bool System_::ToXMLText(std::string& text) {
    if (!record) {
        return false;
    }
    Document().Clear();
    LayoutToXML(*record, NewRoot(Document(), systemName));
    text = DocumentText(Document());
    return true;
}

bool System_::FromXMLText(const std::string& text) {
    const bool parsed = ParseRoot(Document(), text) != nullptr;
    return Read(parsed ? Document().FirstChildElement(systemName) : nullptr);
}

bool System_::Read(tinyxml2::XMLElement* element) {
    if (!element || !record) {
        Log::log(OUTPUT_ERROR) << "System_::FromXML() failed\n";
        return false;
    }
    record->xMin = record->xMax = record->yMin = record->yMax = record->height = 0;
    record->floorMaterial = record->ceilingMaterial = MEDIUM_NONE;
    record->floorThickness = record->ceilingThickness = 0;
    record->only2d = false;
    LayoutFromXML(*record, element);
    return true;
}
