#pragma once

#include <QStringList>

#include <vector>

/// The kinds of report item. `Unknown` stands for any type key that the catalogue lacks.
enum class ReportItemKind {
    Heatmap = 0,
    APCoverage = 1,
    ValueChart = 2,
    ChannelMap = 3,
    DataRateMap = 4,
    InterferenceHeatmap = 5,
    SurveyMap = 6,
    APList = 7,
    TitlePage = 9,
    Image = 10,
    Overview = 11,
    DifferenceHeatmap = 12,
    Unknown = 13,
};

/// How the property grid edits an option. An option with no editor is there for its default alone.
enum class OptionEditor {
    None,
    String,
    List,
    Bool,
    Spin,
    Slider,
    Int,
    Float,
    Checklist,
    ImageFile,
    SurveyFile,
    Description,
    SecondaryAPFilter,
    ImageList,
};

/// One option of an item type, or one report-wide property.
struct OptionSpec {
    QString key{};
    OptionEditor editor = OptionEditor::None;
    QString label{}; ///< Empty when the caption follows from the key.
    QString help{};
    QStringList choices{}; ///< Of lists and checklists; of a bool, the texts for true and false.
    int minimum = 0;       ///< Of spins and sliders.
    int maximum = 0;
    QString defaultValue{};
    bool expanded = false; ///< Whether a checklist starts open.

    QString Caption() const;
    QString ToolTip() const { return help.isEmpty() ? Caption() : help; }
};

struct ItemTypeSpec {
    ReportItemKind kind = ReportItemKind::Unknown;
    QString type{}; ///< The key that survey files hold.
    QString name{};
    std::vector<OptionSpec> options{}; ///< In the order of the property grid.

    const OptionSpec* Option(const QString& key) const;
};

/// The twelve item types, in the order of the quick views.
const std::vector<ItemTypeSpec>& ItemCatalogue();

/// The entry of a type key; one of the kind `Unknown`, without options, when there is none.
const ItemTypeSpec& FindItemType(const QString& type);

/// The default of an option; empty when the type has no such option.
QString GetDefault(const QString& type, const QString& key);

/// Whether the item gets a caption and uses up a figure number.
bool IsFigure(ReportItemKind kind);

/// Whether the item is drawn over the floor plan, and so can be zoomed and exported as an image.
bool IsMapPage(ReportItemKind kind);

/// The name under which an edit of a row, or of a checklist's box, reaches the views: its caption without blanks.
QString ChangeName(QString caption);
