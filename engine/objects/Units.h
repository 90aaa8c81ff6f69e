#pragma once

#include "engine/base/ParvoBase.h"

#include <array>

/// Room for the text of each unit, by eParamUnits, for an editor to fill.
class Units : public ParvoBase {
public:
    std::array<std::string, 13> unitNames;
};
