#include "engine/surfaces/RayContinuation.h"

#include "engine/base/ProcessorKinds.h"
#include "engine/base/StopRequest.h"
#include "engine/geometry/Array.h"
#include "engine/propagation/BeamPrefetch.h"
#include "engine/propagation/RayTable.h"
#include "engine/structures/FreqResponse.h"
#include "engine/surfaces/Interface.h"
#include "engine/surfaces/SurfaceShape.h"
#include "engine/surfaces/Volume.h"

#include <bit>

namespace {

/// What a surface reflects when nothing better is known.
constexpr double defaultReflectance = 0.5;
constexpr double defaultFanGapDegrees = 1.0;
/// Bounds the memory that a tiny ray gap can claim.
constexpr double maxFanSteps = 36000;

bool UsesMaterial(eParamValue lossModel) {
    return lossModel == PV_LOSS_CONDUCT_PERMITTIVITY || lossModel == PV_LOSS_CONDUCT_THICKNESS;
}

std::optional<double> TableLossDB(const FreqResponseArray* table, eParamName loss, double frequencyHz) {
    if (!table || !table->hasParamAtFreq(loss, frequencyHz))
        return std::nullopt;
    return table->getParamAtFreq(loss, frequencyHz);
}

double TableReflectance(const Interface& interface, std::optional<double> lossDB) {
    return lossDB ? FromDecibels(-*lossDB) / (interface.halfReflection ? 2 : 1) : defaultReflectance;
}

double ReflectanceOf(const Interface& interface, eParamValue lossModel, const Ray& ray, double sinGrazing,
                     double relativePermittivity) {
    if (UsesMaterial(lossModel))
        return FresnelReflectance(sinGrazing, relativePermittivity);
    if (lossModel != PV_LOSS_DB)
        return defaultReflectance;
    return TableReflectance(interface, TableLossDB(interface.lossTable, PN_REFLOSS, ray.GetFrequency()));
}

int IdOf(const Volume* volume) {
    return volume ? volume->GetSimObjectID() : SimObject::noId;
}

} // namespace

double FresnelReflectance(double sinGrazing, double relativePermittivity) {
    const double radicand = relativePermittivity - 1 + sinGrazing * sinGrazing;
    if (radicand <= 0)
        return 1.0;
    const double root = std::sqrt(radicand);
    const double vertical = (relativePermittivity * sinGrazing - root) / (relativePermittivity * sinGrazing + root);
    const double horizontal = (sinGrazing - root) / (sinGrazing + root);
    return (vertical * vertical + horizontal * horizontal) / 2;
}

std::unique_ptr<Ray> StartContinuation(Ray& incident, const Vec3& origin, const Vec3& direction, int interfaceId) {
    // The phase distance and the volume of a fresh segment, until the caller sets them.
    return std::unique_ptr<Ray>(
        new Ray(incident, origin.AsPoint(), direction.AsPoint(), interfaceId, -1, SimObject::noId, Ray::Turn::Unsaid));
}

RayContinuation::RayContinuation(Interface& interface, Volume* nearVolume, Volume* farVolume, double wavelength,
                                 MediumMemos& memos)
    : m_interface(interface), m_memos(memos), m_settings(interface.Settings()), m_nearVolume(nearVolume),
      m_nearId(IdOf(nearVolume)), m_farId(IdOf(farVolume)),
      m_floorDB(m_settings.traceFloorDB.value_or(defaultTraceFloorDB)) {
    if (nearVolume && farVolume) {
        const std::optional<double> nearIndex = nearVolume->BendingIndex();
        const std::optional<double> farIndex = farVolume->BendingIndex();
        m_possible = nearIndex && farIndex;
        m_indexRatio = m_possible ? *nearIndex / *farIndex : 1.0;
    }
    const auto permittivityOf = [wavelength](const Volume* volume, MediumMemo& memo) {
        return volume ? memo.At(volume->GetMedium(), wavelength).permittivity : 1.0;
    };
    // A wall that is a single surface has the same volume on both sides, and reflects by its own material.
    const bool ownMaterial = nearVolume == farVolume && interface.m_medium;
    const double farPermittivity = ownMaterial ? memos.own.At(interface.m_medium, wavelength).permittivity
                                               : permittivityOf(farVolume, memos.farSide);
    m_permittivityRatio = farPermittivity / permittivityOf(nearVolume, memos.nearSide);

    m_normalFrom = NormalFromType(m_settings.type);
    if (interface.shape && m_normalFrom == NormalFrom::Shape)
        m_surface = interface.shape->Placed();
    // A table is searched by parameter name, so it is asked once, at the frequency that the rays of a beam share.
    if (m_settings.lossModel == PV_LOSS_DB && interface.lossTable) {
        const double frequencyHz = speedOfLight / wavelength;
        m_beamLosses = {wavelength, TableLossDB(interface.lossTable, PN_REFLOSS, frequencyHz),
                        TableLossDB(interface.lossTable, PN_TRANSLOSS, frequencyHz)};
    }
    // The element's tracing dimension decides how diffuse rays spread; it is read here, not for every ray.
    if (m_settings.ReflectsDiffusely()) {
        const auto* element = dynamic_cast<const Component*>(interface.GetParent());
        m_spatialScatter = element && element->GetParameterValueOr(PN_TRACEDIM, 0.0) == 3;
    }
}

RayContinuation::NormalFrom RayContinuation::NormalFromType(eParamValue type) {
    switch (type) {
    case PV_TYPE_POINT_POINT_HEIGHT:
    case PV_TYPE_POLYGON_FACE:
    case PV_TYPE_3D_MODEL:
        return NormalFrom::Hit;
    case PV_TYPE_APERTURE_EXTEND:
        return NormalFrom::HitOrGuide;
    case PV_TYPE_APERTURE_FUNCTION:
    case PV_TYPE_CLOSED_SURFACE:
        return NormalFrom::Shape;
    default:
        return NormalFrom::None;
    }
}

[[gnu::always_inline]] RayContinuation::Arrival RayContinuation::Arrive(Ray& incident) const {
    const Vec3 end = incident.End();
    Vec3 normal;
    switch (m_normalFrom) {
    case NormalFrom::Hit:
        normal = incident.hitNormal;
        break;
    case NormalFrom::HitOrGuide:
        normal = incident.hitNormal;
        if (DirQUICK ofGuide(3); normal == Vec3() && m_interface.GetNormal(end, ofGuide))
            normal = ofGuide;
        break;
    case NormalFrom::Shape:
        normal = m_surface.Normal(end).value_or(incident.hitNormal);
        break;
    case NormalFrom::None:
        break;
    }
    const double alongNormal = Dot(incident.direction, normal);
    return {incident, end, incident.direction, alongNormal > 0 ? -normal : normal, std::abs(alongNormal)};
}

bool RayContinuation::Continue(Ray& incident, ContinuedRays& out) {
    return ContinueInline(incident, out);
}

[[gnu::always_inline]] bool RayContinuation::ContinueInline(Ray& incident, ContinuedRays& out) {
    const Arrival arrival = Arrive(incident);
    const Vec3 tangential = arrival.direction + arrival.sinGrazing * arrival.normal;
    const double sinRefracted = std::abs(Length(tangential) * m_indexRatio);
    if (sinRefracted >= 1 && m_settings.Reflects())
        return ReflectTotally(arrival, out.reflected);

    if (m_interface.transmitOn && m_settings.Transmits() && !incident.TransmitAgePastLimit()) {
        // Snell's law. Beyond the critical angle a surface that cannot reflect lets the ray through all the same.
        // Between equal indices the ray goes straight on, and the cosine is not needed.
        const auto bent = [&] {
            const double cosRefracted =
                sinRefracted < 1 ? std::sqrt(1 - sinRefracted * sinRefracted) : arrival.sinGrazing;
            return m_indexRatio * tangential - cosRefracted * arrival.normal;
        };
        const Vec3 refracted = m_indexRatio == 1.0 ? arrival.direction : bent();
        if (!m_settings.ReflectsDiffusely()) {
            Transmit(arrival, refracted, out.transmitted);
        } else {
            for (const Vec3& scattered : ScatterCone(refracted)) {
                if (Dot(arrival.normal, scattered) <= 0)
                    Transmit(arrival, scattered, out.transmitted);
            }
        }
    }
    if (m_interface.reflectOn && m_settings.Reflects() && !incident.ReflectAgePastLimit()) {
        if (!m_settings.ReflectsDiffusely())
            ReflectSpecularly(arrival, out.reflected);
        else if (out.wantsDiffuseGroups)
            out.diffuseGroups.push_back(ReflectDiffusely(arrival));
    }
    return m_interface.reflectOn || m_interface.transmitOn;
}

[[gnu::always_inline]] std::unique_ptr<Ray> RayContinuation::Start(const Arrival& arrival, const Vec3& direction,
                                                                   int volumeId, Ray::Turn turn) const {
    if (arrival.ray.volumeStale)
        arrival.ray.TakeOptics(OpticsOf(arrival.ray.volumeId));
    return std::unique_ptr<Ray>(new Ray(arrival.ray, arrival.end.AsPoint(), direction.AsPoint(),
                                        m_interface.GetSimObjectID(), arrival.ray.EndPhaseDistFetched(), volumeId,
                                        turn));
}

[[gnu::always_inline]] std::unique_ptr<Ray> RayContinuation::StartReflected(const Arrival& arrival,
                                                                            const Vec3& direction) const {
    return Start(arrival, direction, m_nearId, Ray::Turn::Reflected);
}

double RayContinuation::Reflectance(const Arrival& arrival) const {
    if (m_settings.lossModel != PV_LOSS_DB)
        return ReflectanceOf(m_interface, m_settings.lossModel, arrival.ray, arrival.sinGrazing, m_permittivityRatio);
    return TableReflectance(m_interface, TableLoss(PN_REFLOSS, arrival.ray));
}

[[gnu::always_inline]] double RayContinuation::ReflectionDB(const Arrival& arrival) const {
    if (!UsesMaterial(m_settings.lossModel))
        return ToDecibels(Reflectance(arrival));
    if (const std::optional<double> known = m_reflectionMemo.Find(arrival.sinGrazing))
        return *known;
    const double lossDB = ToDecibels(Reflectance(arrival));
    m_reflectionMemo.Keep(arrival.sinGrazing, lossDB);
    return lossDB;
}

std::optional<double> RayContinuation::TableLoss(eParamName loss, const Ray& ray) const {
    if (ray.wavelength == m_beamLosses.wavelength)
        return loss == PN_REFLOSS ? m_beamLosses.reflectDB : m_beamLosses.transmitDB;
    return TableLossDB(m_interface.lossTable, loss, ray.GetFrequency());
}

/// A ray without a trace limit always has a floor, or it would go round a closed room for ever.
bool RayContinuation::SurvivesReflection(Ray& ray, bool heedOwnFloor) const {
    const bool hasFloor = ray.traceLimit == Ray::noLimit || (heedOwnFloor && m_settings.traceFloorDB);
    return !hasFloor || StartsAboveFloor(ray, false);
}

[[gnu::always_inline]] bool RayContinuation::StartsAboveFloor(Ray& ray, bool farSide) const {
    // The ray was started in that side's volume, so its optics are that side's, whatever the other side is.
    ray.TakeOptics(farSide ? OpticsOfSide(m_farOptics, m_farId) : OpticsOfSide(m_nearOptics, m_nearId));
    if (!m_floorBounds || !m_floorBounds->AreFor(ray.propagationModel, ray.pathLossExponent, ray.wavelength))
        m_floorBounds.emplace(ray.GainBounds());
    return ray.PowerAtDistAboveFetched(0, m_floorDB, *m_floorBounds);
}

const VolumeOptics* RayContinuation::OpticsOf(int volumeId) const {
    if (volumeId != m_nearId && volumeId != m_farId)
        return Ray::OpticsOfVolume(volumeId);
    return OpticsOfSide(volumeId == m_farId ? m_farOptics : m_nearOptics, volumeId);
}

[[gnu::always_inline]] const VolumeOptics* RayContinuation::OpticsOfSide(SideOptics& side, int volumeId) const {
    if (!side.known)
        side = {true, Ray::OpticsOfVolume(volumeId)};
    return side.optics;
}

bool RayContinuation::ReflectTotally(const Arrival& arrival, NewRays& out) const {
    if (arrival.ray.ReflectAgePastLimit())
        return false;
    auto ray = StartReflected(arrival, arrival.Mirrored());
    if (const double reflectance = Reflectance(arrival); reflectance >= floorRatio)
        ray->power /= reflectance;
    if (StartsAboveFloor(*ray, false))
        out.Add(std::move(ray));
    return true;
}

[[gnu::always_inline]] void RayContinuation::ReflectSpecularly(const Arrival& arrival, NewRays& out) const {
    auto ray = StartReflected(arrival, arrival.Mirrored());
    ray->power *= m_interface.reflectRatio;
    ray->powerLossDB += ReflectionDB(arrival);
    if (SurvivesReflection(*ray, true))
        out.Add(std::move(ray));
}

NewRays RayContinuation::ReflectDiffusely(const Arrival& arrival) const {
    const bool spatial = m_spatialScatter;
    const double reflectionDB = ReflectionDB(arrival);
    NewRays group;
    for (const Vec3& scattered : spatial ? ScatterCone(arrival.normal) : ScatterFan(arrival.Mirrored())) {
        if (Dot(arrival.normal, scattered) < 0)
            continue;
        auto ray = StartReflected(arrival, scattered);
        ray->isDiffuseSource = spatial;
        ray->power *= m_interface.reflectRatio;
        ray->powerLossDB += reflectionDB;
        if (!spatial && !StartsAboveFloor(*ray, false))
            continue;
        ray->powerLossDB += ToDecibels(LobeFactor(arrival, scattered));
        if (SurvivesReflection(*ray, false))
            group.Add(std::move(ray));
    }
    return group;
}

double RayContinuation::LobeFactor(const Arrival& arrival, const Vec3& scattered) const {
    const double projection = Dot(scattered, arrival.normal) * arrival.sinGrazing;
    switch (m_settings.reflectModel) {
    case PV_REFLECT_LAMBERTIAN:
        return projection / std::numbers::pi;
    case PV_REFLECT_DIRECTIVE:
        return std::pow((1 + Dot(scattered, arrival.Mirrored())) / 2, 3) * arrival.sinGrazing;
    case PV_REFLECT_SCATTERING:
        return projection / 2;
    default:
        return 1 / std::numbers::pi;
    }
}

[[gnu::always_inline]] void RayContinuation::Transmit(const Arrival& arrival, const Vec3& direction,
                                                      NewRays& out) const {
    auto ray = Start(arrival, direction, m_farId, Ray::Turn::Transmitted);
    ray->power *= m_interface.transmitRatio;
    ray->powerLossDB += TransmissionGainDB(arrival.ray);
    if (StartsAboveFloor(*ray, true))
        out.Add(std::move(ray));
}

/// A material's loss takes the place of the interface's ratio; a table's loss comes on top of it.
[[gnu::always_inline]] double RayContinuation::TransmissionGainDB(const Ray& incident) const {
    // Only the loss within the near volume grows with the ray's length; the others are worked out once a beam.
    if (m_settings.lossModel == PV_LOSS_CONDUCT_PERMITTIVITY)
        return m_nearVolume
                   ? -m_memos.nearSide.At(m_nearVolume->GetMedium(), incident.wavelength).lossDBPerM * incident.length
                   : 0.0;
    if (incident.wavelength != m_transmission.wavelength)
        m_transmission = {incident.wavelength, WavelengthGainDB(incident)};
    return m_transmission.gainDB;
}

double RayContinuation::WavelengthGainDB(const Ray& incident) const {
    if (m_settings.lossModel == PV_LOSS_CONDUCT_THICKNESS && m_interface.m_medium)
        return -m_memos.own.At(m_interface.m_medium, incident.wavelength).lossDBPerM * m_settings.thickness;
    const double ratioDB = ToDecibels(m_interface.transmitRatio);
    if (m_settings.lossModel == PV_LOSS_DB)
        return ratioDB - TableLoss(PN_TRANSLOSS, incident).value_or(0.0);
    return ratioDB;
}

std::span<const Vec3> RayContinuation::ScatterCone(const Vec3& axis) const {
    std::unique_ptr<Array>& array = m_interface.scatterArray;
    if (!array) {
        array = std::make_unique<Array>();
        array->Initialize();
        array->SetParameterValue(PN_ARRTYP, PV_SOURCE_POINT, PU_NON, PM_ONE);
        array->SetParameterValue(PN_ARRSHA, PV_LAYOUT_CIRCLE_FULL, PU_NON, PM_ONE);
        array->SetParameterValue(PN_ANG, std::trunc(m_settings.diffuseAngleDegrees), PU_NON, PM_ONE);
        Component::PassParameter(PN_RAYGAP, &m_interface, array.get());
    }
    array->setDirection(axis.AsPoint());
    m_scattered.clear();
    if (const auto made = array->MakePositions()) {
        for (const VectorQUICK& position : made->positions)
            m_scattered.push_back(Normalized(position));
    }
    return m_scattered;
}

std::span<const Vec3> RayContinuation::ScatterFan(const Vec3& mirrored) const {
    // For a level ray this turns the fan within the level plane. The axis must not lie along the ray.
    constexpr double nearlyAcrossX = 0.2;
    const Vec3 axis = std::abs(mirrored.x) < nearlyAcrossX ? unitX : unitY;
    const Vec3 sideways = Normalized(Cross(Normalized(Cross(mirrored, axis)), mirrored));

    const double span = m_settings.diffuseAngleDegrees;
    const double gap = m_settings.rayGapDegrees.value_or(defaultFanGapDegrees);
    const int steps = gap > 0 && span >= gap ? static_cast<int>(std::fmin(span / gap, maxFanSteps)) : 0;
    m_scattered.clear();
    if (steps == 0)
        m_scattered.push_back(mirrored);
    for (int step = 0; steps > 0 && step <= steps; ++step) {
        const double angle = DegreesToRadians(-span / 2 + span * step / steps);
        m_scattered.push_back(Normalized(std::cos(angle) * mirrored + std::sin(angle) * sideways));
    }
    return m_scattered;
}

bool RayContinuation::ContinueAll(const RayTable& table, ContinuedRays& out) {
    // Continuing a ray makes new rays and leaves the table as it is; held as a span, it is not read again after each.
    return ContinueAll(std::span<const RayTable::Entry>(table.begin(), table.end()), out);
}

BUILT_FOR_EACH_KIND bool RayContinuation::ContinueAll(std::span<const RayTable::Entry> rays, ContinuedRays& out) {
    const double minPower = m_interface.minTransmitPower;
    for (std::size_t position = 0; position < rays.size(); ++position) {
        if (StopRequest::Pending())
            return false;
        // Most rays were searched on another core, and all of one is read.
        constexpr std::size_t raysAhead = 2;
        if (position + raysAhead < rays.size())
            PrefetchBytes(rays[position + raysAhead].second, sizeof(Ray));
        if (Ray* ray = rays[position].second; minPower == -1.0 || ray->power >= minPower)
            ContinueInline(*ray, out);
    }
    return true;
}

RayContinuation& LastContinuation::For(Interface& interface, Volume* nearVolume, Volume* farVolume, double wavelength) {
    const Key key{&interface,
                  nearVolume,
                  farVolume,
                  nearVolume ? nearVolume->GetMedium() : nullptr,
                  farVolume ? farVolume->GetMedium() : nullptr,
                  std::bit_cast<std::uint64_t>(wavelength)};
    if (!m_last || key != m_key) {
        m_last.emplace(interface, nearVolume, farVolume, wavelength, m_memos);
        m_key = key;
    }
    return *m_last;
}

bool Interface::TransmitRays(const RayTable& rays, ContinuedRays& out, Volume* nearVolume, Volume* farVolume) {
    if (rays.empty())
        return true;
    RayContinuation continuation(*this, nearVolume, farVolume, rays[0].second->wavelength, m_mediumMemos);
    return continuation.IsPossible() && continuation.ContinueAll(rays, out);
}

bool Interface::TransmitRays(const RayTable& rays, ContinuedRays& out, Volume* nearVolume, Volume* farVolume,
                             LastContinuation& last) {
    if (rays.empty())
        return true;
    RayContinuation& continuation = last.For(*this, nearVolume, farVolume, rays[0].second->wavelength);
    return continuation.IsPossible() && continuation.ContinueAll(rays, out);
}

bool Interface::TransmitRays(const RayTable& rays, std::size_t first, std::size_t end, ContinuedRays& out,
                             Volume* nearVolume, Volume* farVolume, LastContinuation& last) {
    if (first >= end)
        return true;
    // The continuation of the whole table, whose first ray gives the wavelength.
    RayContinuation& continuation = last.For(*this, nearVolume, farVolume, rays[0].second->wavelength);
    return continuation.IsPossible() &&
           continuation.ContinueAll(std::span(rays.begin(), rays.end()).subspan(first, end - first), out);
}

bool Interface::TransmitRay(Ray* ray, ContinuedRays& out, Volume* nearVolume, Volume* farVolume) {
    RayContinuation continuation(*this, nearVolume, farVolume, ray->wavelength, m_mediumMemos);
    return continuation.IsPossible() && continuation.Continue(*ray, out);
}

double Interface::getReflectPowerLossREL(eParamValue lossModel, const Ray* ray, double grazingDegrees,
                                         double relativePermittivity) const {
    return ReflectanceOf(*this, lossModel, *ray, std::sin(DegreesToRadians(grazingDegrees)), relativePermittivity);
}
