#pragma once

#include "engine/base/Lockable.h"
#include "engine/propagation/BeamTable.h"
#include "engine/propagation/BeamTracing.h"
#include "engine/propagation/RayTable.h"
#include "engine/propagation/SharedName.h"
#include "engine/propagation/TriRay.h"

#include <map>
#include <memory>
#include <span>
#include <vector>

class BeamQUICK;
class Interface;
class InterfaceIndex;
class WorkerPool;
struct FoundHit;
class Volume;

/// The beam with this id, or null. The table of beams has no lock: one thread at a time makes and deletes them.
inline BeamQUICK* GETBEAM(int beamId) {
    return BeamTable::Global().Find(beamId);
}
/// False when there is no such beam.
bool DELETEBEAM(int beamId);

/// Statistics over the ends of a beam's rays. Phases are in wavelengths.
struct BeamLimits {
    double meanPhase = 0, minPhase = 0, maxPhase = 0, midPhase = 0, phaseSpan = 0;
    double minX = 0, maxX = 0, minY = 0, maxY = 0, minZ = 0, maxZ = 0;
    double spanX = 0, spanY = 0, spanZ = 0, maxSpan = 0;
    double minIntensity = 0, maxIntensity = 0, midIntensity = 0;
};

/// Widens a range to take in a value. A range whose ends are both 0 counts as not yet set.
void WidenFromZero(double value, double& low, double& high);

/// The tracer's unit of work: rays that left the same place at the same step, in the same volume. A beam is known by
/// its id for as long as it lives, and whoever lists that id as its own deletes it with DELETEBEAM.
class BeamQUICK final : public Lockable {
public:
    /// Inline, with ReserveNew, for the beams that one thread opens one after another while others wait for them.
    BeamQUICK() : beamId(BeamTable::Global().Add(this)) {}
    BeamQUICK(const BeamQUICK&) = delete;
    BeamQUICK& operator=(const BeamQUICK&) = delete;
    ~BeamQUICK() override;

    static void* operator new(std::size_t size) { return BeamMemory::Take(size); }
    static void operator delete(void* memory, std::size_t size) { BeamMemory::Give(memory, size); }

    /// The number of beams in the process.
    static int LiveCount() { return BeamTable::Global().Count(); }

    /// Fills this new beam with copies of the other's rays, test rays and tri-rays.
    bool Copy(const BeamQUICK& other);
    bool Empty();

    // Rays. The beam deletes them if `rayOwn` is set at that time.

    /// The room that a beam takes for its rays with the first of them, when nobody knows how many will come.
    static constexpr std::size_t usualRayRoom = 4;
    /// A ray whose key is taken gets the largest key plus one. Inline, as every ray joins a beam at each step.
    [[gnu::always_inline]] bool AddRay(Ray* ray) {
        Reserve(usualRayRoom);
        AddToHeld(ray, beamId);
        return true;
    }
    /// AddRay for a beam that holds rays, and so has made room for them already, with its id at hand, so that a loop
    /// over many rays need not read it again for each.
    [[gnu::always_inline]] void AddToHeld(Ray* ray, int id) {
        raysVec.push_back(ray);
        rays.Add(ray);
        ray->beamId = id;
    }
    /// Makes room for so many rays, only while the beam has none yet; from then on its lists grow by themselves.
    void Reserve(std::size_t count) {
        if (raysVec.capacity() == 0)
            ReserveFirst(count);
    }
    /// Reserve for a beam that has just been made: where this is inlined after the constructor, the compiler knows
    /// that the lists are empty and have no room to give back, and what is left of reserving is taking the room.
    [[gnu::always_inline]] void ReserveNew(std::size_t count) {
        raysVec.reserve(count);
        rays.reserve(count);
    }
    bool AddRays(std::span<Ray* const> newRays);
    /// Takes the key out of the table only.
    bool RemoveRay(int key);
    /// For a ray that is being destroyed.
    void ForgetRay(const Ray* ray);
    bool ClearRays();
    Ray* getRayFromId(int key) const { return rays.Find(key); }
    /// By position in key order.
    Ray* getRayFromSeq(int position) const;
    int GetRaysCount() const { return static_cast<int>(rays.size()); }
    const RayTable* GetRaysp() const { return &rays; }
    /// In the order in which they were added.
    RayList* GetRaysVecp() { return &raysVec; }
    const RayList* GetRaysVecp() const { return &raysVec; }
    auto RaysBeginIt() const { return rays.begin(); }
    auto RaysEndIt() const { return rays.end(); }

    // Test rays: a few rays that go first, to find out whether the others are worth tracing.

    /// The beam becomes their owner.
    bool AddTestRay(Ray* ray);
    bool AddTestRays(std::span<Ray* const> newRays);
    /// Lists a test ray that another beam owns.
    bool BorrowTestRay(Ray* ray);
    bool ClearTestRays();
    const RayTable* GetTestRaysp() const;
    int GetTestRaysCount() const { return m_extras ? static_cast<int>(GetTestRaysp()->size()) : 0; }
    auto TestRaysBeginIt() const { return GetTestRaysp()->begin(); }
    auto TestRaysEndIt() const { return GetTestRaysp()->end(); }

    // Tri-rays

    /// Replaces the beam's tri-rays, in constant time.
    bool AddTriRays(const TriRayList& newTriRays);
    bool ClearTriRays();
    const TriRayList* GetTriRaysp() const { return &triRays; }
    int GetTriRaysCount() const { return static_cast<int>(triRays.size()); }
    auto TriRaysBeginIt() const { return triRays.begin(); }
    auto TriRaysEndIt() const { return triRays.end(); }
    std::vector<const TriRay*> getTriRays(int key) const { return triRays.WithCorner(key); }
    /// Nothing unless the beam holds all three.
    std::optional<std::array<const Ray*, 3>> CornersOf(const TriRay& triRay) const;
    /// The keys of the rays that share a tri-ray with this one, ascending.
    std::vector<int> getConnectedRays(int key) const;

    /// Also tells every ray and test ray.
    bool SetVolume(Volume* newVolume);
    Volume* GetVolume() const { return volume; }
    void setRayOrigin(bool on) { rayOrigin = on; }
    void setRayOwn(bool on) { rayOwn = on; }

    // Tracing

    /// Ends each ray at its nearest interface and hands it to that interface; true when any ray hit. Null stands for
    /// the beam's own list, which is then used up.
    bool TransmitToInterfaces(const std::vector<Interface*>* candidates);
    bool TransmitToInterfaces(InterfaceIndex& index);
    /// The same with the hits already found, one for each ray in the order of the ray table.
    bool TransmitToInterfaces(InterfaceIndex& index, std::span<const FoundHit> found);
    /// Gives a ray to the interface that it hit. `triRaysSent` starts false for each beam: only the first interface
    /// gets the tri-rays.
    void HandOver(Ray* ray, Interface* interface, bool& triRaysSent);
    /// Does what TransmitToInterfaces does with the hits found, for rays whose lengths, hit interfaces and wish to go
    /// on are set already, and whose wanted hits are grouped by interface in the order in which the rays first reach
    /// them (`positions` in the index, with `sizes` rays each): starts the beams that collect them, one for each
    /// group, with room for their rays, and TakeOver adds the rays, each to the beam of its group (-1 for none), and
    /// gives the takers what they have of this beam. So beams can be taken over on several threads, and the beams'
    /// ids come in the order of the calls to OpenTakers. Not for interfaces that detect or diffract. `started` tells
    /// for each taker whether OpenTakers started it. `volume` is the incoming beam's, which the takers collect for: the
    /// caller passes it in so that it can be read on a thread that has the beam in its cache.
    static void OpenTakers(InterfaceIndex& index, Volume* volume, std::span<const int> positions,
                           std::span<const std::size_t> sizes, std::span<BeamQUICK*> takers, std::span<char> started);
    /// `boxFitted` where CheckRayLimits was called once all the rays were searched.
    void TakeOver(std::span<const int> groups, std::span<BeamQUICK* const> takers, std::span<const char> started,
                  bool boxFitted = false);
    /// The beam's own list of candidates.
    std::vector<Interface*>& interfaces();

    /// Fits the box around the rays' origins and ends.
    bool CheckRayLimits();
    /// Whether the point lies strictly inside the box widened by the margin.
    bool containsPoint(const VectorQUICK* point, double margin) const {
        return minX - margin < point->x && point->x < maxX + margin && minY - margin < point->y &&
               point->y < maxY + margin && minZ - margin < point->z && point->z < maxZ + margin;
    }

    /// Sorts the rays into cones, on a grid of directions or all into one. False when that was done before.
    bool updateBeamRange(bool binned);
    const std::vector<beamRange>& ranges() const;
    /// False only when no ray of the cone can hit the interface.
    static bool TestFaceAndRange(Interface* interface, const beamRange& range);

    // The wave front that the ends of the rays sample

    /// End intensities from the tri-rays' shares of the solid angle.
    bool intensityTriraysToRays();
    /// End intensities from the rays' powers and the areas that the tri-rays have spread to.
    bool EvaluateIntensity();
    /// The phase statistics and the box of the end points.
    bool EvaluateLimits();
    /// Least-squares gradients in the x-y plane. A ray keeps the gradients that it got first.
    bool EvaluateGradients();
    BeamLimits* GetLimits();
    /// 0 without an entry; NaN for a ray that belongs to no tri-ray.
    double GetEndIntensity(int key) const;
    const CoordQUICK* GetPhaseGradient(int key) const;
    const CoordQUICK* GetIntensityGradient(int key) const;
    static bool pointInTriRay(const VectorQUICK& point, const BeamQUICK& beam, const TriRay& triRay);
    /// These are false when no tri-ray covers the point.
    bool InterpolatePhaseFlat(const VectorQUICK& point, double& phase) const;
    bool InterpolatePhaseSmooth(const VectorQUICK& point, double& phase) const;
    bool InterpolateIntensityFlat(const VectorQUICK& point, double& intensity) const;
    bool InterpolateIntensitySmooth(const VectorQUICK& point, double& intensity) const;

    const int beamId;
    bool hasTestRays = false;
    bool hasTriRays = false;
    bool rayOrigin = true; ///< False for the beams that interfaces collect.
    bool rayOwn = true;
    bool radiationTraced = false;      ///< EMRadiation::TransmitToInterfaces has handled it.
    bool interfaceTransmitted = false; ///< The collecting interface has sent it on.
    Volume* volume = nullptr;
    SharedName sourceName;
    double minX = 0, maxX = 0, minY = 0, maxY = 0, minZ = 0, maxZ = 0;

private:
    /// What few beams need. A run makes beams by the ten thousand, most with only a handful of rays.
    struct Extras {
        RayTable testRays;
        std::vector<std::unique_ptr<Ray>> testRaysVec; ///< Those that it owns.
        std::vector<Interface*> interfaces;
        std::vector<beamRange> ranges;
        std::map<int, double> endIntensities;
        std::map<int, CoordQUICK> phaseGradients;
        std::map<int, CoordQUICK> intensityGradients;
        BeamLimits limits;
    };
    Extras& EditExtras();
    const Extras& ReadExtras() const;
    void UpdateIntensityLimits();
    void ReserveFirst(std::size_t count);
    /// What follows the hand-over of the rays.
    void EndTransmission(const InterfaceIndex& index);

    RayList raysVec;
    RayTable rays;
    TriRayList triRays;
    std::unique_ptr<Extras> m_extras;
};
