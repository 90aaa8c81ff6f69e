#include "server/SystemCheck.h"

#include "engine/base/NumberText.h"
#include "engine/geometry/ArrayShape.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace {

/// Keeps the first complaint.
class Checker {
public:
    void Enter(const char* record, int index) {
        m_record = record;
        m_index = index;
    }

    /// Every value of a large building passes here, and almost all of them hold.
    void Require(bool holds, const char* field, double value, std::string_view demand) {
        if (!holds && !complaint)
            Complain(field, value, demand);
    }

    /// A demand that has to be written out first, which only a failure pays for.
    template <class Demand>
    void RequireWritten(bool holds, const char* field, double value, const Demand& demand) {
        if (!holds && !complaint)
            Complain(field, value, demand());
    }

    void Numbers(std::initializer_list<std::pair<const char*, double>> fields) {
        // Beyond this, products of a few lengths would be infinite.
        constexpr double largest = 1e30;
        for (const auto& [field, value] : fields) {
            // One test for the many that hold: neither a NaN nor an infinity passes it.
            if (std::abs(value) <= largest)
                continue;
            Require(std::isfinite(value), field, value, "a finite number");
            Require(std::abs(value) <= largest, field, value, "between -1e30 and 1e30");
        }
    }

    /// A negative one would amplify what passes through.
    void Thickness(const char* field, double metres) { Require(metres >= 0.0, field, metres, "0 or more"); }

    /// A number that names no material would silently take no wall for one.
    void Material(const char* field, eMedium medium) {
        Require(medium >= MEDIUM_NONE && medium <= MEDIUM_WETGROUND, field, medium, "a material from 0 to 12");
    }

    void Position(const e_Vector_& point) { Numbers({{"x", point.x}, {"y", point.y}, {"z", point.z}}); }

    std::optional<std::string> complaint;

private:
    [[gnu::noinline]] void Complain(const char* field, double value, std::string_view demand) {
        const std::string place = m_record ? std::string(" of ") + m_record + " " + std::to_string(m_index + 1) : "";
        complaint = field + place + " is " + FormatGeneral(value) + ", but must be " + std::string(demand);
    }

    const char* m_record = nullptr;
    int m_index = 0;
};

double RaysPerSource(const e_System_& system) {
    const double perTurn = 360.0 / system.rayGap;
    return system.only2d ? perTurn : perTurn * perTurn / std::numbers::pi;
}

void CheckSettings(Checker& check, const e_System_& system) {
    check.Numbers({{"xMin", system.xMin},
                   {"xMax", system.xMax},
                   {"yMin", system.yMin},
                   {"yMax", system.yMax},
                   {"height", system.height},
                   {"floorThickness", system.floorThickness},
                   {"ceilingThickness", system.ceilingThickness},
                   {"pathLoss_Exp", system.pathLoss_Exp},
                   {"rayGap", system.rayGap}});
    check.Require(std::isfinite(system.failPowerValue), "failPowerValue", system.failPowerValue, "a finite number");
    check.Thickness("floorThickness", system.floorThickness);
    check.Thickness("ceilingThickness", system.ceilingThickness);
    check.Material("floorMaterial", system.floorMaterial);
    check.Material("ceilingMaterial", system.ceilingMaterial);
    check.Require(system.rayGap > 0.0, "rayGap", system.rayGap, "more than 0");
    check.Require(RaysPerSource(system) < maxArrayPositions, "rayGap", system.rayGap,
                  "wider, or its rays would not fit in memory");
    check.Require(system.traceLimit >= 0, "traceLimit", system.traceLimit, "0 or more");
}

void CheckRecord(Checker& check, const e_Barrier_& wall) {
    check.Numbers(
        {{"height_lower", wall.height_lower}, {"height_upper", wall.height_upper}, {"thickness", wall.thickness}});
    check.Thickness("thickness", wall.thickness);
    check.Material("medium", wall.medium);
    // The wall stands from its lower to its upper height; the other way round it would have a negative height.
    check.RequireWritten(wall.height_lower <= wall.height_upper, "height_lower", wall.height_lower,
                         [&] { return "at most height_upper (" + FormatGeneral(wall.height_upper) + ")"; });
    for (const e_Vector_* corner = wall.points; corner; corner = corner->next)
        check.Position(*corner);
}

void CheckRecord(Checker& check, const e_AccessPoint_& radio) {
    check.Position(radio.location);
    check.Numbers({{"power", radio.power},
                   {"size", radio.size},
                   {"gain", radio.gain},
                   {"gainBeamWidth", radio.gainBeamWidth},
                   {"gainBeamHeight", radio.gainBeamHeight},
                   {"rotateVertical", radio.rotateVertical},
                   {"rotateHorizontal", radio.rotateHorizontal}});
    check.Require(radio.power >= 0.0, "power", radio.power, "0 watts or more");
    check.Require(radio.channel >= CHANNEL_FIRST && radio.channel <= CHANNEL_LAST, "channel", radio.channel,
                  "an index from 1 to 56");
    // Only this pattern reads the widths; a beam of no width would radiate like no beam at all.
    if (radio.radPattern == RADPATTERN_BEAMWIDTH) {
        check.Require(radio.gainBeamWidth > 0.0, "gainBeamWidth", radio.gainBeamWidth, "more than 0 degrees");
        check.Require(radio.gainBeamHeight > 0.0, "gainBeamHeight", radio.gainBeamHeight, "more than 0 degrees");
    }
}

void CheckRecord(Checker& check, const e_SamplePoint_& sample) {
    check.Position(sample.location);
    check.Numbers({{"size", sample.size}, {"gain", sample.gain}});
    check.Require(sample.size >= 0.0, "size", sample.size, "0 or more");
}

template <class Record>
void CheckList(Checker& check, const char* kind, const Record* head) {
    int index = 0;
    for (const Record* record = head; record && !check.complaint; record = record->next) {
        check.Enter(kind, index++);
        CheckRecord(check, *record);
    }
}

/// What the server holds for each segment of a wall while it is traced and its answer written, with a margin: the
/// wall's face and its settings, or for a thick wall the block and its three faces. Measured peaks: 8.5 KB a segment
/// for 100,450 thin walls alike, 12 KB for 16,180 thin walls that all differ in height, and 132 KB for 16,180 thick
/// ones.
constexpr std::size_t thinSegmentBytes = 16 << 10;
constexpr std::size_t thickSegmentBytes = 160 << 10;
/// The same for the other elements. A sample point's test point took 12.4 KB (20,000 to 174,762 of them, caught by
/// few rays or by all); a radio's source took some 50 KB, and 0.84 KB more for each ray that it starts with (1,000 to
/// 25,575 radios of 36 and 360 rays each). What the rays become after that is bounded while they are traced.
constexpr std::size_t sampleBytes = 16 << 10;
constexpr std::size_t radioBytes = 96 << 10;
constexpr std::size_t startingRayBytes = 1 << 10;

/// Far above what a real system holds: the planner sends one radio, and a grid of a few thousand points at most even
/// for a floor a kilometre long.
constexpr std::size_t maxRadios = 1'000;
constexpr std::size_t maxSamplePoints = 100'000;

template <class Record>
std::size_t Count(const Record* head) {
    std::size_t count = 0;
    for (; head; head = head->next)
        ++count;
    return count;
}

std::string Counted(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::size_t& SceneMemoryLimit() {
    static std::size_t limit = static_cast<std::size_t>(sysconf(_SC_PHYS_PAGES)) * sysconf(_SC_PAGESIZE) / 2;
    return limit;
}

} // namespace

std::size_t WallSegments(const e_Barrier_& wall) {
    return std::max<std::size_t>(Count(wall.points), 2) - 1;
}

std::size_t WallSegments(const e_System_& system) {
    std::size_t segments = 0;
    for (const e_Barrier_* wall = system.barriers; wall; wall = wall->next)
        segments += WallSegments(*wall);
    return segments;
}

std::optional<std::string> FindOversizedScene(const e_System_& system) {
    const std::size_t radios = Count(system.accessPoints);
    const std::size_t samples = Count(system.samplePoints);
    if (radios > maxRadios)
        return "its " + std::to_string(radios) + " radios are more than the " + std::to_string(maxRadios) +
               " that one system may have; send them in several systems";
    if (samples > maxSamplePoints)
        return "its " + std::to_string(samples) + " sample points are more than the " +
               std::to_string(maxSamplePoints) + " that one system may have; space them wider";

    std::size_t walls = 0;
    std::size_t bytes = 0;
    for (const e_Barrier_* wall = system.barriers; wall; wall = wall->next) {
        ++walls;
        bytes += WallSegments(*wall) * (wall->thinBarrier ? thinSegmentBytes : thickSegmentBytes);
    }
    // Where the ray gap is unsound, FindUncalculableValue tells so.
    const double rays = RaysPerSource(system);
    const std::size_t startingRays = rays >= 0 && rays < maxArrayPositions ? std::size_t(rays) : maxArrayPositions;
    bytes += radios * (radioBytes + startingRays * startingRayBytes) + samples * sampleBytes;

    constexpr std::size_t megabyte = 1 << 20;
    if (bytes <= SceneMemoryLimit())
        return std::nullopt;
    return "its " + Counted(walls, "wall", "walls") + ", " + Counted(radios, "radio", "radios") + " and " +
           Counted(samples, "sample point", "sample points") + " would take about " + std::to_string(bytes / megabyte) +
           " MB, more than the " + std::to_string(SceneMemoryLimit() / megabyte) +
           " MB that this machine can spare for them; split the building into smaller parts";
}

std::size_t SetSceneMemoryLimit(std::size_t bytes) {
    return std::exchange(SceneMemoryLimit(), bytes);
}

std::optional<std::string> FindUncalculableValue(const e_System_& system) {
    Checker check;
    CheckSettings(check, system);
    CheckList(check, "barrier", system.barriers);
    CheckList(check, "access point", system.accessPoints);
    CheckList(check, "sample point", system.samplePoints);
    return check.complaint;
}
