#include "protocol/SystemXml.h"

#include <tinyxml2.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <type_traits>
#include <utility>
#include <vector>

using tinyxml2::XMLElement;

namespace {

constexpr const char* vectorName = "Vector_";
constexpr const char* barrierName = "Barrier_";
constexpr const char* accessPointName = "AP_";
constexpr const char* samplePointName = "SP_";
constexpr const char* furnitureName = "Furniture_";

// Each record's fields are listed once, in the order of the wire, and handed to a Writer or a Reader.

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

public:
    Reader(e_System_* owner, Element* element)
        : m_owner(owner), m_element(element), m_next(element->FirstAttribute()) {}

    // Every field is named by a literal, which a plain attribute's name is compared with as a whole.
    template <std::size_t size, typename Value>
    void Attribute(const char (&name)[size], Value& value) const {
        ReadValue(Text(name), value);
    }
    template <std::size_t size>
    void Attribute(const char (&name)[size], eMedium& medium) const {
        if (int id = 0; ReadValue(Text(name), id)) {
            medium = eMedium(id);
        }
    }
    void Embedded(const char* name, e_Vector_& vector) const {
        if (Element* child = m_element->FirstChildElement(name)) {
            DeleteList(std::exchange(vector.next, nullptr));
            ListFromXML(m_owner, &vector, name, child);
        }
    }
    template <typename Record>
    void List(const char* name, Record*& head) const {
        DeleteList(std::exchange(head, nullptr));
        if (Element* child = m_element->FirstChildElement(name)) {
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
            if constexpr (std::is_same_v<Attribute_, PlainAttribute>)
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

// The fields of a record of any of those kinds, for the writers.
void RecordFields(const e_Vector_& record, const auto& xml) {
    VectorFields(record, xml);
}
void RecordFields(const e_Barrier_& record, const auto& xml) {
    BarrierFields(record, xml);
}
void RecordFields(const e_AccessPoint_& record, const auto& xml) {
    AccessPointFields(record, xml);
}
void RecordFields(const e_SamplePoint_& record, const auto& xml) {
    SamplePointFields(record, xml);
}
void RecordFields(const e_Furniture_& record, const auto& xml) {
    FurnitureFields(record, xml);
}

template <typename Record, typename Printer>
void Print(const Record& record, Printer& printer, const char* name);

// More than a record and its points take to print as a rule, in room that is only claimed, not written: a page that
// stays unwritten costs nothing, and a system of a thousand walls is printed without being copied as it grows.
constexpr std::size_t pointBytes = 128;
constexpr std::size_t recordBytes = 384;

std::size_t PointBytes(const e_Vector_* points) {
    std::size_t bytes = 0;
    for (const e_Vector_* point = points; point; point = point->next)
        bytes += pointBytes;
    return bytes;
}

std::size_t PrintedBytes(const e_Vector_&) {
    return pointBytes;
}
std::size_t PrintedBytes(const e_Barrier_& barrier) {
    return recordBytes + PointBytes(barrier.points);
}
std::size_t PrintedBytes(const e_AccessPoint_& accessPoint) {
    return recordBytes + PointBytes(&accessPoint.location);
}
std::size_t PrintedBytes(const e_SamplePoint_& sample) {
    return recordBytes + PointBytes(&sample.location);
}
std::size_t PrintedBytes(const e_Furniture_& furniture) {
    return recordBytes + PointBytes(&furniture.location) + PointBytes(&furniture.forward) + PointBytes(&furniture.up);
}
template <typename Record>
std::size_t ListBytes(const Record* head) {
    std::size_t bytes = 0;
    for (const Record* record = head; record; record = record->next)
        bytes += PrintedBytes(*record);
    return bytes;
}

/// The text of the value, as ValueText gives it. Formatting a number to 17 digits costs more than all else in printing
/// a system, and a building repeats its heights, thicknesses and corners many times over, so the texts of the values
/// met last are kept, one for each of 256 places that the value's bits choose, with their lengths. The text is good
/// until the next call, and ends in a NUL.
std::string_view NumberText(double value) {
    struct Kept {
        std::uint64_t bits = 0;
        bool filled = false;
        std::size_t length = 0;
        ValueText text{0};
    };
    // The top bits of the value's bits times 2^64 over the golden ratio spread neighbouring values over the places.
    constexpr int placeBits = 8;
    constexpr std::uint64_t spreading = 0x9e3779b97f4a7c15U;
    thread_local std::array<Kept, std::size_t{1} << placeBits> kept;
    const auto bits = std::bit_cast<std::uint64_t>(value);
    Kept& place = kept[(bits * spreading) >> (64 - placeBits)];
    if (!place.filled || place.bits != bits) {
        place.bits = bits;
        place.filled = true;
        place.text = ValueText(value);
        place.length = std::strlen(place.text.c_str());
    }
    return {place.text.c_str(), place.length};
}

enum class Pass { Attributes, Children };

/// Prints what a Writer puts into a document, as the document would be printed, without making the document. An
/// element's attributes must come before its children, so the fields of a record are gone through twice: once for the
/// attributes and once for the children. The printer is TinyXML-2's or a PlainPrinter, which a record's numbers and
/// flags suit.
template <typename Printer>
class PrintingWriter {
public:
    PrintingWriter(Printer& printer, Pass pass, const PrintingCrew* crew = nullptr)
        : m_printer(printer), m_pass(pass), m_crew(crew) {}

    /// Every field is named by a literal, whose length is known as the program is built.
    template <std::size_t size, typename Value>
    void Attribute(const char (&name)[size], Value value) const {
        if (m_pass == Pass::Attributes)
            Push(std::string_view(name, size - 1), value);
    }
    void Embedded(const char* name, const e_Vector_& vector) const { List(name, &vector); }
    template <typename Record>
    void List(const char* name, const Record* head) const {
        if (m_pass != Pass::Children)
            return;
        if constexpr (std::is_same_v<Printer, PlainPrinter>) {
            if (m_crew && PrintInParts(name, head))
                return;
        }
        for (const Record* record = head; record; record = record->next)
            Print(*record, m_printer, name);
    }

private:
    /// Prints a long list in parts on the crew's threads, each part into a text of its own, which are then taken in
    /// in turn. False, having printed nothing, for a list too short to be worth waking the threads for.
    template <typename Record>
    bool PrintInParts(const char* name, const Record* head) const {
        constexpr std::size_t fewestPerPart = 16;
        std::size_t count = 0;
        for (const Record* record = head; record; record = record->next)
            ++count;
        const std::size_t parts =
            std::min(static_cast<std::size_t>(std::max(m_crew->threads, 1)), count / fewestPerPart);
        if (parts < 2)
            return false;
        std::vector<const Record*> records;
        records.reserve(count);
        for (const Record* record = head; record; record = record->next)
            records.push_back(record);
        std::vector<std::string> texts(parts);
        m_crew->run(parts, [&](std::size_t part) {
            const std::size_t first = count * part / parts;
            const std::size_t end = count * (part + 1) / parts;
            PlainPrinter printer(texts[part], m_printer);
            std::size_t room = 0;
            for (std::size_t i = first; i < end; ++i)
                room += PrintedBytes(*records[i]);
            printer.Reserve(room);
            for (std::size_t i = first; i < end; ++i)
                Print(*records[i], printer, name);
        });
        for (const std::string& text : texts)
            m_printer.AppendPart(text);
        return true;
    }

    // The same overloads as WriteAttribute, so that every field takes the same one.
    // Ours takes the texts with their lengths; TinyXML-2's takes C strings, and every text here ends in a NUL: the
    // names are literals, and the values come from NumberText, ValueText, literals or a std::string.
    void Push(std::string_view name, double value) const { Put(name, NumberText(value)); }
    void Push(std::string_view name, int value) const {
        const ValueText text(value);
        Put(name, text.c_str());
    }
    void Push(std::string_view name, bool value) const { Put(name, BooleanText(value)); }
    void Push(std::string_view name, const std::string& value) const { Put(name, value); }

    void Put(std::string_view name, std::string_view value) const {
        if constexpr (std::is_same_v<Printer, PlainPrinter>)
            m_printer.PushAttribute(name, value);
        else
            m_printer.PushAttribute(name.data(), value.data());
    }

    Printer& m_printer;
    Pass m_pass;
    const PrintingCrew* m_crew; ///< For the element's own lists only: their records print theirs alone.
};

/// One element called `name`, with what each of `fields` gives it.
template <typename Record, typename Printer, typename... Fields>
void PrintElement(const Record& record, Printer& printer, const char* name, const PrintingCrew* crew,
                  Fields... fields) {
    printer.OpenElement(name);
    (fields(record, PrintingWriter(printer, Pass::Attributes, crew)), ...);
    (fields(record, PrintingWriter(printer, Pass::Children, crew)), ...);
    printer.CloseElement();
}

template <typename Record, typename Printer>
void Print(const Record& record, Printer& printer, const char* name) {
    PrintElement(record, printer, name ? name : KindName(record), nullptr,
                 [](const Record& fieldsOf, const auto& xml) { RecordFields(fieldsOf, xml); });
}

/// Fills the element and names it, as Print prints it.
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
    LayoutToXML(*system, element);
    TracingFields(*system, Writer(element));
    return true;
}

namespace {

template <typename Printer>
void PrintAnySystem(const e_System_& system, Printer& printer, const char* name, const PrintingCrew* crew = nullptr) {
    PrintElement(
        system, printer, name, crew, [](auto& record, const auto& xml) { LayoutFields(record, xml); },
        [](auto& record, const auto& xml) { TracingFields(record, xml); });
}

} // namespace

void PrintSystem(const e_System_& system, tinyxml2::XMLPrinter& printer, const char* name) {
    PrintAnySystem(system, printer, name);
}

void PrintSystem(const e_System_& system, PlainPrinter& printer, const char* name, const PrintingCrew* crew) {
    printer.Reserve(recordBytes + ListBytes(system.barriers) + ListBytes(system.accessPoints) +
                    ListBytes(system.samplePoints) + ListBytes(system.furniture));
    PrintAnySystem(system, printer, name, crew);
}

namespace {

// Each reader serves both kinds of element.
template <typename Element>
void ReadRecord(e_System_* owner, e_Vector_& vector, Element* element) {
    SetVec(&vector, 0, 0, 0);
    VectorFields(vector, Reader(owner, element));
}

template <typename Element>
void ReadRecord(e_System_* owner, e_Barrier_& barrier, Element* element) {
    barrier.thickness = 0;
    BarrierFields(barrier, Reader(owner, element));
}

template <typename Element>
void ReadRecord(e_System_* owner, e_AccessPoint_& accessPoint, Element* element) {
    AccessPointFields(accessPoint, Reader(owner, element));
}

template <typename Element>
void ReadRecord(e_System_* owner, e_SamplePoint_& sample, Element* element) {
    SamplePointFields(sample, Reader(owner, element));
}

template <typename Element>
void ReadRecord(e_System_* owner, e_Furniture_& furniture, Element* element) {
    FurnitureFields(furniture, Reader(owner, element));
}

template <typename Element>
void ReadSystem(e_System_& system, Element* element) {
    LayoutFields(system, Reader(&system, element));
    TracingFields(system, Reader(&system, element));
}

} // namespace

template <typename Record, typename Element>
bool ObjFromXML(e_System_* owner, Record* record, Element* element, const char*) {
    if constexpr (std::is_same_v<Record, e_System_>)
        ReadSystem(*record, element);
    else
        ReadRecord(owner, *record, element);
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
