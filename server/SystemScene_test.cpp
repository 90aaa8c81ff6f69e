#include "server/SystemScene.h"

#include "engine/evaluation/SimEvaluation.h"
#include "engine/scene/APIEvent.h"
#include "engine/scene/OpticElement.h"
#include "engine/structures/Barrier.h"
#include "engine/structures/SimulationResources.h"
#include "protocol/SystemRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct WallRecord {
    double lower;
    double upper;
    double thickness;
    eMedium medium;
    bool vertical;
    bool thin;
};

/// Walls that keep some values of the wall before and change others, one or several at a time, and back again; a
/// negative zero is another value than a zero, as the element tells them apart.
constexpr WallRecord walls[] = {
    {0.0, 3.0, 0.2, MEDIUM_CONCRETE, true, true},     {0.0, 3.0, 0.2, MEDIUM_CONCRETE, true, true},
    {0.0, 2.5, 0.2, MEDIUM_CONCRETE, true, true},     {0.0, 2.5, 0.1, MEDIUM_GLASS, true, false},
    {0.0, 2.5, 0.1, MEDIUM_GLASS, false, false},      {-0.0, 2.5, 0.1, MEDIUM_GLASS, false, false},
    {-0.0, 2.5, 0.1, MEDIUM_GLASS, false, false},     {0.5, 3.0, 0.2, MEDIUM_CONCRETE, true, true},
    {0.0, 3.0, 0.2, MEDIUM_CONCRETE, true, true},     {0.0, 3.0, 0.2, MEDIUM_PLASTERBOARD, true, true},
    {0.0, 3.0, 0.2, MEDIUM_PLASTERBOARD, true, true}, {0.0, 3.0, 0.2, MEDIUM_CONCRETE, true, true},
};

constexpr eParamName wallNames[] = {PN_BARBSE, PN_BARHGT, PN_THICKNESS, PN_MED, PN_ORIENTATION, PN_BARLOSMDL};

SystemPtr WallsOnly() {
    SystemPtr system(NewSystem());
    system->xMin = system->yMin = -20.0;
    system->xMax = system->yMax = 20.0;
    ListAppender appended(system->barriers);
    double x = -10.0;
    for (const WallRecord& wall : walls) {
        e_Barrier_& record = appended.Append();
        record.points = NewVector(x, -5.0, 0.0);
        record.points->next = NewVector(x, 5.0, 0.0);
        record.height_lower = wall.lower;
        record.height_upper = wall.upper;
        record.thickness = wall.thickness;
        record.medium = wall.medium;
        record.vertical = wall.vertical;
        record.thinBarrier = wall.thin;
        x += 1.5;
    }
    return system;
}

/// What a wall reads of a name: the value, as text so that any type compares, and how it is described.
struct Read {
    std::string value;
    eParamUnits units;
    eParamMultiplier multiplier;
    bool operator==(const Read&) const = default;
};

std::vector<std::vector<Read>> WhatTheWallsRead(const OpticElement& network) {
    std::vector<std::vector<Read>> read;
    for (const Barrier* wall : network.barriers) {
        std::vector<Read>& names = read.emplace_back();
        for (const eParamName name : wallNames) {
            Parameter* parameter = wall->GetParameterp(name);
            if (!parameter) {
                names.push_back({"none", PU_NON, PM_NONE});
                continue;
            }
            const char* text = parameter->getValue();
            names.push_back({text ? text : "", parameter->getUnits(), parameter->getMult()});
        }
    }
    return read;
}

std::vector<int> WallIds(const OpticElement& network) {
    std::vector<int> ids;
    for (const Barrier* wall : network.barriers)
        ids.push_back(wall->GetSimObjectID() - network.barriers.front()->GetSimObjectID());
    return ids;
}

} // namespace

// The scene sets on the element only the values of a wall that differ from the wall before's. Each wall must read what
// it reads when every value is set for every wall, and the walls must take the same ids.
TEST(SystemScene, WallsReadTheSameValuesAsWhenEachSetsAllOfItsOwn) {
    SimObject::resources().init();
    const SystemPtr system = WallsOnly();
    SimEvaluation built;
    OpticElement* network = built.startNewSystem(PV_TYPE_BUILDING);
    ASSERT_NE(network, nullptr);
    BuildScene(*system, *network);

    // The same walls, each with all of its values set on the element first.
    const SystemPtr bare = WallsOnly();
    DeleteList(bare->barriers);
    bare->barriers = nullptr;
    SimEvaluation plain;
    OpticElement* reference = plain.startNewSystem(PV_TYPE_BUILDING);
    ASSERT_NE(reference, nullptr);
    BuildScene(*bare, *reference);
    APIEvent event{APIEVENT_NEWBARRIER};
    for (const e_Barrier_* wall = system->barriers; wall; wall = wall->next) {
        const auto set = [&](eParamName name, auto value) {
            reference->SetParameterValue(name, value, PU_NON, PM_ONE);
        };
        set(PN_BARBSE, wall->height_lower);
        set(PN_BARHGT, wall->height_upper - wall->height_lower);
        set(PN_THICKNESS, wall->thickness);
        set(PN_MED, wall->medium == MEDIUM_CONCRETE ? "Concrete (ITU)"
                    : wall->medium == MEDIUM_GLASS  ? "Glass (ITU)"
                                                    : "Plasterboard (ITU)");
        set(PN_ORIENTATION, wall->vertical ? PV_ORIENTATION_VERTICAL : PV_ORIENTATION_HORIZONTAL);
        set(PN_BARLOSMDL, wall->thinBarrier ? PV_LOSS_CONDUCT_THICKNESS : PV_LOSS_CONDUCT_PERMITTIVITY);
        event.points.clear();
        for (const e_Vector_* corner = wall->points; corner; corner = corner->next)
            event.points.emplace_back(corner->x, corner->y, corner->z);
        reference->ReceiveAPIEvent(&event);
    }

    ASSERT_EQ(network->barriers.size(), std::size(walls));
    const auto read = WhatTheWallsRead(*network);
    const auto expected = WhatTheWallsRead(*reference);
    for (std::size_t wall = 0; wall < std::size(walls); ++wall)
        EXPECT_EQ(read[wall], expected[wall]) << "wall " << wall;
    EXPECT_EQ(WallIds(*network), WallIds(*reference));

    // The negative zero that the sixth wall brings is read by it and by the wall after.
    for (const std::size_t wall : {5, 6}) {
        double base = 1.0;
        ASSERT_TRUE(network->barriers[wall]->GetParameterValue(PN_BARBSE, base));
        EXPECT_EQ(std::signbit(base), std::signbit(walls[wall].lower)) << "wall " << wall;
    }
}
