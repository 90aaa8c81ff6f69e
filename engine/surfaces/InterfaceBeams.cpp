#include "engine/surfaces/Interface.h"

#include "engine/base/StopRequest.h"
#include "engine/propagation/BeamPrefetch.h"
#include "engine/propagation/Detection.h"
#include "engine/structures/SimulationResources.h"
#include "engine/surfaces/ContinuedRays.h"
#include "engine/surfaces/RayContinuation.h"
#include "engine/surfaces/Volume.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

/// The test rays of one direction. Several beams may list them; the first becomes their owner.
class SharedTestRays {
public:
    explicit SharedTestRays(NewRays& rays) : m_unowned(rays), m_all(rays.All().begin(), rays.All().end()) {}

    void AddTo(BeamQUICK& beam) {
        for (Ray* ray : m_all) {
            if (m_unowned.empty())
                beam.BorrowTestRay(ray);
            else
                beam.AddTestRay(ray);
        }
        m_unowned.Release();
    }

private:
    NewRays& m_unowned;
    std::vector<Ray*> m_all;
};

/// The volume's radiation record owns the beam, and the beam its rays. The beam owns them from the moment it holds
/// them, so that they go with it, and once only, should the volume fail to take it.
template <typename RecordOf>
void Launch(std::unique_ptr<BeamQUICK> beam, NewRays& rays, Volume& volume, RecordOf recordOf) {
    beam->AddRays(rays.All());
    rays.Release();
    volume.ReceiveBeam(beam.get(), recordOf(volume));
    beam.release()->setRayOwn(true);
}

void Launch(std::unique_ptr<BeamQUICK> beam, NewRays& rays, Volume& volume) {
    Launch(std::move(beam), rays, volume, [](Volume& target) -> EMRadiation& { return target.Record(); });
}

template <typename RecordOf>
bool LaunchContinuation(const BeamQUICK& collected, NewRays& rays, SharedTestRays& testRays, Volume& volume,
                        RecordOf recordOf) {
    if (rays.empty())
        return false;
    // The room for the rays is taken right as the beam is made, where the compiler knows its lists to be empty.
    auto beam = std::make_unique<BeamQUICK>();
    beam->ReserveNew(rays.size());
    beam->sourceName = collected.sourceName;
    testRays.AddTo(*beam);
    beam->AddTriRays(*collected.GetTriRaysp());
    Launch(std::move(beam), rays, volume, recordOf);
    return true;
}

} // namespace

/// The beams that an interface sends on one after the other go to the same volume or two, whose records stay the
/// same meanwhile: a wall between two parts of one volume sends its reflected and its transmitted rays into one.
class Interface::KnownRecords {
public:
    EMRadiation& Of(Volume& volume) {
        for (Known& known : m_known) {
            if (known.volume == &volume)
                return *known.record;
        }
        // The older of the two gives way.
        m_known[1] = m_known[0];
        m_known[0] = {&volume, &volume.Record()};
        return *m_known[0].record;
    }

private:
    struct Known {
        Volume* volume = nullptr;
        EMRadiation* record = nullptr;
    };
    std::array<Known, 2> m_known{};
};

bool Interface::NextBeam(BeamQUICK* incoming) {
    if (!incoming) {
        EndCollecting();
        return true;
    }
    if (currentBeam && (currentBeam->GetRaysCount() > 0 || currentBeam->GetTestRaysCount() > 0))
        return false;
    if (detection)
        detection->NextBeam(incoming);
    if (!currentBeam)
        StartCollecting(incoming->volume, incoming->sourceName);
    return true;
}

void Interface::StartCollecting(Volume* volume, const SharedName& sourceName) {
    StartCollecting(volume);
    currentBeam->sourceName = sourceName;
}

void Interface::StartCollecting(Volume* volume, std::size_t rayRoom) {
    // The room is taken right after the beam is made, while the compiler knows its lists to be empty; the beam is
    // listed last, so that a failure on the way leaves nothing half made.
    auto beam = std::make_unique<BeamQUICK>();
    beam->ReserveNew(rayRoom);
    beam->setRayOrigin(false);
    beam->setRayOwn(false);
    beam->volume = volume;
    beamIds.push_back(beam->beamId);
    currentBeam = beam.release(); // owned through its id
}

void Interface::StartCollecting(const Ray& ray) {
    const BeamQUICK* beam = GETBEAM(ray.beamId);
    StartCollecting(dynamic_cast<Volume*>(GetObjectGlobally(ray.volumeId)), beam ? beam->sourceName : SharedName());
}

bool Interface::ReceiveRay(Ray* ray) {
    if (!currentBeam)
        StartCollecting(*ray);
    currentBeam->AddRay(ray);
    if (detection) {
        detection->DetectRay(ray);
        MarkParentChanged();
    }
    return true;
}

bool Interface::ReceiveTestRay(Ray* ray) {
    if (!currentBeam)
        StartCollecting(*ray);
    return currentBeam->BorrowTestRay(ray);
}

bool Interface::ReceiveTriRays(const TriRayList& triRays) {
    if (!currentBeam)
        return true;
    currentBeam->AddTriRays(triRays);
    if (detection)
        detection->copyTriRays(triRays);
    return true;
}

bool Interface::TransmitRadiation() {
    // Most walls of a large floor have no beam waiting in a given step: the lists below are not worth making for them.
    if (m_beamsSent >= beamIds.size())
        return TransmitDiffracted();
    bool moved = false;
    ContinuedRays rays;
    ContinuedRays testRays;
    testRays.wantsDiffuseGroups = false;
    KnownRecords records;
    LastContinuation last(m_mediumMemos);
    while (m_beamsSent < beamIds.size() && !StopRequest::Pending()) {
        BeamQUICK* collected = GETBEAM(beamIds[m_beamsSent++]);
        PrefetchBeams(std::span(beamIds).subspan(m_beamsSent));
        if (collected && !std::exchange(collected->interfaceTransmitted, true))
            moved = SendOn(*collected, rays, testRays, records, last) || moved;
    }
    return TransmitDiffracted() || moved;
}

bool Interface::TransmitDiffracted() {
    if (diffractSources.empty())
        return false;
    NewRays diffracted = transmitDiffractSources();
    Volume* openSpace = Volume::Default();
    if (diffracted.empty() || !openSpace)
        return false;
    auto beam = std::make_unique<BeamQUICK>();
    beam->setRayOrigin(false);
    Launch(std::move(beam), diffracted, *openSpace);
    return true;
}

/// `rays` and `testRays` come and go empty; they are passed in for the sake of their capacity.
bool Interface::SendOn(BeamQUICK& collected, ContinuedRays& rays, ContinuedRays& testRays, KnownRecords& records,
                       LastContinuation& last) {
    const std::optional<Sides> sides = SidesOf(collected);
    if (!sides)
        return false;
    const bool moved = ContinueBeam(collected, *sides, testRays, rays, last) &&
                       LaunchContinuations(collected, *sides, testRays, rays, records);
    // The test rays that no new beam took end here, the transmitted ones first, as they did with lists of this beam's
    // own.
    testRays.transmitted.clear();
    testRays.reflected.clear();
    return moved;
}

std::optional<Interface::Sides> Interface::SidesOf(BeamQUICK& collected) {
    if (!collected.volume)
        collected.SetVolume(Volume::Default());
    if (!collected.volume)
        return std::nullopt;
    return SidesFrom(*collected.volume);
}

std::optional<Interface::Sides> Interface::SidesFrom(Volume& near) {
    Volume* nearVolume = &near;
    if (!nearVolume->GetMedium())
        nearVolume->SetMedium(resources().defaultMedium);
    Volume* farVolume = nearVolume;
    if (volume1 && volume2 && (nearVolume == volume1 || nearVolume == volume2))
        farVolume = nearVolume == volume2 ? volume1 : volume2;
    return Sides{nearVolume, farVolume};
}

bool Interface::ContinueBeam(BeamQUICK& collected, const Sides& sides, ContinuedRays& testRays, ContinuedRays& rays,
                             LastContinuation& last) {
    if (collected.GetTestRaysCount() > 0) {
        TransmitRays(*collected.GetTestRaysp(), testRays, sides.nearVolume, sides.farVolume, last);
        if (testRays.reflected.empty() && testRays.transmitted.empty())
            return false;
    }
    TransmitRays(*collected.GetRaysp(), rays, sides.nearVolume, sides.farVolume, last);
    return true;
}

bool Interface::LaunchContinuations(const BeamQUICK& collected, const Sides& sides, ContinuedRays& testRays,
                                    ContinuedRays& rays, KnownRecords& records) {
    SharedTestRays reflectedTests(testRays.reflected);
    SharedTestRays transmittedTests(testRays.transmitted);
    const auto recordOf = [&records](Volume& volume) -> EMRadiation& { return records.Of(volume); };
    bool moved = LaunchContinuation(collected, rays.reflected, reflectedTests, *sides.nearVolume, recordOf);
    for (NewRays& group : rays.diffuseGroups)
        moved = LaunchContinuation(collected, group, reflectedTests, *sides.nearVolume, recordOf) || moved;
    rays.diffuseGroups.clear();
    return LaunchContinuation(collected, rays.transmitted, transmittedTests, *sides.farVolume, recordOf) || moved;
}

bool Interface::ClearReceivedRadiation(bool) {
    for (const int id : beamIds)
        DELETEBEAM(id);
    beamIds.clear();
    m_beamsSent = 0;
    currentBeam = nullptr;
    diffractSources.clear();
    m_diffractedRays.clear();
    m_missErrorShown = false;
    // The next run reads the parameters and the catalogue afresh.
    paramsUpToDate = false;
    return false;
}

bool Interface::SetDetection(bool on) {
    if (!on) {
        if (detection)
            RemoveChild(detection, true);
        return true;
    }
    if (!detection)
        detection = CreateChild<Detection>();
    for (const eParamName passed : {PN_PROFTYP, PN_PROFRES, PN_PROFHGHTRAT, PN_PROFCOL, PN_COLSCA}) {
        if (eParamValue value = PV_NONE; GetParameterValue(passed, value))
            detection->SetParameterValue(passed, value, PU_NON, PM_ONE);
    }
    return true;
}

bool Interface::ClearDetection() {
    if (detection) {
        detection->ClearDetected();
        MarkParentChanged();
    }
    return true;
}

void Interface::MarkParentChanged() {
    if (parent)
        parent->renderChanged = true;
}
