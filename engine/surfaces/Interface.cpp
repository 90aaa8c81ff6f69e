#include "engine/surfaces/Interface.h"

#include "engine/geometry/Array.h"
#include "engine/geometry/Direction.h"
#include "engine/geometry/Tracking.h"
#include "engine/propagation/Detection.h"
#include "engine/propagation/PathLoss.h"
#include "engine/structures/SimulationResources.h"
#include "engine/surfaces/Aperture.h"
#include "engine/surfaces/SurfaceShape.h"
#include "engine/surfaces/Volume.h"

namespace {

void Set(Component& target, eParamName name, auto value) {
    target.SetQuickParameterValue(name, value, PU_NON, PM_ONE);
}

/// Hands a value on in base units, when there is one.
template <class T>
void Pass(const Component& from, eParamName name, Component& to, eParamName nameThere) {
    if (T value{}; from.GetParameterValue(name, value))
        Set(to, nameThere, value);
}

int DrawnPointCount(eParamValue renderDetail) {
    constexpr std::array counts = {20, 50, 200, 1000, 5000};
    const bool known = renderDetail >= PV_DETAIL_VERY_LOW && renderDetail <= PV_DETAIL_VERY_HIGH;
    return known ? counts[renderDetail - PV_DETAIL_VERY_LOW] : 0;
}

} // namespace

Interface::Interface() : Component("Interface") {
    hasLayout = true;
    renderWithParent = true;
    showInDataTree = false;
}

Interface::Interface(const Interface& other)
    : Component(other), Lockable(), reflectOn(other.reflectOn), transmitOn(other.transmitOn),
      reflectRatio(other.reflectRatio), transmitRatio(other.transmitRatio), minTransmitPower(other.minTransmitPower),
      halfReflection(other.halfReflection), hitTestOff(other.hitTestOff), lossTable(other.lossTable) {}

Interface::~Interface() {
    RemoveChild(&centre, false);
    RemoveVolume(nullptr, true);
    LeaveGuides();
    ClearReceivedRadiation();
}

bool Interface::Initialize() {
    SimObject::Initialize();
    AddMemberChild(centre);
    return true;
}

void Interface::ChildrenRemoved() {
    Component::ChildrenRemoved();
    ForgetRemoved(shape);
    ForgetRemoved(aperture);
    ForgetRemoved(detection);
    if (shape && !aperture)
        shape->aperture = nullptr;
    if (aperture && !shape)
        aperture->surfaceShape = nullptr;
}

bool Interface::checkParams() {
    if (paramsUpToDate)
        return false;
    InterfaceSettings read = InterfaceSettings::Read(*this);
    // Settings that other interfaces share stay theirs. Either way a reference to the settings held meanwhile stays
    // valid: to these, read again in place, or to the shared ones, which their other holders keep.
    if (m_settings && m_settings.use_count() == 1)
        *m_settings = std::move(read);
    else
        m_settings = std::make_shared<InterfaceSettings>(std::move(read));
    m_medium = resources().GetMedium(m_settings->mediumName);
    scatterArray.reset();
    m_mediumMemos = {};
    paramsUpToDate = true;
    return true;
}

bool Interface::TakeSettingsOf(const Interface& like) {
    // The walls of a building inherit all their values from the same few lenders, and reading them by name was the
    // better part of making a wall's mesh.
    if (paramsUpToDate || !like.paramsUpToDate || !FindsAsIn(like))
        return false;
    // What checkParams does, with what it would read.
    m_settings = like.m_settings;
    m_medium = like.m_medium;
    scatterArray.reset();
    m_mediumMemos = {};
    paramsUpToDate = true;
    return true;
}

bool Interface::QuickSetToChildren(bool) {
    // The new shape and aperture may give the mesh that the old ones could not.
    m_meshFailed = false;
    double lowLimitDB = 0.0;
    minTransmitPower = GetParameterValue(PN_SCLL, lowLimitDB) ? FromDecibels(lowLimitDB) : -1.0;
    switch (GetParameterValueOr(PN_TYP, PV_NONE)) {
    case PV_TYPE_POLYGON_FACE:
        BuildPolygonShape();
        return true;
    case PV_TYPE_APERTURE_FUNCTION:
        BuildBoundedShape();
        return true;
    case PV_TYPE_APERTURE_EXTEND:
        return BuildBandShape();
    case PV_TYPE_CLOSED_SURFACE:
        BuildClosedShape();
        return true;
    default:
        return true;
    }
}

void Interface::BuildPolygonShape() {
    aperture = CreateChild<Aperture>();
    Set(*aperture, PN_APSHAP, PV_APERTURE_POINT_POLYGON);
    aperture->outlinePoints.assign(pointList.begin(), pointList.end());
    aperture->QuickSetToChildren(false);

    shape = CreateChild<SurfaceShape>();
    Set(*shape, PN_SURFSHAP, PV_SURFACE_FLAT);
    // A thick slab gives its faces' levels as PN_SURFOFFSET; without them the band between the two has no height.
    if (!PassParameter(PN_OFFSET, this, shape))
        Pass<double>(*this, PN_SURFOFFSET, *shape, PN_OFFSET);
    shape->QuickSetToChildren(true);
    LinkShapeAndAperture();
}

void Interface::BuildBoundedShape() {
    const eParamValue renderDetail = GetParameterValueOr(PN_RDET, PV_DETAIL_MEDIUM);
    aperture = CreateChild<Aperture>();
    Pass<double>(*this, PN_APSIZE, *aperture, PN_SIZ);
    for (const eParamName same : {PN_WID, PN_SHAPRATIO1, PN_SHAPRATIO2, PN_APSIZEIN, PN_APSIZEOUT})
        Pass<double>(*this, same, *aperture, same);
    Pass<eParamValue>(*this, PN_APSHAP, *aperture, PN_APSHAP);
    Set(*aperture, PN_RDET, renderDetail);
    aperture->outlinePoints.assign(pointList.begin(), pointList.end());
    aperture->QuickSetToChildren(false);
    SetCentre(Vec3(*aperture->refPoint) + GetParameterValueOr(PN_SURFOFFSET, 0.0) * Vec3(*aperture->axisDir));

    shape = CreateChild<SurfaceShape>();
    Pass<eParamValue>(*this, PN_SURFSHAP, *shape, PN_SURFSHAP);
    Set(*shape, PN_TYP, PV_TYPE_APERTURE_FUNCTION);
    Pass<double>(*this, PN_SPHERRAD, *shape, PN_RAD);
    Pass<double>(*this, PN_SURFOFFSET, *shape, PN_OFFSET);
    Pass<eParamNumber>(*this, PN_FACEMULT, *shape, PN_MULT);
    if (double size = 0.0, fNumber = 0.0; GetParameterValue(PN_APSIZE, size) && GetParameterValue(PN_FNUM, fNumber))
        Set(*shape, PN_FLEN, size * fNumber);
    Set(*shape, PN_RDET, renderDetail);
    shape->QuickSetToChildren(true);
    LinkShapeAndAperture();
}

bool Interface::BuildBandShape() {
    double length = 0.0;
    if (!GetParameterValue(PN_EXTLENGTH, length))
        return false;
    shape = CreateChild<SurfaceShape>();
    Set(*shape, PN_EXTLENGTH, length);
    Set(*shape, PN_RDET, GetParameterValueOr(PN_RDET, PV_DETAIL_MEDIUM));
    shape->QuickSetToChildren(true);
    if (outerGuide1 && outerGuide2)
        SetCentre((Vec3(outerGuide1->centre) + Vec3(outerGuide2->centre)) / 2);
    return true;
}

void Interface::BuildClosedShape() {
    const eParamValue renderDetail = GetParameterValueOr(PN_RDET, PV_DETAIL_MEDIUM);
    shape = CreateChild<SurfaceShape>();
    Pass<eParamValue>(*this, PN_SURFSHAP, *shape, PN_SURFSHAP);
    Set(*shape, PN_TYP, PV_TYPE_CLOSED_SURFACE);
    Pass<double>(*this, PN_SPHERRAD, *shape, PN_RAD);
    Set(*shape, PN_RDET, renderDetail);
    Set(*shape, PN_COORDSYS, PV_COORDS_SPHERICAL);
    Set(*shape, PN_SIZ, GetParameterValueOr(PN_SIZ, -1.0));
    for (const eParamName ratio : {PN_SHAPRATIO1, PN_SHAPRATIO2, PN_SHAPRATIO3})
        Set(*shape, ratio, GetParameterValueOr(ratio, 1.0));
    shape->QuickSetToChildren(true);

    if (!surfaceArray)
        surfaceArray = std::make_unique<Array>();
    Set(*surfaceArray, PN_ARRTYP, PV_SOURCE_POINT);
    Set(*surfaceArray, PN_ARRSHA, PV_LAYOUT_CIRCLE_FULL);
    Set(*surfaceArray, PN_SIZ, 1);
    Set(*surfaceArray, PN_CNT, DrawnPointCount(renderDetail));
    Set(*surfaceArray, PN_ANG, NUM_ANGLE_360);

    aperture = CreateChild<Aperture>();
    SetCentre(*aperture->refPoint);
    LinkShapeAndAperture();
}

void Interface::LinkShapeAndAperture() {
    aperture->SetShape(shape);
    shape->SetAperture(aperture);
}

void Interface::SetCentre(const Vec3& point) {
    centre.Transformed(false);
    centre.SetValues(point.x, point.y, point.z);
}

bool Interface::ApplyTransformation(bool flag) {
    SimObject::ApplyTransformation(flag);
    return NeedGenerateMesh();
}

bool Interface::SetModel(SurfaceModel* imported) {
    model = imported;
    Set(*this, PN_TYP, PV_TYPE_3D_MODEL);
    return NeedGenerateMesh();
}

bool Interface::AddVolume(Volume* volume) {
    if (!volume)
        return false;
    if (volume == volume1 || volume == volume2)
        return true;
    if (volume1 && volume2)
        return false;
    (volume1 ? volume2 : volume1) = volume;
    volume->AddInterface(this);
    return true;
}

void Interface::AddVolume(int volId) {
    AddVolume(Volume::GetVolumeFromId(volId));
}

bool Interface::RemoveVolume(Volume* volume, bool tell) {
    for (Volume** side : {&volume1, &volume2}) {
        if (!*side || (volume && *side != volume))
            continue;
        if (tell)
            (*side)->RemoveInterface(this, false);
        *side = nullptr;
        if (volume)
            return true;
    }
    return !volume;
}

bool Interface::SetAvailableVolumes(std::vector<Volume*>* volumes) {
    availableVolumes = volumes;
    return true;
}

bool Interface::SetGuideInterfaces_outer(Interface* first, Interface* second) {
    SetGuide(outerGuide1, first, APEDGE_OUTER);
    SetGuide(outerGuide2, second, APEDGE_OUTER);
    return true;
}

bool Interface::SetGuideInterfaces_inner(Interface* first, Interface* second) {
    SetGuide(innerGuide1, first, APEDGE_INNER);
    SetGuide(innerGuide2, second, APEDGE_INNER);
    return true;
}

void Interface::SetGuide(Interface*& slot, Interface* guide, eApertureEdge edge) {
    if (slot) {
        if (const auto entry = std::ranges::find(slot->m_guided, this); entry != slot->m_guided.end())
            slot->m_guided.erase(entry);
    }
    slot = guide;
    if (!guide)
        return;
    guide->m_guided.push_back(this);
    if (guide->aperture)
        guide->aperture->SetGuideEdge(edge);
}

void Interface::LeaveGuides() {
    SetGuideInterfaces_outer(nullptr, nullptr);
    SetGuideInterfaces_inner(nullptr, nullptr);
    for (Interface* band : m_guided) {
        for (Interface** slot : {&band->outerGuide1, &band->outerGuide2, &band->innerGuide1, &band->innerGuide2}) {
            if (*slot == this)
                *slot = nullptr;
        }
    }
}

bool Interface::FromXml(CElement* element) {
    if (!Component::FromXml(element))
        return false;
    if (!HasFiledElement("Volume"))
        statusLog_p() << "hasVolumes == false\n";
    hasShape = LoadPointerFromMap(&shape, "SurfaceShape");
    hasAperture = LoadPointerFromMap(&aperture, "Aperture");
    if (!hasShape || !hasAperture) {
        statusLog_p() << "hasShape = " << hasShape << "\nhasAperture = " << hasAperture << "\n";
        return false;
    }
    LinkShapeAndAperture();
    return true;
}

bool Interface::SetActions(int) {
    SetActionableName("Interface");
    return true;
}

Action* Interface::ReceiveAction(const std::string& idString, eActionSource source, int key) {
    return ActionAble::ReceiveAction(idString, source, key);
}

bool Interface::ReceiveTrackEvent(TrackEvent* event) {
    if (const auto picked = PickTrackedPoint(event)) {
        if (!trackCurrentPoint)
            trackStartPoint = std::make_shared<Coordinates>(*picked);
        trackCurrentPoint = std::make_shared<Coordinates>(*picked);
        trackingPoint = std::make_shared<Coordinates>(*picked);
    }
    return false;
}

bool Interface::Print() {
    statusLog_p() << "bool Interface::Print()\n";
    {
        const LogIndent indent(statusLog_p());
        if (shape)
            shape->Print();
        if (aperture)
            aperture->Print();
    }
    Component::Print();
    return true;
}
