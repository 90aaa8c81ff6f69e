#include "engine/structures/EquipmentSpecs.h"

EquipmentSpec::EquipmentSpec(const char* type, const char* componentType, const char* modelName)
    : m_componentType(componentType) {
    objTypeStr.Assign(type);
    if (modelName)
        SetName(modelName);
}

bool EquipmentSpec::Empty() {
    statusLog_p() << m_componentType << "::Empty\n";
    return Component::Empty();
}

bool EquipmentSpec::FromXml(CElement* element) {
    statusLog_p() << objTypeStr << "::FromXml\n";
    return Component::FromXml(element);
}

bool EquipmentSpec::ToXml(CElement* element, bool compact) {
    statusLog_p() << objTypeStr << "::ToXml\n";
    element->setAttribute(A_COMPTYP, m_componentType);
    return Component::ToXml(element, compact);
}
