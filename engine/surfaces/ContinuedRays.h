#pragma once

#include "engine/propagation/Ray.h"

#include <algorithm>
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
    /// The rays from `first` to `end` have another owner, or none, now; the others keep their places.
    void Forget(std::size_t first, std::size_t end) {
        std::fill(m_rays.begin() + static_cast<std::ptrdiff_t>(first),
                  m_rays.begin() + static_cast<std::ptrdiff_t>(end), nullptr);
    }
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
