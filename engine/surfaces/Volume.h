#pragma once

#include "engine/geometry/Vec3.h"
#include "engine/objects/Component.h"
#include "engine/objects/ObjectMemory.h"
#include "engine/propagation/EMRadiation.h"
#include "engine/propagation/VolumeOptics.h"
#include "engine/surfaces/TriangleTree.h"

#include <cstddef>
#include <map>
#include <optional>
#include <unordered_set>

class BeamQUICK;
class Coordinates;
class Direction;
class FreqResponseArray;
class Medium;
class Interface;
class InterfaceIndex;
class RayTable;

/// A region in which rays run straight through one medium. Sources and interfaces hand it beams, and on its turn it
/// traces them to the interfaces that bound it.
///
/// A volume has two ids: `volId`, by which structures and the catalogue name it, and the SimObjectID that rays carry.
class Volume : public Component {
public:
    static constexpr double noRefIndex = -1.0;

    Volume();
    /// Shares the centre, the axes, the medium and the loss table. An interface has only two sides, so the copy is
    /// bounded by those of the interfaces that have one free.
    Volume(const Volume& other);
    ~Volume() override;

    /// Every living volume by its volId. Not locked.
    static const std::map<int, Volume*>& volumeMap();
    static Volume* GetVolumeFromId(int id);
    /// The open space of every scene; null while the catalogue has none.
    static Volume* Default();

    /// Also attaches this volume to a free side of the interface.
    bool AddInterface(Interface* interface);
    /// Room for this many more interfaces, for a maker that knows about how many it is about to add: the open space
    /// takes every face of a building, and its lists would otherwise grow, and be rebuilt, step by step.
    void ExpectInterfaces(std::size_t count);
    /// Null removes all. With `tell` the interfaces forget this volume too.
    bool RemoveInterface(Interface* interface, bool tell);
    /// In the order in which they were added. Of two at the same distance, the earlier takes the ray.
    const std::vector<Interface*>& Interfaces() const { return interfaces; }

    Medium* GetMedium() const { return medium; }
    bool SetMedium(Medium* newMedium);
    double getRefIndex() const { return refIndex; }
    void setRefIndex(double index) { refIndex = index; }
    bool HasSetRefIndex() const { return refIndex != noRefIndex; }

    const VolumeOptics& Optics() {
        if (!paramsUpToDate)
            checkParams();
        return m_optics;
    }
    /// The index by which rays are bent at the boundary; nothing without a fixed index or a medium.
    std::optional<double> BendingIndex();

    // The run

    /// The beam comes back with rayOwn cleared. It joins the volume's radiation record, which owns it.
    bool ReceiveBeam(BeamQUICK* beam);
    /// The same for one of many beams in a row, with the record that Record() gave for the first of them. Looking the
    /// record up costs as much as the rest of receiving a beam; nothing between the beams may collect or clear it.
    bool ReceiveBeam(BeamQUICK* beam, EMRadiation& record);
    /// What ReceiveBeam leaves to do for a beam that holds no rays yet and knows its volume already: the volume and
    /// the record list its id. Inline, as the calculation's thread opens such beams one after another while the
    /// pool's threads wait for them.
    void ListOpenedBeam(int beamId, EMRadiation& record) {
        beamIds.push_back(beamId);
        record.ListBeam(beamId);
    }
    /// The radiation record of this run, made on first asking.
    EMRadiation& Record();
    /// Traces the waiting beams, if the volume is homogeneous; true when a ray hit something. The radiation record is
    /// added to `collected`, unless that is null, and is the caller's from then on.
    virtual bool TransmitRadiation(std::vector<EMRadiation*>* collected);
    /// Readies the index that TransmitRadiation searches, all but its tree; true when there is a tree to build. The
    /// tree may be built, from StartIndexTree to FinishIndexTree, on other threads while nothing changes the
    /// interfaces' meshes or this volume's index, and TransmitRadiation builds it if nobody has.
    bool RefreshIndexAllButTree();
    /// In the steps of InterfaceIndex::StartTree and FinishTree.
    TriangleTree::Building StartIndexTree();
    void FinishIndexTree(TriangleTree::Building& tree);
    /// Of the interfaces' meshes as they stand: about the size of the tree.
    std::size_t MeshElementCount() const;
    virtual int CountReceivedRadiation() { return static_cast<int>(beamIds.size()); }
    /// Deletes the waiting beams, and the record too if nobody has collected it.
    virtual bool ClearReceivedRadiation();
    /// Marches rays through a graded index, in steps of PN_VOLSTEPDIST, until each meets an interface. False without
    /// a step length.
    bool stepTransmit(const RayTable* rays, bool testRays);

    // The shape (VolumeShape.cpp)

    /// The normal of the interface nearest to the point.
    bool GetNormal(const Vec3& point, DirQUICK& normal);
    /// Positive outside, negative inside. Call UpdateSize first. A missing centre or axis is that of the scene.
    double DistanceOutside(const Vec3& point);
    bool Contains(const Vec3& point) { return DistanceOutside(point) < 0; }
    /// Reads the sizes and ratios from the parameters.
    bool UpdateSize();
    /// Puts `centre` at the volume's own origin.
    bool UpdateCentre();

    bool checkParams() override;
    /// Keeps everything.
    bool Empty() override { return true; }
    bool SetActions(int key) override;
    Action* ReceiveAction(const std::string& idString, eActionSource source, int key) override;
    using Component::ToRenderData;
    bool ToRenderData(ObjectRenderData* record) override;
    bool ToRenderData(ObjectRenderList* records) override;

    const int volId;
    std::vector<int> radiationIds; ///< The record of this run, once there is one.
    std::vector<int> beamIds;      ///< Received and not yet traced.
    FreqResponseArray* lossTable = nullptr;

    /// The frame of the shape, as children. axis1 runs along the length.
    Coordinates* centre = nullptr;
    Direction* axis1 = nullptr;
    Direction* axis2 = nullptr;
    Direction* axis3 = nullptr;
    double radius = 0.0; ///< Of a graded index.
    double size = -1.0;
    double width = -1.0;
    double height = -1.0;
    double ratio1 = 1.0;
    double ratio2 = 1.0;
    double ratio3 = 1.0;

protected:
    void ChildrenRemoved() override;

private:
    double DistanceByCrossings(const Vec3& point);

    Medium* medium = nullptr;
    double refIndex = noRefIndex;
    VolumeOptics m_optics;
    std::unique_ptr<InterfaceIndex> m_index; ///< Made by the first turn.
    bool m_recordCollected = false;
    std::vector<Interface*> interfaces;
    /// The members of `interfaces`, so that adding each of a large building's walls need not search all the others.
    /// Its entries come from the scene's small blocks: the default volume takes one for every face.
    std::unordered_set<const Interface*, std::hash<const Interface*>, std::equal_to<const Interface*>,
                       ObjectMemory::Allocator<const Interface*>>
        m_listed;
};
