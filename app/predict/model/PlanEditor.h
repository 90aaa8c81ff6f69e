#pragma once

#include "app/predict/model/BarrierGeometry.h"

#include <QObject>
#include <QUndoStack>

class CZubDoc;

/// The one way to change the predictive plan of the open survey. The undo commands call its setters, which mark the
/// survey modified; the scene, the panels and the prediction follow its signals. It also holds the selection.
class PlanEditor : public QObject {
    Q_OBJECT
public:
    explicit PlanEditor(CZubDoc& document);

    CZubDoc& Document() const { return m_document; }
    const PredictivePlan& Plan() const;
    double CeilingHeight() const { return Plan().properties.ceilingHeight; }
    /// Empty while the survey has no floor plan.
    const FloorExtent& Floor() const { return m_floor; }

    QUndoStack& UndoStack() { return m_undoStack; }
    template <typename Command, typename... Arguments>
    void Push(Arguments&&... arguments) {
        m_undoStack.push(new Command(*this, std::forward<Arguments>(arguments)...));
    }

    // At most one of a barrier and a radio is selected; -1 stands for none.
    int SelectedBarrierId() const { return m_selectedBarrier; }
    int SelectedRadioId() const { return m_selectedRadio; }
    const _Barrier* SelectedBarrier() const { return Plan().barriers.Find(m_selectedBarrier); }
    std::optional<_RadioInfo> SelectedRadio() const { return FindRadio(m_selectedRadio); }
    void SelectBarrier(int id) { Select(id, -1); }
    void SelectRadio(int id) { Select(-1, id); }
    void ClearSelection() { Select(-1, -1); }

    /// Any change of a barrier shows them all again.
    bool BarriersHidden() const { return m_barriersHidden; }
    void SetBarriersHidden(bool hidden);

    std::optional<_RadioInfo> FindRadio(int id) const;

    /// Adds or replaces a barrier; a negative id is replaced by a new one. Returns the id.
    int StoreBarrier(const BarrierState& state);
    void StoreBarriers(const std::vector<BarrierState>& states);
    /// Takes its windows and doors with it.
    void RemoveBarrier(int id);
    /// Lets the id of a barrier that was just added and removed be used again.
    void CancelBarrierId(int id);

    /// Adds or replaces a radio, which gets an id and a name where it lacks them.
    void StoreRadio(_RadioInfo& radio, bool checked);
    void RemoveRadio(int id);
    void SetCheckedRadios(const QSet<int>& ids);
    void StoreAP(int id, const _RadioAPInfo& ap);
    void RemoveAP(int id);
    void StoreConfig(int id, const _RadioConfigInfo& config);
    void RemoveConfig(int id);
    /// Ids are never used twice, not even after an undo.
    int NewAPId();
    int NewConfigId();

    /// Does not judge whether a prediction is affected: the caller raises PredictionOutdated if it is.
    void SetProperties(const PredictProperties& properties);

    // The survey map has changed the floor plan. Whatever moves the barriers also empties the undo stack, since the
    // commands on it remember the old places.
    /// `shiftMm` is the plan's old height minus its new one; it keeps everything in place against the top edge.
    void UpdateFloorplan(int shiftMm);
    void RescaleScene(float factor, bool rescaleCoordinates);

signals:
    /// The survey or its coordinates are about to change wholesale: finish or drop any edit in progress.
    void AboutToReload();
    /// Another survey, or none, is open.
    void DocumentLoaded();
    /// The floor plan is another, or has another size; barriers and radios may have moved with it.
    void FloorChanged();

    /// The barrier was added, changed or removed.
    void BarrierChanged(int id);
    void BarriersHiddenChanged();
    void SelectionChanged();
    /// Anything about configurations, access points, radios or their ticks.
    void RadiosChanged();
    void PropertiesChanged();

    /// No earlier result holds any more.
    void PredictionOutdated();
    /// The radio's earlier result holds no more.
    void RadioAltered(int id);
    void RadioRemoved(int id, bool wasChecked);
    /// Radios were ticked or unticked.
    void CheckedRadiosChanged();

private:
    PredictivePlan& ChangePlan();
    void Select(int barrierId, int radioId);
    void ResetView();
    void LoadDocument();
    /// Returns whether the floor is another than before.
    bool MeasureFloor();
    void MoveEverything(const std::function<void(ScenePoint&)>& move);

    CZubDoc& m_document;
    QUndoStack m_undoStack;
    FloorExtent m_floor;
    QByteArray m_floorPicture;
    int m_selectedBarrier = -1;
    int m_selectedRadio = -1;
    bool m_barriersHidden = false;
};
