#pragma once

#include "protocol/SystemRecords.h"

// The engine for callers in other languages: plain records and functions with C linkage, for one thread at a time.
// A round is SetSystem, BeginUpdate, polling UpdateComplete, and reading the results from the same record; all of it
// between BeginInterface and EndInterface. Results of type int are 1 for yes and 0 for no.

extern "C" {

/// A list without texts is one node whose text is null.
struct e_StringList_ {
    char* text;
    e_StringList_* next;
};

// Records with their defaults, in no list

e_Vector_* SetVector(e_Vector_* point, double x, double y, double z);
e_Vector_* GetNewVector(double x, double y, double z);
e_Barrier_* GetNewBarrier();
e_Furniture_* GetNewFurniture();
e_AccessPoint_* GetNewAccessPoint();
e_SamplePoint_* GetNewSamplePoint();
e_System_* GetNewSystem();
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
int BeginInterface();
int EndInterface();
const char* GetLibVersion();
/// The interface owns the record from now on.
int SetSystem(e_System_* system);
e_System_* GetSystem();
int BeginUpdate();
double UpdateProgress();
int UpdateComplete();
int UpdateSuccessful();
int ClearResults();
int ClearErrors();

// The catalogue. The lists belong to the interface, and last until ClearResults or EndInterface.

e_StringList_* GetMaterialNames();
e_StringList_* GetMaterialDescriptions();
int DeleteStringList(e_StringList_* list);

// Not provided: each writes an error line.

e_StringList_* GetAPNames();
e_StringList_* GetAPDescriptions();
e_StringList_* GetAntennaNames();
e_StringList_* GetAntennaDescriptions();
int SetDataLocation(const char* folder);
int UpdateOnline();
}
