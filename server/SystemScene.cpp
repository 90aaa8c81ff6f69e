#include "server/SystemScene.h"

#include "engine/propagation/TestPoint.h"
#include "engine/scene/APIEvent.h"
#include "engine/scene/OpticElement.h"
#include "protocol/Log.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace {

/// The catalogue's names, by eMedium. No material is a wall without loss.
constexpr const char* mediumNames[] = {
    "",
    "Concrete (ITU)",
    "Brick (ITU)",
    "Plasterboard (ITU)",
    "Wood (ITU)",
    "Glass (ITU)",
    "Ceiling board (ITU)",
    "Chipboard (ITU)",
    "Floorboard (ITU)",
    "Metal (ITU)",
    "Very dry ground (ITU)",
    "Medium dry ground (ITU)",
    "Wet ground (ITU)",
};

const char* MediumName(eMedium medium) {
    return mediumNames[medium >= 0 && medium < std::ssize(mediumNames) ? medium : MEDIUM_NONE];
}

eParamValue ChannelKeyword(eChannel channel) {
    if (channel <= CHANNEL_LAST_2_4GHZ)
        return static_cast<eParamValue>(PV_CHANNEL24_1 + (channel - CHANNEL_FIRST));
    return static_cast<eParamValue>(PV_CHANNEL5_183 + (channel - CHANNEL_LAST_2_4GHZ - 1));
}

eParamValue PatternKeyword(int radPattern) {
    if (radPattern == RADPATTERN_DIPOLE)
        return PV_PATTERN_DIPOLE;
    return radPattern == RADPATTERN_BEAMWIDTH ? PV_PATTERN_HPBW : PV_PATTERN_OMNIDIRECTIONAL;
}

/// The element's parameters are the template of whatever it makes next, so each object's values are set first.
class SceneBuilder {
public:
    SceneBuilder(e_System_& system, OpticElement& network) : m_system(system), m_network(network) {}

    void Build() {
        // The element stays where it is while its objects are added, and each object places itself as it is made:
        // asking for a placement again would build every layout above it again, to the same values.
        const SimObject::PlacementsHeld placed;
        SetBuilding();
        SetTracing();
        m_network.QuickSetToChildren(true);
        std::size_t wallCount = 0;
        for (const e_Barrier_* wall = m_system.barriers; wall; wall = wall->next)
            ++wallCount;
        m_network.ExpectBarriers(wallCount);
        for (const e_Barrier_* wall = m_system.barriers; wall; wall = wall->next)
            AddWall(*wall);
        SetRadioDefaults();
        for (e_AccessPoint_* radio = m_system.accessPoints; radio; radio = radio->next)
            AddRadio(*radio);
        for (e_SamplePoint_* sample = m_system.samplePoints; sample; sample = sample->next)
            AddSample(*sample);
    }

private:
    /// Also replaces the multiplier: the building preset keeps powers and thicknesses in thousandths.
    template <class T>
    void Set(eParamName name, T value) {
        m_network.SetParameterValue(name, value, PU_NON, PM_ONE);
    }

    void SetBuilding() {
        const e_System_& system = m_system;
        Set(PN_TRACEDIM, system.only2d ? NUM_DIM_2D : NUM_DIM_3D);
        Set(PN_XMAX, system.xMax);
        Set(PN_XMIN, system.xMin);
        Set(PN_YMAX, system.yMax);
        Set(PN_YMIN, system.yMin);
        // The floor and the ceiling are squares about the origin.
        Set(PN_SIZ, 2.0 * std::max({std::abs(system.xMin), std::abs(system.xMax), std::abs(system.yMin),
                                    std::abs(system.yMax)}));
        Set(PN_SYSOUT, PV_TRUE);
        Set(PN_HEIGHT, system.height);
        Set(FLMAT, MediumName(system.floorMaterial));
        Set(FLTHK, system.floorThickness);
        Set(CEMAT, MediumName(system.ceilingMaterial));
        Set(CETHK, system.ceilingThickness);
    }

    void SetTracing() {
        Set(PN_NTKTYP, PV_TYPE_WIFI);
        if (m_system.pathLoss_model == PATHLOSS_EXPONENT) {
            Set(PN_VOLPROPMDL, PV_PATHLOSS_EXPONENT);
            Set(PN_VOLPROPEXP, m_system.pathLoss_Exp);
        } else {
            const bool lineOfSight = m_system.pathLoss_model == PATHLOSS_INDOOR_LOS;
            Set(PN_VOLPROPMDL, lineOfSight ? PV_PATHLOSS_ITU_INH_LOS : PV_PATHLOSS_ITU_INH_NLOS);
        }
        Set(PN_RAYGAP, m_system.rayGap);
        Set(PN_TRLIM, m_system.traceLimit);
    }

    /// What a wall sets on the element, which its walls read from there.
    struct WallValues {
        double base;
        double height;
        double thickness;
        const char* medium; ///< One of the catalogue's names, so two walls of one medium have the same pointer.
        eParamValue orientation;
        eParamValue loss;
    };

    /// Bit for bit, as the element tells a value that it holds already.
    template <class T>
    static bool Same(const T& a, const T& b) {
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    }

    /// What a sample point sets on the element, which the point copies from there.
    struct SampleValues {
        double size;
        double gain;
    };

    /// A value as the object before set it is not set again. Setting a value that the element holds, on its own
    /// parameter, only applies the name's defaults again and marks the element's derived values out of date; the
    /// element derives nothing, and a wall or a point, like every object that inherits or copies, reads the element's
    /// parameters and never writes them, so nothing between two objects undoes what the first setting did.
    template <class Values, class T>
    void SetUnlessSame(const std::optional<Values>& last, eParamName name, T Values::*field, const Values& values) {
        if (!last || !Same((*last).*field, values.*field))
            Set(name, values.*field);
    }

    void AddWall(const e_Barrier_& wall) {
        Log::log(OUTPUT_INFO) << "adding barrier\n";
        const WallValues values{wall.height_lower,
                                wall.height_upper - wall.height_lower,
                                wall.thickness,
                                MediumName(wall.medium),
                                wall.vertical ? PV_ORIENTATION_VERTICAL : PV_ORIENTATION_HORIZONTAL,
                                wall.thinBarrier ? PV_LOSS_CONDUCT_THICKNESS : PV_LOSS_CONDUCT_PERMITTIVITY};
        SetUnlessSame(m_lastWall, PN_BARBSE, &WallValues::base, values);
        SetUnlessSame(m_lastWall, PN_BARHGT, &WallValues::height, values);
        SetUnlessSame(m_lastWall, PN_THICKNESS, &WallValues::thickness, values);
        SetUnlessSame(m_lastWall, PN_MED, &WallValues::medium, values);
        SetUnlessSame(m_lastWall, PN_ORIENTATION, &WallValues::orientation, values);
        SetUnlessSame(m_lastWall, PN_BARLOSMDL, &WallValues::loss, values);
        m_lastWall = values;
        // A point is an object of the scene, which costs as much to move as to make: the points of the wall before are
        // given this wall's values, and only those that it lacks are made.
        std::vector<Coordinates>& points = m_wall.points;
        std::size_t count = 0;
        for (const e_Vector_* corner = wall.points; corner; corner = corner->next, ++count) {
            if (count < points.size())
                points[count].SetValues(corner->x, corner->y, corner->z);
            else
                points.emplace_back(corner->x, corner->y, corner->z);
        }
        points.erase(points.begin() + static_cast<std::ptrdiff_t>(count), points.end());
        m_network.ReceiveAPIEvent(&m_wall);
    }

    void SetRadioDefaults() {
        m_network.SetQuickParameterValue(PN_RXSIZ, 1.0, PU_NON, PM_ONE);
        m_network.SetQuickParameterValue(PN_FREQ, NUM_FREQ_2400, PU_HZ, PM_MEGA);
        m_network.SetQuickParameterValue(PN_PWRWATT, NUM_THOUSAND_20, PU_WAT, PM_MILLI);
        m_network.SetQuickParameterValue(PN_GAINTX, NUM_GAIN_2, PU_DBI, PM_ONE);
        m_network.SetQuickParameterValue(PN_GAINTXMIN, NUM_GAIN_0, PU_DBI, PM_ONE);
    }

    void AddRadio(e_AccessPoint_& radio) {
        constexpr double speedOfLight = 3e8;
        Log::log(OUTPUT_INFO) << "adding access point\n";
        const eParamValue channel = ChannelKeyword(radio.channel);
        const double wavelength = speedOfLight / (Parameter::channelFreqMap(channel) * 1e6);
        Set(PN_PWRWATT, radio.power);
        Set(PN_SRCSIZ, radio.size / wavelength);
        Set(PN_GAINTX, radio.gain);
        Set(PN_FREQCHAN, channel);
        m_network.SetQuickParameterValue(
            PN_FREQBAND, radio.channel <= CHANNEL_LAST_2_4GHZ ? PV_BAND_2_4_GHZ : PV_BAND_5_GHZ, PU_NON, PM_ONE);
        Set(PN_RPAT, PatternKeyword(radio.radPattern));
        Set(PN_HPBWH, radio.gainBeamWidth);
        Set(PN_HPBWV, radio.gainBeamHeight);
        Set(PN_GAINROT, radio.rotateHorizontal);
        Set(PN_GAINTLT, radio.rotateVertical);
        Place(APIEVENT_NEWSOURCE, radio.location);
    }

    void AddSample(e_SamplePoint_& sample) {
        const SampleValues values{sample.size, sample.gain};
        SetUnlessSame(m_lastSample, PN_RXSIZ, &SampleValues::size, values);
        SetUnlessSame(m_lastSample, PN_GAINRX, &SampleValues::gain, values);
        m_lastSample = values;
        sample.simElementID = Place(APIEVENT_NEWTESTPOINT, sample.location) - m_network.GetSimObjectID();
    }

    int Place(eAPIEvents kind, e_Vector_& location) {
        if (m_system.only2d)
            location.z = 0.0;
        m_place.kind = kind;
        if (m_place.points.empty())
            m_place.points.emplace_back(location.x, location.y, location.z);
        else
            m_place.points.front().SetValues(location.x, location.y, location.z);
        return m_network.ReceiveAPIEvent(&m_place);
    }

    e_System_& m_system;
    OpticElement& m_network;
    /// Asked again and again, each time with the next object's points: the element reads them and keeps none.
    APIEvent m_wall{APIEVENT_NEWBARRIER};
    std::optional<WallValues> m_lastWall;
    std::optional<SampleValues> m_lastSample;
    APIEvent m_place{APIEVENT_NEWTESTPOINT};
};

} // namespace

void BuildScene(e_System_& system, OpticElement& network) {
    SceneBuilder(system, network).Build();
}

void ReadReceivedPowers(e_System_& system, int networkId) {
    constexpr double dBmAboveDbw = 30.0;
    for (e_SamplePoint_* sample = system.samplePoints; sample; sample = sample->next) {
        sample->receivedPower_dBW = sample->receivedPower_dBm = system.failPowerValue;
        auto* testPoint = dynamic_cast<TestPoint*>(SimObject::GetObjectGlobally(networkId + sample->simElementID));
        if (!testPoint)
            continue;
        if (double powerDbw = 0.0; testPoint->GetMaxPowerdB(powerDbw)) {
            sample->receivedPower_dBW = powerDbw;
            sample->receivedPower_dBm = powerDbw + dBmAboveDbw;
        }
        Log::log(OUTPUT_INFO) << "update testpoint received power\n";
    }
}
