#include "engine/base/XmlLoader.h"

bool XmlLoader::loadFile(const std::string& path) {
    gotoRoot();
    return m_document.read(path);
}

bool XmlLoader::saveFile(const std::string& path) {
    gotoRoot();
    return m_document.write(path);
}

bool XmlLoader::gotoRoot() {
    m_cursor = &m_document;
    return true;
}

bool XmlLoader::gotoSubElement(const char* tag) {
    CElement* child = tag ? m_cursor->findElementp(tag) : nullptr;
    if (child)
        m_cursor = child;
    return child != nullptr;
}

bool XmlLoader::gotoParent() {
    if (m_cursor->isRoot() || !m_cursor->getParent())
        return false;
    m_cursor = m_cursor->getParent();
    return true;
}

bool XmlLoader::loadTopLeft(const char* tag, int& top, int& left) {
    return Enter(tag) && loadAttribute(A_TOP, top) && loadAttribute(A_LEFT, left);
}

bool XmlLoader::loadWidthHeight(const char* tag, int& width, int& height) {
    return Enter(tag) && loadAttribute(A_WIDTH, width) && loadAttribute(A_HEIGHT, height);
}
