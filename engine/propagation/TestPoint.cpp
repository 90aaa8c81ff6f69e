#include "engine/propagation/TestPoint.h"

#include "engine/geometry/Transformation.h"

namespace {

/// The strongest power so far. Most rays at a point have both lost more and come further than the strongest, and
/// this spares them the logarithms.
class StrongestRay {
public:
    void Offer(Ray& ray, double distance, double gainDb) {
        ray.checkVolume();
        const double startDb = ray.sourcePowerDB + ray.powerLossDB;
        const double path = ray.GetEndPhaseDist(distance);
        if (m_yardstick && startDb <= m_startDb && path >= m_path && SameLossCurve(ray, *m_yardstick))
            return;

        const double power = ray.getPowerAtDistDB(distance, gainDb);
        if (!std::isfinite(power) || (m_powerDb && power <= *m_powerDb))
            return;
        m_powerDb = power;
        m_yardstick = PathGainFallsWithDistance(ray.propagationModel, ray.pathLossExponent) ? &ray : nullptr;
        m_startDb = startDb;
        m_path = path;
    }

    std::optional<double> PowerDb() const { return m_powerDb; }

private:
    static bool SameLossCurve(const Ray& a, const Ray& b) {
        return a.propagationModel == b.propagationModel && a.pathLossExponent == b.pathLossExponent &&
               a.wavelength == b.wavelength && !a.isDiffractSource && !b.isDiffractSource;
    }

    std::optional<double> m_powerDb;
    const Ray* m_yardstick = nullptr;
    double m_startDb = 0;
    double m_path = 0;
};

void MarkPathSuccessful(Ray* ray) {
    // A marked segment has marked ancestors, except the copy that a diffracted ray continues: that is in no beam, so
    // its mark survives the reset between two passes.
    for (bool trustMark = true; ray && !(trustMark && ray->raySuccess); ray = ray->prevRay) {
        ray->raySuccess = true;
        trustMark = ray->diffractModel == PV_DIFFRACT_OFF;
    }
}

} // namespace

TestPoint::TestPoint() {
    objTypeStr = "TestPoint";
    hasLayout = true;
    renderWithParent = true;
    showInDataTree = false;
    centrePoint.SetName("centrePoint");
    AddMemberChild(centrePoint);
    centrePoint.Initialize();
}

void TestPoint::PlaceCentre() {
    centrePoint.Transformed(false);
    centrePoint.SetValues(0, 0, 0);
    GetGlobalTransformation()->Transform(centrePoint);
}

bool TestPoint::checkParams() {
    if (paramsUpToDate)
        return true;
    PlaceCentre();
    GetParameterValue(PN_RXSIZ, rayCatchSize);
    GetParameterValue(PN_RXPWR, rxTargetPower);
    GetParameterValue(PN_GAINRX, gainRx);
    paramsUpToDate = true;
    return true;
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
    const CoordQUICK centre = Centre();
    StrongestRay strongest;
    for (Ray* ray : caughtRays) {
        const double distance = ray->origin.diff(centre);
        if (ray->IsForward(centre) && ray->length > distance)
            strongest.Offer(*ray, distance, gainRx);
    }
    powerDbw = strongest.PowerDb().value_or(powerDbw);
    return strongest.PowerDb().has_value();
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
