#pragma once

#include "engine/base/Attribute.h"

#include <map>
#include <memory>
#include <string>

class CElement;
class XmlWrapper;

/// Observes an element, and turns null when the element is destroyed.
class ElementRef {
public:
    ElementRef() = default;
    ElementRef(CElement* element);

    CElement* get() const { return m_target ? *m_target : nullptr; }

private:
    std::shared_ptr<CElement*> m_target;
};

/// A node of the engine's XML tree. It owns its attributes, ordered by id, and its children, ordered by tag; entries
/// with the same key stay in the order of insertion.
class CElement : public virtual ParvoBase {
public:
    using ElementMap = std::multimap<std::string, std::unique_ptr<CElement>, std::less<>>;
    using AttributeMap = std::multimap<eAttrNameId, std::unique_ptr<Attribute>>;

    CElement() = default;
    explicit CElement(std::string name) : m_name(std::move(name)) {}
    CElement(const CElement&) = delete;
    CElement& operator=(const CElement&) = delete;
    ~CElement() override;

    void setName(std::string name) { m_name = std::move(name); }
    const char* getName() const { return m_name.c_str(); }
    bool testName(std::string_view name) const { return m_name == name; }

    CElement* setParent(CElement* parent);
    CElement* getParent() const { return m_parent; }

    /// The name of a comment or of a text node is its content.
    void setComment() { m_kind = Kind::Comment; }
    bool isComment() const { return m_kind == Kind::Comment; }
    bool isText() const { return m_kind == Kind::Text; }
    bool isRoot() const { return m_isRoot; }
    /// Makes this an ordinary element: no comment and no root.
    void init();

    /// A writer marks the children old, and afterwards removes those that it has not written again.
    bool getOld() const { return m_old; }
    void setOld(bool old) { m_old = old; }
    void removeOldElements();

    const ElementMap& Children() const { return m_children; }
    /// Files the child under its present name and returns it. Its parent link is left as it is.
    CElement* addElement(std::unique_ptr<CElement> child);
    CElement* findElementp(std::string_view name, bool create = false);
    /// Hands the child to the caller; null when it is not a child.
    std::unique_ptr<CElement> removeElement(const CElement* child);

    /// Searches this element and then its subtree, depth first. T is const char* or int.
    template <class T>
    CElement* findElementWithAttribute(eAttrNameId id, T value) {
        if (const Attribute* attribute = findAttributep(id); attribute && attribute->testValue(value))
            return this;
        for (const auto& [tag, child] : m_children) {
            if (CElement* found = child->findElementWithAttribute(id, value))
                return found;
        }
        return nullptr;
    }

    const AttributeMap& Attributes() const { return m_attributes; }
    bool addAttribute(std::unique_ptr<Attribute> attribute);
    Attribute* findAttributep(eAttrNameId id, bool create);
    Attribute* findAttributep(eAttrNameId id) const;
    /// Removes every attribute with the id; false when there was none.
    bool removeAttribute(eAttrNameId id) { return m_attributes.erase(id) > 0; }

    template <class T>
    bool setAttribute(eAttrNameId id, const T& value) {
        return findAttributep(id, true)->set(id, value);
    }

    /// These are false, and do nothing, when the attribute does not exist.
    bool setAttributeDisplayEditTextDropBox(eAttrNameId id, bool display, bool edit, bool textBox, bool dropBox);
    bool setAttributeDisplayFilenameEdit(eAttrNameId id, bool display, bool edit);
    bool setAttributeDisplayDirectoryEdit(eAttrNameId id, bool display, bool edit);
    bool clearAttributeOptions(eAttrNameId id);
    bool addAttributeOption(eAttrNameId id, const char* option);

    /// Takes the source's name and parent, and adds deep copies of its attributes (as texts) and children.
    bool duplicate(const CElement* source);
    void print(int indent) const;
    void write(XmlWrapper* cursor) const;
    /// Adds the cursor's node, and all below it, to what this element holds.
    void read(XmlWrapper* cursor);
    /// Deletes the children and the attributes.
    void Empty();

protected:
    void MakeRoot();

private:
    friend class ElementRef;
    enum class Kind { Element, Comment, Text };

    void AddTextAttribute(eAttrNameId id, const char* text);

    ElementMap m_children;
    AttributeMap m_attributes;
    CElement* m_parent = nullptr;
    std::string m_name;
    Kind m_kind = Kind::Element;
    bool m_old = false;
    bool m_isRoot = false;
    std::shared_ptr<CElement*> m_observed;
};
