#pragma once

#include "protocol/RecordTypes.h"

#include <memory>

// Making and freeing the records of a system. C++ code holds a system in a SystemPtr.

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
