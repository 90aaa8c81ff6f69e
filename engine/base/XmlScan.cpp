#include "engine/base/XmlScan.h"

#include <algorithm>
#include <bit>

namespace {

constexpr std::size_t notFound = std::string_view::npos;

std::size_t After(std::string_view text, std::string_view closer, std::size_t from) {
    const std::size_t found = text.find(closer, from);
    return found == notFound ? notFound : found + closer.size();
}

bool OpensQuote(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    return first != notFound && (text[first] == '"' || text[first] == '\'');
}

/// TinyXML steps over a multi-byte character or a numeric reference without looking at what it steps over. A broken one
/// would hide markup from it that the scan has counted.
bool HidesMarkup(std::string_view text) {
    constexpr std::string_view markup = "<>\"'";
    for (std::size_t position = 0; position < text.size(); ++position) {
        std::string_view skipped;
        if (const int length = std::countl_one(static_cast<unsigned char>(text[position]));
            length >= 2 && length <= 4) {
            skipped = text.substr(position, length);
        } else if (text.substr(position).starts_with("&#")) {
            skipped = text.substr(position, text.find(';', position) - position);
            position += skipped.size();
        }
        if (skipped.find_first_of(markup) != notFound)
            return true;
    }
    return false;
}

/// The position after the tag that opens at `from`. Its quoted values may hold a ">", but no part of it a "<".
std::size_t AfterTag(std::string_view text, std::size_t from) {
    char quote = 0;
    for (std::size_t position = from + 1; position < text.size() && text[position] != '<'; ++position) {
        const char character = text[position];
        if (quote != 0)
            quote = character == quote ? '\0' : quote;
        else if (character == '"' || character == '\'')
            quote = character;
        else if (character == '>')
            return position + 1;
        else if (character == '=' && !OpensQuote(text.substr(position + 1)))
            return notFound;
    }
    return notFound;
}

} // namespace

XmlScan ScanXml(std::string_view text) {
    XmlScan scan;
    int depth = 0;
    for (std::size_t position = text.find('<'); position != notFound; position = text.find('<', position)) {
        const std::string_view rest = text.substr(position);
        if (rest.starts_with("<!--")) {
            position = After(text, "-->", position + 4);
        } else if (rest.starts_with("<![CDATA[")) {
            position = After(text, "]]>", position);
        } else if (rest.starts_with("<!")) {
            position = After(text, ">", position);
        } else if (rest.starts_with("<?")) {
            position = AfterTag(text, position);
        } else {
            position = AfterTag(text, position);
            if (position == notFound)
                break;
            if (!rest.starts_with("</"))
                scan.depth = std::max(scan.depth, ++depth);
            if (rest.starts_with("</") || text[position - 2] == '/')
                --depth;
            if (depth <= 0) {
                scan.rootEnd = depth == 0 && !HidesMarkup(text.substr(0, position)) ? position : 0;
                break;
            }
        }
    }
    return scan;
}
