#pragma once

#include "engine/base/Document.h"

/// A cursor for picking single values out of an XML file.
class XmlLoader {
public:
    /// Both leave the cursor on the root.
    [[nodiscard]] bool loadFile(const std::string& path);
    [[nodiscard]] bool saveFile(const std::string& path);
    void print() const { m_cursor->print(4); }

    /// A move that is not possible is false and leaves the cursor where it is.
    bool gotoRoot();
    bool gotoSubElement(const char* tag);
    bool gotoParent();

    /// T is a text, int, double or float. False when the element under the cursor has no such attribute.
    template <class T>
    bool loadAttribute(eAttrNameId id, T& value) {
        m_lastAttribute = m_cursor->findAttributep(id);
        return m_lastAttribute && m_lastAttribute->get(value);
    }

    // With a tag these first move to that child, and stay there. They stop at the first missing value.

    template <class T>
    bool loadXYZ(const char* tag, T& x, T& y, T& z) {
        return Enter(tag) && loadAttribute(A_X, x) && loadAttribute(A_Y, y) && loadAttribute(A_Z, z);
    }
    template <class T>
    bool loadRGB(const char* tag, T& red, T& green, T& blue) {
        return Enter(tag) && loadAttribute(A_R, red) && loadAttribute(A_G, green) && loadAttribute(A_B, blue);
    }
    bool loadTopLeft(const char* tag, int& top, int& left);
    bool loadWidthHeight(const char* tag, int& width, int& height);

private:
    bool Enter(const char* tag) { return !tag || gotoSubElement(tag); }

    Document m_document;
    CElement* m_cursor = &m_document;
    const Attribute* m_lastAttribute = nullptr;
};
