#include "engine/base/XmlScan.h"

#include <algorithm>

namespace {

constexpr std::size_t notFound = std::string_view::npos;

std::size_t After(std::string_view text, std::string_view closer, std::size_t from) {
    const std::size_t found = text.find(closer, from);
    return found == notFound ? notFound : found + closer.size();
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
                scan.rootEnd = depth == 0 ? position : 0;
                break;
            }
        }
    }
    return scan;
}
