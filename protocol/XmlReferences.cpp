#include "protocol/XmlReferences.h"

#include <array>
#include <cstdint>

namespace {

constexpr std::size_t none = std::string_view::npos;

/// The markup inside which "&" is no reference, with the text that ends it.
struct Section {
    std::string_view start;
    std::string_view end;
};
constexpr std::array sections{Section{"<!--", "-->"}, Section{"<![CDATA[", "]]>"}, Section{"<?", "?>"}};

/// Where the section or document type that starts at `at` ends, or `at` itself when none starts there. A section
/// without its end runs to the end of the text, which the parser then refuses.
std::size_t SkipSection(std::string_view text, std::size_t at) {
    const std::string_view rest = text.substr(at);
    for (const Section& section : sections) {
        if (rest.starts_with(section.start)) {
            const std::size_t end = text.find(section.end, at + section.start.size());
            return end == none ? text.size() : end + section.end.size();
        }
    }
    if (rest.starts_with("<!")) {
        // A document type, whose internal subset may hold ">" between its brackets.
        const std::size_t close = text.find('>', at);
        const std::size_t open = text.find('[', at);
        const std::size_t subsetEnd = open < close ? text.find("]", open) : none;
        const std::size_t end = text.find('>', subsetEnd == none ? at : subsetEnd);
        return end == none ? text.size() : end + 1;
    }
    return at;
}

bool IsXmlCharacter(std::uint32_t code) {
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
           (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

int DigitValue(char digit, int base) {
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    if (base == 16 && digit >= 'a' && digit <= 'f')
        return digit - 'a' + 10;
    if (base == 16 && digit >= 'A' && digit <= 'F')
        return digit - 'A' + 10;
    return -1;
}

/// `body` lies between "&#" and ";".
bool IsCharacterReference(std::string_view body) {
    const int base = body.starts_with('x') ? 16 : 10;
    if (base == 16)
        body.remove_prefix(1);
    if (body.empty())
        return false;
    std::uint32_t code = 0;
    for (const char digit : body) {
        const int value = DigitValue(digit, base);
        if (value < 0)
            return false;
        code = code * base + value;
        if (code > 0x10FFFF)
            return false;
    }
    return IsXmlCharacter(code);
}

/// `body` lies between "&" and ";".
bool IsDefinedReference(std::string_view body) {
    if (body.starts_with('#'))
        return IsCharacterReference(body.substr(1));
    return body == "amp" || body == "lt" || body == "gt" || body == "quot" || body == "apos";
}

} // namespace

bool HasOnlyDefinedReferences(std::string_view text) {
    // Only a reference can be refused, and most messages have none: a search for its mark is many times faster than
    // following the markup.
    if (text.find('&') == none)
        return true;
    bool inTag = false;
    char quote = 0; ///< Within a tag, the quote that ends the value being read; a "<" there starts nothing.
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '&') {
            const std::size_t end = text.find_first_of(";&<", at + 1);
            if (end == none || text[end] != ';' || !IsDefinedReference(text.substr(at + 1, end - at - 1)))
                return false;
            at = end;
        } else if (inTag) {
            if (quote)
                quote = c == quote ? 0 : quote;
            else if (c == '"' || c == '\'')
                quote = c;
            else
                inTag = c != '>';
        } else if (c == '<') {
            const std::size_t after = SkipSection(text, at);
            inTag = after == at;
            at = inTag ? at : after - 1;
        }
    }
    return true;
}

bool HasCrowdedElement(std::string_view text) {
    for (std::size_t at = text.find('<'); at != none; at = text.find('<', at)) {
        if (const std::size_t after = SkipSection(text, at); after != at) {
            at = after;
            continue;
        }
        // In a tag of well-formed XML, each attribute has the one "=" outside the quoted values; a text that is not
        // well-formed goes to the parser, which refuses it.
        std::size_t attributes = 0;
        for (++at; at < text.size() && text[at] != '>'; ++at) {
            const char c = text[at];
            if (c == '"' || c == '\'') {
                at = text.find(c, at + 1);
                if (at == none)
                    return false;
            } else if (c == '=' && ++attributes > maxAttributesPerElement) {
                return true;
            }
        }
    }
    return false;
}

std::string RootStartTag(std::string_view text) {
    std::size_t at = text.find('<');
    while (at != none && SkipSection(text, at) != at)
        at = text.find('<', SkipSection(text, at));
    if (at == none)
        return {};
    char quote = 0;
    for (std::size_t end = at + 1; end < text.size(); ++end) {
        const char c = text[end];
        if (quote) {
            quote = c == quote ? 0 : quote;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            const bool closed = text[end - 1] == '/';
            return std::string(text.substr(at, end - at)) + (closed ? ">" : "/>");
        }
    }
    return {};
}
