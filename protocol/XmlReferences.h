#pragma once

#include <string>
#include <string_view>

/// Whether every "&...;" of the text outside comments, CDATA sections, processing instructions and the document type
/// is one of the five entities that XML defines or a character reference to a character that XML allows.
///
/// TinyXML-2 takes any other reference without complaint and leaves a stale byte in its place, which would alter the
/// value; XML makes such a text malformed, and so do we.
[[nodiscard]] bool HasOnlyDefinedReferences(std::string_view text);

/// The start tag of the root element made into an empty element ("<m a='1'/>"), so that its attributes can be read
/// when the document as a whole is too deep for the parser. Empty when there is no start tag.
[[nodiscard]] std::string RootStartTag(std::string_view text);
