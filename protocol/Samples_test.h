#pragma once

#include "protocol/ClientServerMessage.h"

/// One record of each kind, with no field at its default.
inline const std::string sampleSystemMessage = R"(<libKestraneMessage type="1" msg="3" string="">
    <System_ xMin="-1" xMax="20" yMin="-10" yMax="2" height="2.5" floorMaterial="1" floorThickness="0.25" ceilingMaterial="3" ceilingThickness="0.125" only2d="false" pathLoss_model="0" pathLoss_Exp="2.5" rayGap="3" traceLimit="6" failPowerValue="-120">
        <Barrier_ height_lower="1" height_upper="2" thickness="0.10000000000000001" medium="5" vertical="false" thinBarrier="false">
            <Vector_ x="5" y="-10" z="0"/>
            <Vector_ x="5" y="1.0000000000000001e-05" z="0.5"/>
        </Barrier_>
        <AP_ channel="30" power="0.5" size="0.25" gain="2" radPattern="3" gainBeamWidth="60" gainBeamHeight="30" rotateVertical="5" rotateHorizontal="-90">
            <location x="2" y="-5" z="2.25"/>
        </AP_>
        <SP_ size="2" gain="0" receivedPower_dBW="-55.5" receivedPower_dBm="-25.5" expectedPower_dBm="-26" simElementID="17">
            <location x="7" y="-5" z="1"/>
        </SP_>
        <Furniture_ type="4" length="2" width="3" height="0.75">
            <location x="1" y="2" z="3"/>
            <forward x="0" y="1" z="0"/>
            <up x="0" y="0" z="1"/>
        </Furniture_>
    </System_>
</libKestraneMessage>
)";

inline SystemPtr SampleSystem() {
    SystemPtr system(NewSystem());
    *system = {.xMin = -1,
               .xMax = 20,
               .yMin = -10,
               .yMax = 2,
               .height = 2.5,
               .floorMaterial = MEDIUM_CONCRETE,
               .floorThickness = 0.25,
               .ceilingMaterial = MEDIUM_PLASTERBOARD,
               .ceilingThickness = 0.125,
               .only2d = false,
               .pathLoss_model = PATHLOSS_EXPONENT,
               .pathLoss_Exp = 2.5,
               .rayGap = 3,
               .traceLimit = 6,
               .failPowerValue = -120};
    *NewBarrier(system.get()) = {NewVector(5, -10, 0), 1, 2, 0.1, MEDIUM_GLASS, false, false};
    system->barriers->points->next = NewVector(5, 1e-5, 0.5);
    *NewAccessPoint(system.get()) = {{2, -5, 2.25}, 30, 0.5, 0.25, 2, RADPATTERN_BEAMWIDTH, 60, 30, 5, -90};
    *NewSamplePoint(system.get()) = {{7, -5, 1}, 2, 0, -55.5, -25.5, -26, 17};
    *NewFurniture(system.get()) = {4, 2, 3, 0.75, {1, 2, 3}, {0, 1, 0}, {0, 0, 1}};
    return system;
}

inline AccessPointOption SampleAccessPoint(const std::string& name = "AP <1> & \"co\"") {
    return {"Maker", name, "Two\nlines", "", "a/b/g", {2400, 5000}, {{2400, 0.1}}, {{2400, 3}, {5000, 4}}, {20, 40}, 3};
}

inline AntennaOption SampleAntenna() {
    return {"Maker", "Panel", "Flat", "", {2400}, {{2400, -1}}, {{2400, 30}}, {}};
}

inline std::string TextOf(const ClientServerMessage& message) {
    std::string text;
    message.ToString(text);
    return text;
}

template <typename Payload>
std::string MessageText(eMsgType type, eMsg code, const Payload& payload) {
    ClientServerMessage message(type, code);
    message.SetMsg(payload);
    return TextOf(message);
}
