#include "app/document/plan/CBarriers.h"

const _Barrier* CBarriers::Find(int id) const {
    const auto found = m_barriers.constFind(id);
    return found == m_barriers.constEnd() ? nullptr : &*found;
}

bool CBarriers::Get(int id, _Barrier& out) const {
    const _Barrier* found = Find(id);
    if (found)
        out = *found;
    return found;
}

int CBarriers::Add(_Barrier barrier) {
    if (barrier.id < 0)
        barrier.id = m_nextId;
    m_nextId = std::max(m_nextId, barrier.id + 1);
    m_barriers.insert(barrier.id, barrier);
    return m_currentId = barrier.id;
}

void CBarriers::CancelId(int id) {
    // The current id need not be the highest: an undo stores old barriers again.
    if (id == m_currentId && id >= 0 && id == m_nextId - 1)
        --m_nextId;
}

bool CBarriers::Update(const _Barrier& barrier) {
    if (!Contains(barrier.id))
        return false;
    m_barriers[barrier.id] = barrier;
    return true;
}

template <class Value>
bool CBarriers::Set(int id, Value _Barrier::*field, Value value) {
    if (!Contains(id))
        return false;
    m_barriers[id].*field = value;
    return true;
}

bool CBarriers::SetEnd(int id, ScenePoint end) {
    return Set(id, &_Barrier::end, end);
}

bool CBarriers::SetType(int id, BarrierType type) {
    return Set(id, &_Barrier::type, type);
}

bool CBarriers::SetMaterial(int id, bool horizontal, int row) {
    return Set(id, horizontal ? &_Barrier::horzMaterial : &_Barrier::vertMaterial, row);
}
