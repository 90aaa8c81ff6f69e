#include "server/CInterface.h"

#include "protocol/Log.h"
#include "server/LibInterface.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// Plain pointers: only EndInterface takes the engine down, never the order of destruction at exit.
LibInterface* lib = nullptr;
e_StringList_* materialNames = nullptr;
e_StringList_* materialDescriptions = nullptr;
e_StringList_* apNames = nullptr;
e_StringList_* apDescriptions = nullptr;
e_StringList_* antennaNames = nullptr;
e_StringList_* antennaDescriptions = nullptr;

bool HaveLib(const char* caller) {
    if (!lib)
        Log::log(OUTPUT_ERROR) << caller << "() called but kestraneLib not initialised";
    return lib != nullptr;
}

void DropCachedLists() {
    for (e_StringList_** list :
         {&materialNames, &materialDescriptions, &apNames, &apDescriptions, &antennaNames, &antennaDescriptions})
        DeleteStringList(std::exchange(*list, nullptr));
}

/// From malloc, like every record of this interface.
e_StringList_* NewStringNode(const char* text, e_StringList_* next) {
    auto* node = static_cast<e_StringList_*>(std::malloc(sizeof(e_StringList_)));
    if (!node)
        return next;
    *node = {text ? strdup(text) : nullptr, next};
    return node;
}

e_StringList_* CachedList(e_StringList_*& cache, const char* caller, const char* what,
                          bool (LibInterface::*getter)(std::vector<std::string>&) const) {
    if (!lib) {
        Log::log(OUTPUT_ERROR) << caller << "() called kestraneLib not initialised\n";
        return nullptr;
    }
    // Progress lines of a library belong in its log: standard output is the host program's own.
    Log::log(OUTPUT_DEBUG) << "got lib\n";
    std::vector<std::string> texts;
    if (cache || !(lib->*getter)(texts))
        return cache;
    Log::log(OUTPUT_DEBUG) << "got " << what << "\n";
    for (auto text = texts.rbegin(); text != texts.rend(); ++text)
        cache = NewStringNode(text->c_str(), cache);
    if (!cache)
        cache = NewStringNode(nullptr, nullptr);
    return cache;
}

} // namespace

int BeginInterface() {
    EndInterface();
    lib = new LibInterface;
    return 1;
}

int EndInterface() {
    DropCachedLists();
    if (lib) {
        lib->StopAndWait();
        lib->ClearStaticSpace();
        lib->ClearResults();
        delete std::exchange(lib, nullptr);
    }
    return 1;
}

const char* GetLibVersion() {
    return LibInterface::GetVersion();
}

int SetSystem(e_System_* system) {
    return HaveLib("SetSystem") && lib->SetSystem(std::make_unique<System_>(system));
}

e_System_* GetSystem() {
    return HaveLib("GetSystem") ? lib->GetSystem() : nullptr;
}

int BeginUpdate() {
    return HaveLib("BeginUpdate") && lib->BeginUpdate(true, false);
}

double UpdateProgress() {
    if (!HaveLib("UpdateProgress"))
        return 0.0;
    Log::log(OUTPUT_ERROR) << "UpdateProgress() called, but the server measures no progress and gives -1\n";
    return lib->UpdateProgress();
}

int UpdateComplete() {
    return HaveLib("UpdateComplete") && lib->UpdateComplete();
}

int UpdateSuccessful() {
    return HaveLib("UpdateSuccessful") && lib->UpdateSuccessful();
}

int ClearResults() {
    DropCachedLists();
    return HaveLib("ClearResults") && lib->ClearResults();
}

int ClearErrors() {
    return 0;
}

e_StringList_* GetMaterialNames() {
    return CachedList(materialNames, "GetMaterialNames", "mat names", &LibInterface::GetMaterialNames);
}

e_StringList_* GetMaterialDescriptions() {
    return CachedList(materialDescriptions, "GetMaterialDescriptions", "mat descriptions",
                      &LibInterface::GetMaterialDescriptions);
}

int DeleteStringList(e_StringList_* list) {
    if (!list)
        return 0;
    while (list) {
        std::free(list->text);
        e_StringList_* next = list->next;
        std::free(list);
        list = next;
    }
    return 1;
}

e_StringList_* GetAPNames() {
    return CachedList(apNames, "GetAPNames", "AP names", &LibInterface::GetAPNames);
}

e_StringList_* GetAPDescriptions() {
    return CachedList(apDescriptions, "GetAPDescriptions", "AP descriptions", &LibInterface::GetAPDescriptions);
}

e_StringList_* GetAntennaNames() {
    return CachedList(antennaNames, "GetAntennaNames", "antenna names", &LibInterface::GetAntennaNames);
}

e_StringList_* GetAntennaDescriptions() {
    return CachedList(antennaDescriptions, "GetAntennaDescriptions", "antenna descriptions",
                      &LibInterface::GetAntennaDescriptions);
}

int SetDataLocation(const char*) {
    Log::log(OUTPUT_ERROR) << "SetDataLocation(char*) called, but the server has no data location to set\n";
    return 0;
}

int UpdateOnline() {
    Log::log(OUTPUT_ERROR) << "UpdateOnline() called, but the server offers no online update\n";
    return 0;
}
