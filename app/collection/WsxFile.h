#pragma once

#include "app/document/Records.h"

/// The values are the file's device settings.
enum class WsxBand { GHz24, GHz5 };

struct WsxSweep {
    WsxBand band;
    qint64 timeMs;
    Sweep levels; ///< raw, as a survey stores them
};

/// Writes a file for the outside spectrum viewer (an SQLite database) into the temporary folder. `name` is the start
/// of the file's name on the way in and its path on the way out. On failure it is empty and no file is left.
[[nodiscard]] bool WriteWsxSweeps(const std::vector<WsxSweep>& sweeps, QString& name);
