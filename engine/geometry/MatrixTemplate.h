#pragma once

#include "engine/geometry/VectorQUICK.h"
#include "engine/objects/Component.h"
#include "engine/objects/ObjectMemory.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

/// A matrix's two buffers in one block of zeroed values, held in the matrix itself up to those of a 4 x 1 column: a
/// scene holds a great many points and directions, and a block of the heap for each cost as much as all else that
/// making one takes.
template <typename X>
class MatrixStore {
public:
    MatrixStore() : m_data(m_inline) {}
    MatrixStore(const MatrixStore&) = delete;
    MatrixStore& operator=(const MatrixStore&) = delete;

    bool empty() const { return m_size == 0; }
    X* data() { return m_data; }
    /// As many zeros, as std::vector's assign would leave.
    void AssignZeros(std::size_t count) {
        if (count <= inlineCount) {
            m_heap.reset();
            m_capacity = 0;
            m_data = m_inline;
        } else if (count > m_capacity) {
            // The allocator refuses a count whose bytes would not fit in a size, as new[] did.
            m_heap = Values(ObjectMemory::Allocator<X>().allocate(count), GiveBack{count});
            m_capacity = count;
            m_data = m_heap.get();
        }
        m_size = count;
        std::fill_n(data(), count, X(0));
    }
    void Zero() { std::fill_n(data(), m_size, X(0)); }

private:
    static_assert(std::is_trivially_destructible_v<X>);
    /// Larger values come from the scene's small blocks, as the points and directions themselves do.
    struct GiveBack {
        std::size_t count = 0;
        void operator()(X* values) const noexcept { ObjectMemory::Allocator<X>().deallocate(values, count); }
    };
    using Values = std::unique_ptr<X[], GiveBack>;

    static constexpr std::size_t inlineCount = 8;
    X m_inline[inlineCount]; ///< Left unset until a shape is given, as the values are zeroed then.
    Values m_heap;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
    X* m_data; ///< The inline values or the heap's, whichever hold them.
};

/// A dense row-major matrix that is also a component; as n x 1 it is the engine's general vector.
///
/// It holds two buffers of one shape: the raw values, in the owner's own frame, and the transformed values, in the
/// frame above, which share one allocation. Every operation works on the buffer that Transformed() selected. After a
/// change the next read renormalises a direction, unless it passes `noUpdate`; so even reading is for one thread at a
/// time. Only `double` is instantiated.
template <typename X>
class MatrixTemplate : public Component {
public:
    /// The identity when square, else zero. A dimension below 1 counts as 1.
    MatrixTemplate(int rows, int columns);
    /// Takes the source's selector and selected values only.
    MatrixTemplate(const MatrixTemplate& source);
    MatrixTemplate& operator=(const MatrixTemplate& source);

    // Shape

    /// Another shape zeroes both buffers.
    void SetDim(int rows, int columns);
    /// Keeps the selected values that fit, and fills the rest from the identity.
    void UpdateDim(int rows, int columns);
    /// 1 asks for the rows, 2 for the columns.
    int GetDim(int which) const { return which == 1 ? dim1 : which == 2 ? dim2 : -1; }
    int Rows() const { return dim1; }
    int Columns() const { return dim2; }
    int Count() const { return dim1 * dim2; }
    bool SetIdentity();
    /// Zeroes both buffers.
    bool SetZero();
    bool Transformed(bool select) {
        transformed = select;
        return true;
    }
    bool IsTransformed() const { return transformed; }

    // Elements. Get answers a miss with a spare cell holding -1; quickGet and quickSet trust the index. Writing
    // through a pointer does not count as a change.

    X* Get(int index, bool noUpdate = false) { return Cell(index, noUpdate); }
    X* Get(int row, int column, bool noUpdate = false) { return Cell(FlatIndex(row, column), noUpdate); }
    const X* Get(int index, bool noUpdate = false) const { return Cell(index, noUpdate); }
    const X* Get(int row, int column, bool noUpdate = false) const { return Cell(FlatIndex(row, column), noUpdate); }
    X* quickGet(int index, bool noUpdate = false) { return Values(noUpdate) + index; }
    X* quickGet(int row, int column, bool noUpdate = false) { return Values(noUpdate) + row * dim2 + column; }
    const X* quickGet(int index, bool noUpdate = false) const { return Values(noUpdate) + index; }
    X* getData(bool noUpdate = false) { return Values(noUpdate); }
    const X* getData(bool noUpdate = false) const { return Values(noUpdate); }
    /// The value that Get points at.
    X operator[](int index) const { return *Get(index); }
    /// The raw values, whichever buffer is selected.
    const X* RawData() const { return transformed ? m_values.data() : Values(false); }

    bool quickSet(int index, X value) {
        Values(true)[index] = value;
        changed = true;
        return true;
    }
    bool quickSet(int row, int column, X value) { return quickSet(row * dim2 + column, value); }
    bool SetValue(int index, X value) { return index >= 0 && index < Count() && quickSet(index, value); }
    bool SetValue(int row, int column, X value) { return SetValue(FlatIndex(row, column), value); }
    /// A matrix that holds another number of values becomes a column first.
    bool SetValues(X x, X y);
    bool SetValues(X x, X y, X z);
    bool SetValues(X x, X y, X z, X w);
    /// Takes the shape and the row-major `values`, which lie outside this matrix, into the selected buffer.
    void Assign(int rows, int columns, const X* values);
    /// Takes the source's selector, shape and selected values.
    bool Copy(const MatrixTemplate& source);
    /// As Copy, but into the buffer that this matrix has selected.
    bool CopyTr(const MatrixTemplate& source);

    // Length

    bool UpdateChanges() const;
    void CalcLength() const;
    X GetLength() const;
    /// False for a zero vector, which stays as it is.
    bool Normalise();
    bool SetLength(X newLength);

    // Arithmetic. Sums and differences need an operand of the same shape, and do nothing with another.

    MatrixTemplate& operator*=(X factor);
    MatrixTemplate& operator/=(X divisor);
    bool operator+=(const MatrixTemplate& other) { return PlusProd(other, 1); }
    bool operator-=(const MatrixTemplate& other) { return PlusProd(other, -1); }
    /// this += factor x other
    bool PlusProd(const MatrixTemplate& other, X factor);
    MatrixTemplate operator-(const MatrixTemplate& other) const;
    /// Shapes that do not fit give a newly constructed matrix. The products below, Transpose and Invert leave their
    /// result in the raw buffer and select it.
    MatrixTemplate operator*(const MatrixTemplate& other) const;
    /// this := this x other
    MatrixTemplate& operator*=(const MatrixTemplate& other);
    /// this := other x this
    MatrixTemplate& operator^=(const MatrixTemplate& other);
    bool Transpose();

    // Vectors. The products and the distance are -1 for unequal shapes.

    X Dot(const MatrixTemplate& other) const;
    X diff(const MatrixTemplate& other) const;
    /// this . (a - b)
    X DotDiff(const MatrixTemplate& a, const MatrixTemplate& b) const;
    /// (a - this) . (b - this)
    X DiffDot(const MatrixTemplate& a, const MatrixTemplate& b) const;
    /// a x b of two 3 x 1 vectors; this may be one of them.
    bool SetCross(const MatrixTemplate& a, const MatrixTemplate& b);
    /// Degrees; 0 when a vector has no length.
    X Angle(const MatrixTemplate& other) const;
    /// The angle at this point between the directions to a and to b.
    X Angle(const MatrixTemplate& a, const MatrixTemplate& b) const;
    /// tan(Omega / 2) for the solid angle Omega of a triangle seen from the origin: a relative weight.
    static X GetSolidAngle(const MatrixTemplate& a, const MatrixTemplate& b, const MatrixTemplate& c);
    static X GetSolidAngle(const VectorQUICK& a, const VectorQUICK& b, const VectorQUICK& c);

    // Square matrices of order 2 or more

    /// 0 for any other shape.
    X Determinant() const;
    /// Of the leading square block of that order.
    X Determinant(int, int, int order) const;
    /// The minor: the determinant without that row and column, with no sign applied.
    X Cofactor(int row, int column) const;
    /// False, changing nothing, for a singular matrix.
    bool Invert();

    bool FromXml(CElement* element) override;
    bool ToXml(CElement* element, bool compact) override;
    bool QuickSetToChildren(bool) override { return true; }
    bool QuickSetFromChildren() override;
    bool Print() override;

protected:
    /// For a subclass of its own type, so that the matrix's own type is never named only to be renamed: its name is
    /// longer than a string holds without the heap.
    MatrixTemplate(int rows, int columns, StaticText typeName);
    MatrixTemplate(const MatrixTemplate& source, StaticText typeName);

    bool normaliseOnChange = false;

private:
    X* Values(bool noUpdate) const {
        if (changed && !noUpdate)
            UpdateChanges();
        return transformed ? m_values.data() + Count() : m_values.data();
    }
    X* Cell(int index, bool noUpdate) const {
        return index >= 0 && index < Count() ? Values(noUpdate) + index : &spareValue;
    }
    int FlatIndex(int row, int column) const {
        return row >= 0 && row < dim1 && column >= 0 && column < dim2 ? row * dim2 + column : -1;
    }
    bool SameShape(const MatrixTemplate& other) const { return dim1 == other.dim1 && dim2 == other.dim2; }
    bool DivideByLength() const;
    void SetColumn(std::initializer_list<X> values);
    void SetProduct(const MatrixTemplate& left, const MatrixTemplate& right);
    bool SetStoredShape(int rows, int columns);

    bool transformed = false;
    mutable bool changed = true;
    int dim1 = 0;
    int dim2 = 0;
    /// The raw values and then the transformed ones, in one block.
    mutable MatrixStore<X> m_values;
    mutable X length = 0;
    mutable X spareValue = -1;
};

extern template class MatrixTemplate<double>;
