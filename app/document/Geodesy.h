#pragma once

#include "app/document/Records.h"

#include <QPointF>

inline constexpr double kUnsetDegrees = 2147483648.0;

struct GeoPoint {
    double longitude = kUnsetDegrees;
    double latitude = kUnsetDegrees;

    bool operator==(const GeoPoint&) const = default;
};

/// Ties the floor plan to the globe.
struct GpsReference {
    GeoPoint gpsPosition;
    QPoint gpsMapPosition{kUnsetCoordinate, kUnsetCoordinate}; ///< the survey point that lies there
    int mapNorth = 0; ///< degrees clockwise from the top of the plan to true north

    bool IsSet() const { return gpsPosition.longitude != kUnsetDegrees && gpsPosition.latitude != kUnsetDegrees; }
    /// Survey millimetres to degrees, and back. Both need a reference that is set.
    GeoPoint GeoFromMap(double xMm, double yMm) const;
    QPointF MapFromGeo(const GeoPoint& point) const;
    bool operator==(const GpsReference&) const = default;
};

/// The offset (x, y) turned counter-clockwise.
double RotateNorthX(int northDegrees, double x, double y);
double RotateNorthY(int northDegrees, double x, double y);

/// Where an offset along the plan's axes leads from the reference point, in degrees.
double OffsetLongitude(int northDegrees, double longitude, double latitude, double dxKm, double dyKm);
double OffsetLatitude(int northDegrees, double longitude, double latitude, double dxKm, double dyKm);
