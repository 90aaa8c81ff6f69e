#pragma once

#include "engine/geometry/Vec3.h"

#include <memory>

class Interface;
class Ray;

/// A ray that passes close by an edge of a mesh.
struct RayFaceMiss {
    std::shared_ptr<Ray> ray;       ///< A copy of the passing ray, whose prevRay is that ray.
    Interface* interface = nullptr; ///< Whose edge it is.
    double alongDist = 0.0;         ///< Along the ray to its closest approach.
    double missDist = 0.0;          ///< From the ray to the edge there.
    CoordQUICK edgePoint;
    DirQUICK faceDir; ///< From the edge straight into the face.
    DirQUICK edgeDir;
    DirQUICK faceNormal;
};

/// A point of an edge from which the interface will send a fan of rays on its next turn.
struct DiffractSource {
    std::shared_ptr<Ray> ray; ///< Taken over from the RayFaceMiss.
    CoordQUICK edgePoint;
    DirQUICK faceDir;
    DirQUICK edgeDir;
    double angle = 0.0; ///< Degrees between the ray and faceDir.
    double missDist = 0.0;
};
