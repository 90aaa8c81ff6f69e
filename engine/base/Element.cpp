#include "engine/base/Element.h"

#include "engine/base/XmlWrapper.h"

#include <algorithm>

ElementRef::ElementRef(CElement* element) {
    if (!element)
        return;
    if (!element->m_observed)
        element->m_observed = std::make_shared<CElement*>(element);
    m_target = element->m_observed;
}

CElement::~CElement() {
    if (m_observed)
        *m_observed = nullptr;
    Empty();
}

CElement* CElement::setParent(CElement* parent) {
    m_parent = parent;
    return this;
}

void CElement::init() {
    m_kind = Kind::Element;
    m_isRoot = false;
}

void CElement::MakeRoot() {
    m_parent = this;
    m_isRoot = true;
}

CElement* CElement::addElement(std::unique_ptr<CElement> child) {
    std::string tag = child->m_name;
    return m_children.emplace(std::move(tag), std::move(child))->second.get();
}

CElement* CElement::findElementp(std::string_view name, bool create) {
    if (const auto first = m_children.lower_bound(name); first != m_children.end() && first->first == name)
        return first->second.get();
    return create ? addElement(std::make_unique<CElement>(std::string(name))) : nullptr;
}

std::unique_ptr<CElement> CElement::removeElement(const CElement* child) {
    const auto entry =
        std::ranges::find_if(m_children, [child](const auto& held) { return held.second.get() == child; });
    return entry == m_children.end() ? nullptr : std::move(m_children.extract(entry).mapped());
}

void CElement::removeOldElements() {
    std::erase_if(m_children, [](const auto& held) { return held.second->m_old; });
}

bool CElement::addAttribute(std::unique_ptr<Attribute> attribute) {
    const eAttrNameId id = attribute->getNameId();
    m_attributes.emplace(id, std::move(attribute));
    return true;
}

Attribute* CElement::findAttributep(eAttrNameId id) const {
    const auto first = m_attributes.lower_bound(id);
    return first != m_attributes.end() && first->first == id ? first->second.get() : nullptr;
}

Attribute* CElement::findAttributep(eAttrNameId id, bool create) {
    Attribute* attribute = findAttributep(id);
    if (attribute || !create)
        return attribute;
    return m_attributes.emplace(id, std::make_unique<Attribute>())->second->setNameId(id);
}

bool CElement::setAttributeDisplayEditTextDropBox(eAttrNameId id, bool display, bool edit, bool textBox, bool dropBox) {
    Attribute* attribute = findAttributep(id);
    return attribute && attribute->setDisplayEditTextDropBox(display, edit, textBox, dropBox);
}

// A chooser takes the place of typing, so these two never switch editing on.
bool CElement::setAttributeDisplayFilenameEdit(eAttrNameId id, bool display, bool /*edit*/) {
    Attribute* attribute = findAttributep(id);
    return attribute && attribute->setDisplayEditTextDropBox(display, false, false, false)->setFilenameChooser(true);
}

bool CElement::setAttributeDisplayDirectoryEdit(eAttrNameId id, bool display, bool /*edit*/) {
    Attribute* attribute = findAttributep(id);
    return attribute && attribute->setDisplayEditTextDropBox(display, false, false, false)->setDirectoryChooser(true);
}

bool CElement::clearAttributeOptions(eAttrNameId id) {
    Attribute* attribute = findAttributep(id);
    return attribute && attribute->ClearOptions();
}

bool CElement::addAttributeOption(eAttrNameId id, const char* option) {
    Attribute* attribute = findAttributep(id);
    return attribute && attribute->AddOption(option);
}

void CElement::AddTextAttribute(eAttrNameId id, const char* text) {
    auto attribute = std::make_unique<Attribute>();
    attribute->set(id, text);
    addAttribute(std::move(attribute));
}

bool CElement::duplicate(const CElement* source) {
    if (!source || source == this)
        return false;
    m_name = source->m_name;
    m_parent = source->m_parent;
    for (const auto& [tag, child] : source->m_children) {
        auto copy = std::make_unique<CElement>();
        copy->duplicate(child.get());
        // A comment that became an element would be written as an ill-formed tag.
        copy->m_kind = child->m_kind;
        addElement(std::move(copy))->setParent(this);
    }
    for (const auto& [id, attribute] : source->m_attributes)
        AddTextAttribute(id, attribute->getValue());
    return true;
}

void CElement::print(int indent) const {
    constexpr int step = 4;
    statusLog_p() << std::string(std::max(indent, 0), ' ')
                  << (isComment() ? "  comment      -     " : "> Element name -     ") << m_name << "\n";
    for (const auto& [id, attribute] : m_attributes)
        attribute->print(indent + step);
    for (const auto& [tag, child] : m_children)
        child->print(indent + step);
}

void CElement::write(XmlWrapper* cursor) const {
    cursor->nextElement(getName());
    for (const auto& [id, attribute] : m_attributes)
        cursor->addAttribute(AttributeFileName(id), attribute->getValue());
    for (const auto& [tag, child] : m_children) {
        if (child->isComment()) {
            cursor->addComment(child->getName());
        } else if (child->isText()) {
            cursor->addText(child->getName());
        } else {
            cursor->startSubElements();
            child->write(cursor);
            cursor->finishSubElements();
        }
    }
}

void CElement::read(XmlWrapper* cursor) {
    m_name = cursor->getElementValue();
    for (; cursor->attributeExists(); cursor->nextAttribute()) {
        if (const auto id = AttributeFromFileName(cursor->getAttributeName()); id && *id != A_UNK)
            AddTextAttribute(*id, cursor->getAttributeValue());
    }
    if (cursor->isComment())
        m_kind = Kind::Comment;
    else if (cursor->isText())
        m_kind = Kind::Text;
    if (!cursor->hasChildren())
        return;

    for (cursor->startChildren();; cursor->nextElement()) {
        // Processing instructions and declarations have no place in the tree.
        if (cursor->isElement() || cursor->isComment() || cursor->isText()) {
            auto child = std::make_unique<CElement>();
            child->read(cursor);
            addElement(std::move(child))->setParent(this);
        }
        if (!cursor->currentHasNextSibling())
            break;
    }
    cursor->finishChildren();
}

void CElement::Empty() {
    const auto logSizes = [this] {
        statusLog_p() << "elementMap::size() = " << m_children.size() << "\n"
                      << "attributeMap::size() = " << m_attributes.size() << "\n";
    };
    statusLog_p() << "Element::Empty() .. enter\n";
    logSizes();
    m_children.clear();
    m_attributes.clear();
    logSizes();
    statusLog_p() << "Element::Empty() .. exit\n";
}
