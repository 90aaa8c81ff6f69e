#pragma once

#include <QString>

#include <span>

/// A setting of the whole report. The survey stores only those that differ from the default.
struct ReportProperty {
    const char* key;
    bool include;       ///< shown in the Report Properties dialog
    const char* editor; ///< "spin", "string", "list", "float" or "bool"
    const char* values; ///< the choices of a list or the limits of a spin box, joined by "|"
    const char* units;  ///< of the stored value: "dm", "mm10" (tenths of a millimetre) or none
    const char* fallback;
    const char* help;
};

std::span<const ReportProperty> RptProperties();

/// Empty for an unknown key.
QString GetDefault(const QString& key);
