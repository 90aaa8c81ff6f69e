#include "protocol/SystemRecords.h"

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <new>
#include <sstream>
#include <utility>

namespace {

template <typename Record>
Record* Allocate() {
    void* memory = std::malloc(sizeof(Record));
    if (!memory) {
        throw std::bad_alloc();
    }
    return new (memory) Record;
}

template <typename Record>
Record* AllocateInto(e_System_* owner, Record* e_System_::*list) {
    if (!owner) {
        return Allocate<Record>();
    }
    return &ListAppender(owner->*list).Append();
}

template <typename Record, typename ReleaseParts>
void FreeList(Record* head, ReleaseParts releaseParts) {
    while (head) {
        releaseParts(*head);
        std::free(std::exchange(head, head->next));
    }
}

std::ostringstream ClassicStream() {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    return out;
}

} // namespace

e_Vector_* SetVec(e_Vector_* vector, double x, double y, double z) {
    if (vector) {
        *vector = {x, y, z, vector->next};
    }
    return vector;
}

e_Vector_* NewVector(double x, double y, double z) {
    return SetVec(Allocate<e_Vector_>(), x, y, z);
}

e_Barrier_* NewBarrier(e_System_* owner) {
    return AllocateInto(owner, &e_System_::barriers);
}

e_AccessPoint_* NewAccessPoint(e_System_* owner) {
    return AllocateInto(owner, &e_System_::accessPoints);
}

e_SamplePoint_* NewSamplePoint(e_System_* owner) {
    return AllocateInto(owner, &e_System_::samplePoints);
}

e_Furniture_* NewFurniture(e_System_* owner) {
    return AllocateInto(owner, &e_System_::furniture);
}

e_System_* NewSystem(e_System_*) {
    return Allocate<e_System_>();
}

e_Vector_* NewPiece(e_Vector_** piece, e_System_*) {
    return *piece = NewVector(0, 0, 0);
}

e_Barrier_* NewPiece(e_Barrier_** piece, e_System_* owner) {
    return *piece = NewBarrier(owner);
}

e_AccessPoint_* NewPiece(e_AccessPoint_** piece, e_System_* owner) {
    return *piece = NewAccessPoint(owner);
}

e_SamplePoint_* NewPiece(e_SamplePoint_** piece, e_System_* owner) {
    return *piece = NewSamplePoint(owner);
}

e_Furniture_* NewPiece(e_Furniture_** piece, e_System_* owner) {
    return *piece = NewFurniture(owner);
}

void DeleteList(e_Vector_* head) {
    FreeList(head, [](e_Vector_&) {});
}

void DeleteList(e_Barrier_* head) {
    FreeList(head, [](e_Barrier_& barrier) { DeleteList(barrier.points); });
}

void DeleteList(e_AccessPoint_* head) {
    FreeList(head, [](e_AccessPoint_& accessPoint) { DeleteList(accessPoint.location.next); });
}

void DeleteList(e_SamplePoint_* head) {
    FreeList(head, [](e_SamplePoint_& sample) { DeleteList(sample.location.next); });
}

void DeleteList(e_Furniture_* head) {
    FreeList(head, [](e_Furniture_& piece) {
        DeleteList(piece.location.next);
        DeleteList(piece.forward.next);
        DeleteList(piece.up.next);
    });
}

void DeleteSystem(e_System_** system) {
    if (!system || !*system || (*system)->held) {
        return;
    }
    e_System_* record = std::exchange(*system, nullptr);
    DeleteList(record->barriers);
    DeleteList(record->accessPoints);
    DeleteList(record->samplePoints);
    DeleteList(record->furniture);
    std::free(record);
}

double pointDistance(const e_Vector_* from, const e_Vector_* to) {
    return std::hypot(to->x - from->x, to->y - from->y, to->z - from->z);
}

void Print(const e_Vector_* vector) {
    auto out = ClassicStream();
    out << "print vector: " << vector->x << ", " << vector->y << ", " << vector->z << "\n";
    std::cout << out.str();
}

void Print(const e_Barrier_* barrier) {
    auto out = ClassicStream();
    out << "print barrier: \n"
        << "height_lower = " << barrier->height_lower << "\n"
        << "height_upper = " << barrier->height_upper << "\n"
        << "thickness = " << barrier->thickness << "\n"
        << "medium = " << barrier->medium << "\n"
        << "vertical = " << barrier->vertical << "\n"
        << "thinBarrier = " << barrier->thinBarrier << "\n\n";
    std::cout << out.str();
}
