#include "engine/propagation/TestPoint.h"

#include "engine/geometry/Layout.h"
#include "engine/geometry/Transformation.h"

#include <cmath>

namespace {

void MarkPathSuccessful(Ray* ray) {
    // A marked segment has marked ancestors, except the copy that a diffracted ray continues: that is in no beam, so
    // its mark survives the reset between two passes.
    for (bool trustMark = true; ray && !(trustMark && ray->raySuccess); ray = ray->prevRay) {
        ray->raySuccess = true;
        trustMark = ray->diffractModel == PV_DIFFRACT_OFF;
    }
}

} // namespace

TestPoint::TestPoint(std::size_t expectedChildren) : Component("TestPoint") {
    hasLayout = true;
    renderWithParent = true;
    showInDataTree = false;
    // Its maker may lend it all its values, which it then takes in the order that setting them would have given it.
    ownsInheritedTogether = true;
    constexpr std::size_t centreChild = 1;
    if (expectedChildren > 0)
        ReserveChildren(centreChild + expectedChildren);
    centrePoint.SetName("centrePoint");
    AddMemberChild(centrePoint);
    centrePoint.Initialize();
}

bool TestPoint::ApplyTransformation(bool flag) {
    SimObject::ApplyTransformation(flag);
    // The layout is built first and the children placed after it; an array's change may release the hold meanwhile.
    const bool placedByLayout = layout && !layout->array && layout->BuiltWhileHeld();
    m_centrePlacedInHold = placedByLayout ? PlacementsHeld::Current() : 0;
    return true;
}

bool TestPoint::CentreCarried() const {
    const double* raw = centrePoint.RawData();
    const auto zero = [](double value) { return value == 0 && !std::signbit(value); };
    return m_centrePlacedInHold != 0 && m_centrePlacedInHold == PlacementsHeld::Current() && centrePoint.Rows() == 3 &&
           centrePoint.Columns() == 1 && centrePoint.IsTransformed() && zero(raw[0]) && zero(raw[1]) && zero(raw[2]);
}

void TestPoint::PlaceCentre() {
    // The scene is placed and then the test points read their centres, all in one hold. Where placing the point
    // carried the origin already, what it left is what carrying it again would give, to the bit.
    if (CentreCarried())
        return;
    centrePoint.Transformed(false);
    centrePoint.SetValues(0, 0, 0);
    GetGlobalTransformation()->Transform(centrePoint);
}

bool TestPoint::checkParams() {
    if (paramsUpToDate)
        return true;
    PlaceCentre();
    ReadParameters();
    paramsUpToDate = true;
    return true;
}

void TestPoint::ReadParameters() {
    GetParameterValue(PN_RXSIZ, rayCatchSize);
    GetParameterValue(PN_RXPWR, rxTargetPower);
    GetParameterValue(PN_GAINRX, gainRx);
}

Coordinates& TestPoint::GetCentre() {
    checkParams();
    return centrePoint;
}

double TestPoint::GetRayCatchSize() {
    checkParams();
    return rayCatchSize;
}

bool TestPoint::ClearRays() {
    caughtRays.clear();
    return true;
}

bool TestPoint::tracebackRaySuccess() {
    const CoordQUICK centre = Centre();
    for (Ray* ray : caughtRays) {
        ray->successDist = ray->origin.diff(centre);
        MarkPathSuccessful(ray);
    }
    return true;
}

bool TestPoint::GetMaxPowerdB(double& powerDbw) {
    StrongestRay strongest = StartComparing();
    for (Ray* ray : caughtRays)
        strongest.Offer(*ray);
    if (strongest.Found())
        powerDbw = strongest.PowerDbw();
    return strongest.Found() != nullptr;
}

double TestPoint::PowerAtCentreDb(Ray& ray, double offsetDb) const {
    return ray.getPowerAtDistDB(ray.origin.diff(Centre()), offsetDb);
}

bool TestPoint::FromXml(CElement* element) {
    if (!Component::FromXml(element))
        return false;
    PlaceCentre();
    setQuickSet(true);
    showInDataTree = true;
    return QuickSetToChildren(true);
}

bool TestPoint::QuickSetToChildren(bool) {
    paramsUpToDate = false;
    return true;
}

bool TestPoint::SetActions(int) {
    SetActionableName("TestPoint");
    return true;
}

Action* TestPoint::ReceiveAction(const std::string& action, eActionSource source, int key) {
    return ActionAble::ReceiveAction(action, source, key);
}
