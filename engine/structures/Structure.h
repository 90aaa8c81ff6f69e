#pragma once

#include "engine/geometry/VectorQUICK.h"
#include "engine/objects/ObjectMemory.h"
#include "engine/structures/FreqResponse.h"

#include <vector>

class Interface;
class LentChildren;
class OpticElement;
class Volume;

/// What walls, tunnels and city parts share. None of them takes part in tracing: each builds into its parent, a scene
/// element, the interfaces and volumes that do, and removes them again when it is rebuilt or deleted. Each carries its
/// losses by frequency, to which all that it builds points.
class Structure : public Component, public FreqResponseArray {
public:
    struct SlabVertex {
        VectorQUICK position;
        VectorQUICK normal;
    };

    /// Has a layout, is drawn with its parent, and is rebuilt when a quick-set parameter changes.
    Structure();
    /// Copies the parameters and the switches; the copy has no responses and no pieces.
    Structure(const Structure& other);
    ~Structure() override;

    FreqResponseArray& responses() { return *this; }

    /// The interfaces of the last build that still exist, oldest first.
    std::vector<Interface*> interfaces() const;
    /// The volumes of the last build that still exist, oldest first.
    std::vector<Volume*> volumes() const;
    /// Whether something else has deleted a piece of the last build.
    bool HasLostPieces() const;

    bool QuickSetFromChildren() override { return true; }
    /// With `rebuild`, replaces the pieces; otherwise does nothing.
    bool QuickSetToChildren(bool rebuild) override;
    /// Reads the parameters, the points and the responses, and rebuilds, so the structure must have its parent
    /// already.
    bool FromXml(CElement* element) override;
    bool Print() override;
    bool SetActions(int key) override;

    using Component::ToRenderData;
    /// Upright or as a slab, as PN_ORIENTATION says.
    bool ToRenderData(ObjectRenderData* record) override;
    bool ToRenderData(ObjectRenderList* records) override;
    /// Writes every parameter, since they are all that the structure is built from.
    bool ToXml(CElement* element, bool compact) override;
    Action* ReceiveAction(const std::string& action, eActionSource source, int key) override;
    bool ReceiveTrackEvent(TrackEvent*) override { return false; }

    // What the last build read from the parameters, and gave every interface
    bool reflect = true;
    bool transmit = true;
    double reflectRatio = 1.0;
    double transmitRatio = 1.0;

protected:
    /// As Component's: the subclass's type.
    explicit Structure(StaticText typeName);

    friend class StructureBuilder;

    /// Floats of each position, colour and normal in a render record.
    static constexpr int floatsPerVector = 3;

    /// Deletes what the last build made and the owner still holds.
    void RemovePieces();
    /// The grey of a drawn slab: half the PN_BRGHT tenths, or a half without them.
    float SlabGrey() const;
    /// Fills the record with the vertices of a slab, all in its grey.
    void SetSlabVertices(ObjectRenderData& record, const std::vector<SlabVertex>& vertices) const;
    /// For a structure that keeps objects of its own outside its children, to have them saved too.
    virtual void LendForSaving(LentChildren&) {}
    /// Makes the pieces of the structure in its owner.
    virtual void Build(OpticElement& owner) = 0;
    /// Reads the points of the structure from its element.
    virtual void LoadPoints() = 0;
    virtual void DrawUpright(ObjectRenderData&) const {}
    virtual void DrawSlab(ObjectRenderData&) const {}

private:
    /// The element may delete a piece at any time, so the address counts only while the id still names it.
    struct Piece {
        int id;
        SimObject* object;

        SimObject* Alive() const { return GetObjectGlobally(id) == object ? object : nullptr; }
    };

    template <class T>
    std::vector<T*> Pieces() const;

    /// From the scene's small blocks: each of a building's walls lists its pieces.
    ObjectMemory::Vector<Piece> m_pieces;
};
