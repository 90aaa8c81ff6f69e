#pragma once

#include <string>
#include <vector>

/// The choices of an editor's drop-down lists.
class OptionSet {
public:
    /// Fills the lists, the first time.
    bool checkOptions();

    bool optionsFilled = false;
    std::vector<std::string> surfaceTypes;
    std::vector<std::string> apertureShapes;
    std::vector<std::string> lensTypes;
    std::vector<std::string> arrayShapes;
    std::vector<std::string> arrayTypes;
    std::vector<std::string> mediaNames;
};
