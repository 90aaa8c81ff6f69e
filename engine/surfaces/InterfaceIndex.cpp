#include "engine/surfaces/InterfaceIndex.h"

#include "engine/propagation/Ray.h"
#include "engine/surfaces/Interface.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace {

/// Metres. The tie rule compares each hit with the best before it, so a hit can matter through a chain of near ties.
/// This is room for a thousand links.
constexpr double tieWindow = 1000 * surfaceEpsilon;

/// True when the interface has taken the lead.
bool Ask(Interface& interface, Ray& ray, InterfaceHit& best) {
    ray.hitNormal = DirQUICK(3);
    const double distance = interface.TestRayHit(&ray, best.distance);
    if (!IsNearerThan(distance, best.distance))
        return false;
    best.interface = &interface;
    best.distance = distance;
    best.normal = ray.hitNormal.Quick();
    return true;
}

/// How many interfaces ahead the pass that begins a step asks for their lines: enough to cover the time of a line
/// that another core holds.
constexpr std::size_t stepStateAhead = 8;

bool Diffracts(Interface& interface) {
    return interface.Settings().diffractModel.value_or(PV_DIFFRACT_OFF) != PV_DIFFRACT_OFF &&
           !interface.TestName(outerLimitName);
}

} // namespace

InterfaceHit NearestHitPlain(std::span<Interface* const> interfaces, Ray& ray) {
    InterfaceHit best;
    for (Interface* interface : interfaces) {
        if (interface)
            Ask(*interface, ray, best);
    }
    ray.hitNormal = best.normal;
    return best;
}

void InterfaceIndex::Refresh(std::span<Interface* const> interfaces) {
    if (RefreshAllButTree(interfaces))
        BuildTree();
}

void InterfaceIndex::RefreshAndEndCollecting(std::span<Interface* const> interfaces) {
    if (CatchUp(interfaces, true))
        BuildTree();
}

bool InterfaceIndex::RefreshAllButTree(std::span<Interface* const> interfaces) {
    return CatchUp(interfaces, false);
}

bool InterfaceIndex::CatchUp(std::span<Interface* const> interfaces, bool endCollecting) {
    const unsigned long heldSteps = StepsHeld::Current();
    if (heldSteps != 0 && m_caughtUpIn == heldSteps && std::ranges::equal(interfaces, m_given)) {
        // The roles, the mesh revisions and the diffraction models are as the full catch-up found them, and so is
        // m_interfaces, which lists the same entries.
        if (endCollecting) {
            for (std::size_t position = 0; position < m_interfaces.size(); ++position) {
                if (position + stepStateAhead < m_interfaces.size())
                    m_interfaces[position + stepStateAhead]->PrefetchCollecting();
                if (Interface* interface = m_interfaces[position]; interface->currentBeam)
                    interface->EndCollecting();
            }
        }
        m_reached.clear();
        m_isReached.assign(m_interfaces.size(), false);
        return m_treeDue;
    }
    m_given.assign(interfaces.begin(), interfaces.end());
    m_caughtUpIn = heldSteps;
    std::vector<Interface*> present;
    std::vector<State> states;
    present.reserve(interfaces.size());
    states.reserve(interfaces.size());
    m_diffractionOn = false;
    for (std::size_t position = 0; position < interfaces.size(); ++position) {
        if (position + stepStateAhead < interfaces.size() && interfaces[position + stepStateAhead])
            interfaces[position + stepStateAhead]->PrefetchStepState();
        Interface* interface = interfaces[position];
        if (!interface)
            continue;
        const Role role = interface->hitTestOff      ? Role::Ignored
                          : interface->PrepareMesh() ? Role::Mesh
                                                     : Role::Analytic;
        present.push_back(interface);
        states.push_back({role, role == Role::Mesh ? interface->MeshRevision() : 0});
        m_diffractionOn = m_diffractionOn || Diffracts(*interface);
        // Most have none: a store would take the line from the thread that last wrote it, for nothing.
        if (endCollecting && interface->currentBeam)
            interface->EndCollecting();
    }
    m_interfaces = std::move(present);
    m_reached.clear();
    m_isReached.assign(m_interfaces.size(), false);
    if (states != m_states) {
        m_states = std::move(states);
        m_treeDue = true;
    }
    return m_treeDue;
}

void InterfaceIndex::BuildTree() {
    m_tree = TriangleTree(GatherTriangles());
    m_treeDue = false;
}

TriangleTree::Building InterfaceIndex::StartTree() {
    return TriangleTree::Building(GatherTriangles());
}

void InterfaceIndex::FinishTree(TriangleTree::Building& tree) {
    m_tree = tree.Finish();
    m_treeDue = false;
}

std::vector<Triangle> InterfaceIndex::GatherTriangles() {
    m_faces.clear();
    m_analytic.clear();
    m_hasMeshes = false;
    std::size_t elements = 0;
    for (int position = 0; position < std::ssize(m_interfaces); ++position) {
        if (m_states[position].role == Role::Mesh) {
            for (const MeshGroup& group : m_interfaces[position]->meshGroups)
                elements += group.Elements().size();
        }
    }
    std::vector<Triangle> triangles;
    triangles.reserve(elements);
    m_faces.reserve(elements);
    for (int position = 0; position < std::ssize(m_interfaces); ++position) {
        if (m_states[position].role == Role::Analytic)
            m_analytic.push_back(position);
        if (m_states[position].role != Role::Mesh)
            continue;
        m_hasMeshes = true;
        for (const MeshGroup& group : m_interfaces[position]->meshGroups) {
            for (const MeshElement& element : group.Elements()) {
                if (element.repeatsFace || element.IsDegenerate())
                    continue;
                triangles.push_back(element);
                Face& face = m_faces.emplace_back(position);
                face.normal = element.normal.AsDirection();
            }
        }
    }
    m_noAnalytic = m_analytic.empty();
    return triangles;
}

InterfaceHit InterfaceIndex::Nearest(Ray& ray) {
    const Found found = FindNearest(ray);
    InterfaceHit hit;
    if (found.position >= 0) {
        hit.interface = InterfaceAt(found.position);
        hit.distance = found.distance;
        // Find leaves the hit's normal in the ray, which keeps its bits, and Quick gives them back.
        hit.normal = ray.hitNormal.Quick();
    }
    return hit;
}

InterfaceIndex::Found InterfaceIndex::Find(Ray& ray, std::vector<TriangleTree::Hit>& candidates) const {
    if (ray.TraceAgePastLimit())
        return {};
    m_tree.NearestHits(ray.origin, ray.direction, tieWindow, candidates);
    if (candidates.size() != 1 || !m_noAnalytic)
        return TakeTurns(ray, candidates);

    // Most rays end on one triangle of a scene that is all meshes, where no turns need taking: what TakeTurns would
    // come to, with a mesh tested. The tree counts no crossing within meshEpsilon of the origin (TriangleTree's
    // crossing test), so the hit always takes the lead.
    static_assert(meshEpsilon > surfaceEpsilon);
    const TriangleTree::Hit only = candidates.front();
    assert(IsNearerThan(only.distance, noHit));
    const Face& face = m_faces[only.triangle];
    ray.hitNormal = face.normal;
    ray.tested = true;
    return {only.distance, face.owner};
}

InterfaceIndex::Found InterfaceIndex::TakeTurns(Ray& ray, const std::vector<TriangleTree::Hit>& candidates) const {
    // Built in place: a copy would bring the normal back to unit length, and change its last bits.
    InterfaceHit best;
    // A face's hit that is nearer than the best so far becomes the best.
    const auto takeFace = [&](const TriangleTree::Hit& hit) {
        const Face& face = m_faces[hit.triangle];
        best.interface = m_interfaces[face.owner];
        best.distance = hit.distance;
        best.normal = face.normal.Quick();
    };

    // The candidates from the tree and the analytic surfaces take their turns in the order of the list.
    int winner = -1;
    auto analytic = m_analytic.begin();
    const auto askAnalyticBefore = [&](int position) {
        for (; analytic != m_analytic.end() && *analytic < position; ++analytic) {
            if (Ask(*m_interfaces[*analytic], ray, best))
                winner = *analytic;
        }
    };
    for (auto hit = candidates.begin(); hit != candidates.end();) {
        const int owner = m_faces[hit->triangle].owner;
        auto nearest = hit;
        for (++hit; hit != candidates.end() && m_faces[hit->triangle].owner == owner; ++hit) {
            if (hit->distance < nearest->distance)
                nearest = hit;
        }
        askAnalyticBefore(owner);
        if (IsNearerThan(nearest->distance, best.distance)) {
            winner = owner;
            takeFace(*nearest);
        }
    }
    askAnalyticBefore(static_cast<int>(m_interfaces.size()));

    ray.hitNormal = best.normal;
    ray.tested = ray.tested || m_hasMeshes;
    return best ? Found{best.distance, winner} : Found{};
}

void InterfaceIndex::ResetReached() {
    for (const int position : m_reached) {
        m_interfaces[position]->EndCollecting();
        m_isReached[position] = false;
    }
    m_reached.clear();
}
