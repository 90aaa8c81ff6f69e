#pragma once

/// The sphere that stands for the Earth wherever the engine turns longitude, latitude and height into its own frame:
/// the Earth's mean radius, in metres. Readers of maps and height tiles and the GPS transformation must agree on it,
/// or what each places would not meet.
inline constexpr double earthRadiusM = 6371000.0;
