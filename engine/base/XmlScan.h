#pragma once

#include <cstddef>
#include <string_view>

/// What one pass over the markup shows, without building anything and without recursion.
struct XmlScan {
    int depth = 0;           ///< Of the most deeply nested element.
    std::size_t rootEnd = 0; ///< Just after the root element; 0 when it is missing, malformed or never closed.
};

/// TinyXML recurses without a limit and takes some truncated texts for whole ones, so a text is scanned first. The scan
/// ends with the root element, or at markup that TinyXML might divide differently.
XmlScan ScanXml(std::string_view text);
