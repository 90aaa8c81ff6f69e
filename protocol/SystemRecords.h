#pragma once

#include <memory>

// A system is everything one prediction needs. Lengths are in metres with z up, angles in degrees, transmit power in
// watts and gains in dBi.
//
// The records are plain structures from malloc, chained through `next`, because callers of the C interface make and
// free them too. A system owns its four lists, a barrier its points, and a record whatever is chained behind its
// embedded vectors. C++ code holds a system in a SystemPtr.

enum eMedium : int {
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
using eChannel = int;
constexpr eChannel CHANNEL_FIRST = 1;
constexpr eChannel CHANNEL_LAST_2_4GHZ = 14;
constexpr eChannel CHANNEL_LAST = 56;

/// Values of `e_AccessPoint_::radPattern`; any other counts as omnidirectional.
enum eRadPattern : int { RADPATTERN_OMNI = 1, RADPATTERN_DIPOLE = 2, RADPATTERN_BEAMWIDTH = 3 };

/// Values of `e_System_::pathLoss_model`; any other counts as indoor without line of sight.
enum ePathLossModel : int { PATHLOSS_EXPONENT = 0, PATHLOSS_INDOOR_LOS = 1, PATHLOSS_INDOOR_NLOS = 2 };

struct e_Vector_ {
    double x = 0;
    double y = 0;
    double z = 0;
    e_Vector_* next = nullptr;
};

/// A wall piece: a line of corner points that stands between two heights.
struct e_Barrier_ {
    e_Vector_* points = nullptr;
    double height_lower = 0;
    double height_upper = 0; ///< The top edge, measured from the floor like the lower one.
    double thickness = 0;
    eMedium medium = MEDIUM_NONE;
    bool vertical = true;
    bool thinBarrier = true; ///< Loss from conductivity and thickness; otherwise from conductivity and permittivity.
    e_Barrier_* next = nullptr;
};

struct e_AccessPoint_ {
    e_Vector_ location;
    eChannel channel = CHANNEL_FIRST;
    double power = 0.1;
    double size = 0.12; ///< Of the antenna.
    double gain = 8.0;
    int radPattern = RADPATTERN_OMNI;
    double gainBeamWidth = 45;   ///< Horizontal half-power beam width.
    double gainBeamHeight = 360; ///< Vertical half-power beam width.
    double rotateVertical = 0;   ///< Tilt; positive is down.
    double rotateHorizontal = 0; ///< From +x towards +y.
    e_AccessPoint_* next = nullptr;
};

struct e_SamplePoint_ {
    e_Vector_ location;
    double size = 1.0; ///< Rays that pass within this distance are caught.
    double gain = 1.0;
    double receivedPower_dBW = 0; ///< Result: the strongest ray, or the system's `failPowerValue`.
    double receivedPower_dBm = 0; ///< Result: 30 more, or the system's `failPowerValue`.
    double expectedPower_dBm = 0; ///< Carried along for tests; the server does not read it.
    int simElementID = -1;        ///< The server's test point for this sample.
    e_SamplePoint_* next = nullptr;
};

/// A box that is carried along but not simulated.
struct e_Furniture_ {
    int type = 0;
    double length = 1.0;
    double width = 1.0;
    double height = 1.0;
    e_Vector_ location;
    e_Vector_ forward;
    e_Vector_ up;
    e_Furniture_* next = nullptr;
};

struct e_System_ {
    double xMin = 0;
    double xMax = 0;
    double yMin = 0;
    double yMax = 0;
    double height = 3.0;
    eMedium floorMaterial = MEDIUM_FLOORBOARD;
    double floorThickness = 0.02;
    eMedium ceilingMaterial = MEDIUM_CEILINGBOARD;
    double ceilingThickness = 0.02;
    e_Barrier_* barriers = nullptr;
    e_AccessPoint_* accessPoints = nullptr;
    e_SamplePoint_* samplePoints = nullptr;
    e_Furniture_* furniture = nullptr;
    bool only2d = true; ///< Trace in the plane z = 0.
    bool held = false;  ///< Set while a System_ owns the record; DeleteSystem then leaves it alone. Never sent.
    int pathLoss_model = PATHLOSS_INDOOR_NLOS;
    double pathLoss_Exp = 2.0; ///< For PATHLOSS_EXPONENT.
    double rayGap = 1.0;       ///< The angle between neighbouring rays.
    int traceLimit = 5;        ///< How many surfaces a ray may meet.
    double failPowerValue = -100.0;
};

e_Vector_* SetVec(e_Vector_* vector, double x, double y, double z);
e_Vector_* NewVector(double x, double y, double z);

// Each makes a record with the defaults and, given a system, appends it to that system's list. That walks the list:
// to build a long one, pass null and link the records through a ListAppender.
e_Barrier_* NewBarrier(e_System_* owner);
e_AccessPoint_* NewAccessPoint(e_System_* owner);
e_SamplePoint_* NewSamplePoint(e_System_* owner);
e_Furniture_* NewFurniture(e_System_* owner);
e_System_* NewSystem(e_System_* unused = nullptr);

// The constructors above under one name, for templates.
e_Vector_* NewPiece(e_Vector_** piece, e_System_* unused);
e_Barrier_* NewPiece(e_Barrier_** piece, e_System_* owner);
e_AccessPoint_* NewPiece(e_AccessPoint_** piece, e_System_* owner);
e_SamplePoint_* NewPiece(e_SamplePoint_** piece, e_System_* owner);
e_Furniture_* NewPiece(e_Furniture_** piece, e_System_* owner);

void DeleteList(e_Vector_* head);
void DeleteList(e_Barrier_* head);
void DeleteList(e_AccessPoint_* head);
void DeleteList(e_SamplePoint_* head);
void DeleteList(e_Furniture_* head);

/// Frees the system with its lists and nulls the pointer, unless the system is held.
void DeleteSystem(e_System_** system);

struct SystemDeleter {
    void operator()(e_System_* system) const { DeleteSystem(&system); }
};
using SystemPtr = std::unique_ptr<e_System_, SystemDeleter>;

/// Appends new records to a list in constant time.
template <typename Record>
class ListAppender {
public:
    explicit ListAppender(Record*& head) : m_end(&head) {}

    Record& Append() {
        while (*m_end) {
            m_end = &(*m_end)->next;
        }
        return *NewPiece(m_end, nullptr);
    }

private:
    Record** m_end;
};

double pointDistance(const e_Vector_* from, const e_Vector_* to);

// Debugging aids that write to the standard output. Only points and barriers have a printed form.
void Print(const e_Vector_* vector);
void Print(const e_Barrier_* barrier);
inline void Print(const e_AccessPoint_*) {}
inline void Print(const e_SamplePoint_*) {}
inline void Print(const e_Furniture_*) {}
inline void Print(const e_System_*) {}
