#include "app/reports/model/Viewport.h"

#include "app/reports/model/ReportItem.h"
#include "app/shell/base/XString.h"

namespace {

/// Grows an interval about its middle, `lowShare` of the growth at its low end, and pushes it back within the limits.
void Grow(int& low, int& high, int length, int lowShare, int lowest, int highest) {
    length = static_cast<int>(std::min<qint64>(length, qint64{highest} - lowest));
    if (qint64{high} - low >= length)
        return;
    low = static_cast<int>(std::clamp<qint64>(qint64{low} - lowShare, lowest, highest - length));
    high = low + length;
}

} // namespace

std::optional<MapRect> ReadViewport(const ReportItem& item, const MapRect& extent) {
    const QStringList sides = item.Stored("Viewport").split(',');
    if (sides.size() != 4)
        return std::nullopt;
    const MapRect viewport{XString::ToInt(sides[0]), XString::ToInt(sides[1]), XString::ToInt(sides[2]),
                           XString::ToInt(sides[3])};
    if (viewport.IsEmpty() || !extent.Contains(viewport.left, viewport.top) ||
        !extent.Contains(viewport.right, viewport.bottom))
        return std::nullopt;
    return viewport;
}

void StoreViewport(ReportItem item, const std::optional<MapRect>& viewport) {
    QString text;
    if (viewport)
        text = QString::asprintf("%d,%d,%d,%d", viewport->left, viewport->top, viewport->right, viewport->bottom);
    item.Set("Viewport", text);
}

std::optional<MapRect> ViewportFromBand(QPoint from, QPoint to, const MapRect& shown, const MapRect& extent,
                                        QSize minimumMm) {
    MapRect band{std::max(std::min(from.x(), to.x()), shown.left), std::min(std::max(from.y(), to.y()), shown.top),
                 std::min(std::max(from.x(), to.x()), shown.right), std::max(std::min(from.y(), to.y()), shown.bottom)};
    if (band.IsEmpty())
        return std::nullopt;
    // An odd millimetre goes to the right and to the bottom.
    Grow(band.left, band.right, minimumMm.width(), (minimumMm.width() - band.Width()) / 2, extent.left, extent.right);
    Grow(band.bottom, band.top, minimumMm.height(), (minimumMm.height() - band.Height() + 1) / 2, extent.bottom,
         extent.top);
    return band;
}
