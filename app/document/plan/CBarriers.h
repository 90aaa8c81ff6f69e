#pragma once

#include <QMap>

/// A place in the planning scene, in metres: x to the right from the plan's left edge, y up from the floor, and z from
/// minus the plan's depth at its top edge to 0 at its bottom edge.
struct ScenePoint {
    float x = 0;
    float y = 0;
    float z = 0;

    bool operator==(const ScenePoint&) const = default;
};

/// Files hold these numbers.
enum class BarrierType {
    Wall = 1,
    Table,
    Cabinet,
    Desk,
    Counter,
    Rack,
    OpenShelves,
    Bookcase,
    Partition,
    ExteriorWall,
    Window,
    Door
};

constexpr bool IsWall(BarrierType type) {
    return type == BarrierType::Wall || type == BarrierType::Partition || type == BarrierType::ExteriorWall;
}

constexpr bool IsOpening(BarrierType type) {
    return type == BarrierType::Window || type == BarrierType::Door;
}

inline constexpr int kNoMaterial = -1;

/// A wall, a piece of furniture, a window or a door. Lengths are metres, also where the user gave a percentage.
struct _Barrier {
    int id = -1;
    ScenePoint start;
    ScenePoint end;
    BarrierType type = BarrierType::Wall;
    int horzMaterial = kNoMaterial; ///< rows of `MaterialTable`
    int vertMaterial = kNoMaterial;
    double height = 0;
    double thickness = 0;
    double elevation = 0;
    bool heightInPercent = false; ///< the height follows the ceiling
    bool elevationInPercent = false;

    bool operator==(const _Barrier&) const = default;
};

/// Where a window or door sits in its wall.
struct SubBarrierInfo {
    int parentId = -1;
    float position = 0;        ///< of its centre, 0 at the wall's start and 1 at its end
    float elevationOffset = 0; ///< metres above the wall's base

    bool operator==(const SubBarrierInfo&) const = default;
};

class CBarriers {
public:
    int Count() const { return m_barriers.size(); }
    bool Contains(int id) const { return m_barriers.contains(id); }
    bool Get(int id, _Barrier& out) const;
    /// Null for an unknown id; valid until the store changes.
    const _Barrier* Find(int id) const;
    /// A snapshot, in id order.
    QMap<int, _Barrier> Items() const { return m_barriers; }

    /// A negative id is replaced by the next free one. Returns the id.
    int Add(_Barrier barrier);
    /// The id stored last.
    int CurrentId() const { return m_currentId; }
    /// Hands the id out again, if it is the current one.
    void CancelId(int id);
    void Remove(int id) { m_barriers.remove(id); }
    /// The result's id is -1 for an unknown barrier.
    _Barrier Take(int id) { return m_barriers.take(id); }

    // These return false for an unknown id.
    bool Update(const _Barrier& barrier);
    bool SetEnd(int id, ScenePoint end);
    bool SetType(int id, BarrierType type);
    bool SetMaterial(int id, bool horizontal, int row);

private:
    template <class Value>
    bool Set(int id, Value _Barrier::*field, Value value);

    QMap<int, _Barrier> m_barriers;
    int m_nextId = 0;
    int m_currentId = -1;
};
