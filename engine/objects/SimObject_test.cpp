#include "engine/base/WorkerPool.h"
#include "engine/geometry/Coordinates.h"
#include "engine/geometry/Layout.h"
#include "engine/geometry/Rotation.h"
#include "engine/objects/Action.h"
#include "engine/objects/Component.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdint>
#include <random>
#include <set>
#include <thread>
#include <vector>

namespace {

class Walker : public SimObject {
public:
    using SimObject::ForEachChild;
};

SimObject* AddNamed(SimObject& parent, const char* name) {
    SimObject* child = parent.CreateChild<SimObject>();
    child->SetName(name);
    return child;
}

} // namespace

TEST(SimObject, AnswersToEveryIdItTookUntilItIsDestroyed) {
    auto object = std::make_unique<SimObject>();
    object->Initialize();
    const int first = object->GetSimObjectID();
    object->Initialize();
    const int second = object->GetSimObjectID();
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(SimObject::GetObjectGlobally(first), object.get());
    EXPECT_EQ(SimObject(*object).GetSimObjectID(), -1);
    EXPECT_EQ(SimObject::GetObjectGlobally(second), object.get());

    object.reset();
    EXPECT_EQ(SimObject::GetObjectGlobally(first), nullptr);
    EXPECT_EQ(SimObject::GetObjectGlobally(second), nullptr);
}

// Ids are issued in turn, and an object may take one further on, as one read back with its saved id does: what is
// issued after it passes over that id, one at a time or many together, and takes up the count again behind it.
TEST(SimObject, IdsIssuedInTurnPassOverOnesTakenFurtherOn) {
    std::array<int, 2> before{};
    SimObject::ReserveIds(before);
    ASSERT_EQ(before[1], before[0] + 1);
    const int next = before[1] + 1;

    auto ahead = std::make_unique<SimObject>();
    ahead->InitializeReserved(next + 2);
    ASSERT_EQ(ahead->GetSimObjectID(), next + 2);
    std::array<int, 4> together{};
    SimObject::ReserveIds(together);
    EXPECT_EQ(together, (std::array<int, 4>{next, next + 1, next + 3, next + 4}));

    auto further = std::make_unique<SimObject>();
    further->InitializeReserved(next + 6);
    EXPECT_EQ(SimObject::ReserveId(), next + 5);
    EXPECT_EQ(SimObject::ReserveId(), next + 7);
    auto plain = std::make_unique<SimObject>();
    plain->Initialize();
    EXPECT_EQ(plain->GetSimObjectID(), next + 8);
}

// The mark of a maker that places the object next lasts for one initialisation, whether or not it makes a layout then:
// left over, it would keep a later initialisation from joining the layout to its parent's.
TEST(SimObject, AnInitialisationClearsTheMakersMarkWithAndWithoutALayout) {
    class Placed : public SimObject {
    public:
        explicit Placed(bool onDemand) {
            hasLayout = true;
            layoutOnDemand = onDemand;
        }
    };
    const auto cleared = [](SimObject& object) {
        object.placedByMaker = true;
        object.Initialize();
        return !object.placedByMaker;
    };
    SimObject unplaced;
    EXPECT_TRUE(cleared(unplaced));
    Placed deferred(true);
    EXPECT_TRUE(cleared(deferred));
    Placed placed(false);
    EXPECT_TRUE(cleared(placed));
    EXPECT_NE(placed.GetLayout(), nullptr);
}

TEST(SimObject, AChildHasOneOwner) {
    SimObject root, other;
    SimObject* child = AddNamed(root, "child");
    SimObject* grandchild = AddNamed(*child, "grandchild");
    EXPECT_FALSE(root.AddChild(child));
    EXPECT_FALSE(grandchild->AddChild(child));
    // Neither itself nor the top of its own tree, which has no owner, may go below an object.
    EXPECT_FALSE(grandchild->AddChild(grandchild));
    EXPECT_FALSE(grandchild->AddChild(&root));
    EXPECT_EQ(root.GetParent(), nullptr);
    EXPECT_EQ(root.GetChildWithId(grandchild->GetSimObjectID(), true), grandchild);
    EXPECT_EQ(root.GetChildWithId(grandchild->GetSimObjectID(), false), nullptr);

    EXPECT_TRUE(other.AddChild(child));
    EXPECT_EQ(root.GetChildCount(), 0);
    EXPECT_EQ(root.GetChildWithId(grandchild->GetSimObjectID(), true), nullptr);
    EXPECT_FALSE(root.RemoveChild(child, true));
}

TEST(SimObject, ATreeMayBeDestroyedInAnyOrder) {
    std::mt19937 random(3);
    for (int trial = 0; trial < 20; ++trial) {
        Component root;
        std::vector<Component*> components = {&root};
        std::vector<int> ids;
        for (int count = 0; count < 60; ++count) {
            Component* made = components[random() % components.size()]->CreateChild<Component>();
            made->hasLayout = true;
            made->UpdateLayout();
            components.push_back(made);
            ids.insert(ids.end(), {made->GetSimObjectID(), made->GetLayout()->GetSimObjectID(),
                                   made->SetQuickParameterValue(PN_SIZ, 1.0)->GetSimObjectID()});
        }
        std::ranges::shuffle(ids, random);
        for (const int id : ids) {
            SimObject* object = SimObject::GetObjectGlobally(id);
            if (!object)
                continue;
            auto* owner = static_cast<Component*>(object->GetParent());
            const bool isParameter = object->TestType("Parameter");
            const bool isLayout = object->TestType("Layout");
            delete object;
            EXPECT_EQ(SimObject::GetObjectGlobally(id), nullptr);
            EXPECT_FALSE(isParameter && (owner->GetParameterp(PN_SIZ) || !owner->GetQuickParameters()->empty()));
            EXPECT_FALSE(isLayout && owner->GetLayout());
            root.SetUpdateQuickSet(false, true); // touches all that is left
        }
        EXPECT_EQ(root.GetChildCount(), 0);
    }
}

TEST(SimObject, DeletingAParentOfManyChildrenLeavesNoneOfTheirIds) {
    auto parent = std::make_unique<SimObject>();
    parent->Initialize();
    std::vector<int> ids;
    for (int count = 0; count < 100'000; ++count)
        ids.push_back(parent->CreateChild<SimObject>()->GetSimObjectID());
    EXPECT_EQ(parent->GetChildCount(), 100'000);
    EXPECT_EQ(parent->GetChildWithId(ids.back(), false)->GetSimObjectID(), ids.back());
    parent.reset();
    EXPECT_TRUE(std::ranges::none_of(ids, [](int id) { return SimObject::GetObjectGlobally(id); }));
}

TEST(SimObject, AWalkSurvivesTheRebuildingOfTheChildren) {
    Walker root;
    for (const char* name : {"a", "b", "c", "b", "d"})
        AddNamed(root, name);
    std::string visited;
    root.ForEachChild([&](SimObject* child) {
        visited += child->GetName();
        if (child->TestName("c")) {
            EXPECT_FALSE(root.RemoveChildrenName("b", true));
            root.RemoveChild(child, true);
            AddNamed(root, "e");
        }
    });
    EXPECT_EQ(visited, "abcde");
}

TEST(SimObject, AChildIsPlacedInItsParentsFrame) {
    SimObject root;
    root.hasLayout = true;
    root.Initialize();
    root.GetLayout()->setToCentre({0, 0, 2});
    SimObject* child = root.CreateChild<SimObject>();
    EXPECT_EQ(child->GetGlobalTransformation(), nullptr);
    child->hasLayout = true;
    child->UpdateLayout();
    child->GetLayout()->setToCentre({1, 0, 0});
    child->UpdateLayout();
    child->UpdateLayout();

    const CoordQUICK placed = child->GetLayout()->globalTransformation.TransformPoint({0, 1, 0});
    EXPECT_EQ(std::tuple(placed.x, placed.y, placed.z), std::tuple(1.0, 1.0, 2.0));
}

namespace {

/// Notes the thread that placed it. Where asked to, the first of them to be placed waits, for a while, until another
/// has been placed: as the waiting thread places none meanwhile, one placed on threads is then placed on more than one.
class PlacedOnThread : public SimObject {
public:
    PlacedOnThread(std::atomic<int>& placed, bool firstWaits) : m_placed(&placed), m_firstWaits(firstWaits) {}

    bool ApplyTransformation(bool flag) override {
        SimObject::ApplyTransformation(flag);
        placedBy = std::this_thread::get_id();
        if (m_placed->fetch_add(1) == 0 && m_firstWaits) {
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (m_placed->load() < 2 && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::yield();
        }
        return true;
    }

    std::thread::id placedBy;

private:
    std::atomic<int>* m_placed;
    bool m_firstWaits;
};

/// A scene element of many children, turned and moved, as a floor's walls and sample points are: a third have a
/// layout of their own, a third lie where it does until asked for one, and a third are not placed at all. Each placed
/// child carries a point.
struct ManyChildren {
    static constexpr int count = 900;

    enum class Late { None, MakesItsLayout };

    explicit ManyChildren(Late late = Late::None, bool firstWaits = false) {
        root.hasLayout = true;
        root.Initialize();
        Layout& frame = *root.GetLayout();
        frame.rotation = frame.CreateChild<Rotation>(Coordinates(3), Direction(0.3, -0.4, 0.87), 37.5);
        frame.setToCentre({1.25, -3.5, 0.125});
        for (int i = 0; i < count; ++i) {
            auto* child = root.AddChild(std::make_unique<PlacedOnThread>(placed, firstWaits));
            children.push_back(child);
            if (late == Late::MakesItsLayout && i == count / 2) {
                // Placed in space, and given no layout yet: among the others, which the threads may reach first.
                child->hasLayout = true;
                points.push_back(child->CreateChild<Coordinates>(4.0, 5.0, 6.0));
                continue;
            }
            if (i % 3 == 2)
                continue;
            child->hasLayout = true;
            child->layoutOnDemand = i % 3 == 1;
            child->Initialize();
            if (!child->layoutOnDemand)
                child->GetLayout()->setToCentre({0.1 * i, 1.0 / (i + 1), -0.3 * i});
            points.push_back(child->CreateChild<Coordinates>(0.5 * i, 2.0 - i, 1.0 / 3));
        }
    }

    /// Every value that placing wrote, bit for bit.
    std::vector<std::uint64_t> Placed() const {
        std::vector<std::uint64_t> bits;
        const auto add = [&bits](const MatrixTemplate<double>& matrix) {
            const double* values = matrix.getData();
            for (int i = 0; i < matrix.Rows() * matrix.Columns(); ++i)
                bits.push_back(std::bit_cast<std::uint64_t>(values[i]));
        };
        for (const Coordinates* point : points)
            add(*point);
        for (const SimObject* child : children) {
            if (const Layout* layout = child->GetLayout())
                add(layout->globalTransformation.transMatrix);
        }
        return bits;
    }

    std::set<std::thread::id> Placers() const {
        std::set<std::thread::id> placers;
        for (const PlacedOnThread* child : children)
            placers.insert(child->placedBy);
        return placers;
    }

    std::atomic<int> placed = 0;
    SimObject root;
    std::vector<PlacedOnThread*> children;
    std::vector<Coordinates*> points;
};

} // namespace

// The children of a large element are placed on the threads, and must come out as placed one after another.
TEST(SimObject, ManyChildrenArePlacedOnThreadsToTheBitAsAlone) {
    ManyChildren alone;
    {
        const SimObject::PlacementsHeld held;
        alone.root.ApplyTransformation(true);
    }
    ManyChildren onThreads(ManyChildren::Late::None, true);
    WorkerPool pool(4);
    {
        const WorkerPool::Scope onPool(&pool);
        const SimObject::PlacementsHeld held;
        onThreads.root.ApplyTransformation(true);
    }
    EXPECT_EQ(onThreads.Placed(), alone.Placed());
    EXPECT_GT(onThreads.Placers().size(), 1u);
    EXPECT_EQ(alone.Placers().size(), 1u);
}

// A child that makes its layout as it is placed takes an id and adds a child, which no two threads may do at once: it
// is placed on the calling thread alone, and the others are placed there after all, as they would be without threads.
TEST(SimObject, ChildrenArePlacedOnTheCallingThreadWhereOneMakesItsLayout) {
    ManyChildren alone(ManyChildren::Late::MakesItsLayout);
    alone.root.ApplyTransformation(true);
    ManyChildren onThreads(ManyChildren::Late::MakesItsLayout);
    WorkerPool pool(4);
    {
        const WorkerPool::Scope onPool(&pool);
        onThreads.root.ApplyTransformation(true);
    }
    ASSERT_NE(onThreads.children[ManyChildren::count / 2]->GetLayout(), nullptr);
    EXPECT_EQ(onThreads.Placed(), alone.Placed());
    EXPECT_EQ(onThreads.Placers(), std::set{std::this_thread::get_id()});
}

TEST(Renderable, OnlyTheLastIdIsIssuedAgainAndACopySharesItsSources) {
    Renderable first;
    first.Initialize();
    int freed = 0;
    {
        Renderable second;
        second.Initialize();
        freed = second.renderId;
    }
    Renderable third;
    third.Initialize();
    EXPECT_EQ(third.renderId, freed);

    first.highlighted = true;
    EXPECT_FALSE(first.Initialize());
    EXPECT_EQ(Renderable(first).renderId, first.renderId);
    EXPECT_TRUE(first.Initialize()) << "the copy took the id with it";
    EXPECT_FALSE(first.highlighted);
}

TEST(Action, TheIdStringHoldsEveryFieldAndMalformedOnesAreRefused) {
    const std::string text = "actionBegin_6_4_12_0_1_1_1_0_37_55_290_actionEnd";
    Action action;
    ASSERT_TRUE(action.FromIDString(text));
    EXPECT_EQ(action.GetValueID3(), 290);
    EXPECT_FALSE(action.GetRequest(ACTREQ_RESIMULATE));
    for (const char* bad : {"", "actionBegin", "actionBegin_1_1_1", "x actionBegin_1_1_1_1_1_1_1_1_1_1_1_actionEnd"})
        EXPECT_FALSE(action.FromIDString(bad)) << bad;
    action.BuildIDString();
    EXPECT_EQ(action.GetIDString(), text);
}

TEST(ActionAble, AChoiceReachesTheRegisteredObjectWhileThatLives) {
    SimObject object;
    object.renderId = 7;
    ActionAble client;
    const std::string idString = "actionBegin_9_4_7_0_0_0_1_0_-1_-1_-1_actionEnd";
    {
        ActionAble receiver;
        Action* menu = receiver.AddAction(ACTSRC_VIEW_3D, std::make_unique<Action>());
        Action* entry = menu->AddChild(std::make_unique<Action>(&object, ACTTYPE_EDIT, ACTSRC_VIEW_3D));
        EXPECT_EQ(entry->GetIDString(), idString);
        ASSERT_TRUE(receiver.RegisterForActions(ACTSRC_VIEW_3D, 7));
        EXPECT_FALSE(object.RegisterForActions(ACTSRC_VIEW_3D, 7));
        object.Empty(); // has the same render id, but not the registration
        EXPECT_EQ(client.SelectedAction(idString, ACTSRC_ID_STRING, nullptr), entry);
    }
    EXPECT_EQ(client.SelectedAction(idString, ACTSRC_ID_STRING, nullptr), nullptr);
}

TEST(ObjectRenderData, LaysVerticesOutColourFirstAndIndexesOnlyThoseThatExist) {
    ObjectRenderData record;
    record.InitQuickLoadPoints(4, 3, 4, 3);
    record.SetCentre({1, 1, 1});
    record.QuickSetCoord(2, 2, 3, 4);
    record.QuickSetCoord(4, 9, 9, 9);
    record.InitRenderIndices(2, false);
    for (const unsigned vertex : {4, 3, 1, 2})
        record.AddRenderIndex(vertex);
    record.attachedData = std::make_unique<ObjectRenderData>();
    record.textureLoaded = true;

    const ObjectRenderData copy(record);
    std::vector<float> expected(40);
    expected[24] = 1;
    expected[25] = 2;
    expected[26] = 3;
    EXPECT_EQ(copy.vertexData, expected);
    EXPECT_EQ(copy.indexData, (std::vector<unsigned>{3, 1}));
    EXPECT_TRUE(copy.attachedData && !copy.textureLoaded);
}
