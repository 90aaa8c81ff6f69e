#pragma once

#include "app/heatmap/APLocation.h"
#include "app/reports/output/MapPage.h"

#include <functional>
#include <map>

class CZubDoc;

/// What the renderers of one survey share: results that every item would otherwise work out again, and the way to the
/// user. It lasts for one generation, or while the report layout is shown.
class RenderContext {
public:
    explicit RenderContext(CZubDoc& survey) : m_survey(survey) {}

    CZubDoc& Survey() const { return m_survey; }
    const PageBitmap& Bitmap();
    /// The estimated locations of the filter's access points, in AP order. Those not yet known are left out if the user
    /// cancels.
    std::vector<_APLocation> APLocations(const QString& apFilter);
    /// Forgets what it has worked out, after the survey changed.
    void Invalidate();

    /// Long work asks this now and then, and gives up when it is true.
    std::function<bool()> isCancelled = [] { return false; };
    /// Puts a yes-or-no question. Without a user, the answer is no.
    std::function<bool(const QString& question)> confirm = [](const QString&) { return false; };

private:
    CZubDoc& m_survey;
    std::optional<PageBitmap> m_bitmap;
    std::map<int, std::optional<_APLocation>> m_locations; ///< By AP index; nothing where none can be estimated.
};
