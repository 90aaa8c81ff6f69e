#include "app/reports/output/RenderContext.h"

#include "app/document/APFilter.h"
#include "app/document/CZubDoc.h"

const PageBitmap& RenderContext::Bitmap() {
    if (!m_bitmap)
        m_bitmap = BuildPageBitmap(m_survey);
    return *m_bitmap;
}

std::vector<_APLocation> RenderContext::APLocations(const QString& apFilter) {
    const std::set<int> wanted = ParseAPFilter(apFilter, static_cast<int>(m_survey.accessPoints.size())).apIndices;
    std::vector<int> missing;
    std::ranges::copy_if(wanted, std::back_inserter(missing),
                         [&](int apIndex) { return !m_locations.contains(apIndex); });

    std::vector<_APLocation> found;
    if (!missing.empty() &&
        CalcAPLocations(m_survey, MapSettings::For(m_survey), false, FormatAPFilter(missing), found, isCancelled)) {
        for (const int apIndex : missing)
            m_locations[apIndex] = std::nullopt;
        for (const _APLocation& location : found)
            m_locations[location.apIndex] = location;
    }

    std::vector<_APLocation> locations;
    for (const auto& [apIndex, location] : m_locations) {
        if (location && wanted.contains(apIndex))
            locations.push_back(*location);
    }
    return locations;
}

void RenderContext::Invalidate() {
    m_locations.clear();
    m_bitmap.reset();
}
