#pragma once

#include "app/reports/output/ItemRenderer.h"

/// The band of a heat map's legend that a point lies in.
struct ValueRange {
    int low = 0;
    int high = 0;
    QString unit;
};

/// The base of the renderers that draw over the floor plan. Its page starts out with the item's viewport.
class MapRenderer : public ItemRenderer {
public:
    MapRenderer(RenderContext& context, const ReportItem& item);

    MapPage& Page() { return m_page; }

    /// Works out what the item's options ask for. The result holds for any page size and viewport.
    virtual void Recalculate() = 0;
    /// Paints the floor plan and what lies on it, in page coordinates. The caller clips to the page.
    virtual void RenderPage(QPainter& painter) const = 0;
    virtual std::optional<ValueRange> ValueAt(QPoint /*pagePoint*/) const { return std::nullopt; }
    /// The least that zooming may leave in view.
    virtual QSize MinimumViewportMm() const { return {0, 0}; }

    /// Fits the page into the square, recalculates and paints `page.image`.
    Status GenerateOutput(RptPageOutput& page) override;

protected:
    /// An image of the page's size, as `paint` leaves it.
    QImage PaintImage(const std::function<void(QPainter&)>& paint) const;

    MapPage m_page;
};

/// The renderer of the item's kind; null unless that is a map.
std::unique_ptr<MapRenderer> CreateMapRenderer(RenderContext& context, const ReportItem& item);
