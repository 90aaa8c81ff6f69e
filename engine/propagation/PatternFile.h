#pragma once

#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

enum eSliceDir : int { SLICE_VERTICAL = 0, SLICE_HORIZONTAL = 1 };

/// One cut through an antenna pattern.
struct PatternSlice {
    /// As an offset: leave it as it is.
    static constexpr double keepOffset = -1000;

    void init(eSliceDir direction, double newOffset);
    /// Interpolated between the stored angles, and 0 beyond them.
    double RatioWithin(double degrees) const;
    /// Interpolated round the full circle. The cut must not be empty.
    double RatioAround(double degrees) const;

    std::map<double, double> values; ///< Degrees to the power ratio against the maximum gain.
    eSliceDir sliceDir = SLICE_HORIZONTAL;
    double offset = 0; ///< The azimuth of a vertical cut, as the file states it.
};

struct PatternCuts {
    /// The power ratio in a direction. The azimuth counts from the boresight and `depression` down from the horizon,
    /// both in degrees. A missing cut counts as 1.
    double Ratio(double azimuth, double depression) const;

    PatternSlice horizontalSlice;
    std::vector<PatternSlice> verticalSlices;
    std::string patternDescription;
    int kypat = 0;
    int numVertSlices = 0;
};

/// What a file says about the antenna besides its cuts.
struct PatternFacts {
    std::optional<double> gainMaxDb;
    std::optional<double> gainMinDb;
    std::optional<double> wavelengthM;
};

/// Reads a ".pat" file, reporting what it finds to `messages`. False when it is malformed; what was read until then
/// stays.
[[nodiscard]] bool ReadPatFile(std::istream& file, PatternCuts& cuts, PatternFacts& facts, std::ostream& messages);

/// Reads an ".apf" file, skipping whatever it does not know. Cuts are relative to `gainMaxDb` until the file states
/// its own maximum.
void ReadApfFile(std::istream& file, double gainMaxDb, PatternCuts& cuts, PatternFacts& facts);
