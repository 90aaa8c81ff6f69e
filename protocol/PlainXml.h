#pragma once

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// A reader of the markup that our own writers produce: nested elements with attributes, white space between them,
// and nothing else. Such a text reads as TinyXML-2 reads it, several times faster, as no text is translated and no
// node is made. Whatever else a text holds (a reference, a comment, a declaration, text between the elements, a
// carriage return in a value, a byte above 127 in a name, an element deeper or more crowded than ours) makes the
// reader decline it, and the caller hands the text to TinyXML-2, which alone decides on a text that is not plain.
// The element and attribute calls have TinyXML-2's names, so that one reader of the records serves both.

class PlainAttribute {
public:
    const char* Name() const { return m_name; }
    const char* Value() const { return m_name + m_valueOffset; }
    const PlainAttribute* Next() const { return m_last ? nullptr : this + 1; }
    /// Whether the name is this literal, in a comparison of its whole length at once: the document's text ends in
    /// enough NULs that a name read past its end never leaves the text.
    template <std::size_t size>
    bool Named(const char (&name)[size]) const {
        static_assert(size <= namePadding);
        return std::memcmp(m_name, name, size) == 0;
    }
    /// The NULs after the text, and so the most characters of a literal name, with its NUL.
    static constexpr std::size_t namePadding = 32;

private:
    // No member has an initializer of its own, so that the document's room for a hundred thousand is made without
    // being cleared: it writes each entry whole, from zeros, as it takes it.
    friend class PlainDocument;
    const char* m_name;
    /// The value follows the name within the text: an offset, and not a pointer, keeps an attribute of a system's
    /// hundred thousand in two words, which a client receiving a result has to find fresh memory for. Zero until the
    /// value has its NUL.
    std::uint32_t m_valueOffset;
    bool m_last;
    char m_nameEnd; ///< What the NUL after the name took the place of.
    /// The length of the name, or zero past 255, for the reader to expect the name again in a like element.
    std::uint8_t m_nameLength;
};
static_assert(sizeof(PlainAttribute) <= 2 * sizeof(void*));
static_assert(std::is_trivially_default_constructible_v<PlainAttribute>);

/// The scanning that the readers of plain text share, inline for their loops.
namespace PlainScan {

enum CharacterClass : std::uint8_t {
    nameStart = 1,
    nameChar = 2,
    space = 4,
    /// Ends the scan of a value: either quote, and what a plain value may not hold (a reference to translate, a
    /// carriage return to turn into a line feed, markup, the end of the text).
    valueStop = 8,
};

/// Only ASCII: TinyXML-2 takes every byte above 127 for a name character, which a plain text never needs.
inline constexpr std::array<std::uint8_t, 256> characterClasses = [] {
    std::array<std::uint8_t, 256> classes{};
    for (int c = 'a'; c <= 'z'; ++c)
        classes[c] = classes[c - 'a' + 'A'] = nameStart | nameChar;
    classes[':'] = classes['_'] = nameStart | nameChar;
    for (int c = '0'; c <= '9'; ++c)
        classes[c] = nameChar;
    classes['.'] = classes['-'] = nameChar;
    for (const char c : {' ', '\t', '\n', '\r'})
        classes[static_cast<unsigned char>(c)] = space;
    for (const char c : {'"', '\'', '&', '\r', '<', '\0'})
        classes[static_cast<unsigned char>(c)] |= valueStop;
    return classes;
}();

[[nodiscard]] inline bool Is(char c, CharacterClass kind) {
    return (characterClasses[static_cast<unsigned char>(c)] & kind) != 0;
}

[[nodiscard]] inline bool IsValueStop(char c) {
    return Is(c, valueStop);
}

/// Past the white space at `p`, in a text followed by PlainAttribute::namePadding NULs.
[[nodiscard]] inline char* SkipSpace(char* p) {
    // Between the elements of an indented text, a line feed and then spaces in fours, eight and then four at a time: a
    // text ends in more NULs than that.
    static_assert(PlainAttribute::namePadding >= sizeof(std::uint64_t));
    constexpr std::uint64_t eightSpaces = 0x2020202020202020U;
    constexpr std::uint32_t fourSpaces = 0x20202020U;
    p += *p == '\n';
    for (std::uint64_t eight = 0; std::memcpy(&eight, p, sizeof eight), eight == eightSpaces;)
        p += sizeof eight;
    if (std::uint32_t four = 0; std::memcpy(&four, p, sizeof four), four == fourSpaces)
        p += sizeof four;
    while (Is(*p, space))
        ++p;
    return p;
}

} // namespace PlainScan

class PlainElement {
public:
    const char* Name() const { return m_name; }
    const PlainAttribute* FirstAttribute() const { return m_attributes; }
    /// The value of the attribute of that name, or null.
    const char* Attribute(const char* name) const {
        for (const PlainAttribute* attribute = m_attributes; attribute; attribute = attribute->Next()) {
            if (std::strcmp(attribute->Name(), name) == 0)
                return attribute->Value();
        }
        return nullptr;
    }
    /// The first child element of that name, or null.
    const PlainElement* FirstChildElement(const char* name) const { return Named(Along(m_firstChild), name); }
    /// The next element of that name after this one under the same parent, or null.
    const PlainElement* NextSiblingElement(const char* name) const { return Named(Along(m_nextSibling), name); }
    /// The same two for a literal name, compared as a whole at once, as PlainAttribute::Named compares.
    template <std::size_t size>
    const PlainElement* FirstChildNamed(const char (&name)[size]) const {
        return NamedLiteral(Along(m_firstChild), name);
    }
    template <std::size_t size>
    const PlainElement* NextSiblingNamed(const char (&name)[size]) const {
        return NamedLiteral(Along(m_nextSibling), name);
    }

private:
    friend class PlainDocument;
    static const PlainElement* Named(const PlainElement* element, const char* name) {
        while (element && std::strcmp(element->m_name, name) != 0)
            element = element->Along(element->m_nextSibling);
        return element;
    }
    template <std::size_t size>
    static const PlainElement* NamedLiteral(const PlainElement* element, const char (&name)[size]) {
        static_assert(size <= PlainAttribute::namePadding);
        while (element && std::memcmp(element->m_name, name, size) != 0)
            element = element->Along(element->m_nextSibling);
        return element;
    }
    const PlainElement* Along(std::int32_t offset) const { return offset == 0 ? nullptr : this + offset; }

    // Written whole as it is taken, as an attribute is.
    const char* m_name;
    const PlainAttribute* m_attributes; ///< Null when there are none.
    // The elements of a text lie in one block in the order of their start tags, and these count from this one to
    // its first child and its next sibling, or are zero where there is none: half the room of two pointers.
    std::int32_t m_firstChild;
    std::int32_t m_nextSibling;
};
static_assert(sizeof(PlainElement) <= 3 * sizeof(void*));
static_assert(std::is_trivially_default_constructible_v<PlainElement>);

/// The characters that each element and each attribute of a text take one of.
struct MarkCounts {
    std::size_t elements = 0;   ///< "<"
    std::size_t attributes = 0; ///< "="
};
/// Both counts in one pass over the text, sixteen bytes at a time.
[[nodiscard]] MarkCounts CountMarks(std::string_view text);

/// Room for entries of a number fixed when it is made, which the reader writes in turn, each whole as it takes it,
/// and then shortens to those it took. Neither the room nor the entries are cleared beforehand: a list that started
/// each entry as it was made, and again as it grew, cost a tenth of a text's read in its bookkeeping.
template <typename Entry>
class EntryBlock {
    static_assert(std::is_trivially_default_constructible_v<Entry> && std::is_trivially_destructible_v<Entry>);

public:
    void Make(std::size_t size) {
        m_entries = std::make_unique_for_overwrite<Entry[]>(size);
        m_size = size;
    }
    void Shorten(std::size_t size) { m_size = std::min(size, m_size); }
    void Release() {
        m_entries.reset();
        m_size = 0;
    }
    Entry* data() const { return m_entries.get(); }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    Entry* begin() const { return data(); }
    Entry* end() const { return data() + m_size; }

private:
    std::unique_ptr<Entry[]> m_entries;
    std::size_t m_size = 0;
};

class PlainDocument {
public:
    /// Deeper than any message of ours and far below TinyXML-2's limit, so that a text too deep for it never reads.
    static constexpr int maxDepth = 32;

    /// Reads the text, replacing what was read before. False when the text is not plain, and the root is then null.
    [[nodiscard]] bool Parse(std::string_view text);
    /// The same, reading the text in place rather than in a copy: a system of a thousand walls is half a megabyte. Room
    /// for namePadding more characters spares it the move to a larger block. Text() then has the text as it came,
    /// also when it is not plain.
    [[nodiscard]] bool Parse(std::string&& text);
    const PlainElement* RootElement() const { return m_elements.empty() ? nullptr : m_elements.data(); }
    /// The text last given to Parse, unchanged, once Parse has found it not plain.
    std::string_view Text() const { return std::string_view(m_text).substr(0, m_textLength); }

private:
    bool ParseText();
    bool Read();
    /// Puts back what the NULs of a read that failed took the place of, and gives false.
    bool NotPlain();

    std::string m_text; ///< The text, with a NUL after each name and value, and then the padding.
    std::size_t m_textLength = 0;
    /// What the NUL after each element's name took the place of, in their order; an attribute keeps its own, and the
    /// NUL after its value stands for the quote before it. The only copy of what a text taken over had there, to be
    /// put back when the text is not plain and must be handed on as it came.
    std::unique_ptr<char[]> m_nameEnds;
    /// Those that a read took, once it is over.
    EntryBlock<PlainElement> m_elements;
    EntryBlock<PlainAttribute> m_attributes;
};

/// Prints elements and attributes as TinyXML-2's printer prints them in its indented layout, straight into a text.
/// It does not escape: every value must be free of the characters that the printer would escape (PlainValue).
class PlainPrinter {
public:
    explicit PlainPrinter(std::string& text) : m_text(text) { Restart(); }
    /// A printer of a part of what `whole` prints next: elements within those that it has open, each on a line of its
    /// own, for the whole to take in with AppendPart. Parts printed at once on several threads and taken in in turn
    /// give the text that the whole would have printed itself. The whole must outlive it and stay as it is meanwhile.
    PlainPrinter(std::string& text, const PlainPrinter& whole)
        : m_text(text), m_open(whole.m_open), m_linesFirst(true) {
        Restart();
    }
    /// The text ends at what was printed.
    ~PlainPrinter() { m_text.resize(Used()); }
    PlainPrinter(const PlainPrinter&) = delete;
    PlainPrinter& operator=(const PlainPrinter&) = delete;

    void OpenElement(std::string_view name);
    /// A name written at the call has its length counted as the program is built.
    void PushAttribute(std::string_view name, std::string_view value) {
        char* p = Room(name.size() + value.size() + 4);
        *p++ = ' ';
        p = Copy(p, name.data(), name.size());
        *p++ = '=';
        *p++ = '"';
        p = Copy(p, value.data(), value.size());
        *p = '"';
    }
    /// The same for a value whose text starts a block of `width` characters, as ValueText holds one: the name goes in
    /// as a copy of a length known as the program is built, and the value as a copy of the whole block, of which only
    /// its `length` characters stay. Most attributes of a system are numbers, and the copies of their lengths as they
    /// come cost several times these.
    template <std::size_t nameSize, std::size_t width>
    void PushAttribute(const char (&name)[nameSize], const std::array<char, width>& value, std::size_t length) {
        // The closing quote goes within the block's room, just after the value.
        assert(length < width && "the value must leave room in its block for the closing quote");
        constexpr std::size_t nameLength = nameSize - 1;
        char* p = Space(nameLength + 3 + width);
        *p++ = ' ';
        std::memcpy(p, name, nameLength);
        p += nameLength;
        *p++ = '=';
        *p++ = '"';
        std::memcpy(p, value.data(), width);
        p[length] = '"';
        m_end = p + length + 1;
    }
    void CloseElement();
    /// Makes room for `length` more characters at once, which spares the copies of the text as it doubles.
    void Reserve(std::size_t length);
    /// Goes on with what a part printer of this one printed, as though it had printed that itself.
    void AppendPart(std::string_view part) {
        if (part.empty())
            return;
        if (std::exchange(m_justOpened, false))
            *Room(1) = '>';
        Copy(Room(part.size()), part.data(), part.size());
    }

private:
    /// Where the next `length` characters go; the text grows by doubling, and its size is what it holds only once
    /// the printer is gone.
    char* Room(std::size_t length) {
        char* at = Space(length);
        m_end = at + length;
        return at;
    }
    /// The same without taking the characters: those past what the caller then takes are written over next.
    char* Space(std::size_t length) {
        // The growth stays out of line, so that this inlines into every call at the cost of a test.
        if (static_cast<std::size_t>(m_limit - m_end) < length) [[unlikely]]
            Grow(length);
        return m_end;
    }
    std::size_t Used() const { return static_cast<std::size_t>(m_end - m_text.data()); }
    /// Empties the text, to be printed from its start.
    void Restart() {
        m_text.clear();
        m_end = m_limit = m_text.data();
    }
    static char* Copy(char* to, const char* from, std::size_t length) {
        // Nearly every name and value is shorter than four words, where calling memcpy costs more than the copy: two
        // copies of a fixed length, which may overlap, cover any length from one such length to twice it. A number to
        // seventeen digits with its sign, point and exponent takes more than two words.
        if (length >= 8 && length <= 16)
            CopyEnds<8>(to, from, length);
        else if (length > 16 && length <= 32)
            CopyEnds<16>(to, from, length);
        else if (length >= 4 && length < 8)
            CopyEnds<4>(to, from, length);
        else if (length > 0 && length < 4) {
            // The first, the middle and the last character cover one to three.
            to[0] = from[0];
            to[length / 2] = from[length / 2];
            to[length - 1] = from[length - 1];
        } else if (length > 0)
            std::memcpy(to, from, length);
        return to + length;
    }
    template <std::size_t width>
    static void CopyEnds(char* to, const char* from, std::size_t length) {
        char head[width];
        char tail[width];
        std::memcpy(head, from, width);
        std::memcpy(tail, from + length - width, width);
        std::memcpy(to, head, width);
        std::memcpy(to + length - width, tail, width);
    }
    [[gnu::noinline]] void Grow(std::size_t length);
    /// Writes the indentation of `width` spaces at `at`, where there is room for the whole of `spaces` or for `width`,
    /// whichever is more, and gives the end of the indentation.
    static char* Indent(char* at, std::size_t width);

    /// The spaces of each open element's indentation.
    static constexpr std::size_t indent = 4;
    /// Deep enough for every message of ours, so that an indentation is one copy of a fixed length.
    static constexpr std::array<char, 32> spaces = [] {
        std::array<char, 32> blanks{};
        blanks.fill(' ');
        return blanks;
    }();

    std::string& m_text;
    // Where the next character goes and the end of the text's size, rather than a count that would be read again, as
    // would the text's size, after each character stored through a pointer that might alias them.
    char* m_end = nullptr;
    char* m_limit = nullptr;
    /// The names of the open elements, outermost first, with their lengths for the end tags.
    std::vector<std::string_view> m_open;
    bool m_justOpened = false; ///< The last start tag still waits for its ">" or "/>".
    bool m_linesFirst = false; ///< A part's first element starts a line too, as it follows others.
};

/// Threads that a printer of a long list may hand parts of it to: `run(parts, work)` calls `work(part)` once for each
/// part from 0 up to `parts`, on up to `threads` threads at once, and returns when all are done.
struct PrintingCrew {
    int threads = 1;
    std::function<void(std::size_t parts, const std::function<void(std::size_t part)>& work)> run;
};

/// Whether the printer would write the value as it is, escaping nothing.
[[nodiscard]] inline bool PlainValue(std::string_view value) {
    return value.find_first_of("\"&'<>") == std::string_view::npos;
}
