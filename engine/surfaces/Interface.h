#pragma once

#include "engine/base/Lockable.h"
#include "engine/geometry/Coordinates.h"
#include "engine/objects/ObjectMemory.h"
#include "engine/propagation/LiveList.h"
#include "engine/surfaces/ApertureOutline.h"
#include "engine/surfaces/InterfaceSettings.h"
#include "engine/surfaces/MediumMemo.h"
#include "engine/surfaces/MeshGroup.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

class Aperture;
class Array;
class BeamQUICK;
class Detection;
class EMRadiation;
class FreqResponseArray;
class LastContinuation;
class Medium;
class NewRays;
class RayTable;
class SharedName;
class SurfaceModel;
class SurfaceShape;
class TriRayList;
class Volume;
class WorkerPool;
struct ContinuedRays;

/// The name of a scene's outer boundary, which takes no part in diffraction.
constexpr const char* outerLimitName = "outerLimit";

/// A surface between two volumes, or within one. Its PN_TYP says how it is given:
///
/// - PV_TYPE_POINT_POINT_HEIGHT: upright faces on the closed line `pointList`, from PN_BASE to PN_BASE + PN_HEIGHT
/// - PV_TYPE_POINT_POINT_WIDTH: a strip along `pointList`, which is only drawn
/// - PV_TYPE_APERTURE_FUNCTION: an analytic shape bounded by an aperture
/// - PV_TYPE_POLYGON_FACE: the level polygon `pointList`, raised by PN_HEIGHT
/// - PV_TYPE_APERTURE_EXTEND: the band between the apertures of the two outer guides
/// - PV_TYPE_CLOSED_SURFACE: an ellipsoid, or a cube about the origin of the scene
/// - PV_TYPE_3D_MODEL: the triangles of `model`
///
/// Make it a child, initialise it, set its parameters and fields, and call QuickSetToChildren. Whatever has flat faces
/// becomes a triangle mesh when the first ray asks; the rest is hit analytically.
///
/// In a run, volumes hand the interface the rays that hit it, and on its own turn it sends them on.
class Interface : public Component, public Lockable {
public:
    Interface();
    /// Copies the parameters, switches and factors. The copy needs its own points, volumes and QuickSetToChildren.
    Interface(const Interface& other);
    ~Interface() override;

    /// Every living interface, oldest first.
    static const std::vector<Interface*>& interfaceList() { return LiveList<Interface>::Items(); }

    // Building (Interface.cpp)

    bool Initialize() override;
    /// Makes a new shape and aperture from the parameters. False only for a band without PN_EXTLENGTH.
    bool QuickSetToChildren(bool flag) override;
    bool QuickSetFromChildren() override { return true; }
    bool checkParams() override;
    const InterfaceSettings& Settings() {
        if (!paramsUpToDate)
            checkParams();
        return *m_settings;
    }
    /// Brings the settings up to date as those of `like`, which are, and were read from its parameters as they are now:
    /// where this interface finds every parameter where `like` does, they are the same. False, doing nothing, where
    /// they are up to date already or that is not known.
    bool TakeSettingsOf(const Interface& like);
    /// Also puts the mesh out of date.
    bool ApplyTransformation(bool flag) override;
    bool SetModel(SurfaceModel* imported);

    /// Takes a free side. True when the volume is attached afterwards.
    bool AddVolume(Volume* volume);
    /// By its volId.
    void AddVolume(int volId);
    /// Null removes both. With `tell` the volume forgets this interface too.
    bool RemoveVolume(Volume* volume, bool tell);
    bool SetAvailableVolumes(std::vector<Volume*>* volumes);
    bool SetGuideInterfaces_outer(Interface* first, Interface* second);
    bool SetGuideInterfaces_inner(Interface* first, Interface* second);
    Aperture* getAperture() const { return aperture; }

    // The mesh (InterfaceMesh.cpp)

    /// Builds the mesh of a surface with flat faces, in place of any earlier one. After false the tests try again only
    /// once the geometry has changed.
    bool CheckForExactPointSet();
    /// Builds the mesh anew from the present geometry; a curved surface is approximated. False leaves no mesh.
    bool GenerateMesh();
    bool NeedGenerateMesh();
    /// Does whichever of the two is due. True when rays are tested against the mesh.
    bool PrepareMesh();
    bool HasExactPointSet() const { return exactPointSet; }
    /// Differs for every mesh that any interface has had.
    std::uint64_t MeshRevision() const { return m_meshRevision; }
    /// Asks for the cache lines of what the index reads of the interface as each step begins, the collecting beam
    /// among them: the members lie far apart, and other threads wrote most of them last.
    void PrefetchStepState() const {
        __builtin_prefetch(&paramsUpToDate);
        __builtin_prefetch(&exactPointSet);
        __builtin_prefetch(&hitTestOff);
        __builtin_prefetch(&currentBeam);
        __builtin_prefetch(&m_settings);
        __builtin_prefetch(&m_meshRevision);
    }
    /// Asks for the line of the collecting beam alone, for a step that reads nothing else of the interface.
    void PrefetchCollecting() const { __builtin_prefetch(&currentBeam); }
    /// Up for `pointList` running clockwise seen from above, else down; nothing without points.
    std::optional<Vec3> getOutlineNormal() const;
    /// A sphere around the mesh. Always 0.
    int getCentreAndSize(CoordQUICK& middle, double& size);

    // Geometric questions (InterfaceHits.cpp). Distances are noHit when there is none; a limit may be noLimit.

    /// A mesh writes the ray's hitNormal. Hits beyond the limit may be left out.
    double TestRayHit(Ray* ray, double limit);
    /// Ignores hitTestOff. Only a mesh writes the normal.
    double TestHitDistance(const Vec3& start, const Vec3& direction, DirQUICK* normal = nullptr,
                           double limit = noLimit);
    /// Shortens the rays from `first` up to `end` that have no hit yet or a farther one, and sets their hitNormal and
    /// hitInterfaceId. Several threads may each run a slice. Always noHit.
    double TestHitDistance(std::span<Ray* const> rays, int first, int end);
    double TestRaysHit(std::span<Ray* const> rays, int first, int end);
    /// TestHitDistance straight down and straight up from the point, in that order; a mesh is walked once for both.
    std::array<double, 2> TestVerticalDistances(const Vec3& point);
    /// How far the point lies outside a sphere; -1 for every other surface.
    double TestHitDistance(const Vec3& point);
    bool Contains(const Vec3& point) { return TestHitDistance(point) < 0; }
    bool GetNormal(const Vec3& point, DirQUICK& normal);

    /// Appends the ray's near misses. 1 when the list then holds any, 0 when not, -1 when the test cannot run.
    int TestRayMiss(Ray* ray, std::vector<RayFaceMiss>& records, double window);
    int TestMissDistance(Ray* ray, std::vector<RayFaceMiss>& records, double window);
    /// A point has no near misses: writes an error and gives -1.
    int TestMissDistance(const Vec3& point);

    /// The nearest hit of the test rays.
    double TestRadiation(EMRadiation* radiation);
    double TestRadiation(BeamQUICK* beam);
    /// The same against the mesh alone; `fallback` when no ray hits.
    double TestRad(EMRadiation* radiation, double fallback);
    double TestRad(BeamQUICK* beam, double fallback);
    bool CanTestRad() { return exactPointSet || Settings().type == PV_TYPE_3D_MODEL; }

    // Collecting rays and sending them on (InterfaceBeams.cpp; on the pool's threads InterfaceBeamsOnThreads.cpp)

    /// Null ends the collecting beam. Otherwise starts one for the incoming beam; false when one is being filled.
    bool NextBeam(BeamQUICK* incoming);
    /// What NextBeam(nullptr) does. Inline, like CollectingFor, for the loop that opens the beams that collect a
    /// step's rays, one after the other, while the pool's threads wait for them.
    void EndCollecting() { currentBeam = nullptr; }
    /// The beam that collects for an incoming one of this volume, started if need be, as NextBeam does without
    /// detection, but for the incoming beam's source name: `started` tells whether the caller has to give it that. A
    /// beam that it starts has room for `rayRoom` rays.
    BeamQUICK& CollectingFor(Volume* volume, std::size_t rayRoom, bool& started) {
        started = !currentBeam;
        if (started)
            StartCollecting(volume, rayRoom);
        return *currentBeam;
    }
    bool NextRadiation(int /*radId*/) { return true; }
    /// The rays stay their beam's.
    bool ReceiveRay(Ray* ray);
    bool ReceiveTestRay(Ray* ray);
    bool ReceiveTriRays(const TriRayList& triRays);
    /// Sends on, once, each collected beam and the diffraction sources. True when a volume got a new beam.
    bool TransmitRadiation();
    /// Does what each one's TransmitRadiation does, in their order, with the rays reflected, transmitted and given to
    /// their new beams on all the pool's threads. The beams, their ids and their rays come out as in the interfaces'
    /// own loop; only where the rays lie in memory differs.
    static bool TransmitRadiation(std::span<Interface* const> interfaces, WorkerPool& pool);
    /// Where a collected beam goes on.
    struct Sides {
        Volume* nearVolume; ///< The one that it came through.
        Volume* farVolume;
    };
    /// Forgets the last run. Always false.
    bool ClearReceivedRadiation(bool unused = false);
    bool SetDetection(bool on);
    bool ClearDetection();

    // Reflection, transmission (RayContinuation.cpp) and diffraction (Diffraction.cpp)

    /// Appends the continuations of rays that arrive from the near volume, with a continuation of their own.
    bool TransmitRays(const RayTable& rays, ContinuedRays& out, Volume* nearVolume, Volume* farVolume);
    /// The same with the continuation that the last beam left, where it serves this one as well.
    bool TransmitRays(const RayTable& rays, ContinuedRays& out, Volume* nearVolume, Volume* farVolume,
                      LastContinuation& last);
    /// The same for the rays from `first` to `end` of the table, as they would be continued with the others.
    bool TransmitRays(const RayTable& rays, std::size_t first, std::size_t end, ContinuedRays& out, Volume* nearVolume,
                      Volume* farVolume, LastContinuation& last);
    /// The same for one ray, whatever its power. False when nothing could come of it.
    bool TransmitRay(Ray* ray, ContinuedRays& out, Volume* nearVolume, Volume* farVolume);
    /// The share of the power that is reflected. The angle is that between the ray and the surface.
    double getReflectPowerLossREL(eParamValue lossModel, const Ray* ray, double grazingDegrees,
                                  double relativePermittivity) const;
    /// Uses the diffraction sources up.
    NewRays transmitDiffractSources();

    // As an object of the scene (Interface.cpp, InterfaceDrawing.cpp)

    /// False unless there is both a shape and an aperture.
    bool FromXml(CElement* element) override;
    using Component::ToRenderData;
    bool ToRenderData(ObjectRenderData* record) override;
    bool ToRenderData(ObjectRenderList* records) override;
    bool SetActions(int key) override;
    Action* ReceiveAction(const std::string& idString, eActionSource source, int key) override;
    bool ReceiveTrackEvent(TrackEvent* event) override;
    bool Print() override;

    // Geometry
    /// In the scene's frame; no transformation moves them. From the scene's small blocks, as each wall's face has some.
    ObjectMemory::Vector<Vec3> pointList;
    SurfaceShape* shape = nullptr; ///< A child.
    Aperture* aperture = nullptr;  ///< A child.
    bool hasShape = false;         ///< These two tell what FromXml found.
    bool hasAperture = false;
    Coordinates centre;
    SurfaceModel* model = nullptr;
    Interface* outerGuide1 = nullptr; ///< Null again once the guide is gone.
    Interface* outerGuide2 = nullptr;
    Interface* innerGuide1 = nullptr;
    Interface* innerGuide2 = nullptr;
    std::unique_ptr<Array> surfaceArray; ///< The points by which a closed surface is drawn.
    ObjectMemory::Vector<MeshGroup> meshGroups;
    bool exactPointSet = false; ///< meshGroups stands for the surface.
    bool pointSetChecked = false;
    bool needMesh = true;

    // The two sides, in no particular order
    Volume* volume1 = nullptr;
    Volume* volume2 = nullptr;
    std::vector<Volume*>* availableVolumes = nullptr;

    // What happens to rays
    bool reflectOn = true;
    bool transmitOn = true;
    double reflectRatio = 1.0;
    double transmitRatio = 1.0;
    double minTransmitPower = -1.0; ///< Watts; weaker rays end here. -1 lets all pass.
    bool halfReflection = false;    ///< One of two faces that share the loss table's reflection.
    bool hitTestOff = false;
    FreqResponseArray* lossTable = nullptr;
    Detection* detection = nullptr; ///< A child; null while detection is off.

    // The run
    std::vector<int> beamIds; ///< Of the collecting beams, which the interface owns.
    BeamQUICK* currentBeam = nullptr;
    std::vector<DiffractSource> diffractSources;

protected:
    void ChildrenRemoved() override;

private:
    friend class RayContinuation;
    enum class MeshResult { None, Built, Failed };

    void BuildPolygonShape();
    void BuildBoundedShape();
    bool BuildBandShape();
    void BuildClosedShape();
    void LinkShapeAndAperture();
    void SetCentre(const Vec3& point);
    void SetGuide(Interface*& slot, Interface* guide, eApertureEdge edge);
    void LeaveGuides();

    void ClearMesh();
    MeshResult BuildExactMesh();
    MeshResult BuildApertureFan();
    MeshResult BuildApertureCells();
    MeshResult BuildBand(bool inRings);

    double MeshDistance(const Vec3& start, const Vec3& direction, DirQUICK* normal, double limit);
    double BoundedDistance(const Vec3& start, const Vec3& direction, double limit);
    double BandDistance(const Vec3& start, const Vec3& direction, double limit);

    void StartCollecting(Volume* volume, const SharedName& sourceName);
    void StartCollecting(const Ray& ray);
    /// Without a source name, with room for so many rays.
    void StartCollecting(Volume* volume, std::size_t rayRoom = 0);
    /// The radiation records of the volumes that continuations go to, each looked up once (InterfaceBeams.cpp).
    class KnownRecords;
    bool SendOn(BeamQUICK& collected, ContinuedRays& rays, ContinuedRays& testRays, KnownRecords& records,
                LastContinuation& last);
    /// Null when the beam has nowhere to go. Gives the near volume a medium if it has none.
    std::optional<Sides> SidesOf(BeamQUICK& collected);
    /// The same for a beam whose volume is this one, which is not null.
    std::optional<Sides> SidesFrom(Volume& nearVolume);
    /// Reflects and transmits the beam's rays. False when the beam ends, as its test rays come to nothing.
    bool ContinueBeam(BeamQUICK& collected, const Sides& sides, ContinuedRays& testRays, ContinuedRays& rays,
                      LastContinuation& last);
    /// Launches what became of the beam's rays into the volumes. True when a volume got a new beam.
    bool LaunchContinuations(const BeamQUICK& collected, const Sides& sides, ContinuedRays& testRays,
                             ContinuedRays& rays, KnownRecords& records);
    bool TransmitDiffracted();
    /// What the interfaces' turn on the pool's threads reads of a collected beam that waits to be sent on.
    struct WaitingCollected {
        BeamQUICK* beam = nullptr; ///< Null where the id names no beam.
        Volume* volume = nullptr;
        int rayCount = 0;
        bool hasTestRays = false;
        bool transmitted = false;
    };
    /// Whether continuing the rays of each collected beam that waits reads only what no other thread changes meanwhile:
    /// not so for rays that spread, for surfaces that work out their normals, for test rays, which several beams
    /// share, and for a beam that is yet to give its volume a medium.
    bool ContinuesAlone(std::span<const WaitingCollected> waiting);
    void MarkParentChanged();

    LiveList<Interface>::Entry m_listEntry{this};
    /// Null until they are first read, which paramsUpToDate tells. Walls that take the settings of another
    /// (TakeSettingsOf) share that one's: a thousand walls of a floor then hold one copy, and taking them copies no
    /// text. Only settings that no other interface holds are written in place.
    std::shared_ptr<InterfaceSettings> m_settings;
    const Medium* m_medium = nullptr; ///< The one that the settings name.
    MediumMemos m_mediumMemos;
    std::uint64_t m_meshRevision = 0;
    bool m_meshFailed = false; ///< The last check failed, and nothing has moved since.
    /// The mesh is the upright faces of a wall, which no vertical line crosses.
    bool m_meshUpright = false;
    std::vector<Interface*> m_guided; ///< The interfaces that have this one as a guide.
    std::unique_ptr<Array> scatterArray;
    std::size_t m_beamsSent = 0;
    bool m_missErrorShown = false;
    /// The rays that diffracted rays name as their prevRay.
    std::vector<std::shared_ptr<Ray>> m_diffractedRays;
};
