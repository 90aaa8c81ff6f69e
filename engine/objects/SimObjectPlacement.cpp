// The layout, the transformations and the render records.

#include "engine/objects/SimObject.h"

#include "engine/base/WorkerPool.h"
#include "engine/geometry/Layout.h"
#include "engine/geometry/Scale.h"
#include "engine/objects/SimObjectExtras.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace {

/// An object whose global transformation a walk of ApplyTransformation has just built, while the walk goes through
/// its children on this thread. Nothing in that walk moves the object or what lies above it, so its children take
/// that transformation as it is: building it again for each of them built all the layouts above it again too, and
/// gave the same values.
class FreshPlacement {
public:
    FreshPlacement(const SimObject& object, Transformation& global)
        : m_object(&object), m_global(&global), m_outer(std::exchange(innermost, this)) {}
    ~FreshPlacement() { innermost = m_outer; }
    FreshPlacement(const FreshPlacement&) = delete;
    FreshPlacement& operator=(const FreshPlacement&) = delete;

    static Transformation* Of(const SimObject* object) {
        return innermost && innermost->m_object == object ? innermost->m_global : nullptr;
    }

    /// The placement that the children of the walk's innermost object take, for another thread that places some of
    /// them.
    static const FreshPlacement* Innermost() { return innermost; }

    /// Lets a thread of the pool place children as the thread whose walk gave it them would: within the same hold,
    /// taking the same fresh placement of their parent.
    class Adopted {
    public:
        Adopted(const FreshPlacement* placement, unsigned long hold);
        ~Adopted();
        Adopted(const Adopted&) = delete;
        Adopted& operator=(const Adopted&) = delete;

    private:
        const FreshPlacement* m_outer;
        SimObject::PlacementsHeld::Joined m_joined;
    };

private:
    static inline thread_local const FreshPlacement* innermost = nullptr;

    const SimObject* m_object;
    Transformation* m_global;
    const FreshPlacement* m_outer;
};

/// Fewer children are placed sooner on the walk's own thread than the threads are woken.
constexpr std::size_t childrenForThreads = 512;

FreshPlacement::Adopted::Adopted(const FreshPlacement* placement, unsigned long hold)
    : m_outer(std::exchange(innermost, placement)), m_joined(hold) {}

FreshPlacement::Adopted::~Adopted() {
    innermost = m_outer;
}

} // namespace

Layout* SimObject::EnsureLayout() {
    if (!hasLayout)
        return nullptr;
    if (!layout) {
        layout = AddChild(std::make_unique<Layout>(3));
        layout->InitializeReserved(std::exchange(m_layoutId, noId));
        // Late, so it takes in the placement of its parent at once.
        if (layoutOnDemand)
            layout->Update();
    }
    return layout;
}

bool SimObject::DefersLayout() const {
    // An arrayed parent moves its children to its positions, which takes a layout of their own.
    return hasLayout && layoutOnDemand && !layout && !(parent && parent->layout && parent->layout->array);
}

void SimObject::PrepareLayoutForPlacing() {
    // What UpdateLayout makes, in the same order, without the placement that the maker's placing replaces.
    if (!EnsureLayout())
        return;
    if (parent && parent->layoutOnDemand)
        parent->EnsureLayout();
}

bool SimObject::UpdateLayout() {
    if (!EnsureLayout())
        return true;
    Transformation& global = layout->globalTransformation;
    global.Initialize();
    global.Add(layout->localTransformation);
    if (parent && parent->layoutOnDemand)
        parent->EnsureLayout();
    if (parent && parent->layout)
        global.Add(parent->layout->globalTransformation);
    return true;
}

/// The children of an arrayed object are made once per array position, and start out at the current one.
void SimObject::FollowParentArray() {
    if (!parent || !parent->layout || !parent->layout->array)
        return;
    if (const auto& position = parent->layout->array->translation)
        layout->setToTranslation(*position);
}

bool SimObject::ApplyTransformation(bool flag) {
    renderChanged = true;
    if (layoutOnDemand && !layout) {
        // Nothing of its own to move; a child that has a layout makes this one's first.
        ForEachChild([flag](SimObject* child) { child->ApplyTransformation(flag); });
        return true;
    }
    if (EnsureLayout()) {
        layout->Update();
        PlaceChildren(flag);
    }
    return true;
}

bool SimObject::ApplyBuiltTransformation(bool flag) {
    if (!layout || layout->array)
        return ApplyTransformation(flag);
    renderChanged = true;
    PlaceChildren(flag);
    return true;
}

void SimObject::PlaceChildren(bool flag) {
    // An array's change may have the owner rebuild its children during the walk, and is left to the plain way.
    std::optional<FreshPlacement> fresh;
    if (!layout->array)
        fresh.emplace(*this, layout->globalTransformation);
    if (fresh && m_children.size() >= childrenForThreads && PlaceChildrenOnThreads(flag))
        return;
    ForEachChild([flag](SimObject* child) { child->ApplyTransformation(flag); });
}

bool SimObject::PlaceChildrenOnThreads(bool flag) {
    // A scene element holds every wall, face and sample point of a floor, which another thread has just made: the walk
    // over them waits on memory far more than it works, and threads that wait side by side wait less in all.
    WorkerPool* const pool = WorkerPool::Current();
    if (!pool || pool->Size() < 2)
        return false;
    const std::span<SimObject* const> children(m_children);
    // Placing a child that writes elsewhere, or whose array may rebuild what the walk goes over, would race with its
    // siblings. Each child is looked over just before it is placed, while the same thread has it in its caches; once
    // one is found that may not be placed beside the others, no share places any more, and the plain walk places them
    // all in order. Placing a child again builds what placing it once did, to the bit, so that walk gives what it
    // would have given alone. Some children cost far more than others, a sample point more than a wall, so the shares
    // are small.
    std::atomic<bool> notAlone = false;
    const FreshPlacement* const parentPlacement = FreshPlacement::Innermost();
    // Every child reads this placement, and the first reading of a matrix after a change brings it up to date: done
    // here, the threads only read it.
    layout->globalTransformation.transMatrix.getData();
    const unsigned long hold = PlacementsHeld::Current();
    const auto place = [&](std::size_t first, std::size_t end, std::size_t) {
        const FreshPlacement::Adopted adopted(parentPlacement, hold);
        for (std::size_t i = first; i < end && !notAlone.load(std::memory_order_relaxed); ++i) {
            if (!children[i]->PlacesAlone()) {
                notAlone.store(true, std::memory_order_relaxed);
                return;
            }
            children[i]->ApplyTransformation(flag);
        }
    };
    pool->ForShares(children.size(), pool->SharesForUnevenItems(), place);
    return !notAlone.load(std::memory_order_relaxed);
}

bool SimObject::PlacesAlone() const {
    // EnsureLayout would make one, with a new child and an id.
    if (hasLayout && !layoutOnDemand && !layout)
        return false;
    if (layout && layout->array)
        return false;
    return std::ranges::all_of(m_children, [](const SimObject* child) { return child->PlacesAlone(); });
}

Transformation* SimObject::GetGlobalTransformation() {
    if (Transformation* fresh = FreshPlacement::Of(this))
        return fresh;
    // Until it has a layout of its own, the object lies where its parent does.
    if (layoutOnDemand && !layout && parent)
        return parent->GetGlobalTransformation();
    if (!EnsureLayout())
        return nullptr;
    if (!layout->BuiltWhileHeld())
        layout->Update();
    return &layout->globalTransformation;
}

Transformation* SimObject::GetUpperTransformation() {
    return parent ? parent->GetGlobalTransformation() : nullptr;
}

Transformation* SimObject::GetLocalTransformation() {
    if (layoutOnDemand)
        EnsureLayout();
    if (!hasLayout || !layout)
        return nullptr;
    layout->Update();
    return &layout->localTransformation;
}

int SimObject::GetLayoutPositionCount() {
    return layout && layout->array ? layout->array->GetPositionCount() : 1;
}

bool SimObject::SetLayoutPosition(int position) {
    return !layout || !layout->array || layout->array->SetPositionNumber(this, position);
}

bool SimObject::ToRenderData(ObjectRenderData* record) {
    Renderable::Initialize();
    Renderable::ToRenderData(record);
    record->simObjectId = simObjectId;
    if (layoutOnDemand)
        EnsureLayout();
    if (hasLayout && layout)
        AddLayoutRecords(record);
    if (hasScaleBar && renderScale) {
        std::unique_ptr<SimObject>& scaleBar = MakeExtras().scaleBar;
        if (!scaleBar) {
            scaleBar = std::make_unique<Scale>();
            scaleBar->SetParent(this);
        }
        record->attachedData = std::make_unique<ObjectRenderData>();
        scaleBar->ToRenderData(record->attachedData.get());
    }
    return true;
}

void SimObject::AddLayoutRecords(ObjectRenderData* record) {
    layout->SetSize(record->scaleSize);
    layout->Update();
    ObjectRenderList axes;
    if (renderLayout)
        layout->ToRenderData(&axes);
    record->SetAxesRenderData(std::move(axes));
    record->SetType(RenderType::Points);
}

bool SimObject::ToRenderData(ObjectRenderList* records) {
    ForEachChild([records](SimObject* child) {
        if (child->renderWithParent)
            child->ToRenderData(records);
    });
    return true;
}

bool SimObject::ToRenderData(TextRenderData* record) {
    return Renderable::ToRenderData(record);
}

bool SimObject::ToRenderData(TextRenderList* records) {
    ForEachChild([records](SimObject* child) {
        if (child->renderWithParent)
            child->ToRenderData(records);
    });
    return true;
}
