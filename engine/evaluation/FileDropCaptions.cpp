#include "engine/evaluation/FileDropCaptions.h"

#include <iterator>

std::string_view FileDropCaption(int response) {
    // Clients match these texts, misspellings included.
    static constexpr std::string_view captions[] = {
        "Open saved simulation from file.",
        "Clear current simulation and open saved simulation from file.",
        "Open saved simulation and add to current simulation.",
        "set as floorplan in new 2d building simulation",
        "set as floorplan in new 3d building simulation",
        "set as plan in new 2d city simulation",
        "set as plan in new 3d city simulation",
        "clear & set as floorplan in new 2d biulding simulation",
        "clear & set as floorplan in new 3d building simulation",
        "clear & set as plan in new 2d city simulation",
        "clear & set as plan in new 3d city simulation",
        "set as floorplan in existing building simulation",
        "set as plan in existing city floorplan",
        "set model as an isolated object in a new simulation",
        "set model as the structure in a new 2d building simulation",
        "set model as the structure in a new 3d building simulation",
        "set model as the structure in a new 2d city simulation",
        "set model as the structure in a new 3d city simulation",
        "clear & set model as an isolated object in a new simulation",
        "clear & set model as the structure in a new 2d building simulation",
        "clear & set model as the structure in a new 3d building simulation",
        "clear & set model as the structure in a new 2d city simulation",
        "clear & set model as the structure in a new 3d city simulation",
        "add to the existing structures in the existing building simulation",
        "add to the existing structures in the existing city simulation",
        "add as obecct in the existing building simulation",
        "add to obecct in the existing city simulation",
        "open as a single source in a new simulation",
        "add as a source in the existing simulation",
        "add as a source in the existing building simulation",
        "add as a source in the existing city simulation",
    };
    return response >= 1 && response <= std::ssize(captions) ? captions[response - 1] : "";
}
