#include "engine/scene/ElementPresets.h"

namespace {

ParameterSettings Join(std::initializer_list<ParameterSettings> parts) {
    ParameterSettings joined;
    for (const ParameterSettings& part : parts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

} // namespace

PresetFamily NetworkPresets() {
    const ParameterSettings first = {
        {PN_SHOW, PV_TRUE},
        {PN_WHOWAS, PV_SHOW_SOLID},
        {PN_COLOR, PV_COLOR_WHITE},
        {PN_BRGHT, NUM_TENTHS_0_5},
        {PN_BARREFMDL, PV_REFLECT_SPECULAR},
        {PN_BARREFSPAR, NUM_TENTHS_0_5},
        {PN_BARREFALPAR, NUM_COUNT_5},
        {PN_BARTRNMDL, PV_TRANSMIT_LINEAR_ATTENUATION},
        {PN_BARLOSMDL, PV_LOSS_CONDUCT_PERMITTIVITY},
        {PN_BARDIFMDL, PV_DIFFRACT_OFF},
        {PN_BARDIFANGDEP, 0.03},
        {PN_BARDIFEXP, 3.5},
        {PN_DIFFANG, NUM_ANGLE_360},
        {PN_TRACELAYHEIGHT, 0.3, PU_M},
        {PN_COLSCA, PV_COLORSCALE_BLUE_YELLOW_RED},
        {PN_COLSCATYP, PV_COLORSCALE_STEPPED},
    };
    const ParameterSettings last = {
        {PN_RENDLAY, PV_TRUE},
        {PN_RENDAX, PV_TRUE},
        {PN_RENDSCA, PV_FALSE},
        {PN_RENDGRD, PV_FALSE},
    };
    const ParameterSettings radio = {
        {PN_FREQ, NUM_FREQ_2400, PU_HZ, PM_MEGA},
        {PN_FREQBAND, PV_BAND_2_4_GHZ},
        {PN_FREQCHAN, PV_CHANNEL24_1},
        {PN_GAINTX, NUM_GAIN_8, PU_DBI},
        {PN_GAINRX, NUM_GAIN_2, PU_DBI},
        {PN_HPBWH, NUM_ANGLE_45, PU_D},
        {PN_HPBWV, NUM_ANGLE_15, PU_D},
        {PN_GAINMIN, NUM_GAIN_MINUS_2, PU_DBI},
        {PN_GAINROT, NUM_ROTATION_0, PU_D},
        {PN_GAINTLT, NUM_ROTATION_0, PU_D},
        {PN_PWRWATT, NUM_THOUSAND_20, PU_WAT, PM_MILLI},
        {PN_TRLIM, NUM_THOUSAND_5},
        {PN_REFLIM, NUM_THOUSAND_0},
        {PN_TRANLIM, NUM_THOUSAND_0},
        {PN_RXPWRSCL, PV_POWER_DB},
        {PN_TRCMIN, -150, PU_DB},
        {PN_SCLL, NUM_SIGNED100_MINUS_100},
        {PN_SCLH, NUM_SIGNED100_MINUS_20},
    };
    const ParameterSettings pattern = {
        {PN_RPFIL, ""},
        {PN_RPAT, PV_PATTERN_DIPOLE},
        {PN_RPATAPP_SRC, PV_TRUE},
        {PN_RPATAPP_TORAYS, PV_TRUE},
        {PN_RENDRAD, PV_TRUE},
        {PN_SCA, PV_SCALE_LOGARITHMIC},
        {PN_RPATRES, PV_RESOLUTION_MEDIUM},
        {PN_RPATCOLOR, PV_COLORSCALE_BLUE_YELLOW},
        {PN_RPATAX, PV_AXIS_Z},
    };
    const ParameterSettings antennaHeights = {
        {PN_TXCHGT, NUM_SMALL_0_2, PU_M},
        {PN_RXHGT, NUM_HUNDRED_2},
    };
    const ParameterSettings indoors = {
        {PN_RAYGAP, NUM_SMALL_1},
        {PN_VOLPROPMDL, PV_PATHLOSS_ITU_INH_LOS},
        {PN_VOLPROPEXP, 2.4},
        {PN_BARPROPMDL, PV_BARRIER_REFLECT_TRANSMIT},
        {PN_TRACERENDERAS, PV_RENDER_SLICE},
        {PN_SNSIZ, NUM_SMALL_0_2, PU_M},
        {PN_RENDGRD, PV_FALSE},
        {PN_BARBSE, 0, PU_M},
        {PN_BARHGT, 3.0, PU_M},
        {PN_TYP, PV_TYPE_SYSTEM},
        {PN_SIZ, NUM_THOUSAND_20, PU_M},
        {PN_SYSTYP, PV_TYPE_BUILDING},
        {PN_FNAM, ""},
        {PN_THICKNESS, NUM_THOUSAND_200, PU_M, PM_MILLI},
        {PN_HEIGHT, 3.0, PU_M},
        {PN_SHOWFPLAN, PV_TRUE},
        {PN_MED, "Concrete (ITU)"},
        {FLMAT, "Concrete (ITU)"},
        {FLTHK, NUM_THOUSAND_200, PU_M, PM_MILLI},
        {CEMAT, "Ceiling board (ITU)"},
        {CETHK, NUM_THOUSAND_20, PU_M, PM_MILLI},
        {PN_TRACEDIM, NUM_DIM_2D},
        {PN_CNT, NUM_MILLION_500},
    };
    const ParameterSettings outdoors = {
        {PN_RAYGAP, NUM_SMALL_0_5},
        {PN_BARPROPMDL, PV_BARRIER_REFLECT_ONLY},
        {PN_VOLPROPMDL, PV_PATHLOSS_ITU_UMI_LOS},
        {PN_VOLPROPEXP, 2.4},
        {PN_TRACERENDERAS, PV_RENDER_SLICE},
        {PN_SNSIZ, NUM_SMALL_2, PU_M},
        {PN_RENDGRD, PV_FALSE},
        {PN_TYP, PV_TYPE_SYSTEM},
        {PN_SIZ, NUM_THOUSAND_200, PU_M},
    };
    const ParameterSettings tunnel = {
        {PN_SYSTYP, PV_TYPE_TUNNEL},
        {PN_FNAM, ""},
        {PN_WID, NUM_THOUSAND_100, PU_M},
        {PN_HEIGHT, NUM_THOUSAND_100, PU_M},
    };
    const ParameterSettings city = {
        {PN_SYSTYP, PV_TYPE_URBAN_CITY},
        {PN_FNAM, ""},
        {PN_THICKNESS, NUM_THOUSAND_0, PU_M, PM_MILLI},
        {PN_HEIGHT, NUM_THOUSAND_100, PU_M},
        {PN_BARBSE, NUM_THOUSAND_0, PU_M},
        {PN_BARHGT, NUM_THOUSAND_20, PU_M},
        {PN_MED, "Concrete (ITU)"},
        {FLMAT, "Concrete (ITU)"},
        {FLTHK, NUM_THOUSAND_0, PU_M, PM_MILLI},
    };
    const ParameterSettings blocks = {
        {PN_BLKSZE, NUM_THOUSAND_20, PU_M},
        {PN_SHAPRATIO1, NUM_SIZE_1},
        {PN_SHAPRATIO2, NUM_SIZE_1},
        {PN_SHAPRATIO3, NUM_SIZE_1},
    };
    const ParameterSettings building = Join({indoors,
                                             radio,
                                             {{PN_TRACEGAP, NUM_THOUSAND_200, PU_M, PM_MILLI}, {PN_TRACECHAN, ""}},
                                             pattern,
                                             antennaHeights});
    const auto outdoorNetwork = [&](const ParameterSettings& site) {
        return Join({outdoors,
                     site,
                     {{PN_CNT, NUM_MILLION_500}, {PN_TRACEDIM, NUM_DIM_2D}},
                     radio,
                     {{PN_TRACEGAP, NUM_THOUSAND_1000, PU_M, PM_MILLI}, {PN_TRACECHAN, ""}},
                     antennaHeights,
                     pattern,
                     blocks});
    };
    // The three kinds of settlement differ only in name.
    return {first,
            {
                {NEW_NETWORK_BUILDING, "Building", building},
                {NEW_NETWORK_URBAN_CITY, "urban city", outdoorNetwork(city)},
                {NEW_NETWORK_SUBURBAN_CITY, "suburban city", outdoorNetwork(city)},
                {NEW_NETWORK_RURAL_AREA, "rural area", outdoorNetwork(city)},
                {NEW_NETWORK_TUNNEL, "tunnel", outdoorNetwork(tunnel)},
            },
            last,
            PresetTables::Losses};
}
