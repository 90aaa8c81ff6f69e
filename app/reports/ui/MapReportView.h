#pragma once

#include "app/reports/output/MapRenderer.h"
#include "app/reports/ui/CReportView.h"

class PageCanvas;

/// The base of the views that show a MapRenderer's page: fitted into the window, with zooming by a rubber band, the
/// readouts of the status bar and, on heat maps, proposed positions for AP markers.
class MapReportView : public CReportView {
    Q_OBJECT

public:
    explicit MapReportView(const ReportViewHost& host);

    /// Has the renderer recalculate, with progress and Cancel if that takes long, and repaints.
    void Recalculate() override;
    bool IsZoomed() const { return m_renderer && m_renderer->Page().Viewport(); }
    void UnZoom();
    /// The size of what is shown, in pixels of the floor plan if there is one.
    QSizeF SourceSize() const;

protected:
    /// Makes the renderer of the item's kind.
    void PrepareItem() override;
    void ReleaseResources() override;

    /// Null while nothing is shown.
    MapRenderer* Renderer() const { return m_renderer.get(); }
    /// Paints the page again from what the renderer has worked out.
    void RepaintPage();
    /// Puts a widget, such as a legend, below the page. The page takes its room while it is hidden.
    void AddBand(QWidget* band);

private:
    std::unique_ptr<MapRenderer> m_renderer;
    PageCanvas* m_canvas;
};

class CRptValueView : public MapReportView {
public:
    using MapReportView::MapReportView;

    void PropertyChanged(const QString& name, const QString& previousValue) override;
};
