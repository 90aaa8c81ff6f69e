#pragma once

#include "engine/base/ParvoBase.h"

/// The kinds of element of a simulation document. They are types only, and hold nothing.
class SimDocElement : public virtual ParvoBase {};
class SimDocCreation : public SimDocElement {};
class SimDocProcessing : public SimDocElement {};
class SimDocData : public SimDocElement {};
