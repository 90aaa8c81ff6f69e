#pragma once

#include "engine/geometry/Coordinates.h"
#include "engine/geometry/Direction.h"

#include <memory>
#include <vector>

class Rotation;
class Translation;

/// A homogeneous matrix that carries column vectors from a frame into the frame above it, and back.
///
/// A forward transform reads its input's raw values and leaves the result in the output's transformed buffer; an
/// inverse one reads the selected values and leaves the result in the raw buffer. The buffer written stays selected.
/// Input and output may be one object. In three dimensions no transform allocates.
class Transformation : public SimObject {
public:
    explicit Transformation(int dimension = 3);
    Transformation(const Transformation& other);

    /// Back to the identity. A transformation takes no id.
    bool Initialize() override;
    using SimObject::SetActions;
    bool SetActions() { return true; }
    bool PostProcess() { return true; }
    bool print() { return transMatrix.Print(); }

    /// What is added first acts first.
    bool Add(const Transformation& other);
    bool Add(const Translation& translation);
    bool Add(const Rotation& rotation);
    /// Scales the diagonal only, so it belongs before any rotation.
    bool AddScale(double factor);

    bool Transform(const Coordinates& in, Coordinates& out) const;
    bool Transform(Coordinates& point) const { return Transform(point, point); }
    bool Transform(const Direction& in, Direction& out) const;
    bool Transform(Direction& direction) const { return Transform(direction, direction); }
    bool Transform(double x, double y, double z, double& xOut, double& yOut, double& zOut) const;
    bool Transform(double& x, double& y, double& z) const { return Transform(x, y, z, x, y, z); }
    CoordQUICK TransformPoint(const VectorQUICK& point) const;
    DirQUICK TransformDirection(const VectorQUICK& direction) const;

    /// False, changing nothing, when the matrix is singular.
    bool TransformInv(const Coordinates& in, Coordinates& out);
    bool TransformInv(Coordinates& point) { return TransformInv(point, point); }
    bool TransformInv(const Direction& in, Direction& out);
    bool TransformInv(Direction& direction) { return TransformInv(direction, direction); }

    /// Sixteen floats in column-major order, for three dimensions only.
    bool ToMatrix(float* values) const;
    bool FromMatrix(const float* values);

    /// From Earth-centred metres to a frame on the surface at the centre of a box of degrees, with z up.
    static std::unique_ptr<Transformation> getTransGPS2XYZ(float longitude1, float longitude2, float latitude1,
                                                           float latitude2);

    MatrixTemplate<double> transMatrix;

private:
    const double* Inverse();

    /// The matrix as it was when it was last inverted, and its inverse, which is empty when there is none.
    std::vector<double> m_inverted;
    std::vector<double> m_inverse;
};
