#include "server/SystemScene.h"

#include "engine/evaluation/SimEvaluation.h"
#include "engine/propagation/TestPoint.h"
#include "engine/scene/APIEvent.h"
#include "engine/scene/OpticElement.h"
#include "engine/structures/Barrier.h"
#include "engine/structures/SimulationResources.h"
#include "engine/surfaces/Interface.h"
#include "protocol/SystemRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <span>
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

/// Sizes and gains of sample points, in the same way.
constexpr double samples[][2] = {{1.0, 1.0}, {1.0, 1.0}, {0.5, 1.0}, {0.5, 2.0}, {0.5, -0.0},
                                 {0.5, 0.0}, {1.0, 1.0}, {1.0, 1.0}, {2.0, 3.0}};

constexpr eParamName sampleNames[] = {PN_RXSIZ, PN_GAINRX};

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

template <class Object>
std::vector<std::vector<Read>> WhatEachReads(const std::vector<Object*>& objects, std::span<const eParamName> names) {
    std::vector<std::vector<Read>> read;
    for (const Object* object : objects) {
        std::vector<Read>& values = read.emplace_back();
        for (const eParamName name : names) {
            Parameter* parameter = object->GetParameterp(name);
            if (!parameter) {
                values.push_back({"none", PU_NON, PM_NONE});
                continue;
            }
            const char* text = parameter->getValue();
            values.push_back({text ? text : "", parameter->getUnits(), parameter->getMult()});
        }
    }
    return read;
}

/// From the first, which the element's other objects before it leave apart.
template <class Object>
std::vector<int> Ids(const std::vector<Object*>& objects) {
    std::vector<int> ids;
    for (const Object* object : objects)
        ids.push_back(object->GetSimObjectID() - objects.front()->GetSimObjectID());
    return ids;
}

/// A new scene of a building, as the server builds it from a system.
struct BuiltScene {
    explicit BuiltScene(e_System_& system) : network(evaluation.startNewSystem(PV_TYPE_BUILDING)) {
        if (network)
            BuildScene(system, *network);
    }

    SimEvaluation evaluation;
    OpticElement* network;
};

/// Each object of a scene built reads what the object of the same place reads in the plain scene, and the two have the
/// same ids.
template <class Object>
void ExpectTheSameReadings(const std::vector<Object*>& built, const std::vector<Object*>& plain,
                           std::span<const eParamName> names, const char* what) {
    const auto read = WhatEachReads(built, names);
    const auto expected = WhatEachReads(plain, names);
    for (std::size_t at = 0; at < read.size() && at < expected.size(); ++at)
        EXPECT_EQ(read[at], expected[at]) << what << " " << at;
    EXPECT_EQ(Ids(built), Ids(plain));
}

} // namespace

// The scene sets on the element only the values of a wall that differ from the wall before's. Each wall must read what
// it reads when every value is set for every wall, and the walls must take the same ids.
TEST(SystemScene, WallsReadTheSameValuesAsWhenEachSetsAllOfItsOwn) {
    SimObject::resources().init();
    const SystemPtr system = WallsOnly();
    const BuiltScene built(*system);
    OpticElement* const network = built.network;
    ASSERT_NE(network, nullptr);

    // The same walls, each with all of its values set on the element first.
    const SystemPtr bare = WallsOnly();
    DeleteList(bare->barriers);
    bare->barriers = nullptr;
    const BuiltScene plain(*bare);
    OpticElement* const reference = plain.network;
    ASSERT_NE(reference, nullptr);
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
    ExpectTheSameReadings(network->barriers, reference->barriers, wallNames, "wall");

    // The negative zero that the sixth wall brings is read by it and by the wall after.
    for (const std::size_t wall : {5, 6}) {
        double base = 1.0;
        ASSERT_TRUE(network->barriers[wall]->GetParameterValue(PN_BARBSE, base));
        EXPECT_EQ(std::signbit(base), std::signbit(walls[wall].lower)) << "wall " << wall;
    }
}

/// What a wall's build made of its settings: its own readings and each face's.
struct WallBuild {
    double height;
    double thickness;
    bool reflect;
    bool transmit;
    double reflectRatio;
    double transmitRatio;
    std::vector<std::vector<double>> faces; ///< Base, height, type, render detail and switches.
    std::size_t blocks;
    bool operator==(const WallBuild&) const = default;
};

WallBuild WhatTheBuildMade(const Barrier& wall) {
    WallBuild made{wall.barrierHeight, wall.thickness,     wall.reflect, wall.transmit,
                   wall.reflectRatio,  wall.transmitRatio, {},           wall.volumes().size()};
    for (const Interface* face : wall.interfaces())
        made.faces.push_back({face->GetParameterValueOr(PN_BASE, -1.0), face->GetParameterValueOr(PN_HEIGHT, -1.0),
                              static_cast<double>(face->GetParameterValueOr(PN_TYP, PV_NONE)),
                              static_cast<double>(face->GetParameterValueOr(PN_RDET, PV_NONE)),
                              static_cast<double>(face->reflectOn), static_cast<double>(face->transmitOn),
                              face->reflectRatio, face->transmitRatio});
    return made;
}

// A wall given the very values that the wall before was given takes what that wall's build read of them. Every wall
// must be built as its own settings say all the same: as it is built again once nothing is kept.
TEST(SystemScene, EachWallIsBuiltAsItsOwnSettingsSay) {
    SimObject::resources().init();
    const SystemPtr system = WallsOnly();
    const BuiltScene built(*system);
    OpticElement* const network = built.network;
    ASSERT_NE(network, nullptr);
    ASSERT_EQ(network->barriers.size(), std::size(walls));
    std::vector<WallBuild> first;
    for (const Barrier* wall : network->barriers)
        first.push_back(WhatTheBuildMade(*wall));
    for (std::size_t at = 0; at < std::size(walls); ++at) {
        Barrier& wall = *network->barriers[at];
        network->lastWallReadings = {};
        wall.QuickSetToChildren(true);
        EXPECT_EQ(WhatTheBuildMade(wall), first[at]) << "wall " << at;
        if (walls[at].vertical) {
            EXPECT_EQ(wall.barrierHeight, walls[at].upper - walls[at].lower) << "wall " << at;
            EXPECT_FALSE(wall.interfaces().empty()) << "wall " << at;
        }
    }
}

// Sample points likewise: each point reads the size and gain that it reads when both are set for every point.
TEST(SystemScene, SamplePointsReadTheSameValuesAsWhenEachSetsAllOfItsOwn) {
    SimObject::resources().init();
    const auto withSamples = [](bool listed) {
        SystemPtr system(NewSystem());
        system->xMin = system->yMin = -20.0;
        system->xMax = system->yMax = 20.0;
        if (!listed)
            return system;
        ListAppender appended(system->samplePoints);
        double x = -10.0;
        for (const auto& [size, gain] : samples) {
            e_SamplePoint_& sample = appended.Append();
            SetVec(&sample.location, x, 1.0, 1.0);
            sample.size = size;
            sample.gain = gain;
            x += 2.0;
        }
        return system;
    };
    const SystemPtr system = withSamples(true);
    const BuiltScene built(*system);
    OpticElement* const network = built.network;
    ASSERT_NE(network, nullptr);

    const SystemPtr bare = withSamples(false);
    const BuiltScene plain(*bare);
    OpticElement* const reference = plain.network;
    ASSERT_NE(reference, nullptr);
    APIEvent event{APIEVENT_NEWTESTPOINT};
    for (const e_SamplePoint_* sample = system->samplePoints; sample; sample = sample->next) {
        reference->SetParameterValue(PN_RXSIZ, sample->size, PU_NON, PM_ONE);
        reference->SetParameterValue(PN_GAINRX, sample->gain, PU_NON, PM_ONE);
        event.points.clear();
        event.points.emplace_back(sample->location.x, sample->location.y, sample->location.z);
        reference->ReceiveAPIEvent(&event);
    }

    ASSERT_EQ(network->testPoints.size(), std::size(samples));
    ExpectTheSameReadings(network->testPoints, reference->testPoints, sampleNames, "point");
    for (std::size_t point = 0; point < std::size(samples); ++point) {
        double gain = 1.0;
        ASSERT_TRUE(network->testPoints[point]->GetParameterValue(PN_GAINRX, gain));
        EXPECT_EQ(std::signbit(gain), std::signbit(samples[point][1])) << "point " << point;
    }
}
