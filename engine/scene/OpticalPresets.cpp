#include "engine/scene/ElementPresets.h"

namespace {

PresetFamily Sources() {
    const ParameterSettings first = {
        {PN_TYP, PV_TYPE_SOURCE},
        {PN_LMDA, NUM_THOUSAND_1000, PU_M, PM_NANO},
        {PN_PWRWATT, NUM_THOUSAND_5, PU_WAT},
        {PN_GAINTX, NUM_GAIN_8, PU_DBI},
        {PN_HPBWH, NUM_ANGLE_45, PU_D},
        {PN_HPBWV, NUM_ANGLE_15, PU_D},
        {PN_GAINMIN, NUM_GAIN_MINUS_2, PU_DBI},
        {PN_GAINROT, NUM_ROTATION_0, PU_D},
        {PN_GAINTLT, NUM_ROTATION_0, PU_D},
        {PN_TRLIM, NUM_THOUSAND_10},
        {PN_REFLIM, NUM_THOUSAND_0},
        {PN_TRANLIM, NUM_THOUSAND_0},
        {PN_TRAT, NUM_HUNDRED_20, PU_PC},
        {PN_SIZ, NUM_THOUSAND_10, PU_M, PM_MILLI},
        {PN_RPAT, PV_PATTERN_OMNIDIRECTIONAL},
        {PN_RPFIL, ""},
        {PN_RPATRES, PV_RESOLUTION_LOW},
        {PN_RPATCOLOR, PV_COLORSCALE_RED},
        {PN_RPATSIZ, NUM_SIZE_1},
        {PN_SCA, PV_SCALE_LINEAR},
        {PN_RPATAPP_ARRAY, PV_FALSE},
        {PN_RPATAPP_SRC, PV_FALSE},
        {PN_RPATAPP_TORAYS, PV_FALSE},
        {PN_SRCSIZ, NUM_SIZE_0_5, PU_LMD},
        {PN_WAVLOP, PV_ENVELOPE_FLAT},
        {PN_WAVDUR, NUM_HUNDRED_20},
    };
    const ParameterSettings last = {
        {PN_RENDLAY, PV_TRUE},  {PN_RENDAX, PV_TRUE},       {PN_RENDSCA, PV_FALSE},
        {PN_RENDRAD, PV_FALSE}, {PN_WHOWAS, PV_SHOW_SOLID},
    };
    const auto point = [](eParamNumber angle, eParamNumber count) -> ParameterSettings {
        return {{PN_SRC, PV_SOURCE_POINT},
                {PN_FIELDDIST, PV_DISTRIBUTION_SINUSOIDAL},
                {PN_LAY, PV_LAYOUT_CIRCLE_FULL},
                {PN_ANG, angle, PU_D},
                {PN_CNT, count},
                {PN_RPATAX, PV_AXIS_Z}};
    };
    return {
        first,
        {
            {NEW_SOURCE_POINT_360DEG, "Point360deg", point(NUM_ANGLE_360, NUM_MILLION_1000)},
            {NEW_SOURCE_POINT_180DEG, "Point180deg", point(NUM_ANGLE_180, NUM_MILLION_200)},
            {NEW_SOURCE_POINT_90DEG, "Point90deg", point(NUM_ANGLE_90, NUM_MILLION_100)},
            {NEW_SOURCE_POINT_45DEG, "Point45deg", point(NUM_ANGLE_45, NUM_MILLION_20)},
            {NEW_SOURCE_POINT_15DEG, "Point15deg", point(NUM_ANGLE_15, NUM_MILLION_10)},
            {NEW_SOURCE_POINT_5DEG, "Point5deg", point(NUM_ANGLE_5, NUM_MILLION_10)},
            {NEW_SOURCE_POINT_1DEG, "Point1deg", point(NUM_ANGLE_1, NUM_MILLION_10)},
            {NEW_SOURCE_PLANAR_SQUARE,
             "PlanarSquare",
             {{PN_SRC, PV_SOURCE_PLANE},
              {PN_LAY, PV_LAYOUT_SQUARE_FULL},
              {PN_CNT, NUM_MILLION_100},
              {PN_RPATAX, PV_AXIS_Y}}},
            {NEW_SOURCE_PLANAR_CIRCLE,
             "PlanarCircle",
             {{PN_SRC, PV_SOURCE_PLANE},
              {PN_LAY, PV_LAYOUT_CIRCLE_FULL},
              {PN_CNT, NUM_MILLION_100},
              {PN_RPATAX, PV_AXIS_Y}}},
            {NEW_SOURCE_PLANAR_LINE,
             "PlanarLine",
             {{PN_SRC, PV_SOURCE_PLANE}, {PN_LAY, PV_LAYOUT_LINE}, {PN_CNT, NUM_MILLION_10}, {PN_RPATAX, PV_AXIS_Y}}},
            {NEW_SOURCE_PLANAR_CROSS,
             "PlanarCross",
             {{PN_SRC, PV_SOURCE_PLANE},
              {PN_LAY, PV_LAYOUT_STAR},
              {PN_ARMS, NUM_HUNDRED_5},
              {PN_CNT, NUM_MILLION_20},
              {PN_RPATAX, PV_AXIS_Y}}},
        },
        last};
}

PresetFamily Mirrors() {
    const ParameterSettings first = {
        {PN_TYP, PV_TYPE_MIRROR},
        {PN_APSHAP, PV_APERTURE_CIRCLE},
        {PN_SIZ, NUM_THOUSAND_10, PU_M, PM_MILLI},
        {PN_REFLECT, PV_TRUE},
        {PN_TRANSMIT, PV_FALSE},
        {PN_REFLECTRAT, NUM_TENTHS_0_9},
        {PN_TRANSMITRAT, NUM_TENTHS_0_1},
        {PN_RDET, PV_DETAIL_MEDIUM},
    };
    const ParameterSettings last = {
        {PN_RENDLAY, PV_TRUE},
        {PN_RENDAX, PV_TRUE},
        {PN_RENDSCA, PV_FALSE},
    };
    return {first,
            {
                {NEW_MIRROR_PLANAR, "Planar", {{PN_SURFSHAP, PV_SURFACE_FLAT}}},
                {NEW_MIRROR_CV_PARABOLIC,
                 "CVParabolic",
                 {{PN_SURFSHAP, PV_SURFACE_POLYNOMIAL}, {PN_FACEMULT, NUM_SIGN_MINUS_1}, {PN_FNUM, NUM_SIZE_2}}},
                {NEW_MIRROR_CV_SPHERICAL,
                 "CVSpherical",
                 {{PN_SURFSHAP, PV_SURFACE_SPHERICAL}, {PN_FACEMULT, NUM_SIGN_MINUS_1}, {PN_FNUM, NUM_SIZE_2}}},
                {NEW_MIRROR_CX_PARABOLIC,
                 "CXParabolic",
                 {{PN_SURFSHAP, PV_SURFACE_POLYNOMIAL}, {PN_FACEMULT, NUM_SIGN_1}, {PN_FNUM, NUM_SIZE_2}}},
                {NEW_MIRROR_CX_SPHERICAL,
                 "CXSpherical",
                 {{PN_SURFSHAP, PV_SURFACE_SPHERICAL}, {PN_FACEMULT, NUM_SIGN_1}, {PN_FNUM, NUM_SIZE_2}}},
            },
            last};
}

PresetFamily Lenses() {
    const ParameterSettings first = {
        {PN_TYP, PV_TYPE_LENS},           {PN_APSHAP, PV_APERTURE_CIRCLE}, {PN_SIZ, NUM_THOUSAND_10, PU_M, PM_MILLI},
        {PN_REFLECT, PV_FALSE},           {PN_TRANSMIT, PV_TRUE},          {PN_REFLECTRAT, NUM_TENTHS_0_1},
        {PN_TRANSMITRAT, NUM_TENTHS_0_9}, {PN_RDET, PV_DETAIL_MEDIUM},     {PN_FNUM, NUM_SIZE_2},
    };
    const ParameterSettings last = {
        {PN_MED, "Glass (ITU)"},
        {PN_RENDLAY, PV_TRUE},
        {PN_RENDAX, PV_TRUE},
        {PN_RENDSCA, PV_FALSE},
    };
    return {
        first,
        {
            {NEW_LENS_DCX_PARABOLIC, "DCXParabolic", {{PN_SEQ, PV_SEQUENCE_DCX}, {PN_SURFSHAP, PV_SURFACE_POLYNOMIAL}}},
            {NEW_LENS_DCX_SPHERICAL, "DCXSpherical", {{PN_SEQ, PV_SEQUENCE_DCX}, {PN_SURFSHAP, PV_SURFACE_SPHERICAL}}},
            {NEW_LENS_DCV_PARABOLIC, "DCVParabolic", {{PN_SEQ, PV_SEQUENCE_DCV}, {PN_SURFSHAP, PV_SURFACE_POLYNOMIAL}}},
            {NEW_LENS_DCV_SPHERICAL, "DCVSpherical", {{PN_SEQ, PV_SEQUENCE_DCV}, {PN_SURFSHAP, PV_SURFACE_SPHERICAL}}},
            {NEW_LENS_PCX_PARABOLIC, "PCXParabolic", {{PN_SEQ, PV_SEQUENCE_PCX}, {PN_SURFSHAP, PV_SURFACE_POLYNOMIAL}}},
            {NEW_LENS_PCX_SPHERICAL, "PCXSpherical", {{PN_SEQ, PV_SEQUENCE_PCX}, {PN_SURFSHAP, PV_SURFACE_SPHERICAL}}},
            {NEW_LENS_PCV_PARABOLIC, "PCVParabolic", {{PN_SEQ, PV_SEQUENCE_PCV}, {PN_SURFSHAP, PV_SURFACE_POLYNOMIAL}}},
            {NEW_LENS_PCV_SPHERICAL, "PCVSpherical", {{PN_SEQ, PV_SEQUENCE_PCV}, {PN_SURFSHAP, PV_SURFACE_SPHERICAL}}},
        },
        last};
}

PresetFamily Waveguides() {
    const ParameterSettings first = {
        {PN_TYP, PV_TYPE_WAVEGUIDE}, {PN_SURFSHAP, PV_SURFACE_FLAT},
        {PN_FNUM, NUM_SIZE_2},       {PN_SIZ, NUM_THOUSAND_1, PU_M, PM_MILLI},
        {PN_RDET, PV_DETAIL_MEDIUM},
    };
    const ParameterSettings last = {
        {PN_MED, "Glass (ITU)"},
        {PN_RENDLAY, PV_TRUE},
        {PN_RENDAX, PV_TRUE},
        {PN_RENDSCA, PV_FALSE},
    };
    return {first,
            {
                {NEW_WAVEGUIDE_CIRCLE_2MM,
                 "Circle2mm",
                 {{PN_APSHAP, PV_APERTURE_CIRCLE}, {PN_LEN, NUM_THOUSAND_2, PU_M, PM_MILLI}}},
                {NEW_WAVEGUIDE_CIRCLE_10MM,
                 "Circle10mm",
                 {{PN_APSHAP, PV_APERTURE_CIRCLE}, {PN_LEN, NUM_THOUSAND_10, PU_M, PM_MILLI}}},
                {NEW_WAVEGUIDE_CIRCLE_25MM,
                 "Circle25mm",
                 {{PN_APSHAP, PV_APERTURE_CIRCLE}, {PN_LEN, NUM_THOUSAND_20, PU_M, PM_MILLI}}},
                {NEW_WAVEGUIDE_CIRCLE_100MM,
                 "Circle100mm",
                 {{PN_APSHAP, PV_APERTURE_CIRCLE}, {PN_LEN, NUM_THOUSAND_100, PU_M, PM_MILLI}}},
                {NEW_WAVEGUIDE_SQUARE_2MM,
                 "Square2mm",
                 {{PN_APSHAP, PV_APERTURE_SQUARE}, {PN_LEN, NUM_THOUSAND_2, PU_M, PM_MILLI}}},
                {NEW_WAVEGUIDE_SQUARE_10MM,
                 "Square10mm",
                 {{PN_APSHAP, PV_APERTURE_SQUARE}, {PN_LEN, NUM_THOUSAND_10, PU_M, PM_MILLI}}},
                {NEW_WAVEGUIDE_SQUARE_25MM,
                 "Square25mm",
                 {{PN_APSHAP, PV_APERTURE_SQUARE}, {PN_LEN, NUM_THOUSAND_20, PU_M, PM_MILLI}}},
                {NEW_WAVEGUIDE_SQUARE_100MM,
                 "Square100mm",
                 {{PN_APSHAP, PV_APERTURE_SQUARE}, {PN_LEN, NUM_THOUSAND_100, PU_M, PM_MILLI}}},
            },
            last};
}

PresetFamily Objects() {
    const ParameterSettings first = {
        {PN_TYP, PV_TYPE_OBJECT},    {PN_SIZ, NUM_THOUSAND_10, PU_M, PM_MILLI}, {PN_REFLECT, PV_FALSE},
        {PN_TRANSMIT, PV_TRUE},      {PN_REFLECTRAT, NUM_TENTHS_0_5},           {PN_TRANSMITRAT, NUM_TENTHS_0_5},
        {PN_RDET, PV_DETAIL_MEDIUM},
    };
    const ParameterSettings last = {
        {PN_SHAPRATIO1, NUM_SIZE_1}, {PN_SHAPRATIO2, NUM_SIZE_1}, {PN_SHAPRATIO3, NUM_SIZE_1}, {PN_MED, "Glass (ITU)"},
        {PN_RENDLAY, PV_TRUE},       {PN_RENDAX, PV_TRUE},        {PN_RENDSCA, PV_FALSE},
    };
    return {first,
            {
                {NEW_OBJECT_SPHERE, "Sphere", {{PN_OBJSHAP, PV_OBJECT_SPHERE}}},
                {NEW_OBJECT_CYLINDER, "Cylinder", {{PN_OBJSHAP, PV_OBJECT_CYLINDER}}},
                {NEW_OBJECT_BLOCK, "Block", {{PN_OBJSHAP, PV_OBJECT_BLOCK}}},
            },
            last};
}

PresetFamily Detectors() {
    const ParameterSettings first = {
        {PN_TYP, PV_TYPE_DETECTOR},
        {PN_APSHAP, PV_APERTURE_CIRCLE},
        {PN_PROFTYP, PV_PROFILE_POINTS},
        {PN_PROFRES, PV_RESOLUTION_MEDIUM},
        {PN_SIZ, NUM_THOUSAND_10, PU_M, PM_MILLI},
        {PN_REFLECT, PV_FALSE},
        {PN_TRANSMIT, PV_TRUE},
        {PN_REFLECTRAT, NUM_TENTHS_0_5},
        {PN_TRANSMITRAT, NUM_TENTHS_0_5},
        {PN_RDET, PV_DETAIL_MEDIUM},
        {PN_RENDLAY, PV_TRUE},
        {PN_RENDAX, PV_FALSE},
        {PN_RENDSCA, PV_FALSE},
        {PN_PROFHGHTRAT, PV_PROFILE_HEIGHT_MEDIUM},
        {PN_PROFCOL, PV_FALSE},
        {PN_COLSCA, PV_COLORSCALE_BLUE},
    };
    return {first,
            {
                {NEW_DETECTOR, "detector", {}},
            },
            {}};
}

PresetFamily FieldVolumes() {
    const ParameterSettings first = {
        {PN_TYP, PV_TYPE_FDTD_VOLUME},
        {PN_SIZ, NUM_THOUSAND_20, PU_M, PM_MILLI},
        {PN_FDTDGAP, NUM_THOUSAND_1, PU_M, PM_MILLI},
        {PN_RENDLAY, PV_TRUE},
        {PN_RENDAX, PV_FALSE},
        {PN_RENDSCA, PV_FALSE},
        {PN_COLSCA, PV_COLORSCALE_BLUE},
        {PN_RMPTM, NUM_THOUSAND_5, PU_S, PM_NANO},
        {PN_TMSTP, NUM_THOUSAND_100, PU_S, PM_PICO},
        {PN_PMLRAT, NUM_RATIO_0_1},
        {PN_PMLORD, NUM_COUNT_4},
        {PN_FDTDDIM, NUM_DIM_3D},
        {PN_FDTDREND, NUM_FRACTION_0_01},
        {PN_FDTDRENDPROP, PV_FIELD_E_MAGNITUDE},
    };
    return {first,
            {
                {NEW_FDTD_VOLUME_1UM,
                 "FDTDVolume - 1um",
                 {{PN_SIZ, NUM_THOUSAND_5, PU_M, PM_MICRO},
                  {PN_FDTDGAP, NUM_THOUSAND_100, PU_M, PM_NANO},
                  {PN_RMPTM, NUM_THOUSAND_5, PU_S, PM_FEMTO},
                  {PN_TMSTP, NUM_THOUSAND_100, PU_S, PM_ATTO}}},
                {NEW_FDTD_VOLUME_10UM,
                 "FDTDVolume - 10um",
                 {{PN_SIZ, NUM_THOUSAND_50, PU_M, PM_MICRO},
                  {PN_FDTDGAP, NUM_THOUSAND_1, PU_M, PM_MICRO},
                  {PN_RMPTM, NUM_THOUSAND_50, PU_S, PM_FEMTO},
                  {PN_TMSTP, NUM_THOUSAND_1, PU_S, PM_FEMTO}}},
                {NEW_FDTD_VOLUME_100UM,
                 "FDTDVolume - 100um",
                 {{PN_SIZ, NUM_THOUSAND_500, PU_M, PM_MICRO},
                  {PN_FDTDGAP, NUM_THOUSAND_10, PU_M, PM_MICRO},
                  {PN_RMPTM, NUM_THOUSAND_500, PU_S, PM_FEMTO},
                  {PN_TMSTP, NUM_THOUSAND_10, PU_S, PM_FEMTO}}},
                {NEW_FDTD_VOLUME_1MM,
                 "FDTDVolume - 1mm",
                 {{PN_SIZ, NUM_THOUSAND_5, PU_M, PM_MILLI},
                  {PN_FDTDGAP, NUM_THOUSAND_100, PU_M, PM_MICRO},
                  {PN_RMPTM, NUM_THOUSAND_5, PU_S, PM_PICO},
                  {PN_TMSTP, NUM_THOUSAND_100, PU_S, PM_FEMTO}}},
                {NEW_FDTD_VOLUME_10MM,
                 "FDTDVolume - 10mm",
                 {{PN_SIZ, NUM_THOUSAND_50, PU_M, PM_MILLI},
                  {PN_FDTDGAP, NUM_THOUSAND_1, PU_M, PM_MILLI},
                  {PN_RMPTM, NUM_THOUSAND_50, PU_S, PM_PICO},
                  {PN_TMSTP, NUM_THOUSAND_1, PU_S, PM_PICO}}},
                {NEW_FDTD_VOLUME_100MM,
                 "FDTDVolume - 100mm",
                 {{PN_SIZ, NUM_THOUSAND_500, PU_M, PM_MILLI},
                  {PN_FDTDGAP, NUM_THOUSAND_10, PU_M, PM_MILLI},
                  {PN_RMPTM, NUM_THOUSAND_500, PU_S, PM_PICO},
                  {PN_TMSTP, NUM_THOUSAND_10, PU_S, PM_PICO}}},
            },
            {}};
}

PresetFamily TraceVolumes() {
    const ParameterSettings first = {
        {PN_TYP, PV_TYPE_TRACE_VOLUME},
        {PN_RENDLAY, PV_TRUE},
        {PN_RENDAX, PV_FALSE},
        {PN_RENDSCA, PV_FALSE},
        {PN_COLSCA, PV_COLORSCALE_BLUE},
        {PN_TRACEDIM, NUM_DIM_3D},
        {PN_TRACEREND, NUM_FRACTION_0_01},
        {PN_VOLPROPMDL, PV_PATHLOSS_FREE_SPACE},
        {PN_VOLPROPEXP, NUM_COUNT_2},
        {PN_TRCMIN, -150, PU_DB},
        {PN_SCLL, NUM_SIGNED100_MINUS_20, PU_DB},
        {PN_SCLH, NUM_SIGNED100_0, PU_DB},
    };
    return {first,
            {
                {NEW_TRACE_VOLUME_1MM,
                 "TraceVolume - 1mm",
                 {{PN_SIZ, NUM_THOUSAND_1, PU_M, PM_MILLI}, {PN_TRACEGAP, NUM_THOUSAND_10, PU_M, PM_MICRO}}},
                {NEW_TRACE_VOLUME_10MM,
                 "TraceVolume - 10mm",
                 {{PN_SIZ, NUM_THOUSAND_10, PU_M, PM_MILLI}, {PN_TRACEGAP, NUM_THOUSAND_100, PU_M, PM_MICRO}}},
                {NEW_TRACE_VOLUME_100MM,
                 "TraceVolume - 100mm",
                 {{PN_SIZ, NUM_THOUSAND_100, PU_M, PM_MILLI}, {PN_TRACEGAP, NUM_THOUSAND_1000, PU_M, PM_MICRO}}},
                {NEW_TRACE_VOLUME_1M,
                 "TraceVolume - 1m",
                 {{PN_SIZ, NUM_THOUSAND_1, PU_M}, {PN_TRACEGAP, NUM_THOUSAND_10, PU_M, PM_MILLI}}},
                {NEW_TRACE_VOLUME_10M,
                 "TraceVolume - 10m",
                 {{PN_SIZ, NUM_THOUSAND_10, PU_M}, {PN_TRACEGAP, NUM_THOUSAND_100, PU_M, PM_MILLI}}},
                {NEW_TRACE_VOLUME_100M,
                 "TraceVolume - 100m",
                 {{PN_SIZ, NUM_THOUSAND_100, PU_M}, {PN_TRACEGAP, NUM_THOUSAND_1000, PU_M, PM_MILLI}}},
            },
            {},
            PresetTables::ReceiverGains};
}

} // namespace

std::vector<PresetFamily> OpticalPresets() {
    return {Sources(), Mirrors(), Lenses(), Waveguides(), Objects(), Detectors(), FieldVolumes(), TraceVolumes()};
}
