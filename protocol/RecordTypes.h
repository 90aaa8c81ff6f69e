#pragma once

// A system is everything one prediction needs. Lengths are in metres with z up, angles in degrees, transmit power in
// watts and gains in dBi.
//
// The records are plain structures from malloc, chained through `next`, because callers of the C interface make and
// free them too. A system owns its four lists, a barrier its points, and a record whatever is chained behind its
// embedded vectors.
//
// C compilers read this header too. They see no defaults, and make records with the C interface's functions.

#ifdef __cplusplus
#define DEFAULT(value) = value
#define HOLDS_ANY_INT : int
#define C_LINKAGE extern "C"
#else
#include <stdbool.h>
#define DEFAULT(value)
#define HOLDS_ANY_INT
#define C_LINKAGE
#endif

enum eMedium HOLDS_ANY_INT {
    MEDIUM_NONE = 0,
    MEDIUM_CONCRETE = 1,
    MEDIUM_BRICK = 2,
    MEDIUM_PLASTERBOARD = 3,
    MEDIUM_WOOD = 4,
    MEDIUM_GLASS = 5,
    MEDIUM_CEILINGBOARD = 6,
    MEDIUM_CHIPBOARD = 7,
    MEDIUM_FLOORBOARD = 8,
    MEDIUM_METAL = 9,
    MEDIUM_VERYDRYGROUND = 10,
    MEDIUM_MEDIUMDRYGROUND = 11,
    MEDIUM_WETGROUND = 12,
};

/// An index into the channel table, not a channel number: 1-14 are the 2.4 GHz channels 1-14, and 15-56 the 4.9 and
/// 5 GHz channels in the order listed in docs/protocol.md.
typedef int eChannel;
static const eChannel CHANNEL_FIRST = 1;
static const eChannel CHANNEL_LAST_2_4GHZ = 14;
static const eChannel CHANNEL_LAST = 56;

/// Values of `e_AccessPoint_::radPattern`; any other counts as omnidirectional.
enum eRadPattern HOLDS_ANY_INT { RADPATTERN_OMNI = 1, RADPATTERN_DIPOLE = 2, RADPATTERN_BEAMWIDTH = 3 };

/// Values of `e_System_::pathLoss_model`; any other counts as indoor without line of sight.
enum ePathLossModel HOLDS_ANY_INT { PATHLOSS_EXPONENT = 0, PATHLOSS_INDOOR_LOS = 1, PATHLOSS_INDOOR_NLOS = 2 };

typedef enum eMedium eMedium;
typedef struct e_Vector_ e_Vector_;
typedef struct e_Barrier_ e_Barrier_;
typedef struct e_AccessPoint_ e_AccessPoint_;
typedef struct e_SamplePoint_ e_SamplePoint_;
typedef struct e_Furniture_ e_Furniture_;
typedef struct e_System_ e_System_;

struct e_Vector_ {
    double x DEFAULT(0);
    double y DEFAULT(0);
    double z DEFAULT(0);
    e_Vector_* next DEFAULT(nullptr);
};

/// A wall piece: a line of corner points that stands between two heights.
struct e_Barrier_ {
    e_Vector_* points DEFAULT(nullptr);
    double height_lower DEFAULT(0);
    double height_upper DEFAULT(0); ///< The top edge, measured from the floor like the lower one.
    double thickness DEFAULT(0);
    eMedium medium DEFAULT(MEDIUM_NONE);
    bool vertical DEFAULT(true);
    bool thinBarrier DEFAULT(true); ///< One surface that charges for its thickness; otherwise a body.
    e_Barrier_* next DEFAULT(nullptr);
};

struct e_AccessPoint_ {
    e_Vector_ location;
    eChannel channel DEFAULT(CHANNEL_FIRST);
    double power DEFAULT(0.1);
    double size DEFAULT(0.12); ///< Of the antenna.
    double gain DEFAULT(8.0);
    int radPattern DEFAULT(RADPATTERN_OMNI);
    double gainBeamWidth DEFAULT(45);   ///< Horizontal half-power beam width.
    double gainBeamHeight DEFAULT(360); ///< Vertical half-power beam width.
    double rotateVertical DEFAULT(0);   ///< Tilt; positive is down.
    double rotateHorizontal DEFAULT(0); ///< From +x towards +y.
    e_AccessPoint_* next DEFAULT(nullptr);
};

struct e_SamplePoint_ {
    e_Vector_ location;
    double size DEFAULT(1.0); ///< Rays that pass within this distance are caught.
    double gain DEFAULT(1.0);
    double receivedPower_dBW DEFAULT(0); ///< Result: the strongest ray, or the system's `failPowerValue`.
    double receivedPower_dBm DEFAULT(0); ///< Result: 30 more, or the system's `failPowerValue`.
    double expectedPower_dBm DEFAULT(0); ///< Carried along for tests; the server does not read it.
    int simElementID DEFAULT(-1);        ///< The server's test point for this sample.
    e_SamplePoint_* next DEFAULT(nullptr);
};

/// A box that is carried along but not simulated.
struct e_Furniture_ {
    int type DEFAULT(0);
    double length DEFAULT(1.0);
    double width DEFAULT(1.0);
    double height DEFAULT(1.0);
    e_Vector_ location;
    e_Vector_ forward;
    e_Vector_ up;
    e_Furniture_* next DEFAULT(nullptr);
};

struct e_System_ {
    double xMin DEFAULT(0);
    double xMax DEFAULT(0);
    double yMin DEFAULT(0);
    double yMax DEFAULT(0);
    double height DEFAULT(3.0);
    eMedium floorMaterial DEFAULT(MEDIUM_FLOORBOARD);
    double floorThickness DEFAULT(0.02);
    eMedium ceilingMaterial DEFAULT(MEDIUM_CEILINGBOARD);
    double ceilingThickness DEFAULT(0.02);
    e_Barrier_* barriers DEFAULT(nullptr);
    e_AccessPoint_* accessPoints DEFAULT(nullptr);
    e_SamplePoint_* samplePoints DEFAULT(nullptr);
    e_Furniture_* furniture DEFAULT(nullptr);
    bool only2d DEFAULT(true); ///< Trace in the plane z = 0.
    bool held DEFAULT(false);  ///< Set while a System_ owns the record; DeleteSystem then leaves it alone. Never sent.
    int pathLoss_model DEFAULT(PATHLOSS_INDOOR_NLOS);
    double pathLoss_Exp DEFAULT(2.0); ///< For PATHLOSS_EXPONENT.
    double rayGap DEFAULT(1.0);       ///< The angle between neighbouring rays.
    int traceLimit DEFAULT(5);        ///< How many surfaces a ray may meet.
    double failPowerValue DEFAULT(-100.0);
};

/// Frees the system with its lists and nulls the pointer, unless the system is held.
C_LINKAGE void DeleteSystem(e_System_** system);

#undef DEFAULT
#undef HOLDS_ANY_INT
#undef C_LINKAGE
