#include "protocol/SystemRecords.h"
#include "protocol/SystemXml.h"
#include "server/CInterface.h"

#include <tinyxml2.h>

#include <string>
#include <utility>

namespace {

template <class Record, class Equal>
bool EqualLists(const Record* a, const Record* b, Equal equal) {
    for (; a && b; a = a->next, b = b->next) {
        if (!equal(a, b))
            return false;
    }
    return !a && !b;
}

template <class Record, class... Field>
bool EqualFields(const Record* a, const Record* b, Field Record::*... fields) {
    return a && b && ((a->*fields == b->*fields) && ...);
}

} // namespace

e_Vector_* SetVector(e_Vector_* point, double x, double y, double z) {
    return point ? SetVec(point, x, y, z) : nullptr;
}

e_Vector_* GetNewVector(double x, double y, double z) {
    return NewVector(x, y, z);
}

e_Barrier_* GetNewBarrier() {
    return NewBarrier(nullptr);
}

e_Furniture_* GetNewFurniture() {
    return NewFurniture(nullptr);
}

e_AccessPoint_* GetNewAccessPoint() {
    return NewAccessPoint(nullptr);
}

e_SamplePoint_* GetNewSamplePoint() {
    return NewSamplePoint(nullptr);
}

e_System_* GetNewSystem() {
    return NewSystem();
}

int ClearSystem(e_System_* system) {
    if (!system)
        return 0;
    system->xMin = system->xMax = system->yMin = system->yMax = 0.0;
    DeleteList(std::exchange(system->barriers, nullptr));
    DeleteList(std::exchange(system->accessPoints, nullptr));
    DeleteList(std::exchange(system->samplePoints, nullptr));
    DeleteList(std::exchange(system->furniture, nullptr));
    system->only2d = true;
    return 0;
}

int EqualVectors(const e_Vector_* a, const e_Vector_* b) {
    return EqualLists(a, b, [](const e_Vector_* first, const e_Vector_* second) {
        return EqualFields(first, second, &e_Vector_::x, &e_Vector_::y, &e_Vector_::z);
    });
}

int EqualBarriers(const e_Barrier_* a, const e_Barrier_* b) {
    using R = e_Barrier_;
    return EqualFields(a, b, &R::height_lower, &R::height_upper, &R::thickness, &R::medium, &R::vertical,
                       &R::thinBarrier) &&
           EqualVectors(a->points, b->points);
}

int EqualFurniture(const e_Furniture_* a, const e_Furniture_* b) {
    using R = e_Furniture_;
    return EqualFields(a, b, &R::type, &R::length, &R::width, &R::height) && EqualVectors(&a->location, &b->location) &&
           EqualVectors(&a->forward, &b->forward) && EqualVectors(&a->up, &b->up);
}

int EqualAccessPoints(const e_AccessPoint_* a, const e_AccessPoint_* b) {
    using R = e_AccessPoint_;
    return EqualFields(a, b, &R::channel, &R::power, &R::size, &R::gain, &R::radPattern, &R::gainBeamWidth,
                       &R::gainBeamHeight, &R::rotateVertical, &R::rotateHorizontal) &&
           EqualVectors(&a->location, &b->location);
}

int EqualSamplePoints(const e_SamplePoint_* a, const e_SamplePoint_* b) {
    using R = e_SamplePoint_;
    return EqualFields(a, b, &R::size, &R::gain, &R::receivedPower_dBW, &R::receivedPower_dBm, &R::expectedPower_dBm,
                       &R::simElementID) &&
           EqualVectors(&a->location, &b->location);
}

int EqualSystems(const e_System_* a, const e_System_* b) {
    using R = e_System_;
    return EqualFields(a, b, &R::xMin, &R::xMax, &R::yMin, &R::yMax, &R::height, &R::floorMaterial, &R::floorThickness,
                       &R::ceilingMaterial, &R::ceilingThickness, &R::only2d) &&
           EqualLists(a->barriers, b->barriers, EqualBarriers) &&
           EqualLists(a->accessPoints, b->accessPoints, EqualAccessPoints) &&
           EqualLists(a->samplePoints, b->samplePoints, EqualSamplePoints) &&
           EqualLists(a->furniture, b->furniture, EqualFurniture);
}

const char* SystemToXML(const e_System_* system) {
    static std::string xmltext;
    if (!system)
        return nullptr;
    tinyxml2::XMLDocument document;
    tinyxml2::XMLElement* root = document.NewElement("System_");
    document.InsertEndChild(root);
    ObjToXML(system, root);
    tinyxml2::XMLPrinter printer;
    document.Print(&printer);
    xmltext = printer.CStr();
    return xmltext.c_str();
}

e_System_* SystemFromXML(const char* text) {
    tinyxml2::XMLDocument document;
    tinyxml2::XMLElement* root = text ? ParseRoot(document, text) : nullptr;
    if (!root)
        return nullptr;
    SystemPtr system(GetNewSystem());
    ObjFromXML(nullptr, system.get(), root);
    return system.release();
}
