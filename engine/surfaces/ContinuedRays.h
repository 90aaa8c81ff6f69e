#pragma once

#include "engine/propagation/Ray.h"

#include <memory>
#include <span>
#include <vector>

/// Owns new rays until a beam takes them.
class NewRays {
public:
    NewRays() = default;
    NewRays(NewRays&& other) noexcept { m_rays.swap(other.m_rays); }
    ~NewRays() { clear(); }

    void Add(std::unique_ptr<Ray> ray) {
        m_rays.push_back(ray.get());
        ray.release();
    }
    std::span<Ray* const> All() const { return m_rays; }
    Ray& operator[](std::size_t position) const { return *m_rays[position]; }
    std::size_t size() const { return m_rays.size(); }
    void reserve(std::size_t count) { m_rays.reserve(count); }
    bool empty() const { return m_rays.empty(); }

    /// The rays have another owner now.
    void Release() { m_rays.clear(); }
    void clear() {
        for (Ray* ray : m_rays)
            delete ray;
        m_rays.clear();
    }

private:
    std::vector<Ray*> m_rays;
};

/// What an interface makes of the rays that hit it.
struct ContinuedRays {
    NewRays reflected;
    NewRays transmitted;
    /// One group for each ray that was reflected diffusely.
    std::vector<NewRays> diffuseGroups;
    /// False for test rays.
    bool wantsDiffuseGroups = true;
};
