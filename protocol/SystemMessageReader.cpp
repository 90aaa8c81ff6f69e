#include "protocol/SystemMessageReader.h"

#include "protocol/PlainXml.h"
#include "protocol/SystemFields.h"
#include "protocol/SystemXml.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

using namespace SystemFields;

// The plain document's reader lists every element and attribute of a text and then looks each field up among them,
// which for the system of a thousand walls is half of the reading, and its lists take half a megabyte of memory
// beside the text. The layout of our own writers is known beforehand, field by field: this reads the text in that order
// and nothing else, and leaves every other text to the general readers. It accepts only what the plain document's
// reader accepts, and reads the values with the same calls, so that it gives the same records.

namespace {

using PlainScan::IsValueStop;
using PlainScan::SkipSpace;

/// The first character from `at` on that ends the scan of a value. Sixteen characters at a time, in vectors of the
/// compiler's own, for what may be one: every stop but "<" lies below "+", and the digits, points, signs and letters
/// of numbers and flags lie above it. The NULs after the text hold more than sixteen.
[[gnu::always_inline]] inline char* ValueStop(char* at) {
    if constexpr (std::endian::native == std::endian::little) {
        using Bytes = std::uint8_t __attribute__((vector_size(16)));
        static_assert(PlainAttribute::namePadding >= sizeof(Bytes));
        for (;;) {
            Bytes bytes;
            std::memcpy(&bytes, at, sizeof bytes);
            const auto maybe = (bytes < '+') | (bytes == '<');
            // A candidate's lane is all ones; the first in the text is the lowest of the words.
            std::array<std::uint64_t, 2> words;
            static_assert(sizeof words == sizeof maybe);
            std::memcpy(words.data(), &maybe, sizeof words);
            if (words[0] == 0 && words[1] == 0) {
                at += sizeof(Bytes);
                continue;
            }
            at +=
                words[0] != 0 ? std::countr_zero(words[0]) / 8 : sizeof(std::uint64_t) + std::countr_zero(words[1]) / 8;
            if (IsValueStop(*at))
                return at;
            ++at;
        }
    }
    while (!IsValueStop(*at))
        ++at;
    return at;
}

/// Whether the start tag of an element called `name` begins at `at`. The literal is compared as a whole, which the
/// text's padding allows anywhere within it.
template <std::size_t size>
bool StartsElement(const char* at, const char (&name)[size]) {
    static_assert(size + 1 <= PlainAttribute::namePadding);
    const char after = at[size];
    return at[0] == '<' && std::memcmp(at + 1, name, size - 1) == 0 && (after == ' ' || after == '>' || after == '/');
}

/// Where the reading has come to in the text, and whether the text has gone otherwise than our writers print it: from
/// then on nothing more is read, and the records read so far are dropped.
struct Cursor {
    char* at = nullptr;
    bool astray = false;
};

/// Takes the attribute `name` that comes next at `at`, as our writers put it (a space, the name, `="`, a plain value
/// and the closing quote), and gives its value, which ends in a NUL in place of that quote; or null, having gone
/// astray. The quotes are put back only if the text is handed on (see PutBackQuotes).
template <std::size_t size>
[[gnu::always_inline]] inline const char* TakeAttribute(char*& at, const char (&name)[size]) {
    static_assert(size + 2 <= PlainAttribute::namePadding);
    if (at[0] != ' ' || std::memcmp(at + 1, name, size - 1) != 0 || at[size] != '=' || at[size + 1] != '"')
        return nullptr;
    char* const value = at + size + 2;
    char* end = value;
    for (;; ++end) {
        end = ValueStop(end);
        if (*end == '"')
            break;
        // An apostrophe is plain within quotes; all else that stops the scan is not.
        if (*end != '\'')
            return nullptr;
    }
    *end = '\0';
    at = end + 1;
    return value;
}

/// Puts back the quotes that TakeAttribute took up to `end`, where there was no other NUL: every character that the
/// reading passed is one that it knew.
void PutBackQuotes(char* start, const char* end) {
    for (; start != end; ++start) {
        if (*start == '\0')
            *start = '"';
    }
}

/// The values of an element's start tag, in their order. All of them are found before any is read, so that the place in
/// the text stays in a register while they are found, apart from the calls that read numbers and make records: kept in
/// memory across those calls, it made this reading slower than the plain document's, for all its fewer instructions.
struct TagValues {
    /// More than the most attributes of a record of ours, the system's.
    static constexpr std::size_t most = 16;
    std::array<const char*, most> values;
    std::size_t found = 0;
};

// The passes over a record's fields, as SystemFields lists them, in the order in which they are printed: the
// attributes of its start tag, whose values are found and then read, and then its children, of an element that has
// any. Each takes only the fields of its kind.

/// Finds the values of the attributes from `at` on, or goes astray.
struct ValueFinder {
    char*& at;
    bool& astray;
    TagValues& values;

    template <std::size_t size, typename Value>
    void Attribute(const char (&name)[size], Value&) const {
        if (astray || values.found == TagValues::most) {
            astray = true;
            return;
        }
        const char* const value = TakeAttribute(at, name);
        values.values[values.found++] = value;
        astray = value == nullptr;
    }
    void Embedded(const auto&, const auto&) const {}
    void List(const auto&, const auto&) const {}
};

/// Reads the values found, in their order.
struct ValueReader {
    const TagValues& values;
    std::size_t& next;

    template <std::size_t size, typename Value>
    void Attribute(const char (&)[size], Value& value) const {
        ReadPlainField(values.values[next++], value);
    }
    void Embedded(const auto&, const auto&) const {}
    void List(const auto&, const auto&) const {}
};

template <std::size_t size, typename Record>
void ReadElement(Cursor& cursor, const char (&name)[size], Record& record);

/// Reads the children of an element, which has none where its start tag closed it.
class ChildReader {
public:
    ChildReader(Cursor& cursor, bool hasChildren) : m_cursor(cursor), m_hasChildren(hasChildren) {}

    template <std::size_t size, typename Value>
    void Attribute(const char (&)[size], Value&) const {}
    /// As the document's readers, which leave the vector and what hangs on it alone where no child has its name.
    template <std::size_t size>
    void Embedded(const char (&name)[size], e_Vector_& vector) const {
        if (!m_hasChildren || m_cursor.astray || !NextStarts(name))
            return;
        DeleteList(std::exchange(vector.next, nullptr));
        ReadElement(m_cursor, name, vector);
        ListAppender<e_Vector_> list(vector.next);
        while (!m_cursor.astray && NextStarts(name))
            ReadElement(m_cursor, name, list.Append());
    }
    /// As the document's readers, which replace the list, with nothing where no child has its name.
    template <std::size_t size, typename Record>
    void List(const char (&name)[size], Record*& head) const {
        if (m_cursor.astray)
            return;
        DeleteList(std::exchange(head, nullptr));
        if (!m_hasChildren)
            return;
        ListAppender<Record> list(head);
        while (!m_cursor.astray && NextStarts(name))
            ReadElement(m_cursor, name, list.Append());
    }

private:
    /// Whether the next element, after white space, is one called `name`; the cursor is then at its "<".
    template <std::size_t size>
    bool NextStarts(const char (&name)[size]) const {
        char* const at = SkipSpace(m_cursor.at);
        if (!StartsElement(at, name))
            return false;
        m_cursor.at = at;
        return true;
    }

    Cursor& m_cursor;
    bool m_hasChildren;
};

/// Reads the element called `name` that starts at the cursor into the record, and passes its end tag.
template <std::size_t size, typename Record>
void ReadElement(Cursor& cursor, const char (&name)[size], Record& record) {
    // The position is kept in a local of its own while the values are found, so that it stays in a register.
    char* at = cursor.at + size; // past the "<" and the name
    bool astray = false;
    TagValues values;
    RecordFields(record, ValueFinder{at, astray, values});
    if (astray) {
        cursor.at = at;
        cursor.astray = true;
        return;
    }
    ClearBeforeReading(record);
    std::size_t next = 0;
    RecordFields(record, ValueReader{values, next});
    const bool hasChildren = at[0] == '>';
    if (hasChildren) {
        cursor.at = at + 1;
    } else if (at[0] == '/' && at[1] == '>') {
        cursor.at = at + 2;
    } else {
        cursor.at = at;
        cursor.astray = true;
        return;
    }
    RecordFields(record, ChildReader(cursor, hasChildren));
    if (!hasChildren || cursor.astray)
        return;
    // Any child not read by then is one that the layout does not have there.
    at = SkipSpace(cursor.at);
    if (at[0] != '<' || at[1] != '/' || std::memcmp(at + 2, name, size - 1) != 0) {
        cursor.astray = true;
        return;
    }
    at = SkipSpace(at + size + 1);
    if (*at != '>') {
        cursor.astray = true;
        return;
    }
    cursor.at = at + 1;
}

/// Reads the message, from its start tag to past its end tag, or goes astray.
void ReadMessage(Cursor& cursor, WrittenSystemMessage& message) {
    cursor.at = SkipSpace(cursor.at);
    if (!StartsElement(cursor.at, messageElementName)) {
        cursor.astray = true;
        return;
    }
    cursor.at += sizeof messageElementName;
    const char* const type = TakeAttribute(cursor.at, "type");
    const char* const code = type ? TakeAttribute(cursor.at, "msg") : nullptr;
    const char* const string = code ? TakeAttribute(cursor.at, "string") : nullptr;
    // The message's reader keeps its type and code where the text's can't be read; such a text goes its way.
    if (!string || !ReadValue(type, message.type) || !ReadValue(code, message.code) || *cursor.at != '>') {
        cursor.astray = true;
        return;
    }
    // The system and nothing else, so that no list of strings comes before it and no other system after it.
    char* at = SkipSpace(cursor.at + 1);
    if (!StartsElement(at, systemElementName)) {
        cursor.astray = true;
        return;
    }
    message.string = string;
    cursor.at = at;
    message.system.reset(NewSystem());
    ReadElement(cursor, systemElementName, *message.system);
    if (cursor.astray)
        return;
    at = SkipSpace(cursor.at);
    if (at[0] != '<' || at[1] != '/' || std::memcmp(at + 2, messageElementName, sizeof messageElementName - 1) != 0) {
        cursor.astray = true;
        return;
    }
    at = SkipSpace(at + sizeof messageElementName + 1);
    if (*at != '>') {
        cursor.astray = true;
        return;
    }
    cursor.at = at + 1;
}

} // namespace

std::optional<WrittenSystemMessage> ReadWrittenSystemMessage(std::string& text) {
    const std::size_t length = text.size();
    // As the plain document's reader, which declines a text longer than its offsets reach; no frame is that long.
    if (length > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    // Every scan stops at the NULs after the text, and every literal compared as a whole ends within them.
    text.append(PlainAttribute::namePadding, '\0');
    Cursor cursor{text.data()};
    WrittenSystemMessage message;
    ReadMessage(cursor, message);
    if (!cursor.astray && SkipSpace(cursor.at) == text.data() + length)
        return message;
    PutBackQuotes(text.data(), cursor.at);
    text.resize(length);
    return std::nullopt;
}
