#pragma once

#include "engine/propagation/Ray.h"

#include <cmath>

/// Finds the strongest at a point of the rays that reach past it; of equal ones, the first.
class StrongestRay {
public:
    StrongestRay(const CoordQUICK& point, double gainDb) : m_point(point), m_gainDb(gainDb) {}

    void Offer(Ray& ray) {
        const double distance = ray.origin.diff(m_point);
        if (!ray.IsForward(m_point) || !(ray.length > distance))
            return;
        ray.checkVolume();
        Compare(ray, distance);
    }

    /// Offer for a ray that passes near enough to the point and heads towards it (as a test point's catch decides),
    /// given the square of the distance from its origin to the point as the origin's `diff` squares it. `fetched`
    /// tells whether the ray has taken its volume's optics since they could last have changed, and is set once it has:
    /// a ray that several points catch needs them only once.
    void OfferCaught(Ray& ray, double squaredDistance, bool& fetched) {
        OfferCaught(ray, squaredDistance, fetched, &Ray::OpticsOfVolume);
    }
    /// The same with what Ray::OpticsOfVolume would find for the ray's volume given by `opticsOf(volumeId)`.
    template <class OpticsOf>
    void OfferCaught(Ray& ray, double squaredDistance, bool& fetched, OpticsOf&& opticsOf) {
        const double distance = std::sqrt(squaredDistance);
        if (!(ray.length > distance))
            return;
        if (!fetched) {
            ray.TakeOptics(opticsOf(ray.volumeId));
            fetched = true;
        }
        Compare(ray, distance);
    }

    /// Takes the other's find if it is stronger. When the other was offered rays that all come after those offered to
    /// this one, this then holds what one offered all of them in that order would hold.
    void Merge(const StrongestRay& later) {
        if (later.m_ray && (!m_ray || later.m_powerDbw > m_powerDbw))
            *this = later;
    }

    /// Null while there is none.
    Ray* Found() const { return m_ray; }
    double PowerDbw() const { return m_powerDbw; }

    /// The most power in dBW, before the point's gain, that a ray may bring and still not be taken (minus infinity
    /// while there is none): a ray's power is its power before the gain plus the gain, and a sum never falls as an
    /// operand grows.
    double Bar() const {
        if (!m_ray)
            return -HUGE_VAL;
        // The difference may round up, and then lies only a step or two above the bar.
        constexpr int stepsDown = 4;
        double bar = m_powerDbw - m_gainDb;
        for (int step = 0; step < stepsDown; ++step) {
            if (bar + m_gainDb <= m_powerDbw)
                return bar;
            bar = std::nextafter(bar, -HUGE_VAL);
        }
        return -HUGE_VAL;
    }

private:
    /// For a ray that reaches past the point, this distance from its origin.
    void Compare(Ray& ray, double distance) {
        // Most rays have both lost more and come further than the strongest, and are spared the logarithms.
        const double startDb = ray.sourcePowerDB + ray.powerLossDB;
        const double path = ray.EndPhaseDistFetched(distance);
        if (m_fallsWithDistance && startDb <= m_startDb && path >= m_path && m_curve == LossCurve::Of(ray))
            return;

        const double power = ray.PowerAtDistDbFetched(distance, m_gainDb);
        if (!std::isfinite(power) || (m_ray && power <= m_powerDbw))
            return;
        m_ray = &ray;
        m_powerDbw = power;
        m_fallsWithDistance = PathGainFallsWithDistance(ray.propagationModel, ray.pathLossExponent);
        m_startDb = startDb;
        m_path = path;
        m_curve = LossCurve::Of(ray);
    }

    /// What decides how a ray loses power along its path. Kept from the strongest ray, so that comparing with it does
    /// not reach into that ray's memory at every offer.
    struct LossCurve {
        static LossCurve Of(const Ray& ray) {
            return {ray.propagationModel, ray.pathLossExponent, ray.wavelength, ray.isDiffractSource};
        }
        /// A diffracted ray's knife-edge loss depends on more than these, so it shares its curve with no ray.
        bool operator==(const LossCurve& other) const {
            return model == other.model && pathLossExponent == other.pathLossExponent &&
                   wavelength == other.wavelength && !diffracted && !other.diffracted;
        }

        eParamValue model = PV_NONE;
        double pathLossExponent = 0;
        double wavelength = 0;
        bool diffracted = false;
    };

    CoordQUICK m_point;
    double m_gainDb;
    Ray* m_ray = nullptr;
    double m_powerDbw = 0;
    bool m_fallsWithDistance = false;
    double m_startDb = 0;
    double m_path = 0;
    LossCurve m_curve;
};
