#include "engine/propagation/Ray.h"

#include "engine/geometry/MatrixTemplate.h"
#include "engine/propagation/BeamQUICK.h"
#include "engine/surfaces/Volume.h"

#include <atomic>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace {

/// What few rays have, kept out of the memory of every ray. Rays on several threads may ask at once.
struct Apart {
    std::optional<CoordXYZ> end;
    std::vector<CoordQUICK> progressPoints;
};

class ApartStore {
public:
    template <typename Use>
    auto With(const Ray* ray, const Use& use) {
        const std::lock_guard hold(m_lock);
        return use(m_apart[ray]);
    }
    template <typename Use>
    auto WithKnown(const Ray* ray, const Use& use) const {
        const std::lock_guard hold(m_lock);
        return use(m_apart.at(ray));
    }
    void Forget(const Ray* ray) {
        const std::lock_guard hold(m_lock);
        m_apart.erase(ray);
    }

private:
    mutable std::mutex m_lock;
    std::unordered_map<const Ray*, Apart> m_apart;
};

/// Outlives objects of static lifetime, whose rays may be deleted late.
ApartStore& TheApart() {
    static auto* const store = new ApartStore;
    return *store;
}

/// Counts the volumes destroyed; what was remembered before the last of them is void.
std::atomic<unsigned> volumeGeneration = 1;

/// Every power query needs the ray's volume, and the registry of ids takes a lock.
Volume* FindVolume(int simObjectId) {
    struct Remembered {
        unsigned generation = 0;
        int id = 0;
        Volume* volume = nullptr;
    };
    thread_local std::array<Remembered, 64> remembered;

    Remembered& entry = remembered[static_cast<unsigned>(simObjectId) % remembered.size()];
    const unsigned generation = volumeGeneration.load(std::memory_order_relaxed);
    if (entry.generation != generation || entry.id != simObjectId || !entry.volume)
        entry = {generation, simObjectId, dynamic_cast<Volume*>(SimObject::GetObjectGlobally(simObjectId))};
    return entry.volume;
}

} // namespace

void Ray::ForgetVolumes() {
    ++volumeGeneration;
}

Ray::Ray(const Ray& other) : raySuccess(other.raySuccess), beamId(other.beamId) {
    // Copied first, as a ray whose copying fails is never destroyed, and could not forget what it kept apart.
    std::vector<CoordQUICK> points;
    if (other.hasProgress)
        points = *other.ProgressPoints();
    CopyShared(other);
    if (other.hasProgress) {
        try {
            TheApart().With(this, [&points](Apart& apart) { apart.progressPoints = std::move(points); });
        } catch (...) {
            ForgetApart();
            throw;
        }
        hasProgress = true;
    }
}

Ray::~Ray() {
    // A ray that no beam has held looks up nothing, so that the threads that make rays may delete those they drop
    // while beams are being made.
    if (BeamQUICK* beam = beamId < 0 ? nullptr : GETBEAM(beamId))
        beam->ForgetRay(this);
    if (endApart || hasProgress) [[unlikely]]
        ForgetApart();
}

void Ray::SetEnd(const CoordXYZ& point) {
    TheApart().With(this, [&point](Apart& apart) { apart.end = point; });
    endApart = true;
}

void Ray::EndApart(double& x, double& y, double& z) const {
    const CoordXYZ end = TheApart().WithKnown(this, [](const Apart& apart) { return *apart.end; });
    x = end.x;
    y = end.y;
    z = end.z;
}

void Ray::ForgetEnd() {
    endApart = false;
    if (!hasProgress) {
        TheApart().Forget(this);
        return;
    }
    TheApart().With(this, [](Apart& apart) { apart.end.reset(); });
}

void Ray::AddProgressPoint(const CoordQUICK& point) {
    // Raised once the entry exists, so that the destructor forgets it even where adding the point fails.
    TheApart().With(this, [this, &point](Apart& apart) {
        hasProgress = true;
        apart.progressPoints.push_back(point);
    });
}

const std::vector<CoordQUICK>* Ray::ProgressApart() const {
    // The entry stays where it is until the ray forgets it; the map moves only its nodes' links.
    return TheApart().WithKnown(this, [](const Apart& apart) { return &apart.progressPoints; });
}

void Ray::ForgetApart() {
    TheApart().Forget(this);
    endApart = hasProgress = false;
}

void Ray::CopyShared(const Ray& other) {
    origin = other.origin;
    if (other.endApart)
        SetEnd(other.End());
    else if (endApart)
        ForgetEnd();
    direction = other.direction;
    length = other.length;
    wavelength = other.wavelength;
    startPhase = other.startPhase;
    startPhaseDist = other.startPhaseDist;
    volumeId = other.volumeId;
    power = other.power;
    sourcePowerDB = other.sourcePowerDB;
    powerLossDB = other.powerLossDB;
    isDiffractSource = other.isDiffractSource;
    diffractModel = other.diffractModel;
    tested = other.tested;
    fromInterfaceId = other.fromInterfaceId;
    hitInterfaceId = other.hitInterfaceId;
    traceCount = other.traceCount;
    traceLimit = other.traceLimit;
    transmitCount = other.transmitCount;
    transmitLimit = other.transmitLimit;
    reflectCount = other.reflectCount;
    reflectLimit = other.reflectLimit;
    beamRayId = other.beamRayId;
    prevRay = other.prevRay;
}

bool Ray::Copy(const Ray* other) {
    CopyShared(*other);
    refractiveIndex = other->refractiveIndex;
    return true;
}

bool Ray::Set(const VectorQUICK& start, const VectorQUICK& finish) {
    const CoordQUICK last(finish.x, finish.y, finish.z); // `finish` may be this ray's own origin
    origin.Copy(start);
    direction.CopyDiff(origin.Quick(), last);
    length = origin.diff(last);
    // Given, the end keeps its bits; the point at the length could differ from it in the last of them.
    SetEnd(CoordXYZ(last.x, last.y, last.z));
    StartSegment();
    return true;
}

bool Ray::Set(const MatrixTemplate<double>& start, const MatrixTemplate<double>& finish) {
    return Set(CoordQUICK(start), CoordQUICK(finish));
}

bool Ray::Set(const MatrixTemplate<double>& start, const MatrixTemplate<double>& heading, double newLength) {
    return Set(CoordQUICK(start), CoordQUICK(heading), newLength);
}

double Ray::AzimuthDegrees() const {
    const double degrees = RadiansToDegrees(std::atan2(direction.y, direction.x));
    return degrees < 0 ? degrees + 360 : std::abs(degrees); // never -0
}

double Ray::ElevationRadians() const {
    return std::asin(std::clamp(direction.z, -1.0, 1.0));
}

bool Ray::Close(const Ray& other, double tolerance) const {
    return origin.diff(other.origin) < tolerance && End().diff(other.End()) < tolerance &&
           direction.diff(other.direction) < tolerance;
}

bool Ray::equals(const Ray* other) const {
    constexpr double toleranceM = 0.01;
    return !printDifference(other) && direction.equals(other->direction) && hitNormal.equals(other->hitNormal) &&
           std::abs(length - other->length) < toleranceM;
}

bool Ray::printDifference(const Ray* other) const {
    return !origin.equals(other->origin) || !End().equals(other->End());
}

const Ray* Ray::getOriginalRay() const {
    const Ray* ray = this;
    while (ray && ray->traceCount != 0)
        ray = ray->prevRay;
    return ray;
}

bool Ray::checkVolume() {
    TakeOptics(OpticsOfVolume(volumeId));
    return true;
}

const VolumeOptics* Ray::OpticsOfVolume(int simObjectId) {
    Volume* volume = simObjectId == -1 ? nullptr : FindVolume(simObjectId);
    return volume ? &volume->Optics() : nullptr;
}

double Ray::EdgeLossDb(double distance) const {
    if (!HasEdgeLoss())
        return 0;
    CoordQUICK straight = PointAt(distance);
    straight -= prevRay->origin.Quick();
    const double behindEdge = DegreesToRadians(straight.Angle(direction.Quick()));
    const double beforeEdge = DegreesToRadians(straight.Angle(prevRay->direction.Quick()));
    return KnifeEdgeLossDb(std::sqrt(2 * straight.GetLength() / wavelength * behindEdge * beforeEdge));
}

double Ray::PowerLossFromDistDbFetched(double distance) const {
    const double along = Resolve(distance);
    return PathGainDb(propagationModel, pathLossExponent, EndPhaseDistFetched(along), wavelength) - EdgeLossDb(along);
}
