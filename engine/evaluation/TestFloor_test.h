#pragma once

#include "engine/evaluation/SimEvaluation.h"
#include "engine/propagation/TestPoint.h"
#include "engine/scene/APIEvent.h"
#include "engine/scene/OpticElement.h"
#include "engine/scene/ParameterSetting.h"

#include <optional>

/// A building, set up the way the server does it, for tests and benchmarks. It lies at x >= 0 and y <= 0.
class TestFloor {
public:
    struct Options {
        double widthM = 20;
        double depthM = 10;
        bool in3d = false;
        double rayGapDegrees = 2;
        eParamValue pathLoss = PV_PATHLOSS_EXPONENT; ///< The exponent is 2.
    };

    TestFloor() : TestFloor(Options()) {}
    explicit TestFloor(const Options& options) : building(*driver.startNewSystem(PV_TYPE_BUILDING)) {
        ApplySettings(building, {{PN_TRACEDIM, options.in3d ? NUM_DIM_3D : NUM_DIM_2D},
                                 {PN_XMIN, 0.0},
                                 {PN_XMAX, options.widthM},
                                 {PN_YMIN, -options.depthM},
                                 {PN_YMAX, 0.0},
                                 {PN_SIZ, 2 * std::max(options.widthM, options.depthM)},
                                 {PN_VOLPROPMDL, options.pathLoss},
                                 {PN_VOLPROPEXP, 2.0},
                                 {PN_RAYGAP, options.rayGapDegrees},
                                 {PN_TRLIM, 6}});
        building.QuickSetToChildren(true);
    }

    /// Three metres high.
    int AddWall(double x1, double y1, double x2, double y2, const char* material = "Concrete (ITU)",
                double thicknessM = 0.2, eParamValue lossModel = PV_LOSS_CONDUCT_THICKNESS) {
        ApplySettings(building, {{PN_MED, material},
                                 {PN_THICKNESS, thicknessM},
                                 {PN_BARLOSMDL, lossModel},
                                 {PN_ORIENTATION, PV_ORIENTATION_VERTICAL}});
        APIEvent event(APIEVENT_NEWBARRIER);
        event.points = {Coordinates(x1, y1, 0), Coordinates(x2, y2, 0)};
        return building.ReceiveAPIEvent(&event);
    }

    /// Square rooms of 5 m, each side a wall of its own.
    void AddRooms(int columns, int rows) {
        constexpr double side = 5;
        for (int row = 0; row <= rows; ++row) {
            for (int column = 0; column <= columns; ++column) {
                if (column < columns)
                    AddWall(column * side, -row * side, (column + 1) * side, -row * side, "Plasterboard (ITU)", 0.1);
                if (row < rows)
                    AddWall(column * side, -row * side, column * side, -(row + 1) * side, "Plasterboard (ITU)", 0.1);
            }
        }
    }

    /// Omnidirectional, 20 dBm on channel 6.
    int AddSource(double x, double y, double z = 0) {
        ApplySettings(building, {{PN_PWRWATT, 0.1},
                                 {PN_GAINTX, 0.0},
                                 {PN_FREQCHAN, PV_CHANNEL24_6},
                                 {PN_RPAT, PV_PATTERN_OMNIDIRECTIONAL}});
        const Coordinates position(x, y, z);
        return building.NewEMSource(&position);
    }

    TestPoint* AddPoint(double x, double y, double z = 0, double radiusM = 1) {
        ApplySettings(building, {{PN_RXSIZ, radiusM}, {PN_GAINRX, 0.0}});
        const Coordinates position(x, y, z);
        building.NewTestPoint(&position);
        return building.testPoints.back();
    }

    /// Traces and catches on the calling thread.
    CalculationOutcome Run(bool parallel = false) { return Run(driver, false, parallel); }

    static CalculationOutcome Run(SimEvaluation& evaluation, bool threaded, bool parallel) {
        evaluation.UpdateReq(EVALREQ_RAYTRACING, true);
        evaluation.UpdateReq(EVALREQ_TESTPOINTS, true);
        return evaluation.UpdateStart(threaded, parallel) ? evaluation.GetOutcome() : CalculationOutcome::Failed;
    }

    static std::optional<double> PowerDbm(TestPoint* point) {
        double powerDbw = 0;
        return point->GetMaxPowerdB(powerDbw) ? std::optional(powerDbw + 30) : std::nullopt;
    }

    SimEvaluation driver;
    OpticElement& building;
};

/// The office: 50 m x 30 m of rooms in 3-D at a gap of 3 degrees.
inline const TestFloor::Options officeOptions = {.widthM = 50, .depthM = 30, .in3d = true, .rayGapDegrees = 3};

/// Its rooms, a radio near the middle, and a square of test points spread evenly over the floor.
inline void FurnishOffice(TestFloor& office, int pointsPerSide) {
    office.AddRooms(10, 6);
    office.AddSource(26.7, -17.1, 2.5);
    for (int row = 0; row < pointsPerSide; ++row) {
        for (int column = 0; column < pointsPerSide; ++column)
            office.AddPoint(50 * (column + 0.5) / pointsPerSide, -30 * (row + 0.5) / pointsPerSide, 1);
    }
}
