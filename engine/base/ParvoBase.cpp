#include "engine/base/ParvoBase.h"

#include <filesystem>
#include <iostream>

Logging& ParvoBase::warningLog_p() {
    static Logging* const log = new Logging;
    return *log;
}

Logging& ParvoBase::errorLog_p() {
    static Logging* const log = [] {
        static const std::ios_base::Init standardStreams;
        auto* errors = new Logging;
        errors->SetIndentCharStart('e');
        errors->LogStraightToStream(&std::cout);
        return errors;
    }();
    return *log;
}

bool ParvoBase::GetLocalAddress(std::string& folder) {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return false;
    folder = program.parent_path() / "";
    return true;
}
