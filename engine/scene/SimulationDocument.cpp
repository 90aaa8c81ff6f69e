#include "engine/scene/SimulationDocument.h"

#include "engine/propagation/EMRadiation.h"
#include "engine/scene/OpticElement.h"

#include <ctime>
#include <iomanip>
#include <sstream>

namespace {

/// Readers of our files know the engine by this text, on every platform.
constexpr const char* softwareDescription = "Kestrane_Voxtra_00_10_05_win_64";
constexpr const char* dataGroupType = "SimulationData";

/// In the form of asctime, line feed included.
std::string LocalTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    localtime_r(&now, &local);
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << std::put_time(&local, "%a %b %e %H:%M:%S %Y\n");
    return text.str();
}

bool IsLoadableScene(const CElement& element) {
    const Attribute* type = element.findAttributep(A_OBJTYP);
    return type && type->testValue(dataGroupType) && element.findAttributep(A_SIMOBJID);
}

/// An editor offers a multiplier by its description, and the file holds its code.
void StoreEdit(Attribute& attribute, const std::string& value) {
    if (attribute.getNameId() != A_MULT)
        attribute.set(attribute.getNameId(), value);
    else if (const auto key = Parameter::FindFirstKey(Parameter::paramMultiplierDesc, value, 0, PM_PETA))
        attribute.set(A_MULT, std::string(Parameter::paramMultiplierFILEStrings(*key)));
}

void Rename(SimObject& object, CElement* element, const std::string& newName) {
    object.SetName(newName);
    if (!object.getAutoCaption())
        object.SetCaption(newName);
    SimObject::LoadAttributeToElement(element, A_CAPT, newName);
}

bool Reload(SimObject& object, CElement* element) {
    if (!object.FromXml(element))
        return false;
    if (auto* owner = dynamic_cast<Component*>(object.GetParent())) {
        owner->paramsUpToDate = false;
        if (owner->IsQuickSetParam(object.GetSimObjectID()))
            owner->SetUpdateQuickSet(true, false);
    }
    return true;
}

} // namespace

SimulationDocument::SimulationDocument() {
    objTypeStr = "SimulationDocument";
    renderWithParent = true;
    alwaysQuickSet = true;
}

bool SimulationDocument::Initialize() {
    Empty();
    return SimObject::Initialize();
}

bool SimulationDocument::Empty() {
    SimObject::Empty();
    CElement::Empty();
    return true;
}

void SimulationDocument::ChildrenRemoved() {
    SimObject::ChildrenRemoved();
    ForgetRemoved(dataGroups);
    ForgetRemoved(resultGroups);
}

void SimulationDocument::HideStamps() {
    for (int id = A_INITSWDESC; id <= A_LASTSAVETSMP; ++id)
        setAttributeDisplayEditTextDropBox(static_cast<eAttrNameId>(id), false, false, false, false);
}

bool SimulationDocument::LoadFileToDocument() {
    CElement::Empty();
    const bool wasRead = read(Path());
    HideStamps();
    return wasRead;
}

bool SimulationDocument::LoadDocumentToFile() {
    const std::string now = LocalTimeNow();
    if (!findAttributep(A_INITSWDESC)) {
        setAttribute(A_INITSWDESC, softwareDescription);
        setAttribute(A_INITBUILDTSMP, GetBuildTimeStamp());
        setAttribute(A_INITSAVETSMP, now);
    }
    setAttribute(A_LASTSWDESC, softwareDescription);
    setAttribute(A_LASTBUILDTSMP, GetBuildTimeStamp());
    setAttribute(A_LASTSAVETSMP, now);
    HideStamps();
    if (m_partlyRead) {
        errorLog_p() << Path() << " is not written over: it could not be read whole\n";
        return false;
    }
    // A root that has never been filled has no tag, and would make an ill-formed file.
    if (testName(""))
        setName(objTypeStr.String());
    return write(Path());
}

bool SimulationDocument::LoadDataToDocument(bool compact) {
    clearXmlOut();
    return SimObject::ToXml(this, compact);
}

bool SimulationDocument::LoadDocumentToData() {
    const auto [first, last] = CElement::Children().equal_range(dataGroupType);
    if (std::none_of(first, last, [](const auto& child) { return IsLoadableScene(*child.second); })) {
        errorLog_p() << Path() << " holds no " << dataGroupType << " that can be loaded\n";
        return false;
    }
    // The old scenes go first, so that the new ones can keep their ids.
    RemoveChildrenType(dataGroupType, true);
    const LoadTally tally;
    LoadXmlToMapping(this);
    const bool loaded = LoadVectorFromMap(&dataGroups, dataGroupType);
    // Results are saved without their rays, so they are calculated again instead.
    while (TakeFiledElement("SimulationResults")) {
    }
    DropFiledElements();
    // A scene without one of its walls would give other powers and be saved without it, with nobody told.
    if (tally.Failures() > 0) {
        errorLog_p() << Path() << " cannot be read whole: " << tally.Failures()
                     << " of its elements did not load. Nothing of it is used, and it is not written over.\n";
        RemoveChildrenType(dataGroupType, true);
        m_partlyRead = true;
        return false;
    }
    m_partlyRead = false;
    return loaded;
}

bool SimulationDocument::FromXml(CElement* element) {
    statusLog_p() << "SimulationDocument::FromXml\n";
    if (!SimObject::FromXml(element))
        return false;
    DropElementsOfLiveChildren();
    LoadVectorFromMap(&dataGroups, dataGroupType);
    return true;
}

bool SimulationDocument::ToXml(CElement* element) {
    statusLog_p() << "SimulationDocument::FromXml\n";
    return SimObject::ToXml(element, false);
}

bool SimulationDocument::CheckSimObjectID(CElement* element) {
    if (!element)
        element = this;
    if (Attribute* id = element->findAttributep(A_SIMOBJID))
        id->set(A_SIMOBJID, ReserveId());
    for (const auto& [tag, child] : element->Children())
        CheckSimObjectID(child.get());
    return true;
}

CElement* SimulationDocument::GetSimObject(int id) {
    return findElementWithAttribute(A_SIMOBJID, std::to_string(id).c_str());
}

bool SimulationDocument::ProcessChange(const DocumentChange* change, SimObject** changed) {
    return TryChange(this, change, changed);
}

bool SimulationDocument::TryChange(CElement* element, const DocumentChange* change, SimObject** changed) {
    if (!element || !change)
        return false;
    const Attribute* id = element->findAttributep(A_SIMOBJID);
    if (!element->testName(change->elementName) || !id || !id->testValue(change->objectId)) {
        return std::ranges::any_of(element->Children(),
                                   [&](const auto& child) { return TryChange(child.second.get(), change, changed); });
    }

    const auto attributeId = AttributeFromGuiName(change->attributeName);
    Attribute* attribute = attributeId && *attributeId != A_UNK ? element->findAttributep(*attributeId) : nullptr;
    if (!attribute)
        return false;
    StoreEdit(*attribute, change->newValue);
    element->print(4);

    SimObject* object = GetObjectGlobally(change->objectId);
    // The id in an element that was never loaded may belong to a stranger.
    if (!object || !object->TestType(change->elementName))
        return true;
    if (*attributeId == A_NAME)
        Rename(*object, element, change->newValue);
    else if (!Reload(*object, element))
        return true;
    if (changed)
        *changed = object;
    return true;
}

bool TransmitToElements(EMRadiation& radiation, const std::vector<SimulationDocument*>& documents) {
    std::vector<std::vector<EMRadiation::ElementTest>> groups;
    for (const SimulationDocument* document : documents) {
        for (const SimulationData* group : document->dataGroups) {
            auto& tests = groups.emplace_back();
            for (OpticElement* element : group->opticElements)
                tests.emplace_back([element](Ray* ray) { return element->TestRay(ray); });
        }
    }
    return radiation.TransmitToElements(groups);
}
