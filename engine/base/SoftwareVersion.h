#pragma once

/// A version type and three version numbers. Nothing changes them after construction.
struct SoftwareVersion {
    int GetVersionType() const { return versionType; }
    /// Whether number 1, 2 or 3 is set; true for any other.
    bool GetVersionNumber(int which) const {
        switch (which) {
        case 1:
            return versionNumber1 != 0;
        case 2:
            return versionNumber2 != 0;
        case 3:
            return versionNumber3 != 0;
        default:
            return true;
        }
    }

    int versionType = 0;
    int versionNumber1 = 0;
    int versionNumber2 = 0;
    int versionNumber3 = 0;
};
