#include "engine/propagation/BeamQUICK.h"

#include "engine/base/ProcessorKinds.h"
#include "engine/propagation/BeamTable.h"
#include "engine/propagation/RayMemory.h"
#include "engine/surfaces/Volume.h"

#include <ranges>
#include <utility>

namespace {

BeamTable& globalBeams() {
    return BeamTable::Global();
}

} // namespace

bool DELETEBEAM(int beamId) {
    const std::unique_ptr<BeamQUICK> beam(GETBEAM(beamId));
    return beam != nullptr;
}

BeamQUICK::~BeamQUICK() {
    Empty();
    globalBeams().Remove(beamId);
}

BeamQUICK::Extras& BeamQUICK::EditExtras() {
    if (!m_extras)
        m_extras = std::make_unique<Extras>();
    return *m_extras;
}

const BeamQUICK::Extras& BeamQUICK::ReadExtras() const {
    static const Extras none;
    return m_extras ? *m_extras : none;
}

bool BeamQUICK::Copy(const BeamQUICK& other) {
    rayOrigin = other.rayOrigin;
    rayOwn = true;
    radiationTraced = interfaceTransmitted = hasTestRays = false;
    hasTriRays = other.hasTriRays;
    volume = other.volume;
    sourceName = other.sourceName;
    // A source's beam is copied whole into its volume, thousands of rays that the threads can copy each alone.
    const RayTable& originals = other.rays;
    Reserve(originals.size());
    std::vector<std::unique_ptr<Ray>> copies =
        MakeRaysInOrder(originals.size(), raysPerShare, [&originals](std::size_t item, void* memory) {
            return ::new (memory) Ray(*originals[item].second);
        });
    for (std::unique_ptr<Ray>& copy : copies)
        AddRay(copy.release());
    for (const auto& [key, ray] : *other.GetTestRaysp())
        AddTestRay(new Ray(*ray));
    if (hasTriRays)
        AddTriRays(other.triRays);
    return true;
}

bool BeamQUICK::Empty() {
    ClearRays();
    return ClearTestRays();
}

void BeamQUICK::ReserveFirst(std::size_t count) {
    raysVec.reserve(count);
    rays.reserve(count);
}

bool BeamQUICK::AddRays(std::span<Ray* const> newRays) {
    // As AddRay for each in turn. Once Reserve has made room, AddRay's own reserving could never act again; left out,
    // it no longer makes the loop read the lists and the beam's id afresh for every ray.
    Reserve(newRays.size());
    const int id = beamId;
    for (Ray* ray : newRays)
        AddToHeld(ray, id);
    return true;
}

bool BeamQUICK::RemoveRay(int key) {
    rays.Remove(key);
    return true;
}

void BeamQUICK::ForgetRay(const Ray* ray) {
    if (rays.Find(ray->beamRayId) != ray)
        return;
    rays.Remove(ray->beamRayId);
    if (const auto listed = std::find(raysVec.rbegin(), raysVec.rend(), ray); listed != raysVec.rend())
        raysVec.erase(std::next(listed).base());
}

bool BeamQUICK::ClearRays() {
    rays.clear();
    const RayList cleared = std::exchange(raysVec, {});
    if (rayOwn) {
        // Last first: each then leaves the beam that collected it from the end of that beam's lists.
        for (const Ray* ray : cleared | std::views::reverse)
            delete ray;
    }
    return true;
}

Ray* BeamQUICK::getRayFromSeq(int position) const {
    return position >= 0 && position < GetRaysCount() ? rays[position].second : nullptr;
}

bool BeamQUICK::AddTestRay(Ray* ray) {
    EditExtras().testRaysVec.emplace_back(ray);
    return BorrowTestRay(ray);
}

bool BeamQUICK::AddTestRays(std::span<Ray* const> newRays) {
    for (Ray* ray : newRays)
        AddTestRay(ray);
    return true;
}

bool BeamQUICK::BorrowTestRay(Ray* ray) {
    EditExtras().testRays.Add(ray);
    hasTestRays = true;
    return true;
}

bool BeamQUICK::ClearTestRays() {
    if (m_extras) {
        m_extras->testRays.clear();
        m_extras->testRaysVec.clear();
    }
    return true;
}

const RayTable* BeamQUICK::GetTestRaysp() const {
    return &ReadExtras().testRays;
}

bool BeamQUICK::AddTriRays(const TriRayList& newTriRays) {
    triRays = newTriRays;
    hasTriRays = true;
    return true;
}

bool BeamQUICK::ClearTriRays() {
    triRays = {};
    return true;
}

std::vector<int> BeamQUICK::getConnectedRays(int key) const {
    std::vector<int> keys;
    for (const TriRay* triRay : getTriRays(key))
        std::ranges::remove_copy(triRay->rayIds, std::back_inserter(keys), key);
    std::ranges::sort(keys);
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

bool BeamQUICK::SetVolume(Volume* newVolume) {
    volume = newVolume;
    // A beam opened on the calculation's thread for the pool's to fill has no rays to tell yet.
    if (rays.empty() && (!m_extras || m_extras->testRays.empty()))
        return true;
    const int volumeId = volume ? volume->GetSimObjectID() : -1;
    if (m_extras) {
        for (const auto& [key, ray] : m_extras->testRays)
            ray->SetVolumeID(volumeId);
    }
    for (const auto& [key, ray] : rays)
        ray->SetVolumeID(volumeId);
    return true;
}

std::vector<Interface*>& BeamQUICK::interfaces() {
    return EditExtras().interfaces;
}

BUILT_FOR_EACH_KIND bool BeamQUICK::CheckRayLimits() {
    if (raysVec.empty())
        return true;
    // The box is kept in locals: a store to a member might for all the compiler knows change a ray, and so would be
    // written back and the next ray's coordinates read again after each. x and y go together in the two lanes of a
    // pair. Each bound is std::min(std::min(bound, origin), end) (or std::max), which picks what std::min({bound,
    // origin, end}) picks, the first of the smallest, to the bit and to the sign of a zero; in lanes as alone.
    using Pair = double __attribute__((vector_size(2 * sizeof(double))));
    const auto smaller = [](Pair kept, Pair other) { return other < kept ? other : kept; };
    const auto larger = [](Pair kept, Pair other) { return kept < other ? other : kept; };
    const Ray& front = *raysVec.front();
    Pair lowXY = {front.origin.x, front.origin.y};
    Pair highXY = lowXY;
    double lowZ = front.origin.z;
    double highZ = lowZ;
    for (const Ray* ray : raysVec) {
        const CoordXYZ end = ray->End();
        const Pair originXY = {ray->origin.x, ray->origin.y};
        const Pair endXY = {end.x, end.y};
        lowXY = smaller(smaller(lowXY, originXY), endXY);
        highXY = larger(larger(highXY, originXY), endXY);
        lowZ = std::min(std::min(lowZ, ray->origin.z), end.z);
        highZ = std::max(std::max(highZ, ray->origin.z), end.z);
    }
    minX = lowXY[0];
    maxX = highXY[0];
    minY = lowXY[1];
    maxY = highXY[1];
    minZ = lowZ;
    maxZ = highZ;
    return true;
}
