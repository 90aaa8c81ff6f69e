#include "app/predict/model/PlanEditor.h"

#include "app/document/CZubDoc.h"

#include <QBuffer>
#include <QImageReader>

namespace {

/// Whether a prediction could tell the two apart.
bool DiffersForPrediction(_Barrier a, const _Barrier& b) {
    a.heightInPercent = b.heightInPercent;
    a.elevationInPercent = b.elevationInPercent;
    return a != b;
}

bool DiffersForPrediction(_RadioInfo a, const _RadioInfo& b) {
    a.parentId = b.parentId;
    return a != b;
}

} // namespace

PlanEditor::PlanEditor(CZubDoc& document) : m_document(document) {
    connect(&document, &CZubDoc::AboutToBeReplaced, this, &PlanEditor::ResetView);
    connect(&document, &CZubDoc::Replaced, this, &PlanEditor::LoadDocument);
    MeasureFloor();
}

const PredictivePlan& PlanEditor::Plan() const {
    return m_document.plan;
}

PredictivePlan& PlanEditor::ChangePlan() {
    m_document.SetModifiedFlag();
    return m_document.plan;
}

void PlanEditor::Select(int barrierId, int radioId) {
    if (!Plan().barriers.Contains(barrierId))
        barrierId = -1;
    if (!Plan().radios.HasRadio(radioId))
        radioId = -1;
    if (barrierId == m_selectedBarrier && radioId == m_selectedRadio)
        return;
    m_selectedBarrier = barrierId;
    m_selectedRadio = radioId;
    emit SelectionChanged();
}

void PlanEditor::SetBarriersHidden(bool hidden) {
    if (std::exchange(m_barriersHidden, hidden) != hidden)
        emit BarriersHiddenChanged();
}

std::optional<_RadioInfo> PlanEditor::FindRadio(int id) const {
    _RadioInfo radio;
    return Plan().radios.GetRadio(id, radio) ? std::optional(radio) : std::nullopt;
}

int PlanEditor::StoreBarrier(const BarrierState& state) {
    PredictivePlan& plan = ChangePlan();
    const _Barrier* before = plan.barriers.Find(state.barrier.id);
    const bool outdates = !before || DiffersForPrediction(*before, state.barrier);
    const int id = plan.barriers.Update(state.barrier) ? state.barrier.id : plan.barriers.Add(state.barrier);
    if (state.placement)
        plan.subBarriers[id] = *state.placement;

    emit BarrierChanged(id);
    SetBarriersHidden(false);
    if (outdates)
        emit PredictionOutdated();
    return id;
}

void PlanEditor::StoreBarriers(const std::vector<BarrierState>& states) {
    for (const BarrierState& state : states)
        StoreBarrier(state);
}

void PlanEditor::RemoveBarrier(int id) {
    if (!Plan().barriers.Contains(id))
        return;
    for (int opening : Plan().SubBarriersOf(id))
        RemoveBarrier(opening);
    if (m_selectedBarrier == id)
        ClearSelection();
    ChangePlan().barriers.Remove(id);
    ChangePlan().subBarriers.remove(id);
    emit BarrierChanged(id);
    SetBarriersHidden(false);
    emit PredictionOutdated();
}

void PlanEditor::CancelBarrierId(int id) {
    m_document.plan.barriers.CancelId(id);
}

void PlanEditor::StoreRadio(_RadioInfo& radio, bool checked) {
    PredictivePlan& plan = ChangePlan();
    const std::optional<_RadioInfo> before = FindRadio(radio.id);
    plan.radios.AddRadio(radio);
    const bool wasChecked = plan.checkedRadios.remove(radio.id);
    if (checked)
        plan.checkedRadios.insert(radio.id);

    emit RadiosChanged();
    if (before && DiffersForPrediction(*before, radio))
        emit RadioAltered(radio.id);
    if (checked != wasChecked)
        emit CheckedRadiosChanged();
}

void PlanEditor::RemoveRadio(int id) {
    if (!Plan().radios.HasRadio(id))
        return;
    if (m_selectedRadio == id)
        ClearSelection();
    ChangePlan().radios.RemoveRadio(id);
    const bool wasChecked = ChangePlan().checkedRadios.remove(id);
    emit RadiosChanged();
    emit RadioRemoved(id, wasChecked);
}

void PlanEditor::SetCheckedRadios(const QSet<int>& ids) {
    if (ids == Plan().checkedRadios)
        return;
    ChangePlan().checkedRadios = ids;
    emit RadiosChanged();
    emit CheckedRadiosChanged();
}

void PlanEditor::StoreAP(int id, const _RadioAPInfo& ap) {
    ChangePlan().aps[id] = ap;
    emit RadiosChanged();
}

void PlanEditor::RemoveAP(int id) {
    ChangePlan().aps.remove(id);
    emit RadiosChanged();
}

void PlanEditor::StoreConfig(int id, const _RadioConfigInfo& config) {
    ChangePlan().configs[id] = config;
    emit RadiosChanged();
}

void PlanEditor::RemoveConfig(int id) {
    ChangePlan().configs.remove(id);
    emit RadiosChanged();
}

int PlanEditor::NewAPId() {
    return ++m_document.plan.lastAPId;
}

int PlanEditor::NewConfigId() {
    return ++m_document.plan.lastConfigId;
}

void PlanEditor::SetProperties(const PredictProperties& properties) {
    ChangePlan().properties = properties;
    emit PropertiesChanged();
}

void PlanEditor::UpdateFloorplan(int shiftMm) {
    const bool changed = MeasureFloor();
    if (shiftMm != 0)
        MoveEverything([shift = float(shiftMm) / 1000](ScenePoint& point) { point.z += shift; });
    if (changed || shiftMm != 0) {
        ClearSelection();
        emit FloorChanged();
    }
}

void PlanEditor::RescaleScene(float factor, bool rescaleCoordinates) {
    if (factor == 0)
        return;
    if (!rescaleCoordinates) {
        const auto heightMm = float(m_document.props.height);
        UpdateFloorplan(int(std::clamp(heightMm / factor - heightMm, -2e9f, 2e9f)));
        return;
    }
    MeasureFloor();
    MoveEverything([factor](ScenePoint& point) {
        point.x *= factor;
        point.z *= factor;
    });
    ClearSelection();
    emit FloorChanged();
}

void PlanEditor::MoveEverything(const std::function<void(ScenePoint&)>& move) {
    emit AboutToReload();
    m_undoStack.clear();
    for (_Barrier barrier : Plan().barriers.Items()) {
        move(barrier.start);
        move(barrier.end);
        ChangePlan().barriers.Update(barrier);
    }
    for (_RadioInfo radio : Plan().radios.Items()) {
        move(radio.position);
        ChangePlan().radios.UpdateRadio(radio);
    }
}

void PlanEditor::ResetView() {
    emit AboutToReload();
    ClearSelection();
    m_undoStack.clear();
    SetBarriersHidden(false);
}

void PlanEditor::LoadDocument() {
    MeasureFloor();
    emit DocumentLoaded();
}

bool PlanEditor::MeasureFloor() {
    const double widthM = m_document.props.width / 1000.0;
    const double depthM = m_document.props.height / 1000.0;
    if (widthM == m_floor.widthM && depthM == m_floor.depthM && m_floorPicture == m_document.mapImage)
        return false;
    m_floorPicture = m_document.mapImage;
    QBuffer bytes(&m_floorPicture);
    m_floor = {widthM, depthM, QImageReader(&bytes).size().expandedTo({0, 0})};
    return true;
}
