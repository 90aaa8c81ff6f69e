#pragma once

#include "engine/geometry/Coordinates.h"
#include "engine/structures/FreqResponse.h"

#include <memory>
#include <string>
#include <vector>

class Interface;

/// A wall along a line of points, or a horizontal slab. It takes no part in tracing: it builds the interfaces, and for
/// thick pieces the volumes, that do. They are children of the barrier's parent, a scene element, and go when the
/// barrier is rebuilt or deleted.
///
/// PN_BARBSE is the level of a wall's foot above its points, and PN_BARHGT its height above that foot.
class Barrier : public Component, public FreqResponseArray {
public:
    Barrier();
    /// The copy has no points, responses or pieces.
    Barrier(const Barrier& other);
    ~Barrier() override;

    void AddPoint(const Coordinates& corner);
    FreqResponseArray& responses() { return *this; }

    /// With `rebuild`, replaces the pieces; otherwise does nothing.
    bool QuickSetToChildren(bool rebuild) override;
    bool QuickSetFromChildren() override { return true; }
    /// The interfaces of the last build that still exist, oldest first.
    std::vector<Interface*> interfaces() const;
    /// Whether something else has deleted a piece of the last build.
    bool HasLostPieces() const;

    /// Rebuilds, so the barrier must have its parent already.
    bool FromXml(CElement* element) override;
    bool ToXml(CElement* element, bool compact) override;
    bool Print() override;

    using Component::ToRenderData;
    bool ToRenderData(ObjectRenderData* record) override;
    bool ToRenderData(ObjectRenderList* records) override;
    bool ToOutlineData(ObjectRenderData*) { return false; }
    bool SetActions(int key) override;
    Action* ReceiveAction(const std::string& action, eActionSource source, int key) override;
    bool ReceiveTrackEvent(TrackEvent*) override { return false; }

    /// The corners of the footprint, in metres.
    std::vector<std::unique_ptr<Coordinates>> points;

    // What the last build read from the parameters
    bool reflect = true;
    bool transmit = true;
    double reflectRatio = 1.0;
    double transmitRatio = 1.0;
    double thickness = 0.0;
    double barrierHeight = 1.0;
    std::string medium;

private:
    friend class BarrierBuilder;

    /// The element may delete a piece at any time, so the address counts only while the id still names it.
    struct Piece {
        int id;
        SimObject* object;

        SimObject* Alive() const { return GetObjectGlobally(id) == object ? object : nullptr; }
    };

    void RemovePieces();
    void DrawWall(ObjectRenderData& record) const;
    void DrawSlab(ObjectRenderData& record) const;

    std::vector<Piece> m_pieces;
};
