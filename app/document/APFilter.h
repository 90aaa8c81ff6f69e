#pragma once

#include <QString>

#include <set>
#include <vector>

/// A selection of access points and spectrum channels.
///
/// Surveys and report items store it as the AP filter text: empty (nothing), "All" (every access point and no
/// channel), or integers separated by commas, where v >= 0 is the access point with index v (shown as AP#v+1) and -c
/// is the spectrum channel c.
struct APFilter {
    std::set<int> apIndices;
    std::set<int> channels; ///< Channel numbers, positive.

    bool IsEmpty() const { return apIndices.empty() && channels.empty(); }
    bool HasAP(int apIndex) const { return apIndices.contains(apIndex); }
    bool operator==(const APFilter&) const = default;
};

inline const QString AllAPsFilter = QStringLiteral("All");

/// Reads an AP filter text for a survey of `apCount` access points; indices beyond them are left out.
/// Empty fields are skipped, and a field is read up to its first character that is not part of a number (0 if none).
APFilter ParseAPFilter(const QString& text, int apCount);

/// Writes values (AP indices and negated channels) in the given order. Never gives "All".
QString FormatAPFilter(const std::vector<int>& values);

/// Writes the access points in ascending order, then the channels.
QString FormatAPFilter(const APFilter& filter);
