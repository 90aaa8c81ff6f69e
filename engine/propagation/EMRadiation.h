#pragma once

#include "engine/objects/Component.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class Beam;
class BeamQUICK;
class Direction;
class Interface;
class RadiationPattern;
class Ray;
class Volume;

/// A set of working beams, which it owns by their ids. It is what a source emits, what a volume received during a run,
/// or what a detector caught. A source's record also holds the descriptions that its beams are made from.
class EMRadiation : public Component {
public:
    /// Gives the distance at which a ray meets a scene element, or -1.
    using ElementTest = std::function<double(Ray*)>;

    EMRadiation();
    /// Copies the parameters and the settings, but no beams.
    EMRadiation(const EMRadiation& other);
    ~EMRadiation() override;

    /// Every record, by its radId. Not locked.
    static const std::map<int, EMRadiation*>& radMap();
    static EMRadiation* getRadId(int id);

    /// Deletes the descriptions, the parameters and the working beams.
    bool Empty() override;
    bool FromXml(CElement* element) override;
    /// Takes deep copies of the other's working beams.
    bool Copy(const EMRadiation* other);

    // The descriptions

    /// Appends one, made from this record's parameters.
    bool QuickSetToChildren(bool flag) override;
    /// Appends an empty one.
    bool InitializeLayout();
    /// Replaces the working beams by one for each description.
    bool LoadFromRayLayouts();
    /// Used in place of the descriptions' own patterns; not owned.
    bool setRadPattern(RadiationPattern* newPattern);
    /// The mean direction of the descriptions.
    bool GetDirection(Direction& direction) const;
    int GetBeamsCount() const { return static_cast<int>(beams.size()); }
    auto GetBeamsBeginIt() const { return beams.begin(); }
    auto GetBeamsEndIt() const { return beams.end(); }

    // The working beams

    /// Takes ownership.
    bool AddBeamRaysp(BeamQUICK* beam);
    /// What AddBeamRaysp does, by the beam's id; inline, for beams opened one after another.
    void ListBeam(int beamId) { beamIds.push_back(beamId); }
    /// Those that still exist, in order.
    std::vector<BeamQUICK*> GetWorkingBeams() const;
    int GetBeamRaysCount() const { return static_cast<int>(beamIds.size()); }
    auto GetBeamRaysBeginIt() const { return beamIds.begin(); }
    auto GetBeamRaysEndIt() const { return beamIds.end(); }
    int GetRayCount() const;
    int GetTestRayCount() const;
    bool SetVolume(Volume* newVolume);
    Volume* GetVolume() const { return volume; }
    /// Whether the beams start at a source; only then is the record placed in space.
    bool setRayOrigin(bool on);

    // Tracing without volumes, with test rays as a pre-check

    bool AddInterfaceInLine(Interface* interface);
    /// Traces each beam once. Null stands for the interfaces in line, which are then used up. True when a ray hit.
    bool TransmitToInterfaces(const std::vector<Interface*>* candidates);
    /// Ends each beam's rays at the element that the first of its test rays meets. The elements come in their groups,
    /// and in each group only the first to beat the nearest so far counts.
    bool TransmitToElements(const std::vector<std::vector<ElementTest>>& groups);

    using Component::ToRenderData;
    /// Draws the rays that PN_TRACERENDERAS chooses.
    bool ToRenderData(ObjectRenderList* records) override;
    bool SetActions(int key) override;
    Action* ReceiveAction(const std::string& action, eActionSource source, int key) override;
    bool Print() override;

    const int radId;
    std::vector<int> beamIds;
    bool rayOrigin = true;
    bool useTestRays = false;
    bool useTriRays = true;
    std::string sourceName;

protected:
    void ChildrenRemoved() override;

private:
    void DeleteWorkingBeams();
    bool TraceTestRays(BeamQUICK& beam, const std::vector<Interface*>& targets) const;
    bool TraceRays(BeamQUICK& beam, const std::vector<Interface*>& targets) const;

    std::vector<Beam*> beams;
    std::vector<Interface*> interfaces;
    Volume* volume = nullptr;
    RadiationPattern* pattern = nullptr;
};
