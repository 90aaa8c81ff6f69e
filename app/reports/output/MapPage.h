#pragma once

#include "app/document/CMapCoords.h"
#include "app/document/Records.h"

#include <QImage>

#include <optional>

class CZubDoc;
class QPainter;

/// The floor plan laid over the survey extent, at the plan's own resolution.
struct PageBitmap {
    QImage image; ///< Null when the survey has no floor plan, or one that cannot be decoded.
    MapRect extent;
};

/// Where points or markers lie beyond the plan, the margin is hatched in about the plan's own background colour.
PageBitmap BuildPageBitmap(const CZubDoc& survey);

/// The page of a map item: the viewport, or else the whole extent, fitted into some room from its top left corner.
class MapPage {
public:
    MapPage(PageBitmap bitmap, std::optional<MapRect> viewport);

    const QImage& Bitmap() const { return m_bitmap.image; }
    const MapRect& Extent() const { return m_bitmap.extent; }
    const std::optional<MapRect>& Viewport() const { return m_viewport; }
    MapRect ShownArea() const { return m_viewport.value_or(Extent()); }
    void SetViewport(std::optional<MapRect> viewport);

    /// Makes the page as large as fits into `room`.
    void FitPage(QSize room);
    QSize Size() const { return m_size; }
    const CMapCoords& Coords() const { return m_coords; }
    /// Where a part of the survey lies on the page, or beyond it, to a fraction of a pixel.
    QRectF PageRect(const MapRect& area) const;
    /// The size of what is shown in pixels of the floor plan, and the page's size relative to that; 0 without a plan.
    QSizeF NativeSize() const;
    int ZoomPercent() const;

    /// Fills the page with the floor plan, or with white when there is none.
    void DrawPlan(QPainter& painter) const;

private:
    QRectF SourceRect() const;

    PageBitmap m_bitmap;
    std::optional<MapRect> m_viewport;
    QSize m_room;
    QSize m_size;
    CMapCoords m_coords;
    mutable QImage m_scaledPlan; ///< The shown part of the plan in device pixels, kept between repaints.
};
