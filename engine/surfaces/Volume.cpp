#include "engine/surfaces/Volume.h"

#include "engine/base/StopRequest.h"
#include "engine/base/WorkerPool.h"
#include "engine/geometry/PointList.h"
#include "engine/propagation/BeamPrefetch.h"
#include "engine/propagation/BeamTracing.h"
#include "engine/propagation/EMRadiation.h"
#include "engine/structures/SimulationResources.h"
#include "engine/surfaces/Function.h"
#include "engine/surfaces/Interface.h"
#include "engine/surfaces/InterfaceIndex.h"

#include <algorithm>
#include <utility>

namespace {

std::map<int, Volume*>& Registry() {
    static auto* const volumes = new std::map<int, Volume*>; // outlives the catalogue's default volume
    return *volumes;
}

int Register(Volume* volume) {
    static int nextVolId = 0;
    Registry()[nextVolId] = volume;
    return nextVolId++;
}

} // namespace

Volume::Volume() : Component("Volume"), volId(Register(this)) {
    hasLayout = true;
    showInDataTree = false;
}

Volume::Volume(const Volume& other)
    : Component(other), volId(Register(this)), lossTable(other.lossTable), centre(other.centre), axis1(other.axis1),
      axis2(other.axis2), axis3(other.axis3), ratio1(other.ratio1), ratio2(other.ratio2), ratio3(other.ratio3),
      medium(other.medium), refIndex(other.refIndex) {
    for (Interface* interface : other.interfaces)
        interface->AddVolume(this);
}

Volume::~Volume() {
    RemoveInterface(nullptr, true);
    Registry().erase(volId);
    Volume::ClearReceivedRadiation();
    Ray::ForgetVolumes();
}

const std::map<int, Volume*>& Volume::volumeMap() {
    return Registry();
}

Volume* Volume::GetVolumeFromId(int id) {
    const auto found = Registry().find(id);
    return found == Registry().end() ? nullptr : found->second;
}

Volume* Volume::Default() {
    return GetVolumeFromId(resources().defaultVolumeId);
}

bool Volume::AddInterface(Interface* interface) {
    if (!interface || !m_listed.insert(interface).second)
        return true;
    interfaces.push_back(interface);
    // An interface that does not know this volume would not tell it of its end.
    if (!interface->AddVolume(this)) {
        interfaces.pop_back();
        m_listed.erase(interface);
    }
    return true;
}

void Volume::ExpectInterfaces(std::size_t count) {
    interfaces.reserve(interfaces.size() + count);
    m_listed.reserve(m_listed.size() + count);
}

bool Volume::RemoveInterface(Interface* interface, bool tell) {
    if (!interface) {
        const std::vector<Interface*> leaving = std::exchange(interfaces, {});
        m_listed.clear();
        if (tell) {
            for (Interface* listed : leaving)
                listed->RemoveVolume(this, false);
        }
        return true;
    }
    if (m_listed.erase(interface) == 0)
        return true;
    // A scene is taken down from its last child, so an interface that leaves is looked for from the end.
    if (const auto listed = std::find(interfaces.rbegin(), interfaces.rend(), interface); listed != interfaces.rend())
        interfaces.erase(std::next(listed).base());
    if (tell)
        interface->RemoveVolume(this, false);
    return true;
}

bool Volume::SetMedium(Medium* newMedium) {
    medium = newMedium;
    paramsUpToDate = false;
    return true;
}

bool Volume::checkParams() {
    if (paramsUpToDate)
        return false;
    m_optics = {};
    if (medium)
        m_optics.refractiveIndex = medium->GetRefractiveIndex();
    if (eParamValue model = PV_NONE; GetParameterValue(PN_VOLPROPMDL, model))
        m_optics.propagationModel = model;
    if (double exponent = 0.0; GetParameterValue(PN_VOLPROPEXP, exponent))
        m_optics.pathLossExponent = exponent;
    paramsUpToDate = true;
    return true;
}

std::optional<double> Volume::BendingIndex() {
    const double index = HasSetRefIndex() ? refIndex : medium ? Optics().refractiveIndex : 0.0;
    return index != 0.0 ? std::optional(index) : std::nullopt;
}

EMRadiation& Volume::Record() {
    if (EMRadiation* record = radiationIds.empty() ? nullptr : EMRadiation::getRadId(radiationIds.front()))
        return *record;
    auto* record = new EMRadiation; // known by its id until it is collected or cleared
    record->useTestRays = false;
    record->setRayOrigin(false);
    record->Initialize();
    record->SetVolume(this);
    radiationIds = {record->radId};
    m_recordCollected = false;
    return *record;
}

bool Volume::ReceiveBeam(BeamQUICK* beam) {
    return ReceiveBeam(beam, Record());
}

bool Volume::ReceiveBeam(BeamQUICK* beam, EMRadiation& record) {
    beamIds.push_back(beam->beamId);
    beam->SetVolume(this);
    beam->setRayOwn(false);
    record.AddBeamRaysp(beam);
    return true;
}

bool Volume::TransmitRadiation(std::vector<EMRadiation*>* collected) {
    if (beamIds.empty() || GetParameterValueOr(PN_VOLTYP, PV_VOLUME_HOMOGENEOUS) != PV_VOLUME_HOMOGENEOUS)
        return false;
    if (collected) {
        if (EMRadiation* record = &Record(); std::ranges::find(*collected, record) == collected->end())
            collected->push_back(record);
        m_recordCollected = true;
    }
    if (!m_index)
        m_index = std::make_unique<InterfaceIndex>();
    m_index->RefreshAndEndCollecting(interfaces);

    bool moved = false;
    if (WorkerPool* pool = WorkerPool::Current(); pool && pool->Size() > 1) {
        moved = TransmitBeamsToInterfaces(beamIds, *m_index, *pool);
        beamIds.clear();
        return moved;
    }
    for (std::span waiting(beamIds); !waiting.empty() && !StopRequest::Pending(); waiting = waiting.subspan(1)) {
        PrefetchBeams(waiting.subspan(1));
        if (BeamQUICK* beam = GETBEAM(waiting.front())) {
            m_index->ResetReached();
            moved = beam->TransmitToInterfaces(*m_index) || moved;
        }
    }
    beamIds.clear();
    return moved;
}

bool Volume::RefreshIndexAllButTree() {
    if (GetParameterValueOr(PN_VOLTYP, PV_VOLUME_HOMOGENEOUS) != PV_VOLUME_HOMOGENEOUS)
        return false;
    if (!m_index)
        m_index = std::make_unique<InterfaceIndex>();
    return m_index->RefreshAllButTree(interfaces);
}

TriangleTree::Building Volume::StartIndexTree() {
    return m_index->StartTree();
}

void Volume::FinishIndexTree(TriangleTree::Building& tree) {
    m_index->FinishTree(tree);
}

std::size_t Volume::MeshElementCount() const {
    std::size_t count = 0;
    for (const Interface* interface : interfaces) {
        for (const MeshGroup& group : interface->meshGroups)
            count += group.Elements().size();
    }
    return count;
}

bool Volume::ClearReceivedRadiation() {
    for (const int id : std::exchange(beamIds, {}))
        DELETEBEAM(id);
    for (const int id : std::exchange(radiationIds, {})) {
        if (EMRadiation* record = EMRadiation::getRadId(id); record && !m_recordCollected && !record->GetParent())
            delete record;
    }
    // The next run reads the medium afresh.
    paramsUpToDate = false;
    return true;
}

bool Volume::SetActions(int) {
    SetActionableName("Volume");
    return true;
}

Action* Volume::ReceiveAction(const std::string& idString, eActionSource source, int key) {
    return ActionAble::ReceiveAction(idString, source, key);
}

bool Volume::ToRenderData(ObjectRenderData* record) {
    SimObject::ToRenderData(record);
    SetInvisibleRecord(*record, GetRenderID());
    return true;
}

bool Volume::ToRenderData(ObjectRenderList* records) {
    AppendOwnRecord(*this, *records);
    SimObject::ToRenderData(records);
    return true;
}
