#include "app/reports/ui/MapReportView.h"

#include "app/collection/Collector.h"
#include "app/reports/ui/BusyProgress.h"
#include "app/reports/ui/PageCanvas.h"
#include "app/shell/widgets/Workspace.h"

MapReportView::MapReportView(const ReportViewHost& host)
    : CReportView(host), m_canvas(new PageCanvas(Survey(), host.shell.statusBar)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins({});
    column->setSpacing(0);
    column->addWidget(m_canvas, 1);
    connect(m_canvas, &PageCanvas::ProposalsChanged, this, &MapReportView::Recalculate);
}

void MapReportView::PrepareItem() {
    m_renderer = CreateMapRenderer(m_host.context, m_item);
}

void MapReportView::ReleaseResources() {
    m_canvas->Show(nullptr, {});
    m_renderer.reset();
}

void MapReportView::Recalculate() {
    if (!m_renderer)
        return;
    // The progress window lets repaints through, which must not find the renderer half done.
    m_canvas->Show(nullptr, {});
    {
        constexpr int patienceMs = 600;
        const Collector::Hold noNewPoints(m_host.shell.collector);
        const BusyProgress progress(m_host.context, this, "Calculating the map...", patienceMs);
        m_renderer->Recalculate();
    }
    m_canvas->Show(m_renderer.get(), m_item);
}

void MapReportView::UnZoom() {
    m_canvas->ZoomTo(std::nullopt);
}

QSizeF MapReportView::SourceSize() const {
    if (!m_renderer)
        return {0, 0};
    const MapPage& page = m_renderer->Page();
    return page.NativeSize().isEmpty() ? page.Size() : page.NativeSize();
}

void MapReportView::RepaintPage() {
    m_canvas->Redraw();
}

void MapReportView::AddBand(QWidget* band) {
    layout()->addWidget(band);
}

void CRptValueView::PropertyChanged(const QString& name, const QString& previousValue) {
    RefreshDefault("Caption");
    MapReportView::PropertyChanged(name, previousValue);
}
