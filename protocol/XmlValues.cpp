#include "protocol/XmlValues.h"

#include "protocol/XmlReferences.h"

#include <tinyxml2.h>

#include <cmath>

using tinyxml2::XMLElement;

namespace {

constexpr const char* entryName = "listValue";

XMLElement* FirstEntry(XMLElement* parent, const char* name) {
    XMLElement* list = parent->FirstChildElement(name);
    return list ? list->FirstChildElement(entryName) : nullptr;
}

} // namespace

void WriteAttribute(XMLElement* element, const char* name, double value) {
    element->SetAttribute(name, ValueText(value).c_str());
}

void WriteAttribute(XMLElement* element, const char* name, int value) {
    element->SetAttribute(name, ValueText(value).c_str());
}

void WriteAttribute(XMLElement* element, const char* name, bool value) {
    element->SetAttribute(name, BooleanText(value).data());
}

void WriteAttribute(XMLElement* element, const char* name, const std::string& value) {
    element->SetAttribute(name, value.c_str());
}

bool ReadAttribute(const XMLElement* element, const char* name, double& value) {
    return ReadValue(element->Attribute(name), value);
}

bool ReadAttribute(const XMLElement* element, const char* name, int& value) {
    return ReadValue(element->Attribute(name), value);
}

bool ReadAttribute(const XMLElement* element, const char* name, bool& value) {
    return ReadValue(element->Attribute(name), value);
}

bool ReadAttribute(const XMLElement* element, const char* name, std::string& value) {
    return ReadValue(element->Attribute(name), value);
}

XMLElement* GetNewElement(XMLElement* parent, const char* name) {
    return parent->InsertNewChildElement(name ? name : "");
}

XMLElement* GetSibling(XMLElement* element, const char* name) {
    return element->NextSiblingElement(name);
}

XMLElement* NewRoot(tinyxml2::XMLDocument& document, const char* name) {
    return document.InsertEndChild(document.NewElement(name))->ToElement();
}

XMLElement* ParseRoot(tinyxml2::XMLDocument& document, std::string_view text) {
    if (!HasOnlyDefinedReferences(text) || HasCrowdedElement(text)) {
        document.Clear();
        return nullptr;
    }
    return document.Parse(text.data(), text.size()) == tinyxml2::XML_SUCCESS ? document.RootElement() : nullptr;
}

std::string DocumentText(const tinyxml2::XMLDocument& document) {
    tinyxml2::XMLPrinter printer;
    document.Print(&printer);
    return printer.CStr();
}

void vectorToXML(const std::vector<double>& values, XMLElement* parent, const char* name) {
    if (values.empty()) {
        return;
    }
    XMLElement* list = GetNewElement(parent, name);
    for (double value : values) {
        WriteAttribute(GetNewElement(list, entryName), "val", value);
    }
}

void vectorFromXML(std::vector<double>& values, XMLElement* parent, const char* name) {
    for (XMLElement* entry = FirstEntry(parent, name); entry; entry = GetSibling(entry, entryName)) {
        if (double value = 0; ReadAttribute(entry, "val", value)) {
            values.push_back(value);
        }
    }
}

void mapToXML(const std::map<double, double>& values, XMLElement* parent, const char* name) {
    if (values.empty()) {
        return;
    }
    XMLElement* list = GetNewElement(parent, name);
    for (const auto& [key, value] : values) {
        XMLElement* entry = GetNewElement(list, entryName);
        WriteAttribute(entry, "key", key);
        WriteAttribute(entry, "val", value);
    }
}

void mapFromXML(std::map<double, double>& values, XMLElement* parent, const char* name) {
    for (XMLElement* entry = FirstEntry(parent, name); entry; entry = GetSibling(entry, entryName)) {
        double key = 0;
        double value = 0;
        // A NaN has no place in the map's order.
        if (ReadAttribute(entry, "key", key) && !std::isnan(key) && ReadAttribute(entry, "val", value)) {
            values[key] = value;
        }
    }
}
