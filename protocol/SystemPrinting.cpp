// Printing the system records as a document holding them would be printed, without making the document.

#include "protocol/SystemFields.h"
#include "protocol/SystemXml.h"
#include "protocol/ValueText.h"

#include <tinyxml2.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

using namespace SystemFields;

namespace {

template <typename Record, typename Printer>
void Print(const Record& record, Printer& printer, std::string_view name);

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

/// A text that NumberText keeps, with the bits of its value. Of constants only, so that the table of them needs no
/// guard of its first use on each thread.
struct KeptNumber {
    std::uint64_t bits = 0;
    bool filled = false;
    std::size_t length = 0;
    std::array<char, sizeof(ValueText::text)> text{};
};

/// Out of line and called last, so that finding a kept text saves and restores no registers.
[[gnu::noinline]] const KeptNumber& Keep(KeptNumber& place, std::uint64_t bits, double value) {
    const ValueText made(value);
    place.bits = bits;
    place.filled = true;
    place.text = made.text;
    place.length = made.length;
    return place;
}

/// The text of the value, as ValueText gives it. Formatting a number to 17 digits costs more than all else in printing
/// a system, and a building repeats its heights, thicknesses and corners many times over, so the texts of the values
/// met last are kept, one for each of 256 places that the value's bits choose, with their lengths. The text is good
/// until the next call, and ends in a NUL.
const KeptNumber& NumberText(double value) {
    // The top bits of the value's bits, spread, set neighbouring values apart.
    constexpr int placeBits = 8;
    thread_local std::array<KeptNumber, std::size_t{1} << placeBits> kept;
    const auto bits = std::bit_cast<std::uint64_t>(value);
    KeptNumber& place = kept[(bits * keySpreading) >> (64 - placeBits)];
    if (place.filled && place.bits == bits) [[likely]]
        return place;
    return Keep(place, bits, value);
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
            Push(name, value);
    }
    void Embedded(const char* name, const e_Vector_& vector) const { List(name, &vector); }
    template <typename Record>
    void List(const char* name, const Record* head) const {
        if (m_pass != Pass::Children)
            return;
        // Measured once for the list rather than once for each of its records.
        const std::string_view named = name ? std::string_view(name) : std::string_view();
        if constexpr (std::is_same_v<Printer, PlainPrinter>) {
            if (m_crew && PrintInParts(named, head))
                return;
        }
        for (const Record* record = head; record; record = record->next)
            Print(*record, m_printer, named);
    }

private:
    /// Prints a long list in parts on the crew's threads, each part into a text of its own, which are then taken in
    /// in turn. False, having printed nothing, for a list too short to be worth waking the threads for.
    template <typename Record>
    bool PrintInParts(std::string_view name, const Record* head) const {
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
    // Ours takes the texts with their lengths, and a number as the whole block of its text; TinyXML-2's takes C
    // strings, and every text here ends in a NUL: the names are literals, and the values come from NumberText,
    // ValueText, literals or a std::string.
    template <std::size_t size>
    void Push(const char (&name)[size], double value) const {
        const KeptNumber& text = NumberText(value);
        PutNumber(name, text.text, text.length);
    }
    template <std::size_t size>
    void Push(const char (&name)[size], int value) const {
        const ValueText text(value);
        PutNumber(name, text.text, text.length);
    }
    template <std::size_t size>
    void Push(const char (&name)[size], bool value) const {
        Put(std::string_view(name, size - 1), BooleanText(value));
    }
    template <std::size_t size>
    void Push(const char (&name)[size], const std::string& value) const {
        Put(std::string_view(name, size - 1), value);
    }

    template <std::size_t size, std::size_t width>
    void PutNumber(const char (&name)[size], const std::array<char, width>& text, std::size_t length) const {
        if constexpr (std::is_same_v<Printer, PlainPrinter>)
            m_printer.PushAttribute(name, text, length);
        else
            m_printer.PushAttribute(name, text.data());
    }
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

/// One element called `name`, with the record's fields.
template <typename Record, typename Printer>
void PrintElement(const Record& record, Printer& printer, std::string_view name, const PrintingCrew* crew) {
    // TinyXML-2's printer takes a C string, and every name here ends in a NUL: a literal's, or the caller's.
    if constexpr (std::is_same_v<Printer, PlainPrinter>)
        printer.OpenElement(name);
    else
        printer.OpenElement(name.data());
    RecordFields(record, PrintingWriter(printer, Pass::Attributes, crew));
    RecordFields(record, PrintingWriter(printer, Pass::Children, crew));
    printer.CloseElement();
}

template <typename Record, typename Printer>
void Print(const Record& record, Printer& printer, std::string_view name) {
    PrintElement(record, printer, name.data() ? name : std::string_view(KindName(record)), nullptr);
}

} // namespace

namespace {

template <typename Printer>
void PrintAnySystem(const e_System_& system, Printer& printer, const char* name, const PrintingCrew* crew = nullptr) {
    PrintElement(system, printer, name, crew);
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
