#pragma once

#include "app/document/APFilter.h"
#include "app/document/SurveyData.h"
#include "app/mapview/scene/MapItems.h"

/// The placed data points and the trail between them.
///
/// One item paints them all, in batches, because thousands of separately painted items make panning stutter. Each
/// point still has a DataPointItem for selecting and moving it.
class DataPointLayer : public QGraphicsObject {
    Q_OBJECT

public:
    /// A straight piece of the trail, from one shown point to the next of its segment.
    struct TrailPiece {
        QLineF line;
        PointStyle style; ///< Of the point that it leaves.
    };

    explicit DataPointLayer(SurveyData& survey);

    void Clear();
    /// Needed as soon as placed entries were removed.
    void RedrawDataPoints();
    /// Adds the points placed since the last call, and looks again at those whose readings changed.
    void UpdateDataPoints(const std::vector<_DataEntry*>& changed);
    /// Puts every point where its entry is, and works out its colour again.
    void Refresh();
    /// Writes the positions of dragged points into their entries. False if there were none.
    bool CommitMoves();

    void SetSelectedAPs(APFilter selected);
    const APFilter& SelectedAPSet() const { return m_selectedAPs; }
    /// ScanContent bits: the kinds of points to show.
    void SetShownContent(int content);
    int ShownContent() const { return m_shownContent; }
    void SetSolidTrail(bool solid);
    void SetAppearance(const MarkerAppearance& appearance);

    int Count() const { return static_cast<int>(m_points.size()); }
    /// By running index.
    DataPointItem* Item(int index) const { return m_points[index].item; }
    std::vector<TrailPiece> Trail() const;
    /// Of the points' positions; unset without any.
    std::optional<QRectF> Extent() const { return m_extent; }

    QRectF boundingRect() const override { return m_bounds; }
    QPainterPath shape() const override { return {}; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

signals:
    void DataPointItemSelectedChanged(const _DataEntry& entry, bool bSelected);

private:
    /// What painting needs, kept together so that it need not visit the items.
    struct Point {
        QPointF position;
        PointStyle style;
        bool startsSegment = false;
        bool shown = true;
        DataPointItem* item = nullptr;
    };

    void AddPoint(_DataEntry& entry, bool startsSegment);
    /// True if its look changed.
    bool Restyle(Point& point);
    void RepaintAround(int index);
    void Cover(QPointF position);
    void UpdateBounds();
    QMarginsF Margin() const;
    template <typename Visit>
    void VisitTrail(Visit visit) const;
    void PaintTrail(QPainter& painter, const QTransform& deviceFromScene, const QRectF& exposed, bool spectrum) const;
    void PaintPoints(QPainter& painter, const QTransform& deviceFromScene, const QRectF& exposed, bool spectrum) const;

    SurveyData& m_survey;
    std::vector<Point> m_points; ///< By running index.
    APFilter m_selectedAPs;
    int m_shownContent = ContentSpectrum | ContentWiFi;
    bool m_solidTrail = false;
    bool m_dragged = false;
    MarkerAppearance m_appearance;
    std::optional<QRectF> m_extent;
    QRectF m_bounds;
};
