#pragma once

#include "engine/base/ParvoBase.h"

#include <iostream>
#include <sstream>

/// Collects what goes to the engine's error log until the end of the scope.
class CapturedErrors {
public:
    CapturedErrors() { ParvoBase::errorLog_p().LogStraightToStream(&m_text); }
    ~CapturedErrors() { ParvoBase::errorLog_p().LogStraightToStream(&std::cout); }

    std::string Text() const { return m_text.str(); }

private:
    std::ostringstream m_text;
};
