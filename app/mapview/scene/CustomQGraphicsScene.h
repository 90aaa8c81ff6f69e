#pragma once

#include "app/mapview/scene/APMarkerLayer.h"
#include "app/mapview/scene/DataPointLayer.h"
#include "app/mapview/scene/SetScaleLine.h"

#include <QGraphicsScene>
#include <QPropertyAnimation>

/// Everything on the survey map. Its coordinates are survey millimetres with y negated.
class CustomQGraphicsScene : public QGraphicsScene {
    Q_OBJECT

public:
    explicit CustomQGraphicsScene(CZubDoc& survey);
    ~CustomQGraphicsScene() override;

    /// Drops all that refers to the survey's contents.
    void Clear();
    /// Makes the scene rectangle fit the plan, the points and the markers.
    void UpdateSceneRect();
    /// Lays an image over the rectangle that the survey gives its plan.
    void UpdateFloorPlanLayer(QImage plan);
    const QImage& FloorPlan() const { return m_floorPlan.Image(); }
    QRectF FloorPlanRect() const { return m_floorPlan.boundingRect(); }

    MapImageItem& Heatmap() { return m_heatmap; }
    DataPointLayer& DataPoints() { return m_dataPoints; }
    APMarkerLayer& Markers() { return m_markers; }
    SetScaleLine& ScaleLine() { return m_scaleLine; }
    MarkerItem& PositionMarker() { return m_position; }
    MarkerItem& GPSMarker() { return m_gpsLocation; }
    const MarkerItem& ScanSpinner() const { return m_spinner; }

    /// Keeps what only the scene knows the place of on its pixel of the plan, which has grown from `centre`.
    void RescaleHelpers(QPointF centre, double ratio);

    void ShowScanSpinner(QPointF position);
    void StopScanSpinner();

    const MarkerAppearance& Appearance() const { return m_appearance; }
    void SetAppearance(const MarkerAppearance& appearance);

    /// In recording order.
    std::vector<const _DataEntry*> SelectedDataPoints() const;
    std::vector<const _RAPEntry*> SelectedAPMarkers() const;
    void Select(const std::vector<const _DataEntry*>& points);
    void Select(const std::vector<const _RAPEntry*>& markers);
    /// Starts or ends Move mode for the selected items.
    void SetMoveMode(bool on);

protected:
    void drawBackground(QPainter* painter, const QRectF& rect) override;

private:
    CZubDoc& m_survey;
    MarkerAppearance m_appearance;
    MapImageItem m_floorPlan{MapLayer::FloorPlan};
    MapImageItem m_heatmap{MapLayer::Heatmap};
    DataPointLayer m_dataPoints;
    APMarkerLayer m_markers;
    SetScaleLine m_scaleLine;
    MarkerItem m_position{MarkerPicture::Position, MapLayer::PositionMarker};
    MarkerItem m_gpsLocation{MarkerPicture::GPSLocation, MapLayer::GPSMarker};
    MarkerItem m_spinner{MarkerPicture::ScanSpinner, MapLayer::ScanSpinner};
    QPropertyAnimation m_spin{&m_spinner, "rotation", this};
};
