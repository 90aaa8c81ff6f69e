#include "protocol/PlainXml.h"

#include "protocol/XmlReferences.h"

#include <array>
#include <bit>
#include <limits>
#include <memory>

namespace {

using namespace PlainScan;

char* SkipName(char* p) {
    while (Is(p[0], nameChar) && Is(p[1], nameChar) && Is(p[2], nameChar) && Is(p[3], nameChar))
        p += 4;
    while (Is(*p, nameChar))
        ++p;
    return p;
}

/// Whether the `length` (one or more) characters at `p` are those at `name`, an earlier name of the text, which holds
/// no NUL among them. The names of our records are compared in a few loads of a word, which may overlap or reach past
/// the name, and which the text's padding holds; a longer one a character at a time, which stops at the first that
/// differs, so at the latest at the first NUL after the text.
[[gnu::always_inline]] inline bool SameName(const char* p, const char* name, std::size_t length) {
    using Word = std::uint64_t;
    constexpr std::size_t width = sizeof(Word);
    static_assert(PlainAttribute::namePadding >= 4 * width);
    const auto differ = [&](std::size_t at) {
        Word a;
        Word b;
        std::memcpy(&a, p + at, width);
        std::memcpy(&b, name + at, width);
        return a ^ b;
    };
    if constexpr (std::endian::native == std::endian::little) {
        // The characters past the name are those of the word's high bytes.
        if (length <= width)
            return (differ(0) & (~Word{0} >> (8 * (width - length)))) == 0;
    }
    if (length >= width && length <= 2 * width)
        return (differ(0) | differ(length - width)) == 0;
    if (length > 2 * width && length <= 4 * width)
        return (differ(0) | differ(width) | differ(length - 2 * width) | differ(length - width)) == 0;
    for (std::size_t at = 0; at < length; ++at) {
        if (p[at] != name[at])
            return false;
    }
    return true;
}

/// The one of 64 bits that stands for an attribute's name of one or more characters.
std::uint64_t NameBit(const char* name, std::size_t length) {
    return std::uint64_t{1} << ((static_cast<unsigned char>(name[0]) +
                                 3 * static_cast<unsigned char>(name[length - 1]) + length) &
                                63);
}

/// The closing quote of the value that starts at `p`, or null when the value is not plain.
char* ValueEnd(char* p, char quote) {
    for (;; ++p) {
        while (!Is(*p, valueStop))
            ++p;
        if (*p == quote)
            return p;
        if (*p != '"' && *p != '\'')
            return nullptr;
    }
}

} // namespace

MarkCounts CountMarks(std::string_view text) {
    // A byte that matches makes its lane of the comparison -1, which is taken from the lane's count; the lanes are
    // added up before any can pass 255. Vectors of the compiler's own, so that no one processor's calls are needed.
    using Bytes = std::uint8_t __attribute__((vector_size(16)));
    constexpr std::size_t width = sizeof(Bytes);
    constexpr std::size_t blocksPerSum = 255;
    MarkCounts counts;
    const char* p = text.data();
    const char* const end = p + text.size();
    const auto sum = [](Bytes lanes) {
        std::size_t total = 0;
        for (std::size_t lane = 0; lane < width; ++lane)
            total += lanes[lane];
        return total;
    };
    while (static_cast<std::size_t>(end - p) >= width) {
        Bytes elements{};
        Bytes attributes{};
        // The blocks of a sum are counted first, so that the loop tests nothing else.
        const std::size_t blocks = std::min(blocksPerSum, static_cast<std::size_t>(end - p) / width);
        for (std::size_t block = 0; block < blocks; ++block) {
            Bytes bytes;
            std::memcpy(&bytes, p + block * width, width);
            elements -= reinterpret_cast<Bytes>(bytes == '<');
            attributes -= reinterpret_cast<Bytes>(bytes == '=');
        }
        p += blocks * width;
        counts.elements += sum(elements);
        counts.attributes += sum(attributes);
    }
    for (; p != end; ++p) {
        counts.elements += *p == '<';
        counts.attributes += *p == '=';
    }
    return counts;
}

bool PlainDocument::Parse(std::string_view text) {
    m_text.reserve(text.size() + PlainAttribute::namePadding);
    m_text.assign(text);
    return ParseText();
}

bool PlainDocument::Parse(std::string&& text) {
    m_text = std::move(text);
    return ParseText();
}

bool PlainDocument::ParseText() {
    m_textLength = m_text.size();
    // So that a value is never further from its name than an attribute can tell; no frame is that long.
    if (m_textLength > std::numeric_limits<std::uint32_t>::max()) {
        m_elements.Release();
        m_attributes.Release();
        return false;
    }
    m_text.append(PlainAttribute::namePadding, '\0');
    // Each element takes a "<" and each attribute an "=": there is room for that many from the start, filled in
    // place, so that no entry moves and the links between them hold.
    const MarkCounts counts = CountMarks(Text());
    m_elements.Make(counts.elements);
    m_attributes.Make(counts.attributes);
    m_nameEnds = std::make_unique_for_overwrite<char[]>(counts.elements);
    if (Read())
        return true;
    // A text that is not plain goes on to the document reader, and what was parsed of it need not stay beside that
    // reader's tree: a large frame declined near its end leaves some 40 bytes an element.
    m_elements.Release();
    m_attributes.Release();
    m_nameEnds.reset();
    return false;
}

bool PlainDocument::NotPlain() {
    // Each name and value that has its NUL ends at the first NUL after its start; none holds one.
    const auto end = [](const char* start) { return const_cast<char*>(start) + std::strlen(start); };
    for (std::size_t element = 0; element < m_elements.size(); ++element)
        *end(m_elements.data()[element].m_name) = m_nameEnds[element];
    for (const PlainAttribute& attribute : m_attributes) {
        if (attribute.m_valueOffset != 0)
            *end(attribute.Value()) = attribute.Value()[-1];
        *end(attribute.m_name) = attribute.m_nameEnd;
    }
    return false;
}

bool PlainDocument::Read() {
    // The text ends in NULs, which every scan below stops at: no test of the end is needed but the last.
    char* p = m_text.data();
    const char* const end = p + m_textLength;
    std::array<PlainElement*, maxDepth + 1> lastChild{}; ///< Of the element open one level up, at each depth.
    // The element that started last at each depth, with the length of its name: below the depth reached, the element
    // open there. A record's elements follow one another, each with the names of the one before in the same order, so
    // the reader expects those names, and compares them as a whole rather than passing them a character at a time. A
    // name that differs, or any other form than `name="`, goes the general way, which takes whatever the expected way
    // takes.
    struct Model {
        PlainElement* element = nullptr;
        std::size_t nameLength = 0;
    };
    std::array<Model, maxDepth> models{};
    // The next entries to take, from the room for one for each mark counted. Each is written whole as it is taken, and
    // what was not taken is dropped before the lists are looked at again, in success or not.
    PlainElement* nextElement = m_elements.data();
    PlainElement* const elementsEnd = nextElement + m_elements.size();
    PlainAttribute* nextAttribute = m_attributes.data();
    PlainAttribute* const attributesEnd = nextAttribute + m_attributes.size();
    const auto keepTaken = [&] {
        m_elements.Shorten(static_cast<std::size_t>(nextElement - m_elements.data()));
        m_attributes.Shorten(static_cast<std::size_t>(nextAttribute - m_attributes.data()));
    };
    const auto notPlain = [&] {
        keepTaken();
        return NotPlain();
    };
    int depth = 0;
    p = SkipSpace(p);
    if (*p != '<')
        return notPlain();
    for (;;) {
        ++p; // past the "<"
        if (*p == '/') {
            if (depth == 0)
                return notPlain();
            // The element open at that depth is the one that started there last.
            const Model& model = models[depth - 1];
            ++p;
            if (!SameName(p, model.element->m_name, model.nameLength) || Is(p[model.nameLength], nameChar))
                return notPlain();
            p = SkipSpace(p + model.nameLength);
            if (*p != '>')
                return notPlain();
            ++p;
            --depth;
        } else {
            // Every element takes a "<" of those counted, so that the last test never fails; it stands guard all the
            // same, as the entries are written through a pointer that nothing else bounds.
            if (!Is(*p, nameStart) || depth == maxDepth || nextElement == elementsEnd)
                return notPlain();
            PlainElement& element = *nextElement++;
            element = PlainElement{};
            element.m_name = p;
            if (depth > 0) {
                PlainElement*& last = lastChild[depth];
                PlainElement* const earlier = last ? last : models[depth - 1].element;
                (last ? earlier->m_nextSibling : earlier->m_firstChild) = static_cast<std::int32_t>(&element - earlier);
                last = &element;
            }
            Model& model = models[depth];
            const PlainAttribute* expected = nullptr;
            if (model.element && SameName(p, model.element->m_name, model.nameLength) &&
                !Is(p[model.nameLength], nameChar)) {
                p += model.nameLength;
                expected = model.element->m_attributes;
            } else {
                p = SkipName(p);
            }
            model = {&element, static_cast<std::size_t>(p - element.m_name)};
            // The character that ends a name or a value is kept in `c` while a NUL takes its place.
            char c = *p;
            m_nameEnds[nextElement - 1 - m_elements.data()] = c;
            *p = '\0';
            if (!Is(c, space) && c != '>' && c != '/')
                return notPlain();
            PlainAttribute* const first = nextAttribute;
            // One of 64 bits, chosen by a name's first and last characters and its length, for each name of the element
            // so far: only a name whose bit is set already can repeat one, and only then are the earlier names
            // compared. (The fields of a record often share a first character and a length, as the received powers
            // in dBW and in dBm do.) The names read as the model's differ from one another, as the model's did, so
            // their bits are set only once a name of another kind comes: those from `first` up to `seenUpTo` are set.
            std::uint64_t namesSeen = 0;
            const PlainAttribute* seenUpTo = first;
            // The expected attribute starts at `name` when it has the model's name there and then `="`.
            const auto isExpected = [&expected](const char* name) {
                const std::size_t length = expected->m_nameLength;
                return length != 0 && SameName(name, expected->m_name, length) && name[length] == '=' &&
                       name[length + 1] == '"';
            };
            // Takes the expected attribute that starts at `name` and the model's next one as the one to expect: the
            // closing quote of its value, or null when the value is not plain.
            const auto takeExpected = [&](char* name) {
                const std::size_t length = expected->m_nameLength;
                PlainAttribute& attribute = *nextAttribute++;
                attribute = PlainAttribute{};
                attribute.m_name = name;
                attribute.m_nameLength = static_cast<std::uint8_t>(length);
                attribute.m_nameEnd = '=';
                name[length] = '\0';
                char* const value = name + length + 2;
                char* const quote = ValueEnd(value, '"');
                if (quote) {
                    attribute.m_valueOffset = static_cast<std::uint32_t>(value - name);
                    *quote = '\0';
                }
                expected = expected->Next();
                return quote;
            };
            // The attributes as the model's, each after one space, as our writers put them: such a name needs none of
            // the tests below, which it passed in the model (or its model), and takes no more of the element's room
            // than the model did. The first that is otherwise goes the way below, which may still expect it.
            while (expected && c == ' ' && nextAttribute != attributesEnd && isExpected(p + 1)) {
                p = takeExpected(p + 1);
                if (!p)
                    return notPlain();
                c = *++p;
            }
            for (;;) {
                while (Is(c, space))
                    c = *++p;
                if (c == '>' || c == '/')
                    break;
                if (!Is(c, nameStart) || nextAttribute - first == maxAttributesPerElement)
                    return notPlain();
                // Every attribute read so far took an "=" of those counted: one more has none left to take.
                if (nextAttribute == attributesEnd)
                    return notPlain();
                if (expected) {
                    // As the model's attribute at the same place. The names so far are the model's first ones, in its
                    // order, which the model had but once.
                    if (isExpected(p)) {
                        p = takeExpected(p);
                        if (!p)
                            return notPlain();
                        c = *++p;
                        continue;
                    }
                    expected = nullptr;
                }
                PlainAttribute& attribute = *nextAttribute++;
                attribute = PlainAttribute{};
                attribute.m_name = p;
                p = SkipName(p);
                if (const std::size_t length = p - attribute.m_name; length <= 255)
                    attribute.m_nameLength = static_cast<std::uint8_t>(length);
                // Those read as the model's, whose lengths are their names' own.
                for (; seenUpTo + 1 < nextAttribute; ++seenUpTo)
                    namesSeen |= NameBit(seenUpTo->m_name, seenUpTo->m_nameLength);
                const std::uint64_t nameBit = NameBit(attribute.m_name, p - attribute.m_name);
                const bool maybeTwice = (namesSeen & nameBit) != 0;
                namesSeen |= nameBit;
                seenUpTo = nextAttribute;
                c = *p;
                attribute.m_nameEnd = c;
                *p = '\0';
                while (Is(c, space))
                    c = *++p;
                if (c != '=')
                    return notPlain();
                c = *++p;
                while (Is(c, space))
                    c = *++p;
                if (c != '"' && c != '\'')
                    return notPlain();
                char* const value = ++p;
                p = ValueEnd(p, c);
                if (!p)
                    return notPlain();
                attribute.m_valueOffset = static_cast<std::uint32_t>(value - attribute.m_name);
                *p = '\0';
                // The parser refuses an element that names an attribute twice.
                for (const PlainAttribute* earlier = first; maybeTwice && earlier + 1 < nextAttribute; ++earlier) {
                    const char* earlierName = earlier->m_name;
                    if (*earlierName == *attribute.m_name && std::strcmp(earlierName, attribute.m_name) == 0)
                        return notPlain();
                }
                c = *++p;
            }
            if (nextAttribute != first) {
                element.m_attributes = first;
                nextAttribute[-1].m_last = true;
            }
            if (c == '/') {
                if (p[1] != '>')
                    return notPlain();
                p += 2;
            } else {
                ++p;
                lastChild[++depth] = nullptr;
            }
        }
        if (depth == 0)
            break;
        // Between elements only white space: text, comments and the like are not plain.
        p = SkipSpace(p);
        if (*p != '<' || p[1] == '!' || p[1] == '?')
            return notPlain();
    }
    if (SkipSpace(p) != end)
        return notPlain();
    keepTaken();
    return true;
}

void PlainPrinter::Grow(std::size_t length) {
    // The text is cleared as it grows, which a run of reserved room spares only its copy: within that room it grows
    // by a little more than it needs, so that it clears hardly more than it holds; beyond, it doubles.
    constexpr std::size_t step = 16 << 10;
    const std::size_t used = Used();
    const std::size_t needed = used + length;
    if (needed <= m_text.capacity())
        m_text.resize(std::min(m_text.capacity(), needed + step));
    else
        m_text.resize(std::max(2 * m_text.size(), needed + 256));
    m_end = m_text.data() + used;
    m_limit = m_text.data() + m_text.size();
}

void PlainPrinter::Reserve(std::size_t length) {
    const std::size_t used = Used();
    m_text.reserve(used + length);
    m_end = m_text.data() + used;
    m_limit = m_text.data() + m_text.size();
}

char* PlainPrinter::Indent(char* at, std::size_t width) {
    // Space() has given room for the whole block of spaces; the characters past the indentation are written over next.
    if (width <= sizeof spaces)
        std::memcpy(at, spaces.data(), sizeof spaces);
    else
        std::memset(at, ' ', width);
    return at + width;
}

void PlainPrinter::OpenElement(std::string_view name) {
    const std::size_t width = indent * m_open.size();
    // The ">" of the start tag before, the line feed and indentation that each element but the first starts with, and
    // the "<" and the name, in room taken at once.
    char* p = Space(3 + std::max(width, sizeof spaces) + name.size());
    if (m_justOpened)
        *p++ = '>';
    if (m_end != m_text.data() || m_linesFirst) {
        *p++ = '\n';
        p = Indent(p, width);
    }
    *p++ = '<';
    p = Copy(p, name.data(), name.size());
    m_end = p;
    m_open.push_back(name);
    m_justOpened = true;
}

void PlainPrinter::CloseElement() {
    const std::string_view name = m_open.back();
    m_open.pop_back();
    // The outermost element's end ends the text's last line.
    const bool outermost = m_open.empty();
    if (m_justOpened) {
        char* const p = Space(3);
        std::memcpy(p, "/>\n", 3);
        m_end = p + (outermost ? 3 : 2);
    } else {
        const std::size_t width = indent * m_open.size();
        char* p = Space(5 + std::max(width, sizeof spaces) + name.size());
        *p++ = '\n';
        p = Indent(p, width);
        *p++ = '<';
        *p++ = '/';
        p = Copy(p, name.data(), name.size());
        *p++ = '>';
        *p = '\n';
        m_end = p + (outermost ? 1 : 0);
    }
    m_justOpened = false;
}
