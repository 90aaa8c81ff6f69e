#include "engine/geometry/Tracking.h"

TrackingPlane::TrackingPlane(const Coordinates& coordIn, const Direction& dirIn) : normal(dirIn), planePoint(coordIn) {
    constexpr const char* signature =
        "TrackingPlane::TrackingPlane(const Coordinates& coordIn, const Direction& dirIn)";
    Logging& log = statusLog_p();
    log << signature << "\nbuild trackingPlane\nplanePoint: \n";
    planePoint.Print();
    log << "normal \n";
    normal.Print();
    log << signature << " done\n";
}

std::unique_ptr<Coordinates> TrackingPlane::getPoint(const Coordinates& startPoint,
                                                     const Coordinates& finishPoint) const {
    constexpr double nearestHit = 1e-6;
    const double approach = normal.DotDiff(finishPoint, startPoint);
    if (approach == 0.0)
        return nullptr;
    statusLog_p() << "work out projection of line on axis3 - numerator\n";
    const double t = normal.DotDiff(planePoint, startPoint) / approach;
    if (t < nearestHit && !acceptBehind)
        return nullptr;

    auto hit = std::make_unique<Coordinates>(finishPoint);
    *hit -= startPoint;
    *hit *= t;
    *hit += startPoint;
    statusLog_p() << "hit coordinates:\n";
    hit->Print();
    return hit;
}

bool TrackingPlane::Print() {
    statusLog_p() << "TrackingPlane...\nnormal...\n";
    normal.Print();
    statusLog_p() << "planePoint...\n";
    return planePoint.Print();
}

std::unique_ptr<Coordinates> TrackingLine::getPoint(const Coordinates& startPoint,
                                                    const Coordinates& finishPoint) const {
    constexpr const char* signature = "TrackingLine::getPoint(Coordinates& startPoint, Coordinates& finishPoint)";
    statusLog_p() << signature << "\n";
    statusLog_p().IndentIncrease(2);

    // The line comes nearest to the ray where it crosses the plane of the ray and their common perpendicular.
    const Direction ray(finishPoint - startPoint);
    Direction normal(3);
    normal.SetCross(ray, dir);
    normal.SetCross(normal, ray);
    TrackingPlane plane(startPoint, normal);
    plane.acceptBehind = true;
    Coordinates further(linePoint);
    further += dir;

    statusLog_p().IndentDecrease(2);
    statusLog_p() << signature << " done\n";
    return plane.getPoint(linePoint, further);
}

bool TrackingLine::Print() {
    Logging& log = statusLog_p();
    log << "TrackingLine::print()...\n";
    const LogIndent indent(log);
    log << "dir...\n";
    dir.Print();
    log << "linePoint...\n";
    return linePoint.Print();
}

void SetTrackingTarget(TrackingTarget target, const Coordinates& point, const Direction& direction) {
    if (target == TrackingTarget::Line)
        Renderable::targetLine = std::make_shared<TrackingLine>(point, direction);
    else
        Renderable::targetPlane = std::make_shared<TrackingPlane>(point, direction);
}

std::unique_ptr<Coordinates> PickTrackedPoint(const TrackEvent* event) {
    if (!event || !event->startPoint || !event->finishPoint)
        return nullptr;
    if (Renderable::targetPlane)
        return Renderable::targetPlane->getPoint(*event->startPoint, *event->finishPoint);
    if (Renderable::targetLine)
        return Renderable::targetLine->getPoint(*event->startPoint, *event->finishPoint);
    return nullptr;
}
