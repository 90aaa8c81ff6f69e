#pragma once

#include "app/shell/base/Units.h"

#include <QString>
#include <QVariant>

inline constexpr const char* kProductName = "Halvern Site Survey";
inline constexpr const char* kCompanyName = "Pellam Technologies, Inc.";

/// Type, name and default of each setting. The name is also the key, in the group "Settings".
// clang-format off
#define HALVERN_SETTINGS(X)                                                                                            \
    X(int,     CollectState,           2)  /* bits of ScanContent */                                                   \
    X(int,     SurveyTrail,            0)  /* 0 in signal colours, 1 a solid line */                                   \
    X(bool,    SoundEffects,           true)                                                                           \
    X(int,     MarkerSize,             2)  /* 0 (smallest) to 3 */                                                     \
    X(int,     DetailLevel,            2)  /* 99 fixes the heat map at 1000 pixels */                                  \
    X(QString, WirelessInterface,      "") /* empty: the first one found */                                            \
    X(bool,    MeasureRoundTrip,       true)                                                                           \
    X(QString, GPSPort,                "")                                                                             \
    X(int,     GPSBaudRate,            4800)                                                                           \
    X(QString, MasterAPNameList,       "")                                                                             \
    X(QString, CustomBarrierTypesFile, "")                                                                             \
    X(QString, TempDir,                "")                                                                             \
    X(QString, TempFilesToDelete,      "") /* paths joined by "|", deleted at the next start */                        \
    X(bool,    CheckForUpdates,        true)                                                                           \
    X(int,     LastUpdate,             0)                                                                              \
    X(QString, LastUpdateDate,         "")                                                                             \
    X(QString, LegendColors,           "6D4704,209090,000080") /* 0x00BBGGRR */                                        \
    X(QString, LegendColorsBlended,    "6D4704,50E0E0,0000E0")                                                         \
    X(bool,    LegendUseBlendedColors, true)                                                                           \
    X(bool,    LegendDarkToLight,      false)                                                                          \
    X(QString, LegendBaseColors,       "163, 84, 6|84, 160, 131|4, 71, 109")                                           \
    X(bool,    ExportImageTitle,       true)                                                                           \
    X(bool,    ExportImageSurveyTrail, true)                                                                           \
    X(bool,    ExportImageAPLocations, true)                                                                           \
    X(bool,    ExportImageAPLabels,    true)                                                                           \
    X(int,     ScaleInteractively,     0)  /* 0 interactively, 1 manually */                                           \
    X(int,     SetScaleX,              -1)                                                                             \
    X(int,     SetScaleY,              -1)                                                                             \
    X(int,     ViewInChanBefore,       0)  /* minutes */                                                               \
    X(int,     ViewInChanAfter,        10)                                                                             \
    X(int,     OverviewSplitterPos,    50) /* percent */                                                               \
    X(bool,    RptGenView,             true)                                                                           \
    X(int,     RptGenType,             1)  /* 0 PDF, 1 HTML, 2 self-contained HTML, 3 KMZ */                           \
    X(QString, RptGenReportFilePDF,    "report")                                                                       \
    X(QString, RptGenReportFileHTML,   "report")                                                                       \
    X(QString, RptGenReportFileKML,    "report")                                                                       \
    X(QString, RptGenImageResolution,  "Medium")                                                                       \
    X(QString, RptGenNumColors,        "16 Million")                                                                   \
    X(int,     RptGenPageOrientation,  0)  /* 0 portrait, 1 landscape */                                               \
    X(int,     RptGenPaperSize,        99) /* 0 A4, 1 A3, 2 Letter, 3 Legal, 4 Ledger, 99 never chosen */
// clang-format on

/// The user's settings. A read costs some microseconds, so take a value once before a loop.
class CConfig {
public:
#define HALVERN_ACCESSORS(Type, Name, fallback)                                                                        \
    static Type Get##Name() {                                                                                          \
        return Value(#Name, Type(fallback)).value<Type>();                                                             \
    }                                                                                                                  \
    static void Set##Name(const Type& value) {                                                                         \
        SetValue(#Name, value);                                                                                        \
    }
    HALVERN_SETTINGS(HALVERN_ACCESSORS)
#undef HALVERN_ACCESSORS

    /// The unit that lengths are shown in: feet or metres.
    static Unit GetUnits();
    static void SetUnits(Unit unit);

    /// For keys that a single pane keeps for itself.
    static QVariant Value(const QString& key, const QVariant& fallback = {});
    static void SetValue(const QString& key, const QVariant& value);

    /// Returns every setting to its default.
    static void Clear();
};
