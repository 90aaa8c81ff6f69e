#pragma once

#include "engine/parameters/ParamName.h"
#include "engine/parameters/ParamNumber.h"
#include "engine/parameters/ParamValue.h"

/// The form in which a parameter's value was stored last.
enum eParamStoreType : int {
    PS_NON = 1, // no value yet
    PS_EVA = 2, // eParamValue
    PS_ENU = 3, // eParamNumber
    PS_STR = 4,
    PS_DBL = 5,
    PS_FLT = 6,
    PS_INT = 7,
    PS_BOL = 8,
};

/// The kind of quantity.
enum eParamType : int {
    PT_INV = 1, // none
    PT_MASS = 2,
    PT_DIST = 3,   // length
    PT_ANG = 4,    // angle
    PT_TIM = 5,    // time
    PT_FRQ = 6,    // frequency, band or channel
    PT_PWR = 7,    // power
    PT_CLR = 8,    // colour
    PT_CNT = 9,    // count
    PT_PC = 10,    // percentage
    PT_RAT = 11,   // ratio, index, gain or loss
    PT_PNT = 12,   // point
    PT_DIR = 13,   // direction
    PT_MULT = 14,  // factor or sign
    PT_SCTYP = 15, // linear or logarithmic
    PT_BOOL = 16,  // switch
    PT_OTH = 17,   // anything else
};

enum eParamUnits : int {
    PU_NON = 1,
    PU_G = 2, // gram
    PU_M = 3, // metre
    PU_D = 4, // degree
    PU_R = 5, // radian
    PU_S = 6, // second
    PU_HZ = 7,
    PU_PC = 8,   // percent
    PU_LMD = 9,  // wavelengths
    PU_WAT = 10, // watt
    PU_DB = 11,
    PU_DBI = 12,
};

/// The decimal prefix of a number. PM_NONE and PM_ONE scale alike, but only PM_ONE is written to files.
enum eParamMultiplier : int {
    PM_NONE = 1,
    PM_ATTO = 2,
    PM_FEMTO = 3,
    PM_PICO = 4,
    PM_NANO = 5,
    PM_MICRO = 6,
    PM_MILLI = 7,
    PM_ONE = 8,
    PM_KILO = 9,
    PM_MEGA = 10,
    PM_GIGA = 11,
    PM_TERRA = 12,
    PM_PETA = 13,
};

/// The submenu under which a quick-set menu lists a parameter.
enum eParamGroup : int {
    PG_NONE = 1,
    PG_GENERAL = 2,
    PG_PATTERN = 3,
    PG_FDTD = 4,
    PG_TRACE = 5,
    PG_SIGNAL = 6,
    PG_RAY_TRACING = 7,
    PG_SURFACE = 8,
    PG_APERTURE = 9,
    PG_RENDER = 10,
    PG_REF_INDEX = 11,
    PG_MAPPING = 12,
};

/// The kind of choices that are offered for a parameter's value.
enum eParamOptionsType : int {
    PO_NONE = 1,
    PO_KEYWORDS = 2, // the keywords of the parameter's range
    PO_FILE = 3,
    PO_FOLDER = 4,
    PO_TEXTS = 5,  // the parameter's own options, else those of Parameter::paramStringOptions
    PO_SWITCH = 6, // as PO_KEYWORDS, for an on/off parameter

    // One for each ladder of eParamNumber
    PO_DIM = 7,
    PO_RATIO = 8,
    PO_TENTHS = 9,
    PO_FRACTION = 10,
    PO_SIGNED10 = 11,     // has no range of its own
    PO_SIGNED_COUNT = 12, // has no range of its own
    PO_SMALL = 13,
    PO_COUNT = 14,
    PO_HUNDRED = 15,
    PO_TENS = 16,
    PO_THOUSAND = 17,
    PO_HUNDREDS = 18,
    PO_MILLION = 19,
    PO_LARGE = 20,
    PO_ROTATION = 21,
    PO_ANGLE = 22,
    PO_TILT = 23,
    PO_TURN = 24,
    PO_FREQ = 25,
    PO_SIZE = 26,
    PO_SIGN = 27,
    PO_GAIN = 28,
    PO_SIGNED100 = 29,
    PO_SIGNED1000 = 30,

    // As PO_KEYWORDS; no parameter name is given these
    PO_KEYWORDS_A = 31,
    PO_KEYWORDS_B = 32,
    PO_KEYWORDS_C = 33,
    PO_KEYWORDS_D = 35,
    PO_KEYWORDS_E = 36,
    PO_KEYWORDS_F = 37,
};

constexpr bool OffersKeywords(eParamOptionsType type) {
    return type == PO_KEYWORDS || type == PO_SWITCH || (type >= PO_KEYWORDS_A && type <= PO_KEYWORDS_C) ||
           (type >= PO_KEYWORDS_D && type <= PO_KEYWORDS_F);
}

constexpr bool OffersNumbers(eParamOptionsType type) {
    return type >= PO_DIM && type <= PO_SIGNED1000;
}

/// The bound of a parameter that has no range of keys.
constexpr int noParamKey = -1;

struct sParamDesc {
    eParamType paramType = PT_INV;
    eParamUnits units = PU_NON;
    eParamMultiplier multiplier = PM_NONE;
    int minValue = noParamKey; ///< The first allowed eParamValue or eParamNumber.
    int maxValue = noParamKey; ///< The last one, inclusive.

    bool operator==(const sParamDesc&) const = default;
};
