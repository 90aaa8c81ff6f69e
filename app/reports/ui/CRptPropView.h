#pragma once

#include "app/reports/model/ReportItem.h"
#include "app/reports/ui/PropertyGrid.h"

#include <functional>

class CZubDoc;

/// The property grid of the report item on show. It stores every edit in the item at once.
class CRptPropView : public PropertyGrid {
    Q_OBJECT

public:
    /// `secondarySurvey` gives the second survey of the difference map on show, or null.
    CRptPropView(CZubDoc& survey, std::function<const CZubDoc*()> secondarySurvey);

    /// A null item empties the grid.
    void ShowItemsOptions(const ReportItem& item);

signals:
    /// `name` is the ChangeName of the row or check box, and `previousValue` what the item held before.
    void PropertyChanged(const QString& name, const QString& previousValue);

private:
    void Store(const QString& key, const QString& caption, const QString& value);
    void OnButton(const QString& key);
    void ChooseFile(const OptionSpec& option, const QString& filter);
    void EditDescription(const QString& key);
    void ChooseSecondaryAPs(const QString& key);

    CZubDoc& m_survey;
    std::function<const CZubDoc*()> m_secondarySurvey;
    ReportItem m_item;
    /// The checklists that the user opened or closed, by item type and option.
    std::map<std::pair<QString, QString>, bool> m_expansion;
};
