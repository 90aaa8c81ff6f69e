#pragma once

#include "engine/objects/Component.h"
#include "engine/objects/EditOptions.h"
#include "engine/objects/SharedValues.h"
#include "engine/scene/TestPointValues.h"
#include "engine/structures/FreqResponse.h"
#include "engine/structures/WallReadings.h"

#include <map>
#include <memory>
#include <vector>

class Barrier;
class CityPart;
class ColorScale;
class EMRadiation;
class EMReceiver;
class EMSource;
class FDTDWrapper;
class FreqResponseArray;
class Importer;
class Interface;
class RadiationPattern;
class Ray;
class SnapGrid;
class SystemObject;
class TestPoint;
class Tunnel;
class Volume;
class WayLine;
struct APIEvent;

/// The unit of a scene. Its parameters say what it is, and from them it builds the surfaces, volumes, walls, sources
/// and test points that it consists of. They also serve as the template of each wall, source and test point that is
/// added to it. Nothing may change an element while a calculation runs.
class OpticElement : public Component {
public:
    OpticElement();
    ~OpticElement() override;

    /// Every element that has an id, by that id. Not locked.
    static std::map<int, OpticElement*>& opticElementMap();
    static bool ClearStaticSpace();
    static bool Update() { return true; }

    bool Initialize() override;
    bool Empty() override;
    bool FromXml(CElement* element) override;
    bool ToXml(CElement* element, bool compact) override;
    bool SetActions(int key) override;
    bool Print() override;

    // Drawing

    using Component::ToRenderData;
    bool ToRenderData(ObjectRenderData* record) override;
    /// Copies of the element's records, which are made again only after it has changed: its own, its children's,
    /// and the radiation pattern of a source whose PN_RENDRAD asks for it.
    bool ToRenderData(ObjectRenderList* records) override;
    /// The scale that colours the drawn pattern, while one is drawn.
    const ColorScale* PatternScale() const { return m_patternScale.get(); }

    /// With `rebuild`, makes the children anew from the parameters; without, only refreshes how they are shown, except
    /// that an optical element makes its few parts anew all the same. False, with nothing made, for a lens that
    /// cannot be made.
    bool QuickSetToChildren(bool rebuild) override;
    /// Ties the volumes to the interfaces and sources that name them, and gives them the media they name.
    bool QuickSetFromChildren() override;

    // Adding to the scene. Each gives the new object's id, or -1 when it made nothing.

    /// A source event without a point gives 0.
    int ReceiveAPIEvent(const APIEvent* event);
    int NewBarrier(const std::vector<Coordinates>& corners);
    /// Room for this many more walls, and for a face of each in the open space, for a maker that knows how many it is
    /// about to add.
    void ExpectBarriers(std::size_t count);
    int NewEMSource(const Coordinates* position);
    int NewTestPoint(const Coordinates* position);
    /// The next point that is drawn starts a new wall.
    bool processPointSet();

    // Editing with the mouse. An edit command chooses the tool (editMode); each press, drag and release on the
    // element then applies it where the pick ray meets the tracking plane that the command set up.

    /// Takes the edit command as the key. Always null.
    Action* ReceiveAction(const std::string& idString, eActionSource source, int key) override;
    bool ReceivePressEvent(TrackEvent* event) override;
    bool ReceiveReleaseEvent(TrackEvent* event) override;
    bool ReceiveTrackEvent(TrackEvent* event) override;

    /// For a wall or another structure that builds its parts into this element. The part is listed, owned and
    /// initialised, and it is not saved, since loading the structure builds it again. Deleting a part, with
    /// RemoveChild, takes it off the list.
    Interface* NewStructureFace();
    Volume* NewStructureVolume();
    /// Takes an interface off the list only; it stays a child.
    bool RemoveElement(const SimObject* interface);

    // Ready-made settings

    /// Takes an eEditOption.
    bool ReceiveEditOption(eActionEditOptions option) override;
    /// Writes a material's constants into the target and its losses into the table.
    static bool setLossValues(eEditOption material, Component* target, FreqResponseArray* losses);
    /// Copies the losses frequency by frequency. A missing source table counts as empty. With shared values, a new
    /// response reads its frequency from them.
    static void passLossValues(const FreqResponseArray* from, FreqResponseArray* to, SharedValues* shared = nullptr);

    // The stages of ray tracing. The two that pass radiation on tell whether any moved.

    bool ResetDetection();
    bool TransmitSourceToVolume();
    bool TransmitVolumeToInterface(std::vector<EMRadiation*>* radiations);
    bool TransmitInterfaceToVolume();
    bool ClearReceivedRadiation();
    bool InitialTransmit(bool pending);
    bool TransmitRadiation(std::vector<EMRadiation*>* radiations);
    /// The distance to the nearest interface along the ray, or -1.
    double TestRay(Ray* ray);

    eParamValue GetElementType() const { return elementType; }

    // The children by kind, in order of creation. A child that is deleted leaves its list.
    std::vector<Interface*> interfaces;
    std::vector<EMSource*> sources;
    std::vector<EMReceiver*> receivers;
    std::vector<TestPoint*> testPoints;
    /// An element that is not a network also lists the catalogue's default volume, which it does not own.
    std::vector<Volume*> volumes;
    std::vector<Barrier*> barriers;
    std::vector<WayLine*> wayLines;
    std::vector<Tunnel*> tunnels;
    std::vector<CityPart*> cityParts;
    std::vector<SystemObject*> systemObjects;
    std::vector<Importer*> importers;
    std::vector<FDTDWrapper*> fdtdVolumes;

    /// Losses by frequency, for new walls, the floor and the ceiling. Null where the element has none.
    std::unique_ptr<FreqResponseArray> wallResponses;
    std::unique_ptr<FreqResponseArray> floorResponses;
    std::unique_ptr<FreqResponseArray> ceilingResponses;

    /// The values that its walls, their responses and the pieces of its structures set alike, such as the type of a
    /// face or the frequency of a loss.
    SharedValues pieceValues;
    /// What the pieces of its structures inherited last from their structure, list by list of names.
    Component::Inheritances pieceInheritances;
    /// What the wall built last read of its settings, for the next wall given the same values.
    WallReadings lastWallReadings;
    /// What the face of the thin wall built last inherited, for the next such wall given the same values.
    KeptThinFace lastThinFace;
    /// What the responses of the wall made last were given from wallResponses, for the next wall.
    FreqResponseArray::Kept lastWallResponses;
    /// What its new test points are given, and what the one made last was given.
    TestPointValues testPointValues;

    /// Shared by the sources of a source element, made by its first rebuild.
    std::unique_ptr<RadiationPattern> radPattern;

    Barrier* currentBarrier = nullptr; ///< The wall made last, while it may still get points.
    int editMode = 1;                  ///< An eEditMode.
    bool mousePressed = false;         ///< Between a press and the next release.
    // The structures being drawn, while they may still get points
    WayLine* currentWayLine = nullptr;
    Tunnel* currentTunnel = nullptr;
    CityPart* currentCityPart = nullptr;
    SnapGrid* snapGrid = nullptr;

protected:
    void ChildrenRemoved() override;

private:
    friend class ElementEditor;

    /// A new wall after the template of the element's wall parameters, which becomes currentBarrier.
    Barrier& StartBarrier(bool withOrientation);
    /// Makes the position the offset of the object's layout.
    static void Place(SimObject& object, const Coordinates& position);
    void Register();
    void Unregister();
    void RemoveBuiltChildren();
    void RebuildDamagedStructures();
    bool BuildForType(bool rebuild);
    void RefreshRenderFlags();
    void RefreshSnapGrid();

    void RenderAnew();

    eParamValue elementType = PV_NONE;
    std::unique_ptr<ColorScale> m_patternScale;
    Volume* m_listedDefaultVolume = nullptr;
};

/// Whether the element is a building or a city: the networks that hold walls, blocks and imported objects.
inline bool IsBuildingOrCity(const Component& element) {
    const eParamValue type = element.GetParameterValueOr(PN_SYSTYP, PV_NONE);
    return type >= PV_TYPE_BUILDING && type <= PV_TYPE_RURAL_REGION;
}
