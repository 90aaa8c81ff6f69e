#pragma once

#include "engine/base/CacheLineApart.h"
#include "engine/geometry/VectorQUICK.h"
#include "engine/parameters/ParamValue.h"
#include "engine/propagation/PathLoss.h"
#include "engine/propagation/VolumeOptics.h"

#include <cstddef>
#include <memory>
#include <vector>

/// One straight segment of a traced ray. Lengths are in metres and powers in dBW; losses are negative and are added.
///
/// `new Ray` draws on a pool, which like the beam table belongs to one thread at a time.
class Ray final {
public:
    /// As a distance along the ray: its whole length.
    static constexpr double wholeLength = -1;
    static constexpr int noLimit = -1;
    /// A ray that leaves an interface has this length until it is traced.
    static constexpr double untracedLength = 0.01;

    Ray() = default;
    /// Which count, besides the trace count, a continued ray takes up by one from the ray that it continues.
    enum class Turn : unsigned char { Unsaid, Reflected, Transmitted };
    /// An untraced ray that leaves an interface where `incident` ends: with that ray's wave, power, losses, key and
    /// trace limit, its phase at the end, one interaction more and the count and limit of `turn`'s kind; every other
    /// member as a new ray has it. Each member is written once, for a run makes hundreds of thousands of these.
    Ray(Ray& incident, const VectorQUICK& start, const VectorQUICK& heading, int interfaceId, double phaseDist,
        int volume, Turn turn);
    /// Leaves out the hit normal, the success distance, the diffuse flag and all that comes from the volume.
    Ray(const Ray& other);
    Ray& operator=(const Ray&) = delete;
    /// Leaves the beam that took the ray last.
    ~Ray();

    /// Throws TooManyRays beyond the limit of RayMemory.h. The memory is nobody else's, as malloc's is: without saying
    /// so, the compiler must assume that each member that a new ray's constructor writes might be one of the ray that
    /// it continues, and so writes them all and reads that ray again after each.
    [[gnu::malloc]] static void* operator new(std::size_t size);
    static void operator delete(void* memory);

    /// Takes over geometry, wave, power, counts and ancestry; not the beam, the hit normal or the success.
    bool Copy(const Ray* other);

    // Each Set starts a new segment: wavelength, phases, interfaces, counts and limits are reset.
    bool Set(const VectorQUICK& start, const VectorQUICK& finish);
    /// Inline, for every continuation starts with it and overwrites much of what it resets.
    bool Set(const VectorQUICK& start, const VectorQUICK& heading, double newLength) {
        origin.Copy(start);
        direction.Copy(heading);
        StartSegment();
        return SetLength(newLength);
    }
    bool Set(const MatrixTemplate<double>& start, const MatrixTemplate<double>& finish);
    bool Set(const MatrixTemplate<double>& start, const MatrixTemplate<double>& heading, double newLength);
    /// The end follows the ray again.
    bool SetLength(double newLength) {
        length = newLength;
        if (endApart) [[unlikely]]
            ForgetEnd();
        return true;
    }
    double GetLength() const { return length; }
    CoordQUICK PointAt(double distance) const {
        return {origin.x + distance * direction.x, origin.y + distance * direction.y,
                origin.z + distance * direction.z};
    }
    /// Where the segment ends: the point at its length along the direction that the ray has now, worked out when asked
    /// (the same expression as PointAt's, and so the same bits); or the point given to SetEnd since. A ray that is
    /// turned after its length is set, as a source's rays are by their antenna's pattern, ends on its new line.
    CoordXYZ End() const {
        // In three values, which stay in registers where the end is worked out.
        double x, y, z;
        if (endApart) [[unlikely]] {
            EndApart(x, y, z);
        } else {
            x = origin.x + length * direction.x;
            y = origin.y + length * direction.y;
            z = origin.z + length * direction.z;
        }
        return {x, y, z};
    }
    /// An end off the straight line, as a path bent in a graded volume has, or a profile's rays moved to its centroid;
    /// kept apart from the ray, for few rays need one, and behind a lock, so that readers take it once. Holds until the
    /// next SetLength.
    void SetEnd(const CoordXYZ& point);
    void SetEnd(const CoordQUICK& point) { SetEnd(CoordXYZ(point.x, point.y, point.z)); }

    /// Whether the point lies strictly ahead of the origin.
    bool IsForward(const VectorQUICK& point) const { return direction.DotDiff(point, origin.Quick()) > 0; }
    /// From +x towards +y, 0 to 360.
    double AzimuthDegrees() const;
    double ElevationRadians() const;
    bool Close(const Ray& other, double tolerance) const;
    bool equals(const Ray* other) const;
    /// Whether the origins or the end points differ.
    bool printDifference(const Ray* other) const;
    bool Print() const { return true; }
    /// The points that a path bent in a graded volume passes, kept apart from the ray like such an end.
    void AddProgressPoint(const CoordQUICK& point);
    /// Null for a straight ray.
    const std::vector<CoordQUICK>* ProgressPoints() const { return hasProgress ? ProgressApart() : nullptr; }

    /// A positive distance, along the parent, becomes the parent's success distance.
    bool setPrevRay(Ray* parent, double distance = -1) {
        prevRay = parent;
        if (parent && distance > 0)
            parent->successDist = distance;
        return true;
    }
    Ray* getPrevRay() const { return prevRay; }
    /// The segment that left the source; null when the chain is broken.
    const Ray* getOriginalRay() const;

    bool ReflectAgePastLimit() const { return PastLimit(reflectCount, reflectLimit); }
    bool TransmitAgePastLimit() const { return PastLimit(transmitCount, transmitLimit); }
    bool TraceAgePastLimit() const {
        return traceLimit == noLimit ? TransmitAgePastLimit() && ReflectAgePastLimit() : traceCount > traceLimit;
    }

    /// Also clears the phases, so set those afterwards.
    bool SetWavelength(double metres) {
        wavelength = metres;
        startPhase = startPhaseDist = 0;
        return true;
    }
    double GetFrequency() const { return speedOfLight / wavelength; } ///< Hz
    /// The phase, in wavelengths, at a distance along the ray.
    double GetEndPhase(double distance = wholeLength) const { return startPhase + Resolve(distance) / wavelength; }
    /// The optical path from the source to a distance along the ray.
    double GetEndPhaseDist(double distance = wholeLength) {
        if (volumeStale)
            checkVolume();
        return EndPhaseDistFetched(distance);
    }
    /// Takes the refractive index and the path-loss model from the ray's volume.
    bool checkVolume();
    /// What checkVolume would find for a ray in that volume; null for none. Rays that share a volume can take it from
    /// one look-up.
    static const VolumeOptics* OpticsOfVolume(int simObjectId);
    /// What checkVolume does once it has found the volume's optics (null for none).
    void TakeOptics(const VolumeOptics* optics) {
        refractiveIndex = 1;
        volumeStale = false;
        if (optics) {
            refractiveIndex = optics->refractiveIndex;
            propagationModel = optics->propagationModel.value_or(propagationModel);
            pathLossExponent = optics->pathLossExponent.value_or(pathLossExponent);
        }
    }
    /// Rays remember the volume that they looked up last; a volume calls this when it is destroyed.
    static void ForgetVolumes();
    /// The path loss from the source to a distance along the ray, with the knife-edge loss of a diffracted ray.
    double GetPowerLossFromDistDB(double distance = wholeLength) {
        checkVolume();
        return PowerLossFromDistDbFetched(distance);
    }
    double getPowerAtDistDB(double distance, double offsetDb = 0) {
        checkVolume();
        return PowerAtDistDbFetched(distance, offsetDb);
    }

    // The same with the volume's optics as the last checkVolume took them. They only read the ray, so that several
    // threads can ask about one ray once its volume has been fetched.
    double EndPhaseDistFetched(double distance = wholeLength) const {
        return startPhaseDist + Resolve(distance) * refractiveIndex;
    }
    double PowerLossFromDistDbFetched(double distance = wholeLength) const;
    double PowerAtDistDbFetched(double distance, double offsetDb = 0) const {
        return sourcePowerDB + powerLossDB + PowerLossFromDistDbFetched(distance) + offsetDb;
    }
    /// PowerAtDistDbFetched(distance) > floorDb, to the bit, mostly decided without a logarithm.
    bool PowerAtDistAboveFetched(double distance, double floorDb) const {
        return PowerAtDistAboveFetched(distance, floorDb, GainBounds());
    }
    /// The bounds of the path gain for this ray's model, exponent and wavelength.
    PathGainBounds GainBounds() const { return {propagationModel, pathLossExponent, wavelength}; }
    /// The same with bounds that the caller keeps for many rays; they must be AreFor this ray's model, exponent and
    /// wavelength.
    bool PowerAtDistAboveFetched(double distance, double floorDb, const PathGainBounds& bounds) const {
        // Without an edge loss the power is (source + losses so far) + path gain, and a sum never falls as one of its
        // operands grows: the bounds of the gain decide wherever the floor lies outside the powers they give.
        if (!HasEdgeLoss()) {
            const double along = Resolve(distance);
            if (const std::optional<GainBoundsDb> gain = bounds.At(EndPhaseDistFetched(along))) {
                const double startDb = sourcePowerDB + powerLossDB;
                if (startDb + gain->low > floorDb)
                    return true;
                if (startDb + gain->high <= floorDb)
                    return false;
            }
        }
        return PowerAtDistDbFetched(distance) > floorDb;
    }

    // clang-format off
    int GetTraceCount() const { return traceCount; }
    int GetTraceLimit() const { return traceLimit; }
    int GetReflectCount() const { return reflectCount; }
    int GetReflectLimit() const { return reflectLimit; }
    int GetTransmitCount() const { return transmitCount; }
    int GetTransmitLimit() const { return transmitLimit; }
    int GetBeamRayId() const { return beamRayId; }
    int GetVolumeID() const { return volumeId; }
    bool getRaySuccess() const { return raySuccess; }
    bool GetIsDiffractSource() const { return isDiffractSource; }
    bool GetIsDiffuseSource() const { return isDiffuseSource; }
    double GetPower() const { return power; }
    double GetSourcePowerDB() const { return sourcePowerDB; }
    double GetPowerLossDB() const { return powerLossDB; }
    double GetStartPhase() const { return startPhase; }
    double GetStartPhaseDist() const { return startPhaseDist; }
    double GetWavelength() const { return wavelength; }

    Ray* SetTraceCount(int count) { traceCount = count; return this; }
    Ray* SetTraceLimit(int limit) { traceLimit = limit; return this; }
    Ray* SetReflectCount(int count) { reflectCount = count; return this; }
    Ray* SetReflectLimit(int limit) { reflectLimit = limit; return this; }
    Ray* SetTransmitCount(int count) { transmitCount = count; return this; }
    Ray* SetTransmitLimit(int limit) { transmitLimit = limit; return this; }
    bool SetBeamRayId(int id) { beamRayId = id; return true; }
    bool SetVolumeID(int id) { volumeId = id; volumeStale = true; return true; }
    bool setRaySuccess(bool reached) { raySuccess = reached; return true; }
    bool SetDiffractSource(bool on) { isDiffractSource = on; return true; }
    bool SetDiffuseSource(bool on) { isDiffuseSource = on; return true; }
    bool SetPower(double watts) { power = watts; return true; }
    bool SetSourcePowerDB(double dbw) { sourcePowerDB = dbw; return true; }
    bool SetPowerLossDB(double db) { powerLossDB = db; return true; }
    bool AddPowerLossDB(double db) { powerLossDB += db; return true; }
    bool SetStartPhase(double wavelengths) { startPhase = wavelengths; return true; }
    bool SetStartPhaseDist(double metres) { startPhaseDist = metres; return true; }
    // clang-format on

    // What the test points read comes first, so that it shares as few cache lines as possible.
    CoordXYZ origin;
    DirXYZ direction;
    double length = 0;
    double sourcePowerDB = -1; ///< Transmit power plus the antenna's gain in this ray's direction.
    double powerLossDB = 0;    ///< Of all reflections and transmissions so far.
    double startPhaseDist = 0; ///< Optical path from the source to the origin.
    double wavelength = -1;
    double successDist = -1; ///< Where along the ray a test point or a continuation lies.
    int volumeId = -1;       ///< A SimObjectID, as are the interface ids.
    bool raySuccess = false; ///< This ray, or one that continues it, reached a test point.
    bool isDiffractSource = false;
    bool isDiffuseSource = false;
    bool tested = false;

    bool volumeStale = true; ///< The next three have to be fetched from the volume again.
    eParamValue propagationModel = PV_NONE;
    double pathLossExponent = -1;
    double refractiveIndex = 1;
    // The catch reads no further than this: two cache lines of a ray that begins on one, three of the others.

    Ray* prevRay = nullptr; ///< The segment that this one continues.

    DirXYZ hitNormal;
    double startPhase = 0; ///< In wavelengths.
    double power = -1;     ///< In watts; only the ratios of the interfaces change it.
    eParamValue diffractModel = PV_DIFFRACT_OFF;
    int fromInterfaceId = -1;
    int hitInterfaceId = -1;
    int traceCount = 0; ///< Interactions since the source.
    int traceLimit = noLimit;
    int transmitCount = 0;
    int transmitLimit = noLimit; ///< 0 means none too, as for the reflections.
    int reflectCount = 0;
    int reflectLimit = noLimit;
    int beamId = -1;    ///< The beam that took the ray last.
    int beamRayId = -1; ///< The ray's key in that beam.
    // Beside the beam id, which the destructor reads anyway. Each tells that an entry is kept apart for the ray, and
    // only the ray's own functions may change them (public only to keep the class's layout standard for offsetof).
    bool endApart = false;    ///< SetEnd gave the end.
    bool hasProgress = false; ///< Progress points were added.

private:
    static bool PastLimit(int count, int limit) { return limit != noLimit && limit != 0 && count > limit; }
    double Resolve(double distance) const { return distance == wholeLength ? length : distance; }
    void StartSegment() {
        wavelength = startPhase = startPhaseDist = -1;
        tested = false;
        fromInterfaceId = hitInterfaceId = -1;
        traceCount = transmitCount = reflectCount = 0;
        traceLimit = transmitLimit = reflectLimit = noLimit;
    }
    void CopyShared(const Ray& other);
    [[gnu::cold]] void EndApart(double& x, double& y, double& z) const;
    void ForgetEnd();
    const std::vector<CoordQUICK>* ProgressApart() const;
    /// Drops what is kept apart; for the destructor.
    void ForgetApart();
    bool HasEdgeLoss() const { return isDiffractSource && prevRay && diffractModel == PV_DIFFRACT_KNIFE_EDGE; }
    double EdgeLossDb(double distance) const;
};

inline Ray::Ray(Ray& incident, const VectorQUICK& start, const VectorQUICK& heading, int interfaceId, double phaseDist,
                int volume, Turn turn)
    : origin(start.x, start.y, start.z), length(untracedLength), sourcePowerDB(incident.sourcePowerDB),
      powerLossDB(incident.powerLossDB), startPhaseDist(phaseDist), wavelength(incident.wavelength), volumeId(volume),
      prevRay(&incident), startPhase(incident.GetEndPhase()), power(incident.power), fromInterfaceId(interfaceId),
      traceCount(incident.traceCount + 1), traceLimit(incident.traceLimit),
      transmitCount(turn == Turn::Transmitted ? incident.transmitCount + 1 : 0),
      transmitLimit(turn == Turn::Transmitted ? incident.transmitLimit : noLimit),
      reflectCount(turn == Turn::Reflected ? incident.reflectCount + 1 : 0),
      reflectLimit(turn == Turn::Reflected ? incident.reflectLimit : noLimit), beamRayId(incident.beamRayId) {
    // Brought back to unit length as Set does it.
    direction.Copy(heading);
}

// A run keeps every segment until its end, some hundreds of thousands of them: three and a half cache lines each.
static_assert(sizeof(Ray) <= 224);
static_assert(offsetof(Ray, refractiveIndex) < 2 * cacheLineBytes);
