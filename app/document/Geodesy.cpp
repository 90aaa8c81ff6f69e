#include "app/document/Geodesy.h"

#include <QtMath>

#include <cmath>

namespace {

constexpr double kMmPerKm = 1e6;

double EarthRadiusKm(double latitudeRadians) {
    return 6378 - 21 * std::sin(latitudeRadians);
}

} // namespace

double RotateNorthX(int northDegrees, double x, double y) {
    const double angle = qDegreesToRadians(double(northDegrees));
    return x * std::cos(angle) - y * std::sin(angle);
}

double RotateNorthY(int northDegrees, double x, double y) {
    const double angle = qDegreesToRadians(double(northDegrees));
    return x * std::sin(angle) + y * std::cos(angle);
}

double OffsetLongitude(int northDegrees, double longitude, double latitude, double dxKm, double dyKm) {
    const double phi = qDegreesToRadians(latitude);
    const double arc = RotateNorthX(northDegrees, dxKm, dyKm) / EarthRadiusKm(phi);
    return longitude +
           qRadiansToDegrees(std::atan2(std::sin(arc) * std::cos(phi), std::cos(arc) - std::sin(phi) * std::sin(phi)));
}

double OffsetLatitude(int northDegrees, double /*longitude*/, double latitude, double dxKm, double dyKm) {
    const double phi = qDegreesToRadians(latitude);
    const double arc = RotateNorthY(northDegrees, dxKm, dyKm) / EarthRadiusKm(phi);
    return qRadiansToDegrees(std::asin(std::sin(phi + arc)));
}

GeoPoint GpsReference::GeoFromMap(double xMm, double yMm) const {
    const double dxKm = (xMm - gpsMapPosition.x()) / kMmPerKm;
    const double dyKm = (yMm - gpsMapPosition.y()) / kMmPerKm;
    return {OffsetLongitude(mapNorth, gpsPosition.longitude, gpsPosition.latitude, dxKm, dyKm),
            OffsetLatitude(mapNorth, gpsPosition.longitude, gpsPosition.latitude, dxKm, dyKm)};
}

QPointF GpsReference::MapFromGeo(const GeoPoint& point) const {
    // Flat-earth inverse: over a few kilometres it is off by less than a millimetre.
    const double phi = qDegreesToRadians(gpsPosition.latitude);
    const double mmPerDegree = qDegreesToRadians(EarthRadiusKm(phi) * kMmPerKm);
    const double east = std::remainder(point.longitude - gpsPosition.longitude, 360) * mmPerDegree * std::cos(phi);
    const double north = (point.latitude - gpsPosition.latitude) * mmPerDegree;
    return QPointF(gpsMapPosition) +
           QPointF(RotateNorthX(-mapNorth, east, north), RotateNorthY(-mapNorth, east, north));
}
