#include "app/reports/model/ReportPropertyValues.h"

#include "app/document/CZubDoc.h"
#include "app/document/ReportProperties.h"
#include "app/shell/base/XString.h"

namespace {

constexpr int MmPerDecimetre = 100;
constexpr int LargestNumber = 1'000'000;

bool IsStoredIn(const QString& key, const QString& units) {
    return std::ranges::any_of(RptProperties(), [&](const ReportProperty& property) {
        return key == property.key && units == property.units;
    });
}

OptionSpec RowOf(const ReportProperty& property) {
    static const std::map<QString, OptionEditor> editors = {{"spin", OptionEditor::Spin},
                                                            {"string", OptionEditor::String},
                                                            {"list", OptionEditor::List},
                                                            {"float", OptionEditor::Float},
                                                            {"bool", OptionEditor::Bool}};
    OptionSpec row{.key = property.key,
                   .editor = editors.at(property.editor),
                   .help = property.help,
                   .defaultValue = property.fallback};
    if (row.editor == OptionEditor::Spin) {
        row.minimum = XString::GetFieldInt(property.values, 0);
        row.maximum = XString::GetFieldInt(property.values, 1);
    } else {
        row.choices = QString(row.editor == OptionEditor::Bool ? "Yes|No" : property.values).split('|');
    }
    return row;
}

QString StoredForm(const QString& key, const QString& shown, Unit unit) {
    if (IsStoredIn(key, "dm"))
        return QString::number(ConvertUnits(XString::ToInt(shown), unit, Unit::Millimetres) / MmPerDecimetre);
    if (!IsStoredIn(key, "mm10"))
        return shown.trimmed();
    const float length = shown.toFloat();
    const float mm = unit == Unit::Feet ? ConvertUnits(length, Unit::Inches, Unit::Millimetres) : length;
    return QString::number(qRound(mm * 10.0));
}

} // namespace

const std::vector<OptionSpec>& EditableReportProperties() {
    static const std::vector<OptionSpec> rows = [] {
        std::vector<OptionSpec> included;
        for (const ReportProperty& property : RptProperties()) {
            if (property.include)
                included.push_back(RowOf(property));
        }
        return included;
    }();
    return rows;
}

int ReportPropertyNumber(const CZubDoc& survey, const QString& key) {
    return std::clamp(XString::ToInt(survey.GetReportProperty(key)), 0, LargestNumber);
}

QString ShownReportProperty(const CZubDoc& survey, const QString& key, Unit unit) {
    if (IsStoredIn(key, "dm"))
        return QString::number(
            ConvertUnits(ReportPropertyNumber(survey, key) * MmPerDecimetre, Unit::Millimetres, unit));
    if (!IsStoredIn(key, "mm10"))
        return survey.GetReportProperty(key);
    float length = ReportPropertyNumber(survey, key) / 10.0f;
    if (unit == Unit::Feet) {
        length = ConvertUnits(length, Unit::Millimetres, Unit::Inches);
        // The default of 13 mm reads as a plain half inch.
        if (survey.report.Properties().firstChildElement(key).isNull())
            length = qRound(length * 10) / 10.0f;
    }
    return QString::number(length, 'f', 2);
}

bool StoreReportProperty(CZubDoc& survey, const QString& key, const QString& shown, Unit unit) {
    const QString value = StoredForm(key, shown, unit);
    const QDomElement element = survey.report.Properties().firstChildElement(key);
    if (value == GetDefault(key))
        return !survey.report.Properties().removeChild(element).isNull();
    if (!element.isNull() && CXMarkup::GetData(element) == value)
        return false;
    CXMarkup::SetKeyValue(survey.report.EnsureProperties(), key, value);
    return true;
}
