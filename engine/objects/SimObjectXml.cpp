// Saving to and loading from the XML tree.

#include "engine/objects/SimObject.h"

#include "engine/geometry/Layout.h"
#include "engine/objects/SimObjectExtras.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace {

/// These look at their parent while they load.
bool NeedsParentToLoad(const SimObject& object) {
    constexpr std::string_view types[] = {"Barrier",  "CityPart",     "Tunnel",     "SystemObject",
                                          "EMSource", "FreqResponse", "Coordinates"};
    return std::ranges::find(types, object.GetType()) != std::end(types);
}

thread_local SimObject::LoadTally* currentTally = nullptr;

/// Whether passing over the element loses anything: an empty layout, for one, fails to load and holds nothing.
bool HoldsData(const CElement& element) {
    if (!element.Children().empty())
        return true;
    return std::ranges::any_of(element.Attributes(), [](const auto& attribute) {
        return attribute.first < A_SIMOBJID || attribute.first > A_QIKSET;
    });
}

} // namespace

SimObject::LoadTally::LoadTally() : m_outer(std::exchange(currentTally, this)) {}

SimObject::LoadTally::~LoadTally() {
    currentTally = m_outer;
}

void SimObject::LoadTally::Count() {
    for (LoadTally* tally = currentTally; tally; tally = tally->m_outer)
        ++tally->m_failures;
}

CElement* SimObject::GetBoundElement() const {
    return m_extras ? m_extras->boundElement.get() : nullptr;
}

bool SimObject::SetAttributeDisplay(CElement* element) {
    for (const eAttrNameId id : {A_SIMOBJID, A_OBJTYP, A_OBJTYPID, A_OBJNAMEID, A_CAPT, A_QIKSET})
        element->setAttributeDisplayEditTextDropBox(id, false, false, false, false);
    element->setAttributeDisplayEditTextDropBox(A_NAME, true, true, false, false);
    return true;
}

bool SimObject::FromXml(CElement* element) {
    int savedId = noId;
    const bool hasId = LoadAttributeFromElement(element, A_SIMOBJID, savedId);
    // Most files name the type the class already has; only a different one is copied.
    if (std::string savedType; LoadAttributeFromElement(element, A_OBJTYP, savedType) && objTypeStr != savedType)
        objTypeStr.Assign(savedType);
    LoadAttributeFromElement(element, A_OBJTYPID, objTypeId);
    if (std::string savedName; LoadAttributeFromElement(element, A_NAME, savedName))
        SetName(savedName);
    LoadAttributeFromElement(element, A_OBJNAMEID, objNameId);
    if (m_extras && m_extras->caption)
        LoadAttributeFromElement(element, A_CAPT, *m_extras->caption);
    LoadAttributeFromElement(element, A_QIKSET, quickSet);

    if (hasId) {
        TakeId(savedId);
        if (simObjectId != savedId)
            LoadAttributeToElement(element, A_SIMOBJID, simObjectId);
    }
    SetAttributeDisplay(element);
    LoadXmlToMapping(element);
    if (!hasId) {
        errorLog_p() << "The element \"" << element->getName() << "\" has no " << AttributeFileName(A_SIMOBJID) << "\n";
        return false;
    }

    MakeExtras().boundElement = element;
    if (EnsureLayout()) {
        LoadPointerFromMap(layout, "Layout");
        UpdateLayout();
    }
    Renderable::FromXml(element);
    return true;
}

bool SimObject::ToXml(CElement* element, bool compact) {
    statusLog_p() << "SimObject::ToXml\n";
    MakeExtras().boundElement = element;
    element->setName(objTypeStr.String());
    if (name == "unNamed")
        name = objTypeStr.View();
    LoadAttributeToElement(element, A_SIMOBJID, simObjectId);
    LoadAttributeToElement(element, A_OBJTYP, objTypeStr.String());
    LoadAttributeToElement(element, A_OBJTYPID, objTypeId);
    LoadAttributeToElement(element, A_NAME, name);
    LoadAttributeToElement(element, A_OBJNAMEID, objNameId);
    LoadAttributeToElement(element, A_QIKSET, quickSet);
    SetAttributeDisplay(element);
    WriteChildren(element, compact);
    return true;
}

void SimObject::WriteChildren(CElement* element, bool compact) {
    std::unordered_map<int, CElement*> writtenBefore;
    for (const auto& [tag, childElement] : element->Children()) {
        childElement->setOld(true);
        if (int id = noId; LoadAttributeFromElement(childElement.get(), A_SIMOBJID, id) && id != noId)
            writtenBefore.emplace(id, childElement.get());
    }

    ForEachChild([&](SimObject* child) {
        const bool bulky = child->TestType("CityPart") || child->TestType("TestPoint");
        if (child->transient || (isQuickSet && (!child->quickSet || (compact && bulky))))
            return;
        const auto earlier = writtenBefore.find(child->simObjectId);
        if (earlier != writtenBefore.end() && earlier->second->testName(child->objTypeStr.View())) {
            child->ToXml(earlier->second, compact);
            earlier->second->setOld(false);
            return;
        }
        // The child names the element, and that name decides where it is filed.
        auto made = std::make_unique<CElement>();
        child->ToXml(made.get(), compact);
        element->addElement(std::move(made))->setParent(element);
    });
    element->removeOldElements();
}

bool SimObject::LoadXmlToMapping(CElement* element) {
    auto& filed = MakeExtras().filedElements;
    filed.clear();
    for (const auto& [tag, child] : element->Children()) {
        if (std::string type; getAttributeValue(type, child.get(), A_OBJTYP))
            filed.emplace(std::move(type), child.get());
        else if (!child->isComment() && !child->isText() && tag != Renderable::settingsTag) {
            warningLog_p() << "The element \"" << tag << "\" has no " << AttributeFileName(A_OBJTYP) << "\n";
            LoadTally::Count();
        }
    }
    return true;
}

bool SimObject::HasFiledElement(std::string_view type) const {
    return m_extras && m_extras->filedElements.contains(type);
}

CElement* SimObject::TakeFiledElement(std::string_view type) {
    while (HasFiledElement(type)) {
        auto& filed = m_extras->filedElements;
        if (CElement* element = filed.extract(filed.lower_bound(type)).mapped().get())
            return element;
    }
    return nullptr;
}

void SimObject::DropElementsOfLiveChildren() {
    std::unordered_set<const CElement*> bound;
    for (const SimObject* child : m_children)
        bound.insert(child->GetBoundElement());
    std::erase_if(MakeExtras().filedElements, [&](const auto& filed) { return bound.contains(filed.second.get()); });
}

void SimObject::DropFiledElements() {
    if (!m_extras)
        return;
    for (const auto& [type, element] : m_extras->filedElements)
        warningLog_p() << objTypeStr << " \"" << name << "\" has no use for its element of type \"" << type << "\"\n";
    m_extras->filedElements.clear();
}

bool SimObject::LoadNewChild(CElement* element, std::unique_ptr<SimObject> object, std::string_view type) {
    SimObject* child = NeedsParentToLoad(*object) ? AddChild(std::move(object)) : object.get();
    if (!LoadPointerFromElement(element, child, type))
        return false;
    // Loading has made it a child.
    static_cast<void>(object.release());
    return true;
}

bool SimObject::LoadPointerFromElement(CElement* element, SimObject* object, std::string_view type) {
    statusLog_p() << "bool " << object->objTypeStr << "::FromXml()\n";
    const LogIndent indent(statusLog_p());
    const bool loaded = object->FromXml(element);
    object->DropFiledElements();
    if (!loaded) {
        statusLog_p() << "loadFromXml() .. " << type << "->FromXml( element) failed\n";
        if (HoldsData(*element))
            LoadTally::Count();
        return false;
    }
    AddChild(object);
    return true;
}

bool SimObject::LoadPointerFromMap(SimObject* object, std::string_view type) {
    CElement* element = TakeFiledElement(type);
    return element && LoadPointerFromElement(element, object, type);
}
