#include "engine/objects/RenderData.h"

#include <cstring>

bool RenderData::SetSimObjectName(const char* name) {
    if (!name || std::strlen(name) > maxNameLength)
        return false;
    simObjectName = name;
    return true;
}
