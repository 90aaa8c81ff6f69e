#include "engine/geometry/MatrixTemplate.h"

#include "engine/base/NumberText.h"
#include "engine/geometry/DenseMaths.h"

#include <algorithm>
#include <cmath>

namespace {

/// Far more than any object needs, and little enough that a damaged file cannot exhaust the memory.
constexpr long long maxStoredValues = 1 << 20;

constexpr int shapeMismatch = -1;

} // namespace

template <typename X>
MatrixTemplate<X>::MatrixTemplate(int rows, int columns) : MatrixTemplate(rows, columns, "MatrixTemplate<X>") {}

template <typename X>
MatrixTemplate<X>::MatrixTemplate(int rows, int columns, StaticText typeName) : Component(typeName) {
    SetDim(rows, columns);
    SetIdentity();
}

template <typename X>
MatrixTemplate<X>::MatrixTemplate(const MatrixTemplate& source) : MatrixTemplate(source, "MatrixTemplate<X>") {}

template <typename X>
MatrixTemplate<X>::MatrixTemplate(const MatrixTemplate& source, StaticText typeName) : Component(source) {
    objTypeStr = typeName;
    Copy(source);
}

template <typename X>
MatrixTemplate<X>& MatrixTemplate<X>::operator=(const MatrixTemplate& source) {
    Copy(source);
    return *this;
}

template <typename X>
void MatrixTemplate<X>::SetDim(int rows, int columns) {
    if (rows == dim1 && columns == dim2 && !m_values.empty())
        return;
    dim1 = std::max(rows, 1);
    dim2 = std::max(columns, 1);
    const std::size_t count = static_cast<std::size_t>(dim1) * dim2;
    m_values.AssignZeros(2 * count);
    changed = true;
}

template <typename X>
void MatrixTemplate<X>::UpdateDim(int rows, int columns) {
    if (rows == dim1 && columns == dim2)
        return;
    const std::vector<X> old(Values(false), Values(false) + Count());
    const int oldRows = dim1;
    const int oldColumns = dim2;
    SetDim(rows, columns);
    for (int row = 0; row < dim1; ++row) {
        for (int column = 0; column < dim2; ++column) {
            const bool kept = row < oldRows && column < oldColumns;
            quickSet(row, column, kept ? old[row * oldColumns + column] : X(row == column));
        }
    }
}

template <typename X>
bool MatrixTemplate<X>::SetIdentity() {
    if (dim1 != dim2)
        return false;
    SetIdentityMatrix(Values(true), dim1);
    changed = true;
    return true;
}

template <typename X>
bool MatrixTemplate<X>::SetZero() {
    m_values.Zero();
    changed = true;
    return true;
}

template <typename X>
void MatrixTemplate<X>::SetColumn(std::initializer_list<X> values) {
    const int count = static_cast<int>(values.size());
    if (Count() != count)
        SetDim(count, 1);
    std::ranges::copy(values, Values(true));
    changed = true;
}

template <typename X>
bool MatrixTemplate<X>::SetValues(X x, X y) {
    SetColumn({x, y});
    return true;
}

template <typename X>
bool MatrixTemplate<X>::SetValues(X x, X y, X z) {
    SetColumn({x, y, z});
    return true;
}

template <typename X>
bool MatrixTemplate<X>::SetValues(X x, X y, X z, X w) {
    SetColumn({x, y, z, w});
    return true;
}

template <typename X>
void MatrixTemplate<X>::Assign(int rows, int columns, const X* values) {
    SetDim(rows, columns);
    std::copy_n(values, Count(), Values(true));
    changed = true;
}

template <typename X>
bool MatrixTemplate<X>::Copy(const MatrixTemplate& source) {
    transformed = source.transformed;
    return CopyTr(source);
}

template <typename X>
bool MatrixTemplate<X>::CopyTr(const MatrixTemplate& source) {
    if (&source != this)
        Assign(source.dim1, source.dim2, source.Values(false));
    return true;
}

template <typename X>
bool MatrixTemplate<X>::UpdateChanges() const {
    if (!changed)
        return true;
    // The length is measured afresh wherever it is read, so only a direction that keeps itself whole needs it now.
    if (normaliseOnChange) {
        CalcLength();
        DivideByLength();
    }
    changed = false;
    return true;
}

template <typename X>
void MatrixTemplate<X>::CalcLength() const {
    const X* values = Values(true);
    X sum = 0;
    for (int i = 0; i < Count(); ++i)
        sum += values[i] * values[i];
    length = std::sqrt(sum);
}

template <typename X>
X MatrixTemplate<X>::GetLength() const {
    // The other buffer may have been selected since the last change.
    UpdateChanges();
    CalcLength();
    return length;
}

template <typename X>
bool MatrixTemplate<X>::DivideByLength() const {
    if (length == 0)
        return false;
    X* values = Values(true);
    for (int i = 0; i < Count(); ++i)
        values[i] /= length;
    CalcLength();
    return true;
}

template <typename X>
bool MatrixTemplate<X>::Normalise() {
    CalcLength();
    return DivideByLength();
}

template <typename X>
bool MatrixTemplate<X>::SetLength(X newLength) {
    const X oldLength = GetLength();
    *this *= oldLength == 0 ? 0 : newLength / oldLength;
    return true;
}

template <typename X>
MatrixTemplate<X>& MatrixTemplate<X>::operator*=(X factor) {
    std::for_each_n(Values(false), Count(), [factor](X& value) { value *= factor; });
    changed = true;
    return *this;
}

template <typename X>
MatrixTemplate<X>& MatrixTemplate<X>::operator/=(X divisor) {
    std::for_each_n(Values(false), Count(), [divisor](X& value) { value /= divisor; });
    changed = true;
    return *this;
}

template <typename X>
bool MatrixTemplate<X>::PlusProd(const MatrixTemplate& other, X factor) {
    if (!SameShape(other))
        return false;
    const X* terms = other.Values(false);
    X* values = Values(false);
    for (int i = 0; i < Count(); ++i)
        values[i] += factor * terms[i];
    changed = true;
    return true;
}

template <typename X>
MatrixTemplate<X> MatrixTemplate<X>::operator-(const MatrixTemplate& other) const {
    MatrixTemplate difference(dim1, dim2);
    difference.CopyTr(*this);
    difference -= other;
    return difference;
}

template <typename X>
void MatrixTemplate<X>::SetProduct(const MatrixTemplate& left, const MatrixTemplate& right) {
    const int rows = left.dim1;
    const int columns = right.dim2;
    WorkValues product(static_cast<std::size_t>(rows) * columns);
    if (left.dim2 == right.dim1)
        MultiplyMatrices(left.Values(false), right.Values(false), rows, left.dim2, columns, product.data());
    else if (rows == columns)
        SetIdentityMatrix(product.data(), rows);
    transformed = false;
    Assign(rows, columns, product.data());
}

template <typename X>
MatrixTemplate<X> MatrixTemplate<X>::operator*(const MatrixTemplate& other) const {
    MatrixTemplate product(dim1, other.dim2);
    product.SetProduct(*this, other);
    return product;
}

template <typename X>
MatrixTemplate<X>& MatrixTemplate<X>::operator*=(const MatrixTemplate& other) {
    SetProduct(*this, other);
    return *this;
}

template <typename X>
MatrixTemplate<X>& MatrixTemplate<X>::operator^=(const MatrixTemplate& other) {
    SetProduct(other, *this);
    return *this;
}

template <typename X>
bool MatrixTemplate<X>::Transpose() {
    const X* values = Values(false);
    WorkValues transposed(Count());
    for (int row = 0; row < dim1; ++row) {
        for (int column = 0; column < dim2; ++column)
            transposed[column * dim1 + row] = values[row * dim2 + column];
    }
    transformed = false;
    Assign(dim2, dim1, transposed.data());
    return true;
}

template <typename X>
X MatrixTemplate<X>::Dot(const MatrixTemplate& other) const {
    if (!SameShape(other))
        return shapeMismatch;
    X sum = 0;
    for (int i = 0; i < Count(); ++i)
        sum += *quickGet(i) * *other.quickGet(i);
    return sum;
}

template <typename X>
X MatrixTemplate<X>::diff(const MatrixTemplate& other) const {
    return SameShape(other) ? std::sqrt(DiffDot(other, other)) : shapeMismatch;
}

template <typename X>
X MatrixTemplate<X>::DotDiff(const MatrixTemplate& a, const MatrixTemplate& b) const {
    if (!SameShape(a) || !SameShape(b))
        return shapeMismatch;
    X sum = 0;
    for (int i = 0; i < Count(); ++i)
        sum += *quickGet(i) * (*a.quickGet(i) - *b.quickGet(i));
    return sum;
}

template <typename X>
X MatrixTemplate<X>::DiffDot(const MatrixTemplate& a, const MatrixTemplate& b) const {
    if (!SameShape(a) || !SameShape(b))
        return shapeMismatch;
    X sum = 0;
    for (int i = 0; i < Count(); ++i)
        sum += (*a.quickGet(i) - *quickGet(i)) * (*b.quickGet(i) - *quickGet(i));
    return sum;
}

template <typename X>
bool MatrixTemplate<X>::SetCross(const MatrixTemplate& a, const MatrixTemplate& b) {
    if (a.dim1 != 3 || a.dim2 != 1 || !a.SameShape(b) || Count() < 3)
        return false;
    VectorQUICK cross(3);
    cross.SetCross(CoordQUICK(a), CoordQUICK(b));
    for (int i = 0; i < 3; ++i)
        quickSet(i, cross.Get(i));
    return true;
}

template <typename X>
X MatrixTemplate<X>::Angle(const MatrixTemplate& other) const {
    return AngleFromDot(Dot(other), GetLength() * other.GetLength());
}

template <typename X>
X MatrixTemplate<X>::Angle(const MatrixTemplate& a, const MatrixTemplate& b) const {
    return AngleFromDot(DiffDot(a, b), diff(a) * diff(b));
}

template <typename X>
X MatrixTemplate<X>::GetSolidAngle(const MatrixTemplate& a, const MatrixTemplate& b, const MatrixTemplate& c) {
    return GetSolidAngle(CoordQUICK(a), CoordQUICK(b), CoordQUICK(c));
}

/// After Van Oosterom and Strackee.
template <typename X>
X MatrixTemplate<X>::GetSolidAngle(const VectorQUICK& a, const VectorQUICK& b, const VectorQUICK& c) {
    VectorQUICK normal(3);
    normal.SetCross(b, c);
    const double volume = a.Dot(normal);
    if (volume == 0.0)
        return 0;
    const double lengthA = a.GetLength();
    const double lengthB = b.GetLength();
    const double lengthC = c.GetLength();
    return std::abs(volume /
                    (lengthA * lengthB * lengthC + a.Dot(b) * lengthC + a.Dot(c) * lengthB + b.Dot(c) * lengthA));
}

template <typename X>
X MatrixTemplate<X>::Determinant() const {
    if (dim1 != dim2) {
        statusLog_p() << "MatrixTemplate<X>::Determinant() - dim1 != dim2\n";
        return 0;
    }
    if (dim1 == 1) {
        statusLog_p() << "MatrixTemplate<X>::Determinant() - dim1 = dim2 = 1\n";
        return 0;
    }
    return Determinant(0, 0, dim1);
}

template <typename X>
X MatrixTemplate<X>::Determinant(int, int, int order) const {
    if (order < 1 || order > std::min(dim1, dim2))
        return 0;
    WorkValues block(static_cast<std::size_t>(order) * order);
    for (int row = 0; row < order; ++row)
        std::copy_n(Get(row, 0), order, &block[row * order]);
    return EliminateToDeterminant(block.data(), order);
}

template <typename X>
X MatrixTemplate<X>::Cofactor(int row, int column) const {
    if (dim1 != dim2 || FlatIndex(row, column) < 0)
        return 0;
    WorkValues minor(Count());
    int next = 0;
    for (int i = 0; i < Count(); ++i) {
        if (i / dim2 != row && i % dim2 != column)
            minor[next++] = *quickGet(i);
    }
    return EliminateToDeterminant(minor.data(), dim1 - 1);
}

template <typename X>
bool MatrixTemplate<X>::Invert() {
    statusLog_p() << "MatrixTemplate<X>::Invert() .. start\n";
    WorkValues inverse(Count());
    if (dim1 != dim2 || dim1 == 1 || !InvertMatrix(Values(false), dim1, inverse.data())) {
        statusLog_p() << "MatrixTemplate<X>::Invert() .. finish - fail\n";
        return false;
    }
    transformed = false;
    Assign(dim1, dim2, inverse.data());
    statusLog_p() << "MatrixTemplate<X>::Invert() .. finish\n";
    return true;
}

template <typename X>
bool MatrixTemplate<X>::SetStoredShape(int rows, int columns) {
    if (static_cast<long long>(std::max(rows, 1)) * std::max(columns, 1) > maxStoredValues) {
        errorLog_p() << "the matrix \"" << name << "\" is too large: " << rows << " x " << columns << "\n";
        return false;
    }
    // What is stored is in the owner's frame, and the next transformation starts from the raw buffer.
    transformed = false;
    SetDim(rows, columns);
    return true;
}

template <typename X>
bool MatrixTemplate<X>::FromXml(CElement* element) {
    if (!Component::FromXml(element))
        return false;
    int rows = dim1;
    int columns = dim2;
    GetParameterValue(PN_DIM1, rows);
    GetParameterValue(PN_DIM2, columns);
    if (!SetStoredShape(rows, columns))
        return false;
    for (int i = 0; i < Count(); ++i) {
        if (double value = 0; GetParameterIndexValue(PN_VAL, i, value))
            quickSet(i, value);
    }
    return true;
}

template <typename X>
bool MatrixTemplate<X>::ToXml(CElement* element, bool compact) {
    // Under a placed parent the loaded values are transformed anew; saving the transformed ones would move the point
    // a little further with every save.
    const X* values = parent && parent->hasLayout ? RawData() : Values(false);
    SetQuickParameterValue(PN_DIM1, dim1, PU_NON, PM_ONE, -1);
    SetQuickParameterValue(PN_DIM2, dim2, PU_NON, PM_ONE, -1);
    std::string caption = name + " = {";
    for (int i = 0; i < Count(); ++i) {
        SetQuickParameterValue(PN_VAL, values[i], PU_NON, PM_ONE, i);
        caption += (i > 0 ? "," : "") + FormatGeneral(values[i]);
    }
    SetCaption(caption + "}");
    autoCaption = true;
    return Component::ToXml(element, compact);
}

template <typename X>
bool MatrixTemplate<X>::QuickSetFromChildren() {
    SimObject::QuickSetFromChildren();
    int rows = 0;
    int columns = 0;
    if (!GetParameterValue(PN_DIM1, rows) || !GetParameterValue(PN_DIM2, columns) || !SetStoredShape(rows, columns))
        return false;
    for (int i = 0; i < Count(); ++i) {
        double value = 0;
        if (!GetParameterIndexValue(PN_VAL, i, value))
            return false;
        quickSet(i, value);
    }
    return true;
}

template <typename X>
bool MatrixTemplate<X>::Print() {
    Logging& log = statusLog_p();
    if (!log.IsEnabled())
        return true;
    log << "matrix:\n";
    for (int row = 0; row < dim1; ++row) {
        for (int column = 0; column < dim2; ++column)
            log << *Get(row, column) << " .. ";
        log << "\n";
    }
    const X determinant = Determinant();
    log << "det = " << determinant << "\nlength = " << GetLength() << "\n";
    return true;
}

template class MatrixTemplate<double>;
