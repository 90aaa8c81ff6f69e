#pragma once

#include "engine/parameters/ParamName.h"
#include "engine/surfaces/ContinuedRays.h"
#include "engine/surfaces/MediumMemo.h"
#include "engine/surfaces/PlacedSurface.h"

#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <utility>
#include <vector>

class Interface;
class Medium;
class RayTable;
class Volume;
struct InterfaceSettings;

/// The share of the power that a plane reflects: the mean of Fresnel's two polarisations, and 1 beyond the critical
/// angle. `sinGrazing` is the sine of the angle between the ray and the plane.
double FresnelReflectance(double sinGrazing, double relativePermittivity);

/// A ray that leaves an interface where `incident` met it, with that ray's wave, power, key and trace count plus one.
/// Its phase distance, its volume and the count of its own kind of interaction are the caller's to set.
std::unique_ptr<Ray> StartContinuation(Ray& incident, const Vec3& origin, const Vec3& direction, int interfaceId);

/// Whether the ray, where it starts, is stronger than the floor.
inline bool IsAboveFloor(Ray& ray, double floorDB) {
    return ray.getPowerAtDistDB(0, 0) > floorDB;
}

/// Reflects and transmits the rays of one beam. Whatever is the same for all of them is worked out once.
class RayContinuation {
public:
    /// The permittivities on the two sides are taken at this wavelength. The memos outlive the continuation.
    RayContinuation(Interface& interface, Volume* nearVolume, Volume* farVolume, double wavelength, MediumMemos& memos);

    /// False when a side has no refractive index, which ends every ray.
    bool IsPossible() const { return m_possible; }
    /// Appends what becomes of the ray. False when the interface is switched off for it.
    bool Continue(Ray& incident, ContinuedRays& out);
    /// Continues each ray of the table that is strong enough for the interface. False once a stop is requested.
    bool ContinueAll(const RayTable& rays, ContinuedRays& out);
    /// The same for some of a table's rays.
    bool ContinueAll(std::span<const std::pair<int, Ray*>> rays, ContinuedRays& out);

private:
    /// A ray at the surface.
    struct Arrival {
        Vec3 Mirrored() const { return direction + 2 * sinGrazing * normal; }

        Ray& ray;
        Vec3 end; ///< Where the ray meets the interface, worked out once for all that continue it.
        Vec3 direction;
        Vec3 normal; ///< Faces the ray.
        double sinGrazing;
    };

    // The steps that every ray takes, defined beside Continue. The code is built position-independent, where a
    // function with external linkage is never inlined unless it is declared inline.
    /// Continue, inline in the loop over a beam's rays, which then keeps in registers what a call would save and
    /// restore for every ray.
    inline bool ContinueInline(Ray& incident, ContinuedRays& out);
    inline Arrival Arrive(Ray& incident) const;
    inline std::unique_ptr<Ray> Start(const Arrival& arrival, const Vec3& direction, int volumeId,
                                      Ray::Turn turn) const;
    inline std::unique_ptr<Ray> StartReflected(const Arrival& arrival, const Vec3& direction) const;
    inline double Reflectance(const Arrival& arrival) const;
    /// ToDecibels(Reflectance(arrival)).
    inline double ReflectionDB(const Arrival& arrival) const;
    inline bool SurvivesReflection(Ray& ray, bool heedOwnFloor) const;
    /// The optics of the two sides' volumes, as the rays started there find them, once asked for.
    struct SideOptics {
        bool known = false;
        const VolumeOptics* optics = nullptr;
    };
    /// IsAboveFloor for a ray that this continuation started on the far side or the near one, with that side's
    /// volume looked up once a beam.
    inline bool StartsAboveFloor(Ray& ray, bool farSide) const;
    /// What Ray::checkVolume finds for a ray in that volume, looked up once a beam for the two sides.
    inline const VolumeOptics* OpticsOf(int volumeId) const;
    /// OpticsOf the volume of one side, whose id is `volumeId`.
    inline const VolumeOptics* OpticsOfSide(SideOptics& side, int volumeId) const;

    bool ReflectTotally(const Arrival& arrival, NewRays& out) const;
    inline void ReflectSpecularly(const Arrival& arrival, NewRays& out) const;
    NewRays ReflectDiffusely(const Arrival& arrival) const;
    inline void Transmit(const Arrival& arrival, const Vec3& direction, NewRays& out) const;
    inline double TransmissionGainDB(const Ray& incident) const;
    /// TransmissionGainDB for the models where it depends on the ray's wavelength alone.
    double WavelengthGainDB(const Ray& incident) const;
    /// In dB, as the interface's table gives it at the ray's frequency.
    std::optional<double> TableLoss(eParamName loss, const Ray& ray) const;

    /// Both give directions that last until the next spreading.
    std::span<const Vec3> ScatterCone(const Vec3& axis) const;
    std::span<const Vec3> ScatterFan(const Vec3& mirrored) const;
    double LobeFactor(const Arrival& arrival, const Vec3& scattered) const;

    /// Where a ray's arrival takes the normal from, by the interface's type.
    enum class NormalFrom : unsigned char { Hit, HitOrGuide, Shape, None };
    static NormalFrom NormalFromType(eParamValue type);

    Interface& m_interface;
    MediumMemos& m_memos;
    const InterfaceSettings& m_settings;
    Volume* m_nearVolume;
    int m_nearId;
    int m_farId;
    double m_floorDB;
    NormalFrom m_normalFrom = NormalFrom::None;
    bool m_possible = true;
    double m_indexRatio = 1.0;        ///< Near over far.
    double m_permittivityRatio = 1.0; ///< Far over near.
    bool m_spatialScatter = false;    ///< Diffuse rays spread over a cone, not a fan in the plane.
    /// What the loss table gives at the beam's wavelength.
    struct {
        double wavelength = 0.0;
        std::optional<double> reflectDB;
        std::optional<double> transmitDB;
    } m_beamLosses;
    mutable SideOptics m_nearOptics;
    mutable SideOptics m_farOptics;
    /// WavelengthGainDB at the wavelength of the last ray that asked, which the rays of a beam share. Not a number
    /// equals no wavelength, so a fresh continuation works it out for the first ray.
    mutable struct {
        double wavelength = std::numeric_limits<double>::quiet_NaN();
        double gainDB = 0.0;
    } m_transmission;
    /// The bounds of the path gain that the floor was last tested with; the new rays of a beam mostly share them.
    mutable std::optional<PathGainBounds> m_floorBounds;
    PlacedSurface m_surface; ///< Of the types that take their normal from their shape.
    /// The directions of the last spreading, kept so that the rays of a beam do not each allocate their own.
    mutable std::vector<Vec3> m_scattered;
    /// ReflectionDB as a material gives it, where the grazing sine alone decides it, for the sines that came last. Rays
    /// that meet a plane at the same angle to the bit share it: the rays of a ring of one elevation that meet a floor
    /// or a ceiling, and rays mirrored about a wall's normal. In an office about half of the reflected rays find it
    /// here, and are spared a square root, a division and a logarithm.
    class ReflectionMemo {
    public:
        /// The loss for the sine's bits, or none.
        std::optional<double> Find(double sinGrazing) const {
            const auto bits = std::bit_cast<std::uint64_t>(sinGrazing);
            const unsigned place = PlaceOf(bits);
            if ((m_filled[place / 64] >> place % 64 & 1) == 0 || m_sineBits[place] != bits)
                return std::nullopt;
            return m_lossDB[place];
        }
        /// Takes the place of what its place held.
        void Keep(double sinGrazing, double lossDB) {
            const auto bits = std::bit_cast<std::uint64_t>(sinGrazing);
            const unsigned place = PlaceOf(bits);
            m_filled[place / 64] |= std::uint64_t{1} << place % 64;
            m_sineBits[place] = bits;
            m_lossDB[place] = lossDB;
        }

    private:
        static constexpr unsigned placeBits = 8;
        static constexpr std::size_t places = std::size_t{1} << placeBits;
        /// The top bits of the product with 2^64 over the golden ratio, which every bit of the sine moves: nearby sines
        /// differ in their low bits.
        static unsigned PlaceOf(std::uint64_t bits) {
            constexpr std::uint64_t golden = 0x9E3779B97F4A7C15;
            return static_cast<unsigned>((bits * golden) >> (64 - placeBits));
        }

        std::array<std::uint64_t, places / 64> m_filled{}; ///< One bit for each place that holds a sine.
        std::array<std::uint64_t, places> m_sineBits;
        std::array<double, places> m_lossDB;
    };
    mutable ReflectionMemo m_reflectionMemo;
};

/// The continuation of the last beam, kept for the beams after it that would build the same one: those of the same
/// interface between the same two volumes at the same wavelength. A continuation reads the interface's settings, shape
/// and tables, which stay as they are while its beams are sent on, and of each volume its refractive index and its
/// medium's values. A volume's index comes from its medium, and a volume can be given a medium while the beams of an
/// interface are sent on, the first time that it is a beam's near side; so the media are part of what must match.
class LastContinuation {
public:
    /// The memos outlive this.
    explicit LastContinuation(MediumMemos& memos) : m_memos(memos) {}

    /// What RayContinuation(interface, nearVolume, farVolume, wavelength, memos) would be built as.
    RayContinuation& For(Interface& interface, Volume* nearVolume, Volume* farVolume, double wavelength);

private:
    struct Key {
        bool operator==(const Key&) const = default;

        const Interface* interface = nullptr;
        const Volume* nearVolume = nullptr;
        const Volume* farVolume = nullptr;
        const Medium* nearMedium = nullptr;
        const Medium* farMedium = nullptr;
        std::uint64_t wavelengthBits = 0;
    };

    MediumMemos& m_memos;
    Key m_key;
    std::optional<RayContinuation> m_last;
};
