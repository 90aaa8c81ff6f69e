#include "server/SystemBuilder.h"

#include "protocol/SystemXml.h"

#include <cmath>
#include <numbers>

namespace {

struct Segment {
    double x1;
    double y1;
    double x2;
    double y2;
};

struct NumberedLayout {
    double side;
    int accessPoints;
    int samples;
    int walls;
};

constexpr NumberedLayout numberedLayouts[] = {
    {20, 0, 0, 0}, {20, 1, 0, 0}, {20, 0, 0, 0}, {20, 1, 3, 0}, {20, 1, 6, 1}, {20, 1, 6, 6}, {40, 5, 25, 12},
};

constexpr Segment officeWalls[] = {
    {0.35, 0.35, 0.35, 34.65}, {0.35, 0.35, 14.0, 0.35},   {14.0, 0.35, 14.0, 1.75},    {14.0, 1.75, 21.0, 3.5},
    {21.0, 3.5, 28.0, 8.75},   {28.0, 8.75, 31.5, 14.0},   {31.5, 14.0, 33.25, 21.0},   {33.25, 21.0, 34.3, 21.0},
    {34.3, 21.0, 34.3, 29.75}, {34.3, 29.75, 14.0, 29.75}, {14.0, 29.75, 14.0, 35.0},   {14.0, 35.0, 0.35, 35.0},
    {0.35, 35.0, 0.35, 0.35},  {5.25, 7.0, 5.25, 10.5},    {5.25, 11.2, 5.25, 17.15},   {5.25, 18.2, 5.25, 23.8},
    {5.25, 24.5, 5.25, 28.0},  {0.35, 7.0, 5.25, 7.0},     {0.35, 14.0, 5.25, 14.0},    {0.35, 21.0, 5.25, 21.0},
    {0.35, 28.0, 5.25, 28.0},  {7.0, 8.4, 7.0, 10.5},      {7.0, 11.55, 7.0, 19.6},     {12.95, 10.5, 12.95, 19.95},
    {7.0, 8.4, 7.7, 8.4},      {7.7, 8.4, 7.7, 7.0},       {7.7, 7.0, 14.0, 7.0},       {14.0, 7.0, 14.0, 10.5},
    {7.0, 10.5, 14.0, 10.5},   {9.8, 10.5, 9.8, 20.3},     {9.8, 16.1, 14.0, 16.1},     {9.8, 18.9, 24.5, 18.9},
    {14.0, 21.7, 14.0, 29.75}, {17.5, 21.7, 17.5, 29.75},  {26.25, 21.7, 26.25, 29.75}, {28.0, 21.7, 28.0, 29.75},
    {7.0, 10.5, 14.0, 10.5},   {14.0, 10.5, 21.0, 14.0},   {21.0, 14.0, 24.5, 19.6},    {24.5, 19.6, 9.8, 19.6},
};

constexpr int officeGridPoints = 10;

/// One row for each y; -120 where nothing is known.
constexpr double officeExpectedDbm[officeGridPoints][officeGridPoints] = {
    {-46, -47, -44, -43, -120, -120, -120, -120, -120, -120},
    {-45, -35, -37.2, -42.8, -53.8, -66, -60, -120, -120, -120},
    {-58, -34.6, -57, -50, -58, -58.4, -63.8, -69, -120, -120},
    {-57, -48.3, -55, -120, -67.5, -71, -68.7, -70, -69, -120},
    {-61, -56.6, -63.5, -120, -65.7, -120, -75, -71, -120, -120},
    {-64, -63.3, -70.8, -77.7, -73.7, -79, -82.5, -77, -76, -120},
    {-73, -65, -67, -120, -120, -120, -120, -120, -120, -120},
    {-89, -67, -72, -120, -120, -120, -120, -120, -120, -120},
    {-70, -71, -78.2, -76.2, -120, -120, -120, -120, -120, -120},
    {-86, -66, -77.6, -78.4, -120, -120, -120, -120, -120, -120},
};

SystemPtr NewSquare(double low, double high) {
    SystemPtr system(NewSystem());
    system->xMin = system->yMin = low;
    system->xMax = system->yMax = high;
    return system;
}

e_Barrier_* AddWall(e_System_* system, const Segment& foot, double top, eMedium medium) {
    e_Barrier_* wall = NewBarrier(system);
    wall->points = NewVector(foot.x1, foot.y1, 0.0);
    wall->points->next = NewVector(foot.x2, foot.y2, 0.0);
    wall->height_upper = top;
    wall->medium = medium;
    return wall;
}

void AddSamples(e_System_& system, const SystemParams& params) {
    constexpr int longestLine = 8;
    const int count = params.sampleCount;
    ListAppender samples(system.samplePoints);
    for (int i = 0; i < count; ++i) {
        e_Vector_* location = &samples.Append().location;
        const double phi = 2.0 * std::numbers::pi * i / count;
        if (count == 1)
            SetVec(location, 0.9 * params.size, 0.9 * params.size, params.only2d ? 0.0 : 0.1);
        else if (count <= longestLine)
            SetVec(location, system.xMin / 2.0, system.yMin + (system.yMax - system.yMin) * i / (count - 1), 0.0);
        else
            SetVec(location, system.xMax * std::sin(phi), system.xMax * std::cos(phi), 0.0);
    }
}

double WallsLossDb(const SystemParams& params) {
    constexpr double lowestObstacle = 1.5;
    if (params.wallCount <= 0 || params.wallHeight <= lowestObstacle)
        return 0.0;
    const double perWall = params.medium == MEDIUM_CONCRETE ? 2.0 : params.medium == MEDIUM_CHIPBOARD ? 1.0 : 0.0;
    return params.wallCount * perWall;
}

double FreeSpaceDbm(const e_AccessPoint_& radio, const e_SamplePoint_& sample) {
    constexpr double wavelength = 0.125;
    const double distance = pointDistance(&radio.location, &sample.location);
    return 10.0 * std::log10(radio.power) + 20.0 * std::log10(wavelength / (4.0 * std::numbers::pi * distance)) +
           radio.gain + sample.gain + 30.0;
}

} // namespace

SystemPtr SystemBuilder::GetSystem(int number, bool) const {
    if (number < 0 || number >= std::ssize(numberedLayouts))
        return nullptr;
    constexpr double wallTop = 3.0;
    const NumberedLayout& layout = numberedLayouts[number];
    SystemPtr system = NewSquare(-layout.side / 2.0, layout.side / 2.0);
    const double low = -layout.side / 3.0;
    const double high = layout.side / 3.0;

    for (int i = 0; i < layout.accessPoints; ++i)
        SetVec(&NewAccessPoint(system.get())->location, high / 3.0, low + (high - low) * i / layout.accessPoints, 0.0);
    for (int i = 0; i < layout.samples; ++i)
        SetVec(&NewSamplePoint(system.get())->location, high / 2.0, low + (high - low) * i / layout.samples, 0.0);
    if (layout.walls > 0)
        AddWall(system.get(), {low / 2.0, low / 2.0, 2.0 * high, low / 2.0}, wallTop, MEDIUM_CONCRETE);
    for (int i = 1; i <= layout.walls; ++i) {
        const double y = 1.11 * low + 1.1 * (high - low) * i / layout.walls;
        AddWall(system.get(), {low / 2.0, y, high / 2.0, y}, wallTop, MEDIUM_CONCRETE);
    }
    return system;
}

SystemPtr SystemBuilder::GetSystemFromParams(const SystemParams& params) const {
    const double half = params.size / 2.0;
    SystemPtr system = NewSquare(-half, half);
    system->pathLoss_model = PATHLOSS_EXPONENT;
    system->only2d = params.only2d;
    AddSamples(*system, params);

    if (params.apCount > 0) {
        e_AccessPoint_* radio = NewAccessPoint(system.get());
        if (const e_Vector_* at = params.apLocation)
            SetVec(&radio->location, at->x, at->y, params.only2d ? 0.0 : at->z);
        radio->radPattern = params.radPattern;
        radio->gainBeamWidth = params.gainBeamWidth;
        radio->gainBeamHeight = params.gainBeamHeight;
        radio->rotateVertical = params.rotateVertical;
        radio->rotateHorizontal = params.rotateHorizontal;
        for (e_SamplePoint_* sample = system->samplePoints; sample; sample = sample->next)
            sample->expectedPower_dBm = FreeSpaceDbm(*radio, *sample) - WallsLossDb(params);
    }
    if (params.wallCount > 0) {
        const Segment foot{half, 0.0, half, 0.9 * params.size};
        AddWall(system.get(), foot, params.wallHeight, static_cast<eMedium>(params.medium))->thickness = 0.1;
    }
    return system;
}

SystemPtr SystemBuilder::GetSystemFromFile(const char* path) const {
    SystemPtr system(NewSystem());
    if (!SystemFromFile(system.get(), path))
        system.reset();
    return system;
}

SystemPtr SystemBuilder::GetCustomSystem() const {
    constexpr double side = 35.0;
    constexpr double spacing = side / officeGridPoints;
    SystemPtr system = NewSquare(0.0, side);
    system->only2d = only2d;
    system->rayGap = rayGap;
    system->traceLimit = traceLimit;

    e_AccessPoint_* radio = NewAccessPoint(system.get());
    SetVec(&radio->location, 7.3, 7.7, 3.0);
    radio->power = 0.01;
    radio->gain = 2.0;

    for (int column = 0; column < officeGridPoints; ++column) {
        for (int row = 0; row < officeGridPoints; ++row)
            AddSample(system.get(), (column + 0.5) * spacing, (row + 0.5) * spacing, 1.0,
                      officeExpectedDbm[row][column]);
    }
    for (const Segment& wall : officeWalls)
        AddBarrier(system.get(), wall.x1, wall.y1, wall.x2, wall.y2, 0.2, MEDIUM_CONCRETE);
    return system;
}

e_Barrier_* SystemBuilder::AddBarrier(e_System_* system, double x1, double y1, double x2, double y2, double thickness,
                                      eMedium medium) const {
    e_Barrier_* wall = AddWall(system, {x1, y1, x2, y2}, 3.0, medium);
    wall->height_lower = -1.0;
    wall->thickness = thickness;
    wall->thinBarrier = thinBarrier;
    return wall;
}

e_SamplePoint_* AddSample(e_System_* system, double x, double y, double z, double expectedDbm) {
    e_SamplePoint_* sample = NewSamplePoint(system);
    SetVec(&sample->location, x, y, z);
    sample->expectedPower_dBm = expectedDbm;
    return sample;
}
