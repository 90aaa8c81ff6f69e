#pragma once

#include "app/reports/output/MapRenderer.h"
#include "app/reports/ui/ProposalEditor.h"

#include <QWidget>

class CMyStatusBar;
class QRubberBand;

/// Paints a map item's page into its top left corner and handles the mouse on it.
class PageCanvas : public QWidget {
    Q_OBJECT

public:
    PageCanvas(CZubDoc& survey, CMyStatusBar& statusBar);

    /// The renderer must have been recalculated. Null shows nothing.
    void Show(MapRenderer* renderer, const ReportItem& item);
    /// Stores the viewport in the item and shows it.
    void ZoomTo(const std::optional<MapRect>& viewport);
    /// Has the renderer paint the page again.
    void Redraw();

signals:
    /// The position proposed for an access point was set or withdrawn.
    void ProposalsChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void FitPage();
    void UpdateStatus(std::optional<QPoint> pointer);
    void EndBand();

    CZubDoc& m_survey;
    CMyStatusBar& m_statusBar;
    MapRenderer* m_renderer = nullptr;
    ReportItem m_item;
    std::optional<ProposalEditor> m_proposals; ///< Only on a heat map.
    std::optional<QPoint> m_bandStart;
    QRubberBand* m_band;
    QImage m_picture; ///< The page as last painted, so that moving the rubber band costs nothing.
};
