#pragma once

#include "app/mapview/SpectrumViewer.h"
#include "app/mapview/model/MapZoom.h"
#include "app/mapview/model/SurveyRecorder.h"
#include "app/mapview/scene/CustomQGraphicsScene.h"
#include "app/mapview/scene/MapAnalysis.h"
#include "app/shell/widgets/Messages.h"
#include "app/shell/widgets/Workspace.h"

#include <QElapsedTimer>
#include <QGraphicsView>
#include <QPointer>

class CMsgArea;
class CSetScale;
class CWirelessProperties;
class QDRuler;
class QSoundEffect;

/// The survey map: where the surveyor clicks to record, and selects, moves and deletes what was recorded.
///
/// It is a front for the recorder and the edits in model/ and the layers in scene/. Its functions are in one file per
/// heading below.
class CMapView : public QGraphicsView {
    Q_OBJECT

public:
    CMapView(const Shell& shell, QWidget* parent);
    ~CMapView() override;

    // CMapView.cpp: the layers, the zoom and the rulers.

    CustomQGraphicsScene& Scene() { return m_scene; }
    MapAnalysis& Analysis() { return m_analysis; }
    ViewState State() const { return m_recorder.State(); }
    bool IsIdle() const { return m_recorder.IsIdle(); }
    bool HasMap() const { return !m_scene.FloorPlan().isNull(); }

    /// Lets go of the survey, which is about to be replaced.
    void ClearScene();
    /// Shows a new or newly opened survey.
    void InitView();
    void OnAPFilterChanged();
    void RefreshAPLocations() { m_analysis.UpdateAPLocations(false); }
    void OnOptionsChanged();
    /// The value is out of 256.
    void SetHeatmapOpacity(int value);

    const MapZoom& Zoom() const { return m_zoom; }
    double GetZoomFactor() const;
    void ApplyZoom(bool force);
    void OnZoomActualSize();
    void OnZoomAuto();
    void OnZoomIn();
    void OnZoomOut();
    bool RulersShown() const { return m_rulerWidth > 0; }
    void ShowRulers(bool show);

    // CMapViewCollecting.cpp

    CaptureMode GetCaptureMode() const { return m_recorder.Mode(); }
    /// Choosing the mode that is set turns capturing off.
    void ToggleCaptureMode(CaptureMode mode);
    void ToggleCollectContent(ScanContent content) { m_recorder.ToggleContent(content); }
    bool CanChangeCaptureMode() const { return HasMap() && IsIdle(); }
    bool CanStartCollecting() const;
    bool CanPause() const { return State() == ViewState::Walking; }
    bool CanStop() const { return !IsIdle(); }
    void StartCollecting();
    void OnPauseCollecting();
    void StopCollecting();
    void OnScanResult(const _ScanSample& sample);
    /// The latest scan's entry, until collecting stops or the selection changes.
    const std::optional<_DataEntry>& LastCreatedEntry() const { return m_lastCreated; }

    // CMapViewEditing.cpp: selecting, deleting, and the AP markers.

    bool CanAddAPMarker() const { return HasMap() && IsIdle(); }
    bool CanClearAll() const;
    bool CanClearAPMarkers() const { return CanSelectAllAPMarkers(); }
    bool CanClearDataPoints() const { return IsIdle() && CanSelectAllDataPoints(); }
    bool CanSelectAll() const { return CanSelectAllDataPoints() || CanSelectAllAPMarkers(); }
    bool CanSelectAllAPMarkers() const { return HasMap() && IsIdle() && !m_survey.markers.empty(); }
    bool CanSelectAllDataPoints() const { return HasMap() && !m_survey.entries.empty(); }
    bool HasSelection() const { return HasMap() && IsIdle() && !m_scene.selectedItems().isEmpty(); }

    /// These three act only while the map has the keyboard focus.
    void OnSelectAll();
    void OnSelectAllDataPoints();
    void OnSelectAllAPMarkers(bool bClearFirst = true);
    void OnSelectNone() { m_scene.clearSelection(); }
    /// False if no data point is selected to start from.
    bool SelectAdjacentDataPoint(bool forward, bool keepSelection);
    bool IsMultiSelect() const { return m_multiSelect; }
    void ToggleMultiSelect() { m_multiSelect = !m_multiSelect; }

    void OnAddAPMarker();
    void OnClearAll();
    void OnClearAPMarkers();
    void OnClearDataPoints();
    void OnClearLastDataSegment();
    void onDeleteTriggered();

    // CMapViewPlan.cpp: the floor plan, its scale and its place on the globe.

    bool CanEditSurveyProperties() const { return IsIdle() && m_survey.IsOpen(); }
    bool CanEditPlan() const { return HasMap() && IsIdle(); }
    bool CanExportImage() const { return HasMap() && IsIdle(); }
    bool CanExportSurveyData() const { return HasMap() && IsIdle(); }
    void OnSurveyProperties();
    void OnSetScale();
    void OnSetNorth();
    void OnSetGPSLocation();
    /// `title` describes the selected access points.
    void OnExportImage(const QString& title);
    /// Shows the Set Scale markers, and scrolls to them.
    void UpdateSetScaleLine();
    /// The length of the line between them, in pixels of the floor plan.
    int SetScaleLinePixels();
    void ApplyNewScale(bool movePoints, float mmPerPixel);
    /// Tells whether a new scale would cost the user an undo history.
    void SetUndoQuery(std::function<bool()> query) { m_undoQuery = std::move(query); }
    bool HasUndoCommands() const { return m_undoQuery && m_undoQuery(); }

    // CMapViewMenu.cpp

    /// `pos` is in viewport coordinates.
    void ShowContextMenu(const QPoint& pos);

signals:
    void DataPointMeasured(const _DataEntry& entry);
    /// Between these two, data points and access points may be moved, renumbered or removed.
    void DataAboutToChange();
    void DataChanged();
    /// The survey may have gained access points or its first sweeps.
    void APListGrew();
    void APListCleared();
    void APNamesChanged();
    /// The change is the old height of the plan minus the new one.
    void FloorPlanChanged(int heightChangeMm);
    void ScaleChanged(float ratio, bool movePoints);
    void SurveyPropertiesChanged(bool planChanged);

protected:
    // CMapViewInput.cpp
    bool event(QEvent* event) override;
    void enterEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    double MmPerPixel() const { return m_survey.props.scale; }
    void RebuildLayers();
    void OnInitViewIdle();
    void OnHeatmapChanged();
    void OnMarkersChanged(bool heatmapAffected);
    void ReadOptions();
    void PlaceRulers();
    void UpdateRulers();

    void ConnectCollector();
    void UpdateCaptureCursor();
    bool PrepareCollecting();
    void BeginScanAt(QPoint positionMm);
    void PlaceWalkedPoints(QPoint endMm);
    void ShowRecorded(const SurveyRecorder::Changes& changes);
    void ShowPositionMarker(QPoint positionMm) { ShowMarker(m_scene.PositionMarker(), positionMm); }
    void ShowGPSMarker(QPoint positionMm) { ShowMarker(m_scene.GPSMarker(), positionMm); }
    void ShowMarker(MarkerItem& marker, QPoint positionMm);
    bool IsFarOffMap(const _ScanSample& sample) const;
    void OnMissingProperties(int mask);
    void PlayCollectSound();

    bool Ask(const QString& question);
    bool ConfirmDeletion(const QString& question, const std::vector<const _DataEntry*>& points,
                         const std::vector<const _RAPEntry*>& markers);
    void EditDataPoints(const std::function<void()>& edit);
    void Delete(const std::vector<const _DataEntry*>& points, const std::vector<const _RAPEntry*>& markers);
    void DeleteSelectedDataPoints(const std::vector<const _DataEntry*>& points);
    void PlaceAPMarker(QPoint positionMm);
    void onAPPropertiesTriggered(_RAPEntry& marker);
    void ProposeLocation(const _MovedRefAP& proposal);
    void FinishMove();

    QString LoadSurveyImage();
    bool ReplaceFloorPlan(const _SurveyProps& props);
    void ShowFloorPlan(QImage plan, bool resetOrigin);
    void ChooseGPSLocation(QPoint positionMm);

    void OnClick(QPointF scenePoint, bool hadSelection);
    void ShowPointerReadouts(QPoint pos);
    double DistanceFromPress(QPoint pos) const;

    void AddGeneralActions(QMenu& menu);
    void AddDataPointActions(QMenu& menu, const _DataEntry& entry);
    void AddAPMarkerActions(QMenu& menu, _RAPEntry& marker);
    void AddDeleteAndMoveActions(QMenu& menu);

    Shell m_shell;
    CZubDoc& m_survey;
    SurveyRecorder m_recorder;
    CustomQGraphicsScene m_scene;
    MapAnalysis m_analysis;
    SpectrumViewer m_spectrumViewer;
    MapZoom m_zoom;
    Unit m_unit = Unit::Feet;
    double m_markerScale = 1;

    int m_rulerWidth = 0;
    QDRuler* m_horizontalRuler;
    QDRuler* m_verticalRuler;
    QWidget* m_rulerCorner;
    CMsgArea* m_messageStrip;

    std::optional<_DataEntry> m_lastCreated;
    QSoundEffect* m_collectSound = nullptr;
    QPointer<CWirelessProperties> m_wirelessProperties;
    bool m_warnOfMissingProperties = true;

    std::optional<QPoint> m_pressPos; ///< Unset once the press has turned into a pinch.
    int m_wheelRemainder = 0;
    bool m_multiSelect = false;
    bool m_proposalAnchorMoved = false; ///< The marker of an access point that has a proposal was dragged.
    QElapsedTimer m_sincePinch;

    QPoint m_messagePoint = kNoMessagePoint;
    QPointer<CSetScale> m_setScale;
    std::function<bool()> m_undoQuery;
    QTimer m_initTimer;
    QString m_loadError; ///< Why the opened survey's plan could not be loaded, until the user has been told.
};
