#include "protocol/LibClient.h"
#include "tests/support/RunningServer.h"
#include "tests/support/SampleSystems.h"

#include <gtest/gtest.h>

#include <complex>
#include <functional>
#include <future>
#include <numbers>
#include <random>

using namespace std::chrono_literals;

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif

using Powers = std::vector<double>;

std::string Framed(const std::string& text) {
    const auto length = static_cast<std::int32_t>(text.size());
    return std::string(reinterpret_cast<const char*>(&length), sizeof length) + text;
}

std::string Frame(eMsgType type, eMsg code, const char* payload = "") {
    ClientServerMessage message(type, code);
    message.SetMsg(payload);
    std::string text;
    message.ToString(text);
    return Framed(text);
}

std::string Frame(SystemPtr system) {
    ClientServerMessage message(MSGTYPE_CONTROL, MSG_SYSTEM);
    message.SetMsg(system.release());
    std::string text;
    message.ToString(text);
    return Framed(text);
}

/// A client that controls every byte it sends.
class Peer {
public:
    explicit Peer(const RunningServer& server) {
        server.Await([this](int port) {
            Descriptor socket = ConnectToLoopback(port).socket;
            m_socket = socket.Number();
            if (socket)
                m_connection.emplace(std::move(socket));
            return m_connection.has_value();
        });
    }

    void Send(std::string_view bytes) const {
        ASSERT_EQ(send(m_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL), std::ssize(bytes));
    }

    /// The next message, skipping status replies unless they are wanted. MSG_NONE when the server has closed.
    eMsg Next(bool withStatus = false) {
        const auto deadline = std::chrono::steady_clock::now() + 3min;
        do {
            message.Reset();
            if (m_connection->Receive(text, 3min) != FrameConnection::Received::Frame || !message.FromString(text))
                return MSG_NONE;
        } while (!withStatus && message.TestType(MSGTYPE_STATUSREPLY) && std::chrono::steady_clock::now() < deadline);
        return message.Code();
    }

    SystemPtr AwaitResult() {
        if (Next() != MSG_UPDATESUCCESS || Next() != MSG_RESULTSYSTEM)
            throw std::runtime_error("no result, but " + text);
        return message.TakeSystem();
    }

    Powers AwaitPowers() {
        const SystemPtr result = AwaitResult();
        Powers powers;
        for (const e_SamplePoint_* sample = result->samplePoints; sample; sample = sample->next) {
            const bool reached = sample->receivedPower_dBm != result->failPowerValue;
            EXPECT_EQ(sample->receivedPower_dBW + (reached ? 30 : 0), sample->receivedPower_dBm);
            powers.push_back(sample->receivedPower_dBm);
        }
        return powers;
    }

    SystemPtr AwaitResultOf(SystemPtr system) {
        Send(Frame(std::move(system)));
        return AwaitResult();
    }

    Powers Predict(SystemPtr system) {
        Send(Frame(std::move(system)));
        return AwaitPowers();
    }

    ClientServerMessage message;
    std::string text;

private:
    int m_socket = -1;
    std::optional<FrameConnection> m_connection;
};

testing::AssertionResult Near(const Powers& powers, const Powers& expected, double toleranceDb = 0.05) {
    if (std::ranges::equal(powers, expected, [=](double a, double b) { return std::abs(a - b) <= toleranceDb; }))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << testing::PrintToString(powers) << " is not "
                                       << testing::PrintToString(expected);
}

/// A default radio, with default sample points 5 m and 10 m east of it.
SystemPtr OpenFloor(const std::function<void(e_System_&)>& change = [](e_System_&) {}) {
    SystemPtr system(NewSystem());
    system->xMax = 20;
    system->yMin = -10;
    system->rayGap = 2;
    system->pathLoss_model = PATHLOSS_EXPONENT;
    SetVec(&NewAccessPoint(system.get())->location, 2, -5, 0);
    SetVec(&NewSamplePoint(system.get())->location, 7, -5, 0);
    SetVec(&NewSamplePoint(system.get())->location, 12, -5, 0);
    change(*system);
    return system;
}

const Powers openFloorPowers = {-25.07, -31.09};

e_Barrier_& AddWallAcross(e_System_& system, eMedium medium, double thickness) {
    e_Barrier_& wall = *NewBarrier(&system);
    MakeWall(wall, 5, -10, 5, 0, medium, thickness);
    return wall;
}

/// Takes far longer than any test waits.
SystemPtr LongRun() {
    SystemPtr system = OfficeFloor(10, 6, 2);
    system->traceLimit = 40;
    return system;
}

/// Ends with an orderly shut-down, so that a sanitizer's finding in the server fails the test.
class KestraneServer : public testing::Test {
protected:
    void TearDown() override {
        peer.emplace(server);
        peer->Send(Frame(MSGTYPE_CONTROL, MSG_SHUTDOWN));
        peer.reset();
        if (HasFailure())
            std::cout << server.Output();
        else
            EXPECT_EQ(server.WaitForExit(), 0) << server.Output();
    }

    RunningServer server;
    std::optional<Peer> peer{server};
};

TEST_F(KestraneServer, PredictsTheModelsAtTenMetres) {
    const struct {
        ePathLossModel model;
        eMedium wall;
        double thickness;
        double dBm;
    } cases[] = {{PATHLOSS_EXPONENT, MEDIUM_NONE, 0, -40.18},
                 {PATHLOSS_INDOOR_LOS, MEDIUM_NONE, 0, -37.44},
                 {PATHLOSS_INDOOR_NLOS, MEDIUM_NONE, 0, -42.54},
                 {PATHLOSS_INDOOR_NLOS, MEDIUM_NONE, 0.2, -42.54},
                 {PATHLOSS_INDOOR_NLOS, MEDIUM_PLASTERBOARD, 0.1, -44.62},
                 {PATHLOSS_INDOOR_NLOS, MEDIUM_CONCRETE, 0.2, -52.05}};
    for (const bool only2d : {true, false}) {
        for (const auto& row : cases) {
            const Powers powers = peer->Predict(OpenFloor([&](e_System_& system) {
                system.only2d = only2d;
                system.rayGap = only2d ? 2 : 6;
                system.pathLoss_model = row.model;
                system.accessPoints->channel = 6;
                system.accessPoints->gain = system.samplePoints->next->gain = 0;
                system.accessPoints->location.z = system.samplePoints->next->location.z = 1.5;
                if (row.thickness > 0)
                    AddWallAcross(system, row.wall, row.thickness);
            }));
            EXPECT_NEAR(powers.at(1), row.dBm, 0.05) << "2-D " << only2d;
        }
    }
}

TEST_F(KestraneServer, FollowsTheSettingsOfEachSystem) {
    const std::pair<std::function<void(e_System_&)>, Powers> cases[] = {
        {[](e_System_&) {}, openFloorPowers},
        // Only a pattern of beam widths reads them.
        {[](e_System_& s) { s.accessPoints->gainBeamWidth = s.accessPoints->gainBeamHeight = 0; }, openFloorPowers},
        {[](e_System_& s) { s.pathLoss_model = PATHLOSS_INDOOR_LOS; }, {-23.26, -28.35}},
        {[](e_System_& s) { s.pathLoss_model = PATHLOSS_INDOOR_NLOS; }, {-20.41, -33.45}},
        {[](e_System_& s) { s.accessPoints->channel = 30; }, {-31.71, -37.73}},
        {[](e_System_& s) { s.accessPoints->power = 1; }, {-15.07, -21.09}},
        {[](e_System_& s) { AddWallAcross(s, MEDIUM_CONCRETE, 0.2); }, {-34.50, -40.52}},
        {[](e_System_& s) { SetVec(&NewAccessPoint(&s)->location, 17, -5, 0); }, {-25.07, -25.07}},
        {[](e_System_& s) { s.accessPoints->power = 0; }, {-135.07, -141.09}}, // No power counts as -120 dBW.
        {[](e_System_& s) { DeleteList(std::exchange(s.accessPoints, nullptr)), s.failPowerValue = -7; }, {-7, -7}},
    };
    for (const auto& [change, expected] : cases)
        EXPECT_TRUE(Near(peer->Predict(OpenFloor(change)), expected));
}

TEST_F(KestraneServer, APointReachedWithExactlyTheFailValueCountsAsReached) {
    const double reachedDbw = peer->AwaitResultOf(OpenFloor())->samplePoints->receivedPower_dBW;
    const SystemPtr result = peer->AwaitResultOf(OpenFloor([&](e_System_& s) { s.failPowerValue = reachedDbw; }));
    EXPECT_EQ(result->samplePoints->receivedPower_dBW, reachedDbw);
    EXPECT_EQ(result->samplePoints->receivedPower_dBm, reachedDbw + 30);
}

TEST_F(KestraneServer, AimsAndSizesTheAntenna) {
    constexpr double halfWave = 3e8 / 2.412e9 / 2;
    const struct {
        eRadPattern pattern;
        double size;
        double turnDegrees;
        double eastDb;
        double northDb;
    } cases[] = {{RADPATTERN_DIPOLE, halfWave, 0, 0, 0},
                 {RADPATTERN_DIPOLE, 2 * halfWave, 0, 6.02, 6.02},
                 {RADPATTERN_BEAMWIDTH, halfWave, 30, -3, -6},
                 {RADPATTERN_BEAMWIDTH, halfWave, 90, -9, 0}};
    for (const auto& [pattern, size, turnDegrees, eastDb, northDb] : cases) {
        SystemPtr system = OpenFloor();
        e_AccessPoint_& radio = *system->accessPoints;
        radio.radPattern = pattern;
        radio.size = size;
        radio.gainBeamWidth = 60;
        radio.rotateHorizontal = turnDegrees;
        SetVec(&system->samplePoints->next->location, 2, 0, 0);
        // Small enough to catch one ray only.
        system->samplePoints->size = system->samplePoints->next->size = 0.05;
        EXPECT_TRUE(
            Near(peer->Predict(std::move(system)), {openFloorPowers[0] + eastDb, openFloorPowers[0] + northDb}));
    }
}

TEST_F(KestraneServer, ARaisedWallEndsAtItsUpperHeight) {
    for (const auto& [lower, upper, dBm] : {std::array{1.0, 2.0, -25.07}, std::array{0.0, 3.0, -34.50}}) {
        SystemPtr system = OpenFloor();
        system->only2d = false;
        system->rayGap = 3;
        system->accessPoints->location.z = system->samplePoints->location.z = 2.5;
        e_Barrier_& wall = AddWallAcross(*system, MEDIUM_CONCRETE, 0.2);
        wall.height_lower = lower;
        wall.height_upper = upper;
        EXPECT_NEAR(peer->Predict(std::move(system)).at(0), dBm, 0.05);
    }
}

TEST_F(KestraneServer, AThickWallCostsWhatTheRayCrossesOfIt) {
    // Concrete takes 47.17 dB/m at 2412 MHz (WallLossDb below), and its refractive index of 2.31 at 1 GHz
    // lengthens the path by 1.31 times what the ray crosses: 0.2 m of the wall at x = 5, 0.1 m of the one around the
    // radio.
    for (const auto& [wallX, expected] : {std::pair{5.0, Powers{-34.95, -40.75}}, {2.0, {-30.01, -35.92}}}) {
        for (const bool only2d : {true, false}) {
            SystemPtr system = OpenFloor();
            system->only2d = only2d;
            system->rayGap = only2d ? 2 : 6;
            system->traceLimit = 2;
            system->accessPoints->location.z = 1.5;
            for (e_SamplePoint_* sample = system->samplePoints; sample; sample = sample->next)
                sample->location.z = 1.5;
            MakeWall(*NewBarrier(system.get()), wallX, -10, wallX, 0, MEDIUM_CONCRETE, 0.2);
            system->barriers->thinBarrier = false;
            EXPECT_TRUE(Near(peer->Predict(std::move(system)), expected)) << "2-D " << only2d;
        }
    }
}

/// Worked out apart from the engine: a wall of the material of ITU-R P.2040-1's table takes its thickness times
/// 8.686 (2 pi f / c) |Im sqrt(eps' - j eps'')| dB, with eps' = a f^b and eps'' = 17.98 c f^d / f (f in GHz).
double WallLossDb(eMedium medium, double thicknessM, double gigahertz) {
    struct Coefficients {
        double a, b, c, d;
    };
    constexpr Coefficients table[] = {{0, 0, 0, 0},
                                      {5.31, 0, 0.0326, 0.8095},
                                      {3.75, 0, 0.038, 0},
                                      {2.94, 0, 0.0116, 0.7076},
                                      {1.99, 0, 0.0047, 1.0718},
                                      {6.27, 0, 0.0043, 1.1925},
                                      {1.5, 0, 0.0005, 1.1634},
                                      {2.58, 0, 0.0217, 0.78},
                                      {3.66, 0, 0.0044, 1.3515},
                                      {1, 0, 1e7, 0},
                                      {3, 0, 0.00015, 2.52},
                                      {15, -0.1, 0.035, 1.63},
                                      {30, -0.4, 0.15, 1.3}};
    const auto [a, b, c, d] = table[medium];
    const std::complex<double> permittivity(a * std::pow(gigahertz, b),
                                            -17.98 * c * std::pow(gigahertz, d) / gigahertz);
    const double perMetre =
        8.686 * 2 * std::numbers::pi * gigahertz * 1e9 / 299792458 * std::abs(std::sqrt(permittivity).imag());
    return perMetre * thicknessM;
}

/// 20 dBm and no gains, after the three models' formulas (Friis with the engine's c of 3e8 m/s, and the indoor
/// hotspot formulas of ITU-R M.2135).
double OpenDbm(ePathLossModel model, double distanceM, double gigahertz) {
    const double logD = std::log10(distanceM);
    const double logF = std::log10(gigahertz);
    switch (model) {
    case PATHLOSS_EXPONENT:
        return 20 - 20 * std::log10(4 * std::numbers::pi * distanceM * gigahertz * 1e9 / 3e8);
    case PATHLOSS_INDOOR_LOS:
        return 20 - (16.9 * logD + 32.8 + 20 * logF);
    default:
        return 20 - (43.3 * logD + 11.5 + 20 * logF);
    }
}

TEST_F(KestraneServer, AgreesWithTheClosedFormBehindWallsOfEveryMaterial) {
    // Walls across the whole floor, so that every path crosses each of them; a point some way behind each wall.
    std::mt19937 draw(2040);
    const auto uniform = [&](double low, double high) { return low + (high - low) * (draw() / 4294967296.0); };
    constexpr double thicknessesM[] = {0.01, 0.03, 0.1, 0.2, 0.3};
    constexpr eMedium dielectrics[] = {
        MEDIUM_CONCRETE,      MEDIUM_BRICK,           MEDIUM_PLASTERBOARD, MEDIUM_WOOD,
        MEDIUM_GLASS,         MEDIUM_CEILINGBOARD,    MEDIUM_CHIPBOARD,    MEDIUM_FLOORBOARD,
        MEDIUM_VERYDRYGROUND, MEDIUM_MEDIUMDRYGROUND, MEDIUM_WETGROUND};
    std::size_t nextMedium = 0;
    const struct {
        const char* name;
        bool only2d;
        double rayGap;
    } details[] = {{"low", true, 2}, {"medium", false, 6}, {"high", false, 3}};
    for (const auto& detail : details) {
        for (const ePathLossModel model : {PATHLOSS_EXPONENT, PATHLOSS_INDOOR_LOS, PATHLOSS_INDOOR_NLOS}) {
            for (const auto& [channel, gigahertz] : {std::pair{6, 2.437}, {30, 5.18}}) {
                SystemPtr system(NewSystem());
                system->xMax = 20;
                system->yMin = -10;
                system->only2d = detail.only2d;
                system->rayGap = detail.rayGap;
                system->pathLoss_model = model;
                const double heightM = detail.only2d ? 0 : 1.5;
                e_AccessPoint_& radio = *NewAccessPoint(system.get());
                const double sourceX = uniform(1, 3);
                const double y = uniform(-7, -3);
                SetVec(&radio.location, sourceX, y, heightM);
                radio.channel = channel;
                radio.gain = 0;

                Powers expected;
                double x = sourceX;
                double lossDb = 0;
                const int walls = 1 + int(draw() % 3);
                for (int wall = 0; wall < walls; ++wall) {
                    // Each dielectric of the catalogue in turn; metal has a test of its own.
                    const eMedium medium = dielectrics[nextMedium++ % std::size(dielectrics)];
                    // At most 25 dB a wall keeps every ray well above the drop threshold; the thinnest always does.
                    double thicknessM;
                    do
                        thicknessM = thicknessesM[draw() % std::size(thicknessesM)];
                    while (WallLossDb(medium, thicknessM, gigahertz) > 25);
                    x += uniform(0.5, 1.5);
                    MakeWall(*NewBarrier(system.get()), x, -10, x, 0, medium, thicknessM);
                    lossDb += WallLossDb(medium, thicknessM, gigahertz);
                    x += uniform(1.5, 2.5);
                    e_SamplePoint_& sample = *NewSamplePoint(system.get());
                    SetVec(&sample.location, x, y, heightM);
                    sample.gain = 0;
                    expected.push_back(OpenDbm(model, x - sourceX, gigahertz) - lossDb);
                }
                EXPECT_TRUE(Near(peer->Predict(std::move(system)), expected))
                    << detail.name << " detail, model " << model << ", channel " << channel;
            }
        }
    }
    EXPECT_GT(nextMedium, 2 * std::size(dielectrics));
}

TEST_F(KestraneServer, AMetalSheetAcrossTheFloorLetsNothingThrough) {
    // 2 mm of metal takes over 5,000 dB at 2.412 GHz, which leaves any ray far below the drop threshold of -200 dBW.
    for (const auto& [only2d, rayGap] : {std::pair{true, 2.0}, {false, 6.0}, {false, 3.0}}) {
        const SystemPtr result = peer->AwaitResultOf(OpenFloor([&](e_System_& system) {
            system.only2d = only2d;
            system.rayGap = rayGap;
            system.accessPoints->location.z = 1.5;
            for (e_SamplePoint_* sample = system.samplePoints; sample; sample = sample->next)
                sample->location.z = 1.5;
            AddWallAcross(system, MEDIUM_METAL, 0.002);
        }));
        for (const e_SamplePoint_* sample = result->samplePoints; sample; sample = sample->next)
            EXPECT_EQ(sample->receivedPower_dBm, result->failPowerValue) << "2-D " << only2d << ", gap " << rayGap;
    }
}

TEST_F(KestraneServer, OddGeometryGivesFiniteResults) {
    for (const bool only2d : {true, false}) {
        for (const bool thin : {true, false}) {
            SystemPtr system = OpenFloor();
            system->only2d = only2d;
            system->rayGap = 10;
            system->traceLimit = 3;
            MakeWall(*NewBarrier(system.get()), 2, -9, 2, -1, MEDIUM_BRICK, 0.1);  // through the radio
            MakeWall(*NewBarrier(system.get()), 2, -5, 15, -5, MEDIUM_METAL, 0.1); // along a ray
            MakeWall(*NewBarrier(system.get()), 9, -3, 9, -3, MEDIUM_GLASS, 0.1);  // of no length
            AddWallAcross(*system, MEDIUM_CHIPBOARD, 0.1).height_upper = 0;
            AddWallAcross(*system, MEDIUM_WOOD, 0.1).vertical = false;
            NewBarrier(system.get());
            for (e_Barrier_* wall = system->barriers; wall; wall = wall->next)
                wall->thinBarrier = thin;
            SetVec(&NewSamplePoint(system.get())->location, 2, -5, 0);
            for (const double dBm : peer->Predict(std::move(system)))
                EXPECT_TRUE(std::isfinite(dBm));
        }
    }
    EXPECT_TRUE(peer->Predict(SystemPtr(NewSystem())).empty());
}

TEST_F(KestraneServer, AnswersASystemThatCannotBeCalculatedWithAFailureThatNamesTheValue) {
    const std::pair<std::function<void(e_System_&)>, const char*> cases[] = {
        {[](e_System_& s) { s.rayGap = 0; }, "rayGap is 0"},
        {[](e_System_& s) { s.rayGap = -2; }, "rayGap is -2"},
        {[](e_System_& s) { s.rayGap = 1e-7; }, "rayGap is 1e-07"},
        {[](e_System_& s) { s.traceLimit = -1; }, "traceLimit is -1"},
        {[](e_System_& s) { s.xMax = INFINITY; }, "xMax is inf"},
        {[](e_System_& s) { s.floorThickness = -5; }, "floorThickness is -5"},
        {[](e_System_& s) { s.accessPoints->channel = 0; }, "channel of access point 1 is 0"},
        {[](e_System_& s) { s.accessPoints->channel = 57; }, "channel of access point 1 is 57"},
        {[](e_System_& s) { s.samplePoints->next->location.y = NAN; }, "y of sample point 2 is nan"},
        {[](e_System_& s) { AddWallAcross(s, MEDIUM_WOOD, 1).points->next->x = 1e300; }, "x of barrier 1 is 1e+300"},
        // Each number that fails says which demand it fails.
        {[](e_System_& s) { s.yMin = -INFINITY; }, "yMin is -inf, but must be a finite number"},
        {[](e_System_& s) { AddWallAcross(s, MEDIUM_WOOD, 1).thickness = NAN; },
         "thickness of barrier 1 is nan, but must be a finite number"},
        {[](e_System_& s) { s.samplePoints->location.x = -2e30; },
         "x of sample point 1 is -2e+30, but must be between -1e30 and 1e30"},
        {[](e_System_& s) { AddWallAcross(s, MEDIUM_WOOD, 0.1).height_lower = 3.5; },
         "height_lower of barrier 1 is 3.5, but must be at most height_upper (3)"},
        // Numbers that would otherwise stand for something else: no wall, no beam, a sample point of some size.
        {[](e_System_& s) { AddWallAcross(s, static_cast<eMedium>(99), 0.1); }, "medium of barrier 1 is 99"},
        {[](e_System_& s) { AddWallAcross(s, static_cast<eMedium>(-1), 0.1); }, "medium of barrier 1 is -1"},
        {[](e_System_& s) { s.floorMaterial = static_cast<eMedium>(13); }, "floorMaterial is 13"},
        {[](e_System_& s) { s.ceilingMaterial = static_cast<eMedium>(-1); }, "ceilingMaterial is -1"},
        {[](e_System_& s) { s.samplePoints->size = -1; }, "size of sample point 1 is -1, but must be 0 or more"},
        {[](e_System_& s) { s.accessPoints->radPattern = RADPATTERN_BEAMWIDTH, s.accessPoints->gainBeamWidth = 0; },
         "gainBeamWidth of access point 1 is 0, but must be more than 0 degrees"},
        {[](e_System_& s) { s.accessPoints->radPattern = RADPATTERN_BEAMWIDTH, s.accessPoints->gainBeamHeight = -5; },
         "gainBeamHeight of access point 1 is -5"},
    };
    for (const auto& [change, complaint] : cases) {
        peer->Send(Frame(OpenFloor(change)));
        EXPECT_EQ(peer->Next(), MSG_UPDATEFAILED) << complaint;
        EXPECT_NE(server.Output().find(complaint), std::string::npos) << complaint;
    }
    peer->Send(Frame(MSGTYPE_CONTROL, MSG_SYSTEM));
    EXPECT_EQ(peer->Next(), MSG_UPDATEFAILED);
    EXPECT_TRUE(Near(peer->Predict(OpenFloor()), openFloorPowers));
}

/// A system whose first wall holds a wall, which holds a wall, and so on: `depth` walls in all.
std::string NestedWallsFrame(int depth) {
    std::string walls;
    for (int level = 0; level < depth; ++level)
        walls += "<Barrier_>";
    for (int level = 0; level < depth; ++level)
        walls += "</Barrier_>";
    return Framed(R"(<libKestraneMessage type="1" msg="3" string=""><System_ xMax="20" yMin="-10">)" + walls +
                  R"(<AP_><location x="2" y="-5"/></AP_><SP_><location x="7" y="-5"/></SP_></System_>)"
                  "</libKestraneMessage>");
}

TEST_F(KestraneServer, ASystemTooDeepToReadIsAnsweredWithAFailureThatNamesTheLimit) {
    // Inside the message and the system, 96 walls are as deep as the reader goes.
    peer->Send(NestedWallsFrame(96));
    EXPECT_EQ(peer->Next(), MSG_UPDATESUCCESS);
    EXPECT_EQ(peer->Next(), MSG_RESULTSYSTEM);
    EXPECT_EQ(server.Output().find("deeper than"), std::string::npos);

    peer->Send(NestedWallsFrame(97));
    EXPECT_EQ(peer->Next(), MSG_UPDATEFAILED);
    EXPECT_NE(server.Output().find("nest deeper than 100 levels"), std::string::npos);
    EXPECT_TRUE(Near(peer->Predict(OpenFloor()), openFloorPowers));
}

TEST_F(KestraneServer, ASystemWithACrowdedElementIsAnsweredQuicklyWithAFailureThatNamesTheLimit) {
    std::string crowded = R"(<libKestraneMessage type="1" msg="3" string=""><System_ xMax="20" yMin="-10"><AP_)";
    for (int i = 0; i < 160'000; ++i)
        crowded += " a" + std::to_string(i) + "='1'";
    crowded += "/><SP_/></System_></libKestraneMessage>";
    const auto start = std::chrono::steady_clock::now();
    peer->Send(Framed(crowded));
    EXPECT_EQ(peer->Next(), MSG_UPDATEFAILED);
    // Parsed, it took a minute and a half.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 20s);
    EXPECT_NE(server.Output().find("an element has more than 100 attributes"), std::string::npos);
    EXPECT_TRUE(Near(peer->Predict(OpenFloor()), openFloorPowers));
}

TEST_F(KestraneServer, AStoppedOrReplacedRunIsNeverAResult) {
    peer->Send(Frame(LongRun()));
    while (peer->Next(true) == MSG_SVR_NOTINIT) {
    }
    EXPECT_EQ(peer->message.Code(), MSG_SVR_CALCULATING);
    EXPECT_TRUE(peer->message.TestMsg(std::string("-1")));
    peer->Send(Frame(MSGTYPE_CONTROL, MSG_STOPPROCESSING));
    EXPECT_EQ(peer->Next(), MSG_UPDATEFAILED);

    peer->Send(Frame(LongRun()) + Frame(OpenFloor()));
    EXPECT_TRUE(Near(peer->AwaitPowers(), openFloorPowers));

    // A client that says goodbye leaves the outcome to the next one.
    peer->Send(Frame(LongRun()) + Frame(MSGTYPE_CONTROL, MSG_DISCONNECT));
    EXPECT_EQ(peer->Next(), MSG_NONE);
    peer.emplace(server);
    EXPECT_EQ(peer->Next(), MSG_UPDATEFAILED);
    peer->Send(Frame(LongRun()));
}

TEST_F(KestraneServer, CalculatesInlineWhenAsked) {
    peer->Send(Frame(MSGTYPE_SET, MSG_THREADED, "false") + Frame(MSGTYPE_SET, MSG_THREADED, "perhaps") +
               Frame(OfficeFloor(2, 2, 10)));
    while (peer->Next(true) == MSG_SVR_NOTINIT) {
    }
    EXPECT_EQ(peer->message.Code(), MSG_SVR_READY);
    EXPECT_EQ(peer->AwaitPowers().size(), 36U);
}

TEST_F(KestraneServer, ReadsAFrameThatComesInPieces) {
    EXPECT_EQ(peer->Next(true), MSG_SVR_NOTINIT);
    const std::string frame = Frame(OpenFloor());
    for (std::size_t i = 0; i < frame.size(); ++i) {
        peer->Send(frame.substr(i, 1));
        if (i == 1 || i == frame.size() / 2)
            std::this_thread::sleep_for(300ms);
    }
    EXPECT_TRUE(Near(peer->AwaitPowers(), openFloorPowers));
}

TEST_F(KestraneServer, ABadOrVanishingClientCostsOnlyItsOwnConnection) {
    const std::string system = Frame(OpenFloor());
    const std::string lastWords[] = {
        "",
        "\x01",
        std::string("\xff\xff\xff\xff") + "garbage",
        "\xff\xff\xff\x7f",
        Framed("<libKestraneMessage type=\"1\" msg=\"3\"><System_"),
        Framed("<a type=\"-7\" msg=\"99999999999\"/>"),
        system.substr(0, system.size() / 2),
        Frame(OpenFloor([](e_System_& s) { s.accessPoints->power = 1; })),
        Frame(LongRun()),
    };
    for (const std::string& bytes : lastWords) {
        peer->Send(bytes);
        peer.emplace(server);
        EXPECT_TRUE(Near(peer->Predict(OpenFloor()), openFloorPowers)) << bytes.substr(0, 60);
    }
}

TEST(KestraneServerProgram, DropsAClientThatStallsInAFrameButNotOneThatWaitsBetweenFrames) {
    RunningServer server({"-w2"});
    Peer waiting(server);
    waiting.Predict(OpenFloor());
    std::this_thread::sleep_for(5s);
    EXPECT_TRUE(Near(waiting.Predict(OpenFloor()), openFloorPowers)) << server.Output();
    waiting.Send(Frame(MSGTYPE_CONTROL, MSG_DISCONNECT));
    EXPECT_EQ(waiting.Next(), MSG_NONE);

    const std::string frame = Frame(OpenFloor());
    for (const std::string& stalled : {frame.substr(0, 2), frame.substr(0, frame.size() / 2)}) {
        Peer stalling(server);
        stalling.Send(stalled);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(stalling.Next(), MSG_NONE);
        const auto waited = std::chrono::steady_clock::now() - start;
        EXPECT_GT(waited, 1500ms);
        EXPECT_LT(waited, 60s);
    }
    EXPECT_NE(server.Output().find("a frame of the client has not come whole within 2 s; dropping the client"),
              std::string::npos)
        << server.Output();

    // A client that asks and never reads fills the sockets' buffers with the answers.
    const Peer deaf(server);
    std::string questions;
    for (int question = 0; question < 3000; ++question)
        questions += Frame(MSGTYPE_GET, MSG_APDETAILS);
    deaf.Send(questions);
    // The next client is served as usual.
    Peer next(server);
    EXPECT_TRUE(Near(next.Predict(OpenFloor()), openFloorPowers));
    next.Send(Frame(MSGTYPE_CONTROL, MSG_SHUTDOWN));
    EXPECT_EQ(server.WaitForExit(), 0) << server.Output();
}

/// The connections on the port that the system has completed and the server not yet accepted, as the system tells.
int WaitingConnections(int port) {
    std::ifstream table("/proc/net/tcp");
    std::string line;
    std::getline(table, line);
    char portHex[8];
    std::snprintf(portHex, sizeof portHex, ":%04X", port);
    constexpr const char* listening = "0A";
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state, queues;
        fields >> slot >> local >> remote >> state >> queues;
        // For a listening socket the receive queue is the count of connections waiting.
        if (local.ends_with(portHex) && state == listening)
            return std::stoi(queues.substr(queues.find(':') + 1), nullptr, 16);
    }
    return -1;
}

TEST_F(KestraneServer, ABurstOfClientsWaitsItsTurn) {
    // Serving `peer`, the server accepts nobody else.
    EXPECT_EQ(peer->Next(true), MSG_SVR_NOTINIT);
    constexpr int burst = 50;
    std::vector<Descriptor> clients;
    for (int client = 0; client < burst; ++client) {
        Descriptor& socket = clients.emplace_back(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<std::uint16_t>(server.Port()));
        connect(socket.Number(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
    }
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (WaitingConnections(server.Port()) < burst && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    // With room for ten, the system dropped the rest, and reset some of them when they went on.
    EXPECT_EQ(WaitingConnections(server.Port()), burst);
}

TEST_F(KestraneServer, GivesTheSameBytesOnEveryRun) {
    peer->Predict(OfficeFloor(3, 2, 10));
    const RunningServer otherServer;
    Peer otherPeer(otherServer);
    otherPeer.Predict(OfficeFloor(3, 2, 10));
    const std::string first = peer->text;
    EXPECT_EQ(otherPeer.text, first);

    peer->Predict(OpenFloor());
    peer->Predict(OfficeFloor(3, 2, 10));
    EXPECT_EQ(peer->text, first);
}

TEST(KestraneServerProgram, GivesTheSameBytesOnAnyNumberOfThreads) {
    const auto resultOn = [](const std::string& threads) {
        RunningServer server({"-t" + threads});
        Peer peer(server);
        const Powers powers = peer.Predict(OfficeFloor(6, 4, 6));
        EXPECT_GT(std::ranges::count_if(powers, [](double power) { return power > -90; }), 100) << threads;
        const std::string result = peer.text;
        // An orderly end, so that a sanitizer's finding in the server fails the test.
        peer.Send(Frame(MSGTYPE_CONTROL, MSG_SHUTDOWN));
        EXPECT_EQ(server.WaitForExit(), 0) << server.Output();
        return result;
    };
    const std::string alone = resultOn("1");
    for (const char* threads : {"2", "3", "8"})
        EXPECT_EQ(resultOn(threads), alone) << threads << " threads";
}

TEST_F(KestraneServer, FiftySystemsLeaveTheMemoryLevel) {
    // A sanitizer holds freed memory back, and reports leaks itself when the server ends.
    const int runs = sanitized ? 3 : 50;
    double settledMb = 0;
    for (int run = 1; run <= runs; ++run) {
        peer->Predict(OfficeFloor(4, 3, 10));
        if (run == 10)
            settledMb = server.PeakMb();
    }
    if (!sanitized) {
        // The heap grows in pages of 2 MB, and as its free lists settle, a run's passing needs can reach a few pages
        // higher than before (up to three in forty runs have been seen); one scene left behind on each run would add
        // hundreds of megabytes.
        EXPECT_LT(server.PeakMb(), settledMb + 10);
    }
}

TEST(KestraneServerProgram, GivesTheMemoryOfALargeRequestBackOnceItIsAnswered) {
    if (sanitized)
        GTEST_SKIP() << "a sanitizer keeps its own heap";
    RunningServer server;
    Peer peer(server);
    // A question for the version, with four million items that the server reads and has no use for: 100 MB of text,
    // and some six times that while it is read.
    std::string question = R"(<libKestraneMessage type="5" msg="14" string=""><stringList>)";
    for (int item = 0; item < 4'000'000; ++item)
        question += R"(<string val="abcdefgh"/>)";
    question += "</stringList></libKestraneMessage>";
    peer.Send(Framed(question));
    EXPECT_EQ(peer.Next(), MSG_VERSION);
    EXPECT_GT(server.PeakMb(), 500);
    // What an ordinary prediction needs, 128 MB, the heap may keep.
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (server.ResidentMb() > 256 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(50ms);
    EXPECT_LT(server.ResidentMb(), 256);
    EXPECT_TRUE(Near(peer.Predict(OpenFloor()), openFloorPowers));
    peer.Send(Frame(MSGTYPE_CONTROL, MSG_SHUTDOWN));
    EXPECT_EQ(server.WaitForExit(), 0) << server.Output();
}

TEST(KestraneServerProgram, ASecondSystemOnTheConnectionFindsItsMemoryReady) {
    if (sanitized)
        GTEST_SKIP() << "a sanitizer keeps its own heap";
    // Each thread of a run has a fresh stack, of a few pages.
    RunningServer server({"-t2"});
    Peer peer(server);
    peer.Predict(OfficeFloor(10, 6, 3));
    const long afterFirst = server.MinorFaults();
    peer.Predict(OfficeFloor(10, 6, 3));
    const long second = server.MinorFaults() - afterFirst;
    // The first run takes some 100 MB, which is 25,000 pages of 4 kB or 50 of 2 MB; the second takes none anew but
    // for the odd page of a buffer that grew.
    EXPECT_GT(afterFirst, 50);
    EXPECT_LT(second, 50) << afterFirst << " faults in the first run";
}

TEST(KestraneServerProgram, MakesAsMuchMemoryReadyAheadAsItIsTold) {
    if (sanitized)
        GTEST_SKIP() << "a sanitizer keeps its own heap";
    const auto peakWhileWaiting = [](const std::string& megabytes) {
        RunningServer server({"-t2", "-m" + megabytes});
        // The preparing threads take some 100 ms for 100 MB on a quiet machine, and are done long before this.
        for (int wait = 0; wait < 40 && server.PeakMb() < std::stod(megabytes); ++wait)
            std::this_thread::sleep_for(100ms);
        std::this_thread::sleep_for(300ms);
        return server.PeakMb();
    };
    // An idle server holds some 5 MB of its own.
    EXPECT_LT(peakWhileWaiting("0"), 20);
    const double prepared = peakWhileWaiting("96");
    EXPECT_GT(prepared, 96);
    EXPECT_LT(prepared, 96 + 20);
}

TEST(KestraneServerProgram, MakesReadyWhatItsRunTakes) {
    if (sanitized)
        GTEST_SKIP() << "a sanitizer keeps its own heap";
    const auto peakOf = [](std::vector<std::string> arguments, double rayGap) {
        RunningServer server(std::move(arguments));
        Peer peer(server);
        peer.Predict(OfficeFloor(10, 6, rayGap));
        return server.PeakMb();
    };
    // The office at 6 degrees takes some 40 MB; made ready for the office at 3 degrees, the server held 94 MB.
    const double taken = peakOf({"-t2", "-m0"}, 6);
    EXPECT_LT(peakOf({"-t2"}, 6), taken + 12);
    // A larger run has all that a server makes ready, and takes no more than without it.
    EXPECT_LT(peakOf({"-t2"}, 3), peakOf({"-t2", "-m0"}, 3) + 6);
}

TEST_F(KestraneServer, ServesOurOwnClient) {
    peer.reset();
    std::promise<SystemPtr> result;
    LibClient client;
    client.AddReceiveMesageCallback([&](ClientServerMessage& message) {
        if (message.TestMsg(MSG_RESULTSYSTEM))
            result.set_value(message.TakeSystem());
    });
    ASSERT_TRUE(client.ConnectToServer(server.Port()));
    client.RequestResources();
    client.SendSystem(OpenFloor().release());
    std::future<SystemPtr> arrived = result.get_future();
    ASSERT_EQ(arrived.wait_for(2min), std::future_status::ready);
    EXPECT_NEAR(arrived.get()->samplePoints->receivedPower_dBm, openFloorPowers[0], 0.05);

    EXPECT_EQ(client.GetLibVersion(), "beta");
    EXPECT_EQ(client.GetMaterialNames().at(MEDIUM_WETGROUND), "Wet ground (ITU)");
    EXPECT_EQ(client.GetAPDescriptions().size(), 13U);
    EXPECT_EQ(client.GetAntennaNames().size(), 6U);
    EXPECT_NEAR(client.GetAPFromName("Ruckus H510").value().power.at(5000), 0.158489, 1e-6);
    EXPECT_EQ(client.GetAntennaFromName("AT-0005-VP").value().frequency, std::vector{2400.0});
    client.Disconnect();
}

TEST(KestraneServerProgram, ReadsAndWritesNumbersAlikeInAnyLocale) {
    const DecimalCommaLocale german;
    const RunningServer server;
    EXPECT_TRUE(Near(Peer(server).Predict(OpenFloor()), openFloorPowers));
}

TEST(KestraneServerProgram, AnInterruptEndsItWhileItWaitsOrCalculates) {
    for (const bool calculating : {false, true}) {
        RunningServer server;
        Peer peer(server);
        peer.Send(calculating ? Frame(LongRun()) : Frame(MSGTYPE_CONTROL, MSG_DISCONNECT));
        while (peer.Next(true) == MSG_SVR_NOTINIT) {
        }
        server.Signal(SIGINT);
        EXPECT_EQ(server.WaitForExit(), 1) << server.Output();
    }
}

TEST(KestraneServerProgram, AnInterruptEndsItWhileItAnswersNothing) {
    RunningServer server({"-o4"});
    const Peer peer(server);
    peer.Send(Frame(MSGTYPE_SET, MSG_THREADED, "false") + Frame(LongRun()));
    server.Await([&](int) { return server.Output().find("begin not threaded") != std::string::npos; });
    server.Signal(SIGINT);
    EXPECT_EQ(server.WaitForExit(), 1);
    EXPECT_NE(server.Output().find("reply MSG_SVR_CALCULATING"), std::string::npos) << "it waited for the end";
}

TEST(KestraneServerProgram, ExplainsItsOptionsAndRefusesAPortItCannotUse) {
    RunningServer confused({"-x"});
    EXPECT_EQ(confused.WaitForExit(), 0);
    EXPECT_TRUE(confused.Output().starts_with("unknown command line option: -x\n" + std::string(82, '-') + ":\n"));

    const OpenedSocket taken = ListenOnAnyLoopbackPort();
    const ScratchFolder folder;
    RunningServer outOfRange({"-p77536", "-o4", "-l" + folder.File("server.txt")});
    RunningServer second({"-p" + std::to_string(LocalPort(taken.socket))});
    EXPECT_EQ(outOfRange.WaitForExit(), 255);
    EXPECT_EQ(outOfRange.Output(), "");
    EXPECT_GT(std::filesystem::file_size(folder.File("server.txt")), 0U);
    EXPECT_EQ(second.WaitForExit(), 255);
    EXPECT_NE(second.Output().find("bind() failed: "), std::string::npos);
}

} // namespace
