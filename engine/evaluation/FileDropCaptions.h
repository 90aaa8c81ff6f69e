#pragma once

#include <string_view>

/// What the user is offered for a file dropped on a simulation. The responses count from 1; any other number has none.
std::string_view FileDropCaption(int response);
