#include "engine/geometry/VectorQUICK.h"

#include "engine/geometry/MatrixTemplate.h"

VectorQUICK VectorQUICK::FromMatrix(const MatrixTemplate<double>& matrix) {
    VectorQUICK vector(matrix[0], matrix[1], matrix[2]);
    if (matrix.Rows() > 3) {
        vector.w = matrix[3];
        vector.dim = 4;
    }
    return vector;
}
