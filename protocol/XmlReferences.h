#pragma once

#include <string>
#include <string_view>

/// Whether every "&...;" of the text outside comments, CDATA sections, processing instructions and the document type
/// is one of the five entities that XML defines or a character reference to a character that XML allows.
///
/// TinyXML-2 takes any other reference without complaint and leaves a stale byte in its place, which would alter the
/// value; XML makes such a text malformed, and so do we.
[[nodiscard]] bool HasOnlyDefinedReferences(std::string_view text);

/// Far more than any element of ours has (a system has fifteen), and few enough that parsing stays quick: TinyXML-2
/// compares each attribute of an element with every one before it, so 160,000 on one element took a minute and a half.
constexpr std::size_t maxAttributesPerElement = 100;

/// Whether some element of the text has more than maxAttributesPerElement attributes. It looks at the markup only, in
/// one pass, so that such a text can be refused before it is parsed.
[[nodiscard]] bool HasCrowdedElement(std::string_view text);

/// The start tag of the root element made into an empty element ("<m a='1'/>"), so that its attributes can be read
/// when the document as a whole is too deep for the parser. Empty when there is no start tag.
[[nodiscard]] std::string RootStartTag(std::string_view text);
