#pragma once

#include "protocol/RecordTypes.h"

// The engine for callers in other languages: plain records and functions with C linkage, for one thread at a time.
// A round is SetSystem, BeginUpdate, polling UpdateComplete, and reading the results from the same record; all of it
// between BeginInterface and EndInterface. Results of type int are 1 for yes and 0 for no.

#ifdef __cplusplus
extern "C" {
#endif

/// A list without texts is one node whose text is null.
typedef struct e_StringList_ {
    char* text;
    struct e_StringList_* next;
} e_StringList_;

// Records with their defaults, in no list. DeleteSystem frees a system with all that has been linked into it.

e_Vector_* SetVector(e_Vector_* point, double x, double y, double z);
e_Vector_* GetNewVector(double x, double y, double z);
e_Barrier_* GetNewBarrier(void);
e_Furniture_* GetNewFurniture(void);
e_AccessPoint_* GetNewAccessPoint(void);
e_SamplePoint_* GetNewSamplePoint(void);
e_System_* GetNewSystem(void);
/// Frees the four lists and resets the area and only2d. Always 0.
int ClearSystem(e_System_* system);

// Exact comparisons

/// Compares the whole chains.
int EqualVectors(const e_Vector_* a, const e_Vector_* b);
int EqualBarriers(const e_Barrier_* a, const e_Barrier_* b);
int EqualFurniture(const e_Furniture_* a, const e_Furniture_* b);
int EqualAccessPoints(const e_AccessPoint_* a, const e_AccessPoint_* b);
int EqualSamplePoints(const e_SamplePoint_* a, const e_SamplePoint_* b);
/// Leaves out the path-loss and tracing settings.
int EqualSystems(const e_System_* a, const e_System_* b);

// XML

/// The text lasts until the next call.
const char* SystemToXML(const e_System_* system);
/// A new system, or null for a text that is not XML.
e_System_* SystemFromXML(const char* text);

// Calculating

/// Ends an earlier interface first.
int BeginInterface(void);
int EndInterface(void);
const char* GetLibVersion(void);
/// The interface owns the record from now on.
int SetSystem(e_System_* system);
e_System_* GetSystem(void);
int BeginUpdate(void);
double UpdateProgress(void);
int UpdateComplete(void);
int UpdateSuccessful(void);
int ClearResults(void);
int ClearErrors(void);

// The catalogue. The lists belong to the interface, and last until ClearResults or EndInterface.

e_StringList_* GetMaterialNames(void);
e_StringList_* GetMaterialDescriptions(void);
e_StringList_* GetAPNames(void);
e_StringList_* GetAPDescriptions(void);
e_StringList_* GetAntennaNames(void);
e_StringList_* GetAntennaDescriptions(void);
int DeleteStringList(e_StringList_* list);

// Refused, each with an error line and 0: the server has no data location to set and no online update.

int SetDataLocation(const char* folder);
int UpdateOnline(void);

#ifdef __cplusplus
}
#endif
