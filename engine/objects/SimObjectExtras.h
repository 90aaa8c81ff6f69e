#pragma once

// Private to the source files of SimObject.

#include "engine/objects/SimObject.h"

#include <map>
#include <optional>

struct SimObject::Extras {
    std::vector<int> earlierIds; ///< Still registered to the object.
    std::optional<std::string> caption;
    ElementRef boundElement;
    std::unique_ptr<SimObject> scaleBar;
    std::multimap<std::string, ElementRef, std::less<>> filedElements; ///< By type, waiting to be loaded.
};
