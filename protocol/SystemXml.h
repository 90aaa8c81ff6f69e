#pragma once

#include "protocol/PlainXml.h"
#include "protocol/SystemRecords.h"
#include "protocol/XmlValues.h"

#include <type_traits>

// The XML form of the system records; docs/protocol.md lists it. Readers never reject a record: what is missing or
// unreadable keeps its default, and what is unknown is skipped. All of these return true unless stated.

/// Fills the element and names it `name`, or after the record's kind when that is null.
bool ObjToXML(const e_Vector_* vector, tinyxml2::XMLElement* element, const char* name = nullptr);
bool ObjToXML(const e_Barrier_* barrier, tinyxml2::XMLElement* element, const char* name = nullptr);
bool ObjToXML(const e_AccessPoint_* accessPoint, tinyxml2::XMLElement* element, const char* name = nullptr);
bool ObjToXML(const e_SamplePoint_* sample, tinyxml2::XMLElement* element, const char* name = nullptr);
bool ObjToXML(const e_Furniture_* furniture, tinyxml2::XMLElement* element, const char* name = nullptr);
/// A system leaves the element's name alone.
bool ObjToXML(const e_System_* system, tinyxml2::XMLElement* element, const char* unused = nullptr);

/// Prints the element that ObjToXML would fill, called `name`, as a document holding it would be printed.
void PrintSystem(const e_System_& system, tinyxml2::XMLPrinter& printer, const char* name);
/// The same text: a record holds no text that the printer would escape. A crew, where there is one, prints parts of
/// the long lists at once.
void PrintSystem(const e_System_& system, PlainPrinter& printer, const char* name, const PrintingCrew* crew = nullptr);

/// Reads a vector, barrier, access point, sample point or piece of furniture, or a whole system (which replaces its
/// four lists and needs no owner), from a TinyXML-2 element or from a plain one, which gives what the other gives for
/// the element that TinyXML-2 makes of the same text. Made for those six records and those two kinds of element only.
template <typename Record, typename Element>
bool ObjFromXML(e_System_* owner, Record* record, Element* element, const char* unused = nullptr);

/// Reads the value of a field from the text of a plain attribute, as every reader of plain text does: the text ends in
/// a NUL, and the padding after it lets a number or flag be read a word at a time. A missing or unreadable text (null
/// stands for a missing one) leaves the value as it is.
template <typename Value>
void ReadPlainField(const char* text, Value& value) {
    // A plain document's text ends in enough NULs for any of its values to be read as a padded one.
    static_assert(PlainAttribute::namePadding >= paddedValueReach);
    if constexpr (std::is_same_v<Value, double>) {
        ReadPaddedNumber(text, value);
    } else if constexpr (std::is_same_v<Value, bool>) {
        ReadPaddedFlag(text, value);
    } else if constexpr (std::is_same_v<Value, eMedium>) {
        if (int id = 0; ReadValue(text, id))
            value = eMedium(id);
    } else {
        ReadValue(text, value);
    }
}

// Of a plain element, by a literal name only, which is compared as a whole; of TinyXML-2's, by any.
template <std::size_t size>
const PlainElement* GetSibling(const PlainElement* element, const char (&name)[size]) {
    return element->NextSiblingNamed(name);
}
template <std::size_t size>
const PlainElement* GetFirstChild(const PlainElement* element, const char (&name)[size]) {
    return element->FirstChildNamed(name);
}
tinyxml2::XMLElement* GetFirstChild(tinyxml2::XMLElement* element, const char* name);

/// False when the file can't be loaded or has no root element.
[[nodiscard]] bool SystemFromFile(e_System_* system, const char* path);

/// The part of the form that System_ uses: everything but the path-loss and tracing settings.
void LayoutToXML(const e_System_& system, tinyxml2::XMLElement* element);
void LayoutFromXML(e_System_& system, tinyxml2::XMLElement* element);

/// Appends one child per record of the list.
template <typename Record>
void ListToXML(const Record* head, tinyxml2::XMLElement* parent, const char* name = nullptr) {
    for (const Record* record = head; record; record = record->next) {
        ObjToXML(record, GetNewElement(parent, name), name);
    }
}

template <typename Record>
void linkedListToXML(const Record* head, tinyxml2::XMLElement* parent) {
    ListToXML(head, parent);
}

/// Reads `element` into `first`, and each following sibling called `name` into a new record at the end of its chain.
/// The name is a literal where the element is a plain one.
template <typename Record, typename Element, typename Name>
void ListFromXML(e_System_* owner, Record* first, const Name& name, Element* element) {
    ObjFromXML(owner, first, element);
    ListAppender<Record> list(first->next);
    while ((element = GetSibling(element, name))) {
        ObjFromXML(owner, &list.Append(), element);
    }
}

/// The same for a record in one of the owner's lists.
template <typename Record>
void linkedListFromXML(e_System_* owner, Record* first, tinyxml2::XMLElement* element, const char* name) {
    ListFromXML(owner, first, name, element);
}
