#include "protocol/CatalogueOptions.h"

#include <tinyxml2.h>

using tinyxml2::XMLElement;

namespace {

struct Writer {
    XMLElement* element;

    void operator()(const char* name, const std::string& text) const { WriteAttribute(element, name, text); }
    void operator()(const char* name, int number) const { WriteAttribute(element, name, number); }
    void operator()(const char* name, const std::vector<double>& list) const { vectorToXML(list, element, name); }
    void operator()(const char* name, const std::map<double, double>& map) const { mapToXML(map, element, name); }
};

struct Reader {
    XMLElement* element;

    void operator()(const char* name, std::string& text) const {
        text.clear();
        ReadAttribute(element, name, text);
    }
    void operator()(const char* name, int& number) const { ReadAttribute(element, name, number); }
    void operator()(const char* name, std::vector<double>& list) const { vectorFromXML(list, element, name); }
    void operator()(const char* name, std::map<double, double>& map) const { mapFromXML(map, element, name); }
};

void ProductFields(auto& option, const auto& field) {
    field("brand", option.brand);
    field("name", option.name);
    field("description", option.description);
    field("link", option.link);
}

void AccessPointFields(auto& option, const auto& field) {
    ProductFields(option, field);
    field("standards", option.standards);
    field("antennaCount", option.antennaCount);
    field("frequencyBand", option.frequencyBand);
    field("power", option.power);
    field("gain", option.gain);
    field("bandwidth", option.bandwidth);
}

void AntennaFields(auto& option, const auto& field) {
    ProductFields(option, field);
    field("frequency", option.frequency);
    field("hBeamWidth", option.hBeamWidth);
    field("vBeamWidth", option.vBeamWidth);
    field("gain", option.gain);
}

bool ToText(const auto* option, const char* rootName, std::string& text) {
    if (!option) {
        return false;
    }
    tinyxml2::XMLDocument document;
    ObjToXML(option, NewRoot(document, rootName));
    text = DocumentText(document);
    return true;
}

bool FromText(auto* option, const std::string& text) {
    tinyxml2::XMLDocument document;
    XMLElement* root = ParseRoot(document, text);
    return option && root && ObjFromXML(option, root);
}

} // namespace

bool ObjToXML(const AccessPointOption* option, XMLElement* element, const char*) {
    AccessPointFields(*option, Writer{element});
    return true;
}

bool ObjToXML(const AntennaOption* option, XMLElement* element, const char*) {
    AntennaFields(*option, Writer{element});
    return true;
}

bool ObjFromXML(AccessPointOption* option, XMLElement* element, const char*) {
    AccessPointFields(*option, Reader{element});
    return true;
}

bool ObjFromXML(AntennaOption* option, XMLElement* element, const char*) {
    AntennaFields(*option, Reader{element});
    return true;
}

bool ObjToString(const AccessPointOption* option, std::string& text) {
    return ToText(option, "AP", text);
}

bool ObjToString(const AntennaOption* option, std::string& text) {
    return ToText(option, "ANT", text);
}

bool ObjFromString(AccessPointOption* option, const std::string& text) {
    return FromText(option, text);
}

bool ObjFromString(AntennaOption* option, const std::string& text) {
    return FromText(option, text);
}
