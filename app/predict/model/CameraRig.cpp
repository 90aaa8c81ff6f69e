#include "app/predict/model/CameraRig.h"

#include <QtMath>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr std::array kZoomSteps{0.01, 0.02, 0.03, 0.04, 0.05, 0.06, 0.08, 0.1,  0.12, 0.15, 0.2, 0.25,
                                0.3,  0.4,  0.5,  0.6,  0.8,  1.0,  1.25, 1.5,  2.0,  2.5,  3.0, 4.0,
                                5.0,  6.0,  8.0,  10.0, 12.0, 16.0, 20.0, 25.0, 30.0, 40.0, 50.0};
constexpr int kLastZoomStep = int(kZoomSteps.size()) - 1;

constexpr double kTopViewDegreesFromVertical = 0.01;
constexpr double kDefaultViewDegreesFromVertical = 63;
constexpr double kOrbitMarginDegrees = 0.1; // from straight above, and from the horizon
constexpr double kMinimumDistanceM = 0.1;
constexpr double kFitMargin = 0.01; // of the width seen
constexpr double kOrbitDegreesPerPixel = -0.4;
constexpr double kPanPerPixel = 0.001; // of the distance to the floor

double HalfHeightSeenPerMetre() {
    return std::tan(qDegreesToRadians(CameraRig::kFieldOfViewDegrees / 2));
}

} // namespace

int NextZoomStep(double factor, bool zoomIn) {
    const int above = int(std::ranges::lower_bound(kZoomSteps, factor) - kZoomSteps.begin());
    const bool onAStep = above <= kLastZoomStep && factor == kZoomSteps[above];
    return std::clamp(zoomIn ? above + onAStep : above - 1, 0, kLastZoomStep);
}

double ZoomStepFactor(int step) {
    return kZoomSteps[std::clamp(step, 0, kLastZoomStep)];
}

void CameraRig::Resize(QSize viewport) {
    if (viewport == m_viewport)
        return;
    m_viewport = viewport;
    m_zoomStep.reset();
}

void CameraRig::SetTopView() {
    m_pivot = QVector3D(float(m_floor.widthM / 2), 0, float(-m_floor.depthM / 2));
    m_yawDegrees = 0;
    m_degreesFromVertical = kTopViewDegreesFromVertical;
    m_zoomStep.reset();
    m_shown = {};
    // Seen in perspective, the tops of the outer walls lean out past the floor's outline.
    if (!m_floor.IsEmpty())
        m_distance = std::max(SearchCameraDistance(), DistanceToSeeBuilding());
}

double CameraRig::SearchCameraDistance() const {
    if (m_zoomStep) {
        const double widthSeen = m_floor.widthM * m_viewport.width() / (m_floor.imagePixels.width() * ZoomFactor());
        return std::max(widthSeen / WidthSeenPerMetre(), kMinimumDistanceM);
    }
    const double toFitWidth = m_floor.widthM / (1 - 2 * kFitMargin) / WidthSeenPerMetre();
    // In a very wide window the margin alone would fill the height.
    const double usableHeight = std::max(1 - 2 * kFitMargin * Aspect(), 0.5);
    const double toFitDepth = m_floor.depthM / 2 / (HalfHeightSeenPerMetre() * usableHeight);
    return std::max({toFitWidth, toFitDepth, kMinimumDistanceM});
}

double CameraRig::DistanceToSeeBuilding() const {
    // A point whose offset from the pivot is a in the camera's axes lies at depth d - a.z in front of a camera at
    // distance d, and is in view while |a.x| and |a.y| stay within that depth times the half width and height seen.
    const double halfWidth = WidthSeenPerMetre() / 2 * (1 - 2 * kFitMargin);
    const double halfHeight = HalfHeightSeenPerMetre() * (1 - 2 * kFitMargin);
    const QQuaternion fromScene = Orientation().conjugated();
    double distance = kMinimumDistanceM;
    for (const double x : {0.0, m_floor.widthM})
        for (const double y : {0.0, m_heightM})
            for (const double z : {0.0, -m_floor.depthM}) {
                const QVector3D a = fromScene.rotatedVector(QVector3D(float(x), float(y), float(z)) - m_pivot);
                distance =
                    std::max({distance, a.z() + std::abs(a.x()) / halfWidth, a.z() + std::abs(a.y()) / halfHeight});
            }
    return distance;
}

void CameraRig::SetDefaultView() {
    SetTopView();
    m_degreesFromVertical = kDefaultViewDegreesFromVertical;
    ShowAngles(m_degreesFromVertical, 0);
    // Tilted, the near half of the building comes closer and grows past the sides; where the distance of the top
    // view is enough, it is kept.
    if (!m_floor.IsEmpty())
        m_distance = std::max(m_distance, DistanceToSeeBuilding());
}

bool CameraRig::CanZoom(bool zoomIn) const {
    if (m_floor.IsEmpty() || m_floor.imagePixels.isEmpty() || m_viewport.isEmpty())
        return false;
    return m_zoomStep != (zoomIn ? kLastZoomStep : 0);
}

void CameraRig::Zoom(bool zoomIn) {
    if (!CanZoom(zoomIn))
        return;
    m_zoomStep = m_zoomStep ? *m_zoomStep + (zoomIn ? 1 : -1) : NextZoomStep(ZoomFactor(), zoomIn);
    m_distance = SearchCameraDistance();
}

double CameraRig::ZoomFactor() const {
    if (m_zoomStep)
        return ZoomStepFactor(*m_zoomStep);
    if (m_floor.IsEmpty() || m_floor.imagePixels.isEmpty() || m_viewport.isEmpty())
        return 1;
    const double widthSeen = m_distance * WidthSeenPerMetre();
    return double(m_viewport.width()) / m_floor.imagePixels.width() * m_floor.widthM / widthSeen;
}

void CameraRig::Orbit(QPointF from, QPointF to, bool fromUpperHalf) {
    const QPointF step = to - from;
    m_yawDegrees = std::remainder(m_yawDegrees + (fromUpperHalf ? -step.x() : step.x()) * kOrbitDegreesPerPixel, 360);

    const double wanted = m_degreesFromVertical + step.y() * kOrbitDegreesPerPixel;
    m_degreesFromVertical =
        wanted > 90 + kOrbitMarginDegrees ? 90 - kOrbitMarginDegrees : std::max(wanted, kOrbitMarginDegrees);
    ShowAngles(m_degreesFromVertical, m_yawDegrees);
}

void CameraRig::Pan(QPointF from, QPointF to) {
    if (m_viewport.isEmpty())
        return;
    const QPointF centre(m_viewport.width() / 2.0, m_viewport.height() / 2.0);
    const SceneRay ahead = RayAt(centre);
    const SceneRay aside = RayAt(centre + to - from);
    const QVector3D slip = ahead.At(float(m_distance)) - aside.At(float(m_distance));

    // The slip alone fades away towards the horizon, so a step along the line of sight is added to it.
    const QPointF step = (from - to) * m_distance * kPanPerPixel;
    const double stepX = -ahead.direction.z() * step.x() - ahead.direction.x() * step.y();
    const double stepZ = ahead.direction.x() * step.x() - ahead.direction.z() * step.y();
    m_pivot += QVector3D(float(slip.x() * std::abs(aside.direction.y()) + stepX), 0, float(slip.z() + stepZ));
    m_shown.offsetM = {m_floor.widthM / 2 - m_pivot.x(), m_floor.depthM / 2 + m_pivot.z()};
}

SceneRay CameraRig::RayAt(QPointF pixel) const {
    QVector3D inCamera(0, 0, -1);
    if (!m_viewport.isEmpty()) {
        inCamera.setX(float((pixel.x() / m_viewport.width() - 0.5) * WidthSeenPerMetre()));
        inCamera.setY(float((0.5 - pixel.y() / m_viewport.height()) * 2 * HalfHeightSeenPerMetre()));
    }
    return {Position(), Orientation().rotatedVector(inCamera).normalized()};
}

std::optional<QVector3D> CameraRig::RayToPlane(QPointF pixel, const ScenePlane& plane) const {
    const SceneRay ray = RayAt(pixel);
    const float approach = QVector3D::dotProduct(plane.normal, ray.direction);
    if (m_viewport.isEmpty() || std::abs(approach) < 1e-6f)
        return std::nullopt;
    const float distance = QVector3D::dotProduct(plane.normal, plane.point - ray.origin) / approach;
    if (distance < 0)
        return std::nullopt;
    // Rounding leaves the hit a little off the plane, and points on the floor must have y = 0 exactly.
    const QVector3D hit = ray.At(distance);
    return hit - plane.normal * QVector3D::dotProduct(plane.normal, hit - plane.point);
}

QPointF CameraRig::Project(QVector3D point) const {
    const QVector3D inCamera = Orientation().conjugated().rotatedVector(point - Position());
    const double depth = -inCamera.z();
    return {(0.5 + inCamera.x() / depth / WidthSeenPerMetre()) * m_viewport.width(),
            (0.5 - inCamera.y() / depth / (2 * HalfHeightSeenPerMetre())) * m_viewport.height()};
}

QVector3D CameraRig::Position() const {
    return m_pivot + Orientation().rotatedVector(QVector3D(0, 0, float(m_distance)));
}

QQuaternion CameraRig::Orientation() const {
    return QQuaternion::fromAxisAndAngle(0, 1, 0, float(m_yawDegrees)) *
           QQuaternion::fromAxisAndAngle(1, 0, 0, float(m_degreesFromVertical - 90));
}

double CameraRig::Aspect() const {
    return m_viewport.isEmpty() ? 1 : double(m_viewport.width()) / m_viewport.height();
}

double CameraRig::WidthSeenPerMetre() const {
    return 2 * HalfHeightSeenPerMetre() * Aspect();
}

void CameraRig::ShowAngles(double degreesFromVertical, double rotationDegrees) {
    constexpr double kSnapDegrees = kOrbitMarginDegrees + 1e-9;
    if (degreesFromVertical <= kSnapDegrees)
        m_shown.tiltDegrees = 90;
    else if (degreesFromVertical >= 90 - kSnapDegrees)
        m_shown.tiltDegrees = 0;
    else
        m_shown.tiltDegrees = 90 - degreesFromVertical;
    m_shown.rotationDegrees = rotationDegrees < 0 ? rotationDegrees + 360 : std::abs(rotationDegrees);
}
