#include "protocol/SystemXml.h"

#include "protocol/SystemFields.h"

#include <tinyxml2.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <type_traits>
#include <utility>

using tinyxml2::XMLElement;
using namespace SystemFields;

namespace {

class Writer {
public:
    explicit Writer(XMLElement* element) : m_element(element) {}

    template <typename Value>
    void Attribute(const char* name, Value value) const {
        WriteAttribute(m_element, name, value);
    }
    void Embedded(const char* name, const e_Vector_& vector) const { ListToXML(&vector, m_element, name); }
    template <typename Record>
    void List(const char* name, const Record* head) const {
        ListToXML(head, m_element, name);
    }

private:
    XMLElement* m_element;
};

/// Reads a TinyXML-2 element or a plain one (Element is then const PlainElement), which have the same calls.
template <typename Element>
class Reader {
    using Attribute_ = std::remove_cvref_t<decltype(*std::declval<Element&>().FirstAttribute())>;
    static constexpr bool plain = std::is_same_v<Attribute_, PlainAttribute>;

public:
    Reader(e_System_* owner, Element* element)
        : m_owner(owner), m_element(element), m_next(element->FirstAttribute()) {}

    // Every field is named by a literal, which a plain attribute's name is compared with as a whole.
    template <std::size_t size, typename Value>
    void Attribute(const char (&name)[size], Value& value) const {
        if constexpr (plain) {
            ReadPlainField(Text(name), value);
        } else if constexpr (std::is_same_v<Value, double>) {
            ReadNumber(Text(name), value);
        } else if constexpr (std::is_same_v<Value, eMedium>) {
            if (int id = 0; ReadValue(Text(name), id))
                value = eMedium(id);
        } else {
            ReadValue(Text(name), value);
        }
    }
    template <std::size_t size>
    void Embedded(const char (&name)[size], e_Vector_& vector) const {
        if (Element* child = GetFirstChild(m_element, name)) {
            DeleteList(std::exchange(vector.next, nullptr));
            ListFromXML(m_owner, &vector, name, child);
        }
    }
    template <std::size_t size, typename Record>
    void List(const char (&name)[size], Record*& head) const {
        DeleteList(std::exchange(head, nullptr));
        if (Element* child = GetFirstChild(m_element, name)) {
            ListFromXML(m_owner, NewPiece(&head, nullptr), name, child);
        }
    }

private:
    /// The value of the attribute, or null. The fields are read in the order that they are written, so the search
    /// starts after the attribute found last and comes round to it; the parser lets no name occur twice.
    template <std::size_t size>
    const char* Text(const char (&name)[size]) const {
        const Attribute_* const start = m_next;
        if (const char* value = Find(name, start, nullptr))
            return value;
        return Find(name, m_element->FirstAttribute(), start);
    }

    /// The value of the attribute of that name from `first` up to `end`, which is then the one after it.
    template <std::size_t size>
    const char* Find(const char (&name)[size], const Attribute_* first, const Attribute_* end) const {
        for (const Attribute_* attribute = first; attribute != end; attribute = attribute->Next()) {
            bool named = false;
            if constexpr (plain)
                named = attribute->Named(name);
            else
                named = std::strcmp(attribute->Name(), name) == 0;
            if (named) {
                m_next = attribute->Next();
                return attribute->Value();
            }
        }
        return nullptr;
    }

    e_System_* m_owner;
    Element* m_element;
    mutable const Attribute_* m_next;
};

/// Fills the element and names it, as PrintSystem prints its records.
template <typename Record>
bool Fill(const Record& record, XMLElement* element, const char* name) {
    element->SetName(name ? name : KindName(record));
    RecordFields(record, Writer(element));
    return true;
}

} // namespace

bool ObjToXML(const e_Vector_* vector, XMLElement* element, const char* name) {
    return Fill(*vector, element, name);
}

bool ObjToXML(const e_Barrier_* barrier, XMLElement* element, const char* name) {
    return Fill(*barrier, element, name);
}

bool ObjToXML(const e_AccessPoint_* accessPoint, XMLElement* element, const char* name) {
    return Fill(*accessPoint, element, name);
}

bool ObjToXML(const e_SamplePoint_* sample, XMLElement* element, const char* name) {
    return Fill(*sample, element, name);
}

bool ObjToXML(const e_Furniture_* furniture, XMLElement* element, const char* name) {
    return Fill(*furniture, element, name);
}

bool ObjToXML(const e_System_* system, XMLElement* element, const char*) {
    RecordFields(*system, Writer(element));
    return true;
}

// One reader serves both kinds of element.
template <typename Record, typename Element>
bool ObjFromXML(e_System_* owner, Record* record, Element* element, const char*) {
    // The lists that a record holds join its owner's, but a system's are its own.
    if constexpr (std::is_same_v<Record, e_System_>)
        owner = record;
    ClearBeforeReading(*record);
    RecordFields(*record, Reader(owner, element));
    return true;
}

template bool ObjFromXML(e_System_*, e_Vector_*, XMLElement*, const char*);
template bool ObjFromXML(e_System_*, e_Barrier_*, XMLElement*, const char*);
template bool ObjFromXML(e_System_*, e_AccessPoint_*, XMLElement*, const char*);
template bool ObjFromXML(e_System_*, e_SamplePoint_*, XMLElement*, const char*);
template bool ObjFromXML(e_System_*, e_Furniture_*, XMLElement*, const char*);
template bool ObjFromXML(e_System_*, e_System_*, XMLElement*, const char*);
template bool ObjFromXML(e_System_*, e_Vector_*, const PlainElement*, const char*);
template bool ObjFromXML(e_System_*, e_Barrier_*, const PlainElement*, const char*);
template bool ObjFromXML(e_System_*, e_AccessPoint_*, const PlainElement*, const char*);
template bool ObjFromXML(e_System_*, e_SamplePoint_*, const PlainElement*, const char*);
template bool ObjFromXML(e_System_*, e_Furniture_*, const PlainElement*, const char*);
template bool ObjFromXML(e_System_*, e_System_*, const PlainElement*, const char*);

XMLElement* GetFirstChild(XMLElement* element, const char* name) {
    return element->FirstChildElement(name);
}

bool SystemFromFile(e_System_* system, const char* path) {
    if (!system || !path) {
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    tinyxml2::XMLDocument document;
    XMLElement* root = file ? ParseRoot(document, text.str()) : nullptr;
    return root && ObjFromXML(system, system, root);
}

void LayoutToXML(const e_System_& system, XMLElement* element) {
    LayoutFields(system, Writer(element));
}

void LayoutFromXML(e_System_& system, XMLElement* element) {
    LayoutFields(system, Reader(&system, element));
}
