#pragma once

#include <string>

/// One edit of a simulation document's XML.
struct DocumentChange {
    enum class Kind { Attribute = 1, Element = 2 };

    DocumentChange(int id, std::string element, std::string attribute, std::string extra, std::string value)
        : changeKind(Kind::Attribute), objectId(id), elementName(std::move(element)),
          attributeName(std::move(attribute)), extraText(std::move(extra)), newValue(std::move(value)) {}
    DocumentChange(int id, std::string element)
        : changeKind(Kind::Element), objectId(id), elementName(std::move(element)) {}

    Kind changeKind;
    int objectId;              ///< The SimObjectID in the element.
    std::string elementName;   ///< The element's tag.
    std::string attributeName; ///< As shown to the user.
    std::string extraText;     ///< For the sender's own use.
    std::string newValue;
};
