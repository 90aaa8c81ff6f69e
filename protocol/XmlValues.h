#pragma once

#include "protocol/ValueText.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
class XMLPrinter;
} // namespace tinyxml2

// TinyXML-2's own number calls follow the locale, so every value of the protocol goes through these.

/// Doubles get 17 significant digits, which read back to the same bits.
void WriteAttribute(tinyxml2::XMLElement* element, const char* name, double value);
void WriteAttribute(tinyxml2::XMLElement* element, const char* name, int value);
void WriteAttribute(tinyxml2::XMLElement* element, const char* name, bool value);
void WriteAttribute(tinyxml2::XMLElement* element, const char* name, const std::string& value);

/// Reads the number at the start of the attribute. A missing or unreadable one leaves `value` as it is and gives false.
bool ReadAttribute(const tinyxml2::XMLElement* element, const char* name, double& value);
bool ReadAttribute(const tinyxml2::XMLElement* element, const char* name, int& value);
/// Accepts "true", "false" or an integer.
bool ReadAttribute(const tinyxml2::XMLElement* element, const char* name, bool& value);
bool ReadAttribute(const tinyxml2::XMLElement* element, const char* name, std::string& value);

/// Appends a child; null gives it the empty name.
tinyxml2::XMLElement* GetNewElement(tinyxml2::XMLElement* parent, const char* name);
tinyxml2::XMLElement* GetSibling(tinyxml2::XMLElement* element, const char* name);

/// Gives an empty document its root.
tinyxml2::XMLElement* NewRoot(tinyxml2::XMLDocument& document, const char* name);
/// The root of the parsed text, or null when the text is not XML, references an entity that XML does not define, has
/// an element of more than maxAttributesPerElement attributes or nests deeper than the parser goes (the document's
/// error then says so).
tinyxml2::XMLElement* ParseRoot(tinyxml2::XMLDocument& document, std::string_view text);
/// Indented, without a declaration.
std::string DocumentText(const tinyxml2::XMLDocument& document);

// A list or map is a child `name` with one "listValue" per entry; an empty one is left out. Readers add to the target.
void vectorToXML(const std::vector<double>& values, tinyxml2::XMLElement* parent, const char* name);
void vectorFromXML(std::vector<double>& values, tinyxml2::XMLElement* parent, const char* name);
void mapToXML(const std::map<double, double>& values, tinyxml2::XMLElement* parent, const char* name);
void mapFromXML(std::map<double, double>& values, tinyxml2::XMLElement* parent, const char* name);
