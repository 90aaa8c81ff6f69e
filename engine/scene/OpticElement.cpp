// The element's life, its XML form and the stages of ray tracing.

#include "engine/scene/OpticElement.h"
#include "engine/base/StopRequest.h"

#include "engine/fdtd/FDTDWrapper.h"
#include "engine/geometry/ColorScale.h"
#include "engine/geometry/Layout.h"
#include "engine/geometry/PointList.h"
#include "engine/geometry/SnapGrid.h"
#include "engine/import/Importer.h"
#include "engine/propagation/EMReceiver.h"
#include "engine/propagation/EMSource.h"
#include "engine/propagation/RadiationPattern.h"
#include "engine/propagation/TestPoint.h"
#include "engine/scene/ElementBranches.h"
#include "engine/scene/NetworkBuilder.h"
#include "engine/scene/PatternDrawing.h"
#include "engine/structures/Barrier.h"
#include "engine/structures/CityPart.h"
#include "engine/structures/SystemObject.h"
#include "engine/structures/Tunnel.h"
#include "engine/structures/WayLine.h"
#include "engine/surfaces/Interface.h"
#include "engine/surfaces/InterfaceIndex.h"
#include "engine/surfaces/Volume.h"

#include <utility>

namespace {

struct LossTable {
    std::unique_ptr<FreqResponseArray> OpticElement::*member;
    const char* savedType;
};

constexpr LossTable lossTables[] = {
    {&OpticElement::wallResponses, "FreqResponse(walls)"},
    {&OpticElement::floorResponses, "FreqResponse(floor)"},
    {&OpticElement::ceilingResponses, "FreqResponse(ceiling)"},
};

/// What an element of each optical type builds. False when it could build nothing.
struct OpticalBranch {
    eParamValue type;
    bool (*build)(OpticElement&, bool rebuild);
    bool remadeByRefresh = true; ///< Its parts are made anew also when the element is only refreshed.
};

constexpr OpticalBranch opticalBranches[] = {
    {PV_TYPE_SOURCE, BuildSourceBranch},     {PV_TYPE_MIRROR, BuildMirrorBranch},
    {PV_TYPE_DETECTOR, BuildDetectorBranch}, {PV_TYPE_IMPORTER, BuildImporterBranch},
    {PV_TYPE_LENS, BuildLensBranch},         {PV_TYPE_WAVEGUIDE, BuildWaveguideBranch},
    {PV_TYPE_OBJECT, BuildObjectBranch},     {PV_TYPE_FDTD_VOLUME, BuildFieldVolumeBranch, false},
};

const OpticalBranch* FindBranch(eParamValue type) {
    const auto* branch = std::ranges::find(opticalBranches, type, &OpticalBranch::type);
    return branch == std::end(opticalBranches) ? nullptr : branch;
}

/// Calls every object, whatever the earlier ones answered.
template <class T, class Call>
bool AnyAfterCallingAll(const std::vector<T*>& objects, Call call) {
    bool any = false;
    for (T* object : objects)
        any = call(*object) || any;
    return any;
}

} // namespace

OpticElement::OpticElement() {
    objTypeStr = "OpticElement";
    hasLayout = true;
    renderWithParent = true;
    hasScaleBar = true;
}

OpticElement::~OpticElement() {
    Unregister();
}

std::map<int, OpticElement*>& OpticElement::opticElementMap() {
    static auto* const elements = new std::map<int, OpticElement*>;
    return *elements;
}

bool OpticElement::ClearStaticSpace() {
    Component::ClearStaticSpace();
    opticElementMap().clear();
    return true;
}

void OpticElement::Register() {
    Unregister();
    opticElementMap()[simObjectId] = this;
}

/// By address, because the element may have had another id when it was entered.
void OpticElement::Unregister() {
    std::erase_if(opticElementMap(), [this](const auto& entry) { return entry.second == this; });
}

bool OpticElement::Initialize() {
    Component::Initialize();
    Register();
    return true;
}

bool OpticElement::Empty() {
    statusLog_p() << "OpticElement::Empty\n";
    Component::Empty();
    volumes.clear();
    m_listedDefaultVolume = nullptr;
    return true;
}

void OpticElement::ChildrenRemoved() {
    Component::ChildrenRemoved();
    ForgetRemoved(interfaces);
    ForgetRemoved(sources);
    ForgetRemoved(receivers);
    ForgetRemoved(testPoints);
    ForgetRemoved(barriers);
    ForgetRemoved(wayLines);
    ForgetRemoved(tunnels);
    ForgetRemoved(cityParts);
    ForgetRemoved(systemObjects);
    ForgetRemoved(importers);
    ForgetRemoved(fdtdVolumes);
    ForgetRemoved(currentBarrier);
    ForgetRemoved(currentWayLine);
    ForgetRemoved(currentTunnel);
    ForgetRemoved(currentCityPart);
    ForgetRemoved(snapGrid);
    std::erase_if(volumes,
                  [this](const Volume* volume) { return volume != m_listedDefaultVolume && !IsChild(volume); });
}

Interface* OpticElement::NewStructureFace() {
    auto made = std::make_unique<Interface>();
    made->layoutOnDemand = true;
    Interface* face = interfaces.emplace_back(AddChild(std::move(made)));
    face->Initialize();
    face->transient = true;
    return face;
}

Volume* OpticElement::NewStructureVolume() {
    Volume* volume = volumes.emplace_back(CreateChild<Volume>());
    volume->transient = true;
    return volume;
}

bool OpticElement::RemoveElement(const SimObject* interface) {
    if (!interface)
        return false;
    const auto listed = std::ranges::find(interfaces, interface->GetSimObjectID(), &Interface::GetSimObjectID);
    if (listed == interfaces.end())
        return false;
    interfaces.erase(listed);
    return true;
}

bool OpticElement::SetActions(int) {
    SetActionableName("OpticElement");
    return true;
}

bool OpticElement::Print() {
    statusLog_p() << "bool OpticElement::Print()\n";
    {
        const LogIndent indent(statusLog_p());
        Component::Print();
    }
    return Renderable::Print();
}

bool OpticElement::FromXml(CElement* element) {
    if (!Component::FromXml(element))
        return false;
    DropElementsOfLiveChildren();
    Register();

    LoadVectorFromMap(&interfaces, "Interface");
    LoadVectorFromMap(&sources, "EMSource");
    if (GetParameterp(PN_SYSTYP)) {
        for (EMSource* source : sources)
            source->useTriRays = false;
    }
    LoadVectorFromMap(&receivers, "EMReceiver");
    LoadVectorFromMap(&testPoints, "TestPoint");
    LoadVectorFromMap(&volumes, "Volume");
    for (Interface* interface : interfaces)
        interface->SetAvailableVolumes(&volumes);
    LoadVectorFromMap(&barriers, "Barrier");
    LoadVectorFromMap(&wayLines, "WayLine");
    LoadVectorFromMap(&cityParts, "CityPart");
    LoadVectorFromMap(&tunnels, "Tunnel");
    LoadVectorFromMap(&systemObjects, "SystemObject");

    for (const LossTable& table : lossTables) {
        this->*table.member = std::make_unique<FreqResponseArray>();
        (this->*table.member)->LoadResponses(*this, table.savedType);
    }

    GetParameterValue(PN_TYP, elementType);
    if (elementType == PV_TYPE_SYSTEM)
        RestoreNetworkEnclosure(*this);
    return true;
}

bool OpticElement::ToXml(CElement* element, bool compact) {
    Component::ToXml(element, compact);
    for (const LossTable& table : lossTables) {
        if (!(this->*table.member))
            continue;
        for (const auto& response : *(this->*table.member)) {
            auto saved = std::make_unique<CElement>();
            response->ToXml(saved.get(), compact);
            // A tag may hold no brackets, so only the type attribute, by which loading goes, names the table.
            saved->setName("FreqResponse");
            saved->setAttribute(A_OBJTYP, table.savedType);
            element->addElement(std::move(saved))->setParent(element);
        }
    }
    return true;
}

bool OpticElement::QuickSetToChildren(bool rebuild) {
    GetParameterValue(PN_TYP, elementType);
    // Keeping the parts of an optical element would leave them with the old values, and making them beside the old
    // ones would double them. They are few, so they are made anew in place of the old ones.
    const OpticalBranch* branch = FindBranch(elementType);
    if (rebuild || (branch && branch->remadeByRefresh))
        RemoveBuiltChildren();
    const bool builds = rebuild || branch;

    // An arrayed element gets one set of children per position, unless the array acts as one antenna.
    Array* array = layout ? layout->array : nullptr;
    const int passes = array && !TestParameterValue(PN_RPATAPP_ARRAY, PV_TRUE) ? array->GetPositionCount() : 1;
    bool built = true;
    for (int pass = 0; pass < std::max(passes, 1); ++pass) {
        if (passes > 1)
            array->UpdateFromArray(this, pass);
        else if (array)
            array->SetPositionCentre();
        RefreshRenderFlags();
        if (builds && !BuildForType(rebuild)) {
            built = false;
            break;
        }
    }
    if (passes > 1)
        array->ResetFromArray(this);
    if (!built)
        return false;

    RebuildDamagedStructures();
    RefreshSnapGrid();
    renderChanged = true;
    return true;
}

/// A rebuild of the element may have deleted pieces of its walls, tunnels and city parts.
void OpticElement::RebuildDamagedStructures() {
    const auto rebuild = [](auto& structures) {
        for (Structure* structure : structures) {
            if (structure->HasLostPieces())
                structure->QuickSetToChildren(true);
        }
    };
    rebuild(barriers);
    rebuild(tunnels);
    rebuild(cityParts);
}

void OpticElement::RemoveBuiltChildren() {
    if (!TestParameterValue(PN_SYSTYP, PV_TYPE_BUILDING))
        RemoveChildrenType("Interface", true);
    if (elementType == PV_TYPE_SYSTEM)
        return;
    RemoveChildrenType("EMSource", true);
    RemoveChildrenType("Volume", true);
    RemoveChildrenType("Importer", true);
    RemoveChildrenType("FDTDWrapper", true);
    volumes.clear();
    m_listedDefaultVolume = Volume::Default();
    if (m_listedDefaultVolume)
        volumes.push_back(m_listedDefaultVolume);
}

bool OpticElement::BuildForType(bool rebuild) {
    if (elementType == PV_TYPE_SYSTEM) {
        std::erase(volumes, std::exchange(m_listedDefaultVolume, nullptr));
        BuildNetwork(*this);
        return true;
    }
    if (const OpticalBranch* branch = FindBranch(elementType))
        return branch->build(*this, rebuild);
    warningLog_p() << "No parts are built for the element \"" << name << "\" of type \""
                   << Parameter::paramValStrings(elementType) << "\"\n";
    return true;
}

bool OpticElement::QuickSetFromChildren() {
    SimObject::QuickSetFromChildren();
    LinkVolumes(*this);
    return true;
}

void OpticElement::RefreshRenderFlags() {
    const auto isOn = [this](eParamName flag, eParamValue absent) {
        return GetParameterValueOr(flag, absent) == PV_TRUE;
    };
    renderLayout = isOn(PN_RENDLAY, PV_TRUE);
    renderAxes = isOn(PN_RENDAX, PV_TRUE);
    renderScale = isOn(PN_RENDSCA, PV_FALSE);
    renderGrid = isOn(PN_RENDGRD, PV_FALSE);
    show = isOn(PN_SHOW, PV_TRUE);
}

void OpticElement::RefreshSnapGrid() {
    constexpr double smallestGapM = 0.00001;
    const double gapM = GetParameterValueOr(PN_SNSIZ, 0.0);
    if (!(gapM > smallestGapM))
        return;
    if (!snapGrid) {
        snapGrid = AddChild(std::make_unique<SnapGrid>());
        snapGrid->transient = true;
    }
    snapGrid->setSizeGap(GetParameterValueOr(PN_SIZ, 0.0), gapM);
    snapGrid->renderWithParent = renderGrid;
}

bool OpticElement::ToRenderData(ObjectRenderData* record) {
    if (double size = 0.0; GetParameterValue(PN_SIZ, size))
        record->SetScaleSize(size);
    SimObject::ToRenderData(record);
    return true;
}

void OpticElement::RenderAnew() {
    renderDataCache = std::make_unique<ObjectRenderList>();
    AppendOwnRecord(*this, *renderDataCache);
    SimObject::ToRenderData(renderDataCache.get());
}

bool OpticElement::ToRenderData(ObjectRenderList* records) {
    GetParameterValue(PN_TYP, elementType);
    if (renderChanged) {
        RenderAnew();
        const bool drawn = GetParameterValueOr(PN_RENDRAD, false);
        std::unique_ptr<ObjectRenderData> pattern;
        if (drawn && radPattern)
            pattern = DrawRadiationPattern(*this, m_patternScale);
        else
            m_patternScale.reset();
        if (pattern)
            renderDataCache->push_back(std::move(pattern));
        renderChanged = false;
    }
    if (!renderDataCache)
        RenderAnew();
    for (const auto& record : *renderDataCache)
        records->push_back(std::make_unique<ObjectRenderData>(*record));
    return true;
}

bool OpticElement::ResetDetection() {
    for (Interface* interface : interfaces)
        interface->ClearDetection();
    return true;
}

bool OpticElement::TransmitSourceToVolume() {
    if (TestParameterValue(PN_RPATAPP_ARRAY, true) && layout && layout->array)
        layout->array->SetPositionCentre();
    for (EMSource* source : sources) {
        if (StopRequest::Pending())
            break;
        source->InitialTransmit(true);
        source->TransmitRadiation();
    }
    return true;
}

bool OpticElement::TransmitVolumeToInterface(std::vector<EMRadiation*>* radiations) {
    return AnyAfterCallingAll(volumes, [radiations](Volume& volume) { return volume.TransmitRadiation(radiations); });
}

bool OpticElement::TransmitInterfaceToVolume() {
    return AnyAfterCallingAll(interfaces, [](Interface& interface) { return interface.TransmitRadiation(); });
}

bool OpticElement::InitialTransmit(bool pending) {
    for (EMSource* source : sources)
        source->InitialTransmit(pending);
    return true;
}

bool OpticElement::ClearReceivedRadiation() {
    statusLog_p() << "OpticElement::ClearReceivedRadiation()\n";
    const LogIndent indent(statusLog_p());
    const bool atInterfaces = AnyAfterCallingAll(interfaces, [](Interface& interface) {
        statusLog_p() << "interfaceIt\n";
        return interface.ClearReceivedRadiation(true);
    });
    const bool inVolumes = AnyAfterCallingAll(volumes, [](Volume& volume) {
        statusLog_p() << "volumeIt\n";
        return volume.ClearReceivedRadiation();
    });
    return atInterfaces || inVolumes;
}

double OpticElement::TestRay(Ray* ray) {
    statusLog_p() << "OpticElement::TestRay(Ray * rayIn)\n";
    const LogIndent indent(statusLog_p());
    double nearest = noHit;
    for (Interface* interface : interfaces) {
        statusLog_p() << "interfaceIt\n";
        if (const double hit = interface->TestRayHit(ray, noLimit); IsNearerThan(hit, nearest))
            nearest = hit;
    }
    return nearest;
}

bool OpticElement::TransmitRadiation(std::vector<EMRadiation*>*) {
    statusLog_p() << "OpticElement::TransmitRadiation(std::vector<EMRadiation*> *RadiationSetIn)\n";
    const LogIndent indent(statusLog_p());
    const bool fromInterfaces = AnyAfterCallingAll(interfaces, [](Interface& interface) {
        statusLog_p() << "interfaceIt\n";
        return interface.TransmitRadiation();
    });
    const bool fromSources = AnyAfterCallingAll(sources, [](EMSource& source) {
        statusLog_p() << "sourceIt\n";
        return source.TransmitRadiation();
    });
    return fromInterfaces || fromSources;
}
