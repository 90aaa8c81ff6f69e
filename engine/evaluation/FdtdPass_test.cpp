#include "engine/base/ErrorLog_test.h"
#include "engine/base/StopRequest.h"
#include "engine/evaluation/SimEvaluation.h"
#include "engine/fdtd/FDTDWrapper.h"
#include "engine/geometry/Layout.h"
#include "engine/propagation/EMSource.h"
#include "engine/propagation/TestPoint.h"
#include "engine/scene/OpticElement.h"
#include "engine/structures/WayLine.h"
#include "engine/surfaces/Scene_test.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double cellM = 1e-3;
constexpr double stepS = 1e-13;

/// A 20 mm cube of 1 mm cells about the origin, inside a scene whose own volume is a sphere about the origin.
class FdtdPass : public testing::Test, protected SurfaceScene {
protected:
    FdtdPass() {
        volume.Initialize();
        volume.SetSize(20 * cellM, 20 * cellM, 20 * cellM);
        volume.SetDim(20, 20, 20);
        volume.SetTimeStep(stepS);
        EXPECT_TRUE(volume.Init());
    }
    ~FdtdPass() override { SimObject::SetTime(0); }

    void MakeSphere(double diameterM, const char* medium) {
        AddClosed(PV_SURFACE_SPHERICAL, diameterM);
        air->SetMedium(SimObject::resources().GetMedium(medium));
    }

    bool RunAt(double time) {
        SimObject::SetTime(time);
        return driver.UpdateFDTD();
    }

    /// A transmitter of constant field at a point of the scene.
    EMSource& AddSource(const Vec3& at, eParamValue axis) {
        EMSource& source = *sources.emplace_back(std::make_unique<EMSource>());
        source.Initialize();
        source.GetLayout()->setToCentre(Coordinates(at.x, at.y, at.z));
        source.GetGlobalTransformation();
        source.SetQuickParameterValue(PN_TYP, PV_SOURCE_POINT);
        source.SetQuickParameterValue(PN_WAVFRM, PV_WAVE_FLAT);
        source.SetQuickParameterValue(PN_RPATAX, axis);
        source.SetQuickParameterValue(PN_SRCSIZ, 1e-6); // far shorter than a cell: one 2 x 2 x 2 block
        source.QuickSetToChildren(true);
        EXPECT_EQ(source.GetFieldValue(nullptr, 0.0), 1.0);
        return source;
    }

    int CountNonZeroFields() const {
        int count = 0;
        for (int i = 0; i < 20; ++i)
            for (int j = 0; j < 20; ++j)
                for (int k = 0; k < 20; ++k) {
                    const FieldElement cell = volume.grid->Cell(i, j, k);
                    count += !(cell.E == Vec3()) || !(cell.H == Vec3());
                }
        return count;
    }

    SimEvaluation driver;
    FDTDWrapper volume;
    std::vector<std::unique_ptr<EMSource>> sources;
};

TEST_F(FdtdPass, AtTimeZeroLoadsTheMediaOfTheSceneAndClearsTheField) {
    constexpr double concretePermittivity = 5.34225; // |5.31 - j 17.98 x 0.0326| at 1 GHz
    constexpr double concreteConductivity = 0.0326;
    MakeSphere(10 * cellM, "Concrete (ITU)");
    volume.grid->SetE(3, 4, 5, 1, 1, 1);
    ASSERT_TRUE(RunAt(0));

    // Node (i, j, k) lies at -10 mm + i mm on each axis; inside the sphere when nearer the origin than 5 mm.
    int wrong = 0;
    int boundInside = 0;
    int boundOutside = 0;
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 20; ++j)
            for (int k = 0; k < 20; ++k) {
                const Vec3 p = cellM * Vec3(i - 10, j - 10, k - 10);
                // Nodes on the surface, such as (5, 0, 0) or (3, 4, 0) mm, fall on the side that rounding gives them.
                if (std::abs(Length(p) - 5 * cellM) < 1e-12)
                    continue;
                const bool inside = Length(p) < 5 * cellM;
                const FieldElement cell = volume.grid->Cell(i, j, k);
                wrong += std::abs(cell.permittivity - (inside ? concretePermittivity : 1.0)) > 5e-6;
                wrong += std::abs(cell.cond - (inside ? concreteConductivity : 0.0)) > 1e-12;
                wrong += cell.permeability != 1.0;
                if (cell.bound) {
                    (inside ? boundInside : boundOutside) += 1;
                    EXPECT_GT(Dot(cell.normal, Normalized(p)), 0.99) << i << ", " << j << ", " << k;
                    EXPECT_EQ(cell.condOver, inside ? 0.0 : concreteConductivity);
                    EXPECT_LT(std::abs(Length(p) - 5 * cellM), 2 * cellM);
                }
            }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(boundInside, 100);
    EXPECT_GT(boundOutside, 100);
    EXPECT_EQ(CountNonZeroFields(), 0);
    EXPECT_TRUE(volume.HasMaterials());
    EXPECT_EQ(volume.elapsedTime, 0.0);
}

TEST_F(FdtdPass, LoadsTheMediaOfAPlacedVolumeInItsOwnFrame) {
    // Moved by 3 mm along the scene's x and turned a quarter about z: the volume's point p lies at the scene's
    // (-p.y + 3 mm, p.x, p.z), so the sphere about the scene's origin is centred on the volume's (0, 3 mm, 0).
    volume.GetLayout()->setToCentre(Coordinates(3 * cellM, 0.0, 0.0));
    volume.GetLayout()->ReceiveAction("rotate", {}, -1);
    volume.GetLayout()->rotation->SetStartAngle(90);
    MakeSphere(10 * cellM, "Concrete (ITU)");
    ASSERT_TRUE(RunAt(0));

    int wrong = 0;
    int inside = 0;
    int bound = 0;
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 20; ++j)
            for (int k = 0; k < 20; ++k) {
                const Vec3 local = cellM * Vec3(i - 10, j - 10, k - 10);
                const Vec3 scene(-local.y + 3 * cellM, local.x, local.z);
                if (std::abs(Length(scene) - 5 * cellM) < 1e-12)
                    continue;
                const bool in = Length(scene) < 5 * cellM;
                inside += in;
                const FieldElement cell = volume.grid->Cell(i, j, k);
                wrong += std::abs(cell.permittivity - (in ? 5.34225 : 1.0)) > 5e-6;
                if (cell.bound) {
                    ++bound;
                    // The outward normal, turned back into the volume's frame.
                    const Vec3 outward = Normalized(scene);
                    EXPECT_GT(Dot(cell.normal, Vec3(outward.y, -outward.x, outward.z)), 0.99)
                        << i << ", " << j << ", " << k;
                }
            }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(inside, 300); // 4/3 pi 5^3 is some 520 nodes
    EXPECT_GT(bound, 200);
}

TEST_F(FdtdPass, LoadsAVolumeThatEnclosesTheWholeGridAndSkipsOneWithoutAMedium) {
    MakeSphere(1.0, "Concrete (ITU)");
    ASSERT_TRUE(RunAt(0));
    for (const auto& [i, j, k] : {std::tuple{0, 0, 0}, {19, 19, 19}, {10, 3, 17}})
        EXPECT_NEAR(volume.grid->Cell(i, j, k).permittivity, 5.34225, 5e-6);

    air->SetMedium(nullptr);
    ASSERT_TRUE(RunAt(0));
    EXPECT_EQ(volume.grid->Cell(10, 10, 10).permittivity, 1.0);
    EXPECT_FALSE(volume.grid->Cell(10, 10, 10).bound);
}

TEST_F(FdtdPass, ASourceOutsideTheBoxLeavesTheFieldAtZero) {
    AddSource({0.5, 0.0, 0.0}, PV_AXIS_Z); // half a metre from a 20 mm box
    ASSERT_TRUE(RunAt(0));
    ASSERT_TRUE(RunAt(10 * stepS));
    EXPECT_EQ(CountNonZeroFields(), 0);
    EXPECT_DOUBLE_EQ(volume.elapsedTime, 10 * stepS);
}

TEST_F(FdtdPass, SourcesRampUpBeforeEachStep) {
    // Polarised along x, y and z alike, so each component is 1 / sqrt 3 of the value.
    AddSource({0.5 * cellM, 0.5 * cellM, 0.5 * cellM}, PV_AXIS_XYZ);
    volume.SetRampTime(2 * stepS);
    ASSERT_TRUE(RunAt(0));
    // At t = 0 the ramp gives 0; at one step it gives (1/2)^4. Cell (10, 10, 10) takes the magnetic half-step, so its
    // E is what the source imposed last.
    ASSERT_TRUE(RunAt(stepS));
    EXPECT_EQ(CountNonZeroFields(), 0);
    ASSERT_TRUE(RunAt(2 * stepS));
    const Vec3 imposed = volume.grid->Cell(10, 10, 10).E;
    EXPECT_NEAR(imposed.x, 0.0625 / std::sqrt(3.0), 1e-15);
    EXPECT_EQ(imposed.x, imposed.y);
    EXPECT_EQ(imposed.x, imposed.z);
    EXPECT_NEAR(Length(imposed), 0.0625, 1e-15);
    EXPECT_GT(CountNonZeroFields(), 8);
}

TEST_F(FdtdPass, StepsAGridThatHadNoMaterialsWithoutDividingByZero) {
    MakeSphere(10 * cellM, "Concrete (ITU)");
    AddSource({0.5 * cellM, 0.5 * cellM, 0.5 * cellM}, PV_AXIS_Z);
    ASSERT_TRUE(RunAt(30 * stepS)); // never at time 0
    int unfinite = 0;
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 20; ++j)
            for (int k = 0; k < 20; ++k)
                unfinite += !IsFinite(volume.grid->Cell(i, j, k).E) || !IsFinite(volume.grid->Cell(i, j, k).H);
    EXPECT_EQ(unfinite, 0);
    EXPECT_NEAR(volume.grid->Cell(10, 10, 10).permittivity, 5.34225, 5e-6);
    EXPECT_GT(CountNonZeroFields(), 8);
    EXPECT_DOUBLE_EQ(volume.elapsedTime, 30 * stepS);
}

TEST_F(FdtdPass, TakesWholeStepsAndNoneWithoutATimeStep) {
    FDTDWrapper unbuilt; // never given a grid: passed over
    unbuilt.SetTimeStep(stepS);
    ASSERT_TRUE(RunAt(0));
    int steps = 0;
    volume.SetStepCallback([&](double) { ++steps; });
    ASSERT_TRUE(RunAt(0.1e-12 + 0.2e-12)); // three steps, though the sum is a little above 3e-13
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(volume.elapsedTime, 0.1e-12 + 0.2e-12);
    EXPECT_EQ(unbuilt.elapsedTime, 0.0);
    EXPECT_FALSE(unbuilt.HasMaterials());

    // An earlier time steps nothing and sets the elapsed time back.
    ASSERT_TRUE(RunAt(1e-13));
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(volume.elapsedTime, 1e-13);

    const CapturedErrors errors;
    volume.SetTimeStep(-1);
    EXPECT_FALSE(RunAt(1.0));
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(volume.elapsedTime, 1e-13);

    // A volume of no size along x cannot be stepped either, and keeps the time it has.
    FDTDWrapper sizeless;
    sizeless.SetSize(0, 20 * cellM, 20 * cellM);
    sizeless.SetDim(20, 20, 20);
    sizeless.SetTimeStep(stepS);
    ASSERT_TRUE(sizeless.Init());
    volume.SetTimeStep(stepS);
    ASSERT_TRUE(RunAt(0));
    EXPECT_FALSE(RunAt(5 * stepS));
    EXPECT_EQ(sizeless.elapsedTime, 0.0);
    EXPECT_EQ(volume.elapsedTime, 5 * stepS);
}

TEST_F(FdtdPass, AStopDuringALongPassEndsItAtTheTimeReached) {
    ASSERT_TRUE(RunAt(0));
    SharedValue stop(false);
    const StopRequest::Scope stoppable(stop);
    int steps = 0;
    volume.SetStepCallback([&](double) {
        if (++steps == 40)
            stop.Set(true);
    });
    RunAt(1.0); // 1e13 steps
    EXPECT_EQ(steps, 40);
    EXPECT_NEAR(volume.elapsedTime, 40 * stepS, 1e-20);
}

} // namespace
