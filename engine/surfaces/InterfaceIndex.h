#pragma once

#include "engine/base/CacheLineApart.h"
#include "engine/base/ThreadHold.h"
#include "engine/surfaces/TriangleTree.h"

#include <cstddef>
#include <cstdint>
#include <utility>

struct InterfaceHit {
    explicit operator bool() const { return interface != nullptr; }

    Interface* interface = nullptr;
    double distance = noHit;
    DirQUICK normal{3}; ///< Zero on an analytic surface.
};

/// A hit in little room: its distance, and the position of its interface in the index's list, -1 for none. The ray
/// holds the normal.
struct FoundHit {
    double distance = noHit;
    int position = -1;
    bool wanted = true; ///< What comes of the ray at its interface matters.
};

/// The tie rule: a hit beats the best so far (noHit at first) only by being clearly nearer.
constexpr bool IsNearerThan(double distance, double best) {
    return distance > surfaceEpsilon && (best == noHit || best - surfaceEpsilon > distance);
}

/// The nearest hit of a ray, found by asking each interface in turn; null entries are skipped. The ray's hitNormal
/// becomes the hit's.
InterfaceHit NearestHitPlain(std::span<Interface* const> interfaces, Ray& ray);

/// Finds what NearestHitPlain finds, without asking every interface and without allocating. For one thread at a time.
class InterfaceIndex {
public:
    InterfaceIndex() = default;
    explicit InterfaceIndex(std::span<Interface* const> interfaces) { Refresh(interfaces); }

    /// Promises, while it lasts on the calling thread, that of all a catch-up reads of the interfaces only their
    /// collecting beams change: their meshes, settings, names and hitTestOff stay as they are. An index that has caught
    /// up in full within the hold then only ends the collecting beams, as long as it is given the same list. The
    /// tracing of a run holds one: it reads the walls' parameters and builds their meshes as it begins, and changes
    /// neither until it ends, yet a large floor's thousands of walls, each on lines of its own, would be read afresh
    /// at every step.
    class StepsHeld : public ThreadHold<StepsHeld> {};

    /// Catches up with the interfaces, which must then stay as they are while rays are traced. Builds the meshes that
    /// are due, and a new tree only if the list or a mesh has changed.
    void Refresh(std::span<Interface* const> interfaces);
    /// Refresh, and ends the collecting beam of every interface, as a step whose beams collect afresh begins: in the
    /// same pass over the interfaces, of which a large floor has thousands, each on lines of its own.
    void RefreshAndEndCollecting(std::span<Interface* const> interfaces);
    /// Refresh without building the tree; true when BuildTree has a tree to build. BuildTree reads only the meshes
    /// and writes only the index, so another thread can build the tree while this one goes on, as long as nothing
    /// changes a mesh or uses the index meanwhile. Until the tree is built, the next Refresh builds it.
    [[nodiscard]] bool RefreshAllButTree(std::span<Interface* const> interfaces);
    void BuildTree();
    /// BuildTree in steps, so that the parts of the tree can be built on several threads: StartTree, then every part
    /// of what it returns, then FinishTree with it. Until FinishTree, the index is not to be used.
    TriangleTree::Building StartTree();
    void FinishTree(TriangleTree::Building& tree);

    InterfaceHit Nearest(Ray& ray);

    /// A hit by the position of its interface: -1 for none, with a distance of noHit. Two numbers alone, so that it
    /// comes back in two registers; the position fills its register, which then needs no merging with what was there.
    struct Found {
        double distance = noHit;
        std::ptrdiff_t position = -1;
    };
    /// What Nearest finds, without noting the interface as reached; the ray holds the normal. Many threads may ask at
    /// once, each with a list of its own for the candidates, provided that no ray is asked for twice at the same time
    /// and the interfaces stay as they are.
    Found Find(Ray& ray, std::vector<TriangleTree::Hit>& candidates) const;
    /// Notes the interface of what Find found, as Nearest does. Inline, for it runs for every ray.
    [[gnu::always_inline]] void NoteReached(int position) {
        if (position >= 0 && !std::exchange(m_isReached[position], true))
            m_reached.push_back(position);
    }
    /// Find, with the interface noted as Nearest notes it, for the loop that asks for every ray of a beam in turn:
    /// inline.
    Found FindNearest(Ray& ray) {
        const Found found = Find(ray, m_hits);
        NoteReached(static_cast<int>(found.position));
        return found;
    }
    /// Ends the collecting beams of the interfaces that Nearest has named since the last call.
    void ResetReached();
    bool AnyReached() const { return !m_reached.empty(); }

    /// Without null entries.
    std::span<Interface* const> Interfaces() const { return m_interfaces; }
    /// The interface at a position that Find gave or NoteReached took, which is never -1 here.
    Interface* InterfaceAt(std::ptrdiff_t position) const { return m_interfaces[static_cast<std::size_t>(position)]; }
    /// Whether any interface but the outer limit has a diffraction model.
    bool DiffractionOn() const { return m_diffractionOn; }

private:
    enum class Role { Ignored, Analytic, Mesh };
    struct State {
        bool operator==(const State&) const = default;

        Role role;
        std::uint64_t meshRevision;
    };
    /// 32 bytes.
    struct Face {
        int owner; ///< Interfaces are named by their position in m_interfaces.
        DirXYZ normal;
    };

    /// RefreshAllButTree, also ending the collecting beams where asked.
    bool CatchUp(std::span<Interface* const> interfaces, bool endCollecting);
    /// The triangles of the meshes for the tree, with the faces and the analytic interfaces listed beside them.
    std::vector<Triangle> GatherTriangles();
    /// Find where the candidates and the analytic surfaces take turns: out of line, so that the common case keeps a
    /// light frame.
    [[gnu::noinline]] Found TakeTurns(Ray& ray, const std::vector<TriangleTree::Hit>& candidates) const;

    std::vector<Interface*> m_interfaces;
    std::vector<State> m_states;
    /// The list as the last full catch-up was given it, null entries and all, and the hold it was made in (0 for
    /// none).
    std::vector<Interface*> m_given;
    unsigned long m_caughtUpIn = 0;
    bool m_diffractionOn = false;
    bool m_treeDue = false; ///< m_states has changed since the tree was built.

    TriangleTree m_tree;
    std::vector<Face> m_faces; ///< One per triangle of the tree.
    std::vector<int> m_analytic;
    bool m_hasMeshes = false;
    /// m_analytic is empty: one flag for Find to read where the list would take two. BuildTree alone writes both.
    bool m_noAnalytic = true;

    // Written by the calculation's thread while others search, so on lines apart from all that Find reads.
    alignas(cacheLineBytes) std::vector<TriangleTree::Hit> m_hits;
    std::vector<int> m_reached;
    std::vector<char> m_isReached;
};
