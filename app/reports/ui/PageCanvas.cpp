#include "app/reports/ui/PageCanvas.h"

#include "app/document/CZubDoc.h"
#include "app/document/MovedMarkers.h"
#include "app/heatmap/MarkerImages.h"
#include "app/heatmap/PictureTools.h"
#include "app/reports/model/Viewport.h"
#include "app/shell/widgets/CMyStatusBar.h"

#include <QRubberBand>

PageCanvas::PageCanvas(CZubDoc& survey, CMyStatusBar& statusBar)
    : m_survey(survey), m_statusBar(statusBar), m_band(new QRubberBand(QRubberBand::Rectangle, this)) {
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_band->hide();
}

void PageCanvas::Show(MapRenderer* renderer, const ReportItem& item) {
    m_renderer = renderer;
    m_item = item;
    EndBand();
    m_proposals.reset();
    // The interference map shows no markers, so there would be nothing to take hold of.
    if (renderer && (item.Kind() == ReportItemKind::Heatmap || item.Kind() == ReportItemKind::DifferenceHeatmap))
        m_proposals.emplace(m_survey, item, renderer->Page().Coords());
    FitPage();
}

void PageCanvas::ZoomTo(const std::optional<MapRect>& viewport) {
    if (!m_renderer)
        return;
    m_renderer->Page().SetViewport(viewport);
    StoreViewport(m_item, viewport);
    m_survey.SetModifiedFlag();
    FitPage();
}

void PageCanvas::FitPage() {
    if (m_renderer) {
        m_renderer->Page().FitPage(size());
        UpdateStatus(std::nullopt);
    }
    Redraw();
}

void PageCanvas::Redraw() {
    m_picture = {};
    update();
}

void PageCanvas::paintEvent(QPaintEvent*) {
    if (m_picture.size() != size() * devicePixelRatioF()) {
        m_picture = QImage(size() * devicePixelRatioF(), QImage::Format_RGB32);
        m_picture.setDevicePixelRatio(devicePixelRatioF());
        m_picture.fill(Qt::white);
        if (m_renderer) {
            QPainter painter(&m_picture);
            const QRect page({}, m_renderer->Page().Size());
            FillOutsideRectHatched(painter, rect(), page);
            painter.setClipRect(page);
            m_renderer->RenderPage(painter);
        }
    }
    QPainter(this).drawImage(0, 0, m_picture);
}

void PageCanvas::resizeEvent(QResizeEvent*) {
    FitPage();
}

void PageCanvas::mousePressEvent(QMouseEvent* event) {
    if (!m_renderer || event->button() != Qt::LeftButton || (m_proposals && m_proposals->Press(event->pos())))
        return;
    if (!m_renderer->Page().Bitmap().isNull())
        m_bandStart = event->pos();
}

void PageCanvas::mouseMoveEvent(QMouseEvent* event) {
    if (!m_renderer)
        return;
    UpdateStatus(event->pos());
    if (m_proposals && m_proposals->Move(event->pos()))
        Redraw();
    if (m_bandStart) {
        m_band->setGeometry(QRect(*m_bandStart, event->pos()).normalized());
        m_band->show();
    }
}

void PageCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    if (m_proposals && m_proposals->Drop(event->pos())) {
        emit ProposalsChanged();
        return;
    }
    if (!m_bandStart)
        return;
    const QPoint start = *m_bandStart;
    EndBand();

    constexpr int slipPixels = 4;
    if (std::abs(event->x() - start.x()) <= slipPixels || std::abs(event->y() - start.y()) <= slipPixels)
        return;
    const MapPage& page = m_renderer->Page();
    if (const auto viewport = ViewportFromBand(page.Coords().WindowToMap(start.x(), start.y()),
                                               page.Coords().WindowToMap(event->x(), event->y()), page.ShownArea(),
                                               page.Extent(), m_renderer->MinimumViewportMm()))
        ZoomTo(viewport);
}

void PageCanvas::contextMenuEvent(QContextMenuEvent* event) {
    const _RAPEntry* marker = m_proposals ? m_proposals->HitTestAPMarker(event->pos()) : nullptr;
    if (!marker || marker->apIndex == kNoAP)
        return;
    const int apIndex = marker->apIndex;
    const QPoint halfSize(kAPMarkerHalfSize, kAPMarkerHalfSize);
    const QPoint centre = m_renderer->Page().Coords().MapToWindow(marker->x, marker->y);
    m_band->setGeometry(QRect(centre - halfSize, centre + halfSize));
    m_band->show();

    QMenu menu(this);
    menu.addAction("Propose &New Location", [&] { m_proposals->Propose(apIndex, mapFromGlobal(QCursor::pos())); });
    QMenu* sources = menu.addMenu("&Use Proposed Location From");
    for (const ProposalSource& source :
         GetListOfMovedAPs(m_survey, apIndex, true, m_survey.report.IdOf(m_item.Element()))) {
        sources->addAction(QString(source.name).replace('&', "&&"), [this, source] {
            m_proposals->Set(source.proposal);
            emit ProposalsChanged();
        });
    }
    if (sources->isEmpty())
        sources->addAction("<None>")->setEnabled(false);
    menu.exec(event->globalPos());
    EndBand();
    Redraw();
}

void PageCanvas::keyPressEvent(QKeyEvent* event) {
    if (m_bandStart)
        EndBand();
    else
        QWidget::keyPressEvent(event);
}

void PageCanvas::leaveEvent(QEvent*) {
    if (m_renderer)
        UpdateStatus(std::nullopt);
}

void PageCanvas::UpdateStatus(std::optional<QPoint> pointer) {
    const MapPage& page = m_renderer->Page();
    m_statusBar.SetZoom(page.ZoomPercent(), Layout::Report);
    const bool onPage = pointer && QRect({}, page.Size()).contains(*pointer);
    const ValueRange value = (onPage ? m_renderer->ValueAt(*pointer) : std::nullopt).value_or(ValueRange{});
    m_statusBar.SetSignal(value.low, value.high, Layout::Report, value.unit);
    if (!pointer) {
        m_statusBar.ClearPosition(Layout::Report);
        return;
    }
    const QPoint positionMm = page.Coords().WindowToMap(pointer->x(), pointer->y());
    m_statusBar.SetCoordinates(positionMm, Layout::Report);
    const GeoPoint place = m_survey.gps.IsSet() ? m_survey.gps.GeoFromMap(positionMm.x(), positionMm.y()) : GeoPoint{};
    m_statusBar.SetGPSPosition(place.longitude, place.latitude, Layout::Report);
}

void PageCanvas::EndBand() {
    m_bandStart.reset();
    m_band->hide();
}
