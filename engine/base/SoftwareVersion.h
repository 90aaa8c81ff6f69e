#pragma once

#include <array>

struct SoftwareVersion {
    int GetVersionType() const { return versionType; }
    /// Whether number 1, 2 or 3 is set; true for any other.
    bool GetVersionNumber(int which) const { return which < 1 || which > 3 || versionNumbers[which - 1] != 0; }

    int versionType = 0;
    std::array<int, 3> versionNumbers = {};
};
