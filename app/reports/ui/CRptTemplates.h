#pragma once

#include "app/reports/model/ReportTemplates.h"

#include <QDialog>

class QCheckBox;

/// The "Add/Create Report Template" dialog. Each of its two commands closes it.
class CRptTemplates : public QDialog {
    Q_OBJECT

public:
    CRptTemplates(CZubDoc& survey, QWidget* parent);

    /// Asks, and then adds the items of the files to the report. Nothing is added unless all of them can be read.
    void Load(const QStringList& paths);

    bool ChangedReport() const { return m_changedReport; }
    const ReportItem& FirstAddedItem() const { return m_firstAdded; }

private:
    void OnLoad();
    void OnSaveAs();
    /// Whether to replace the quick views; nothing if the user would rather not go on.
    std::optional<bool> Confirm(const ReportTemplates& templates);
    void ShowError(const QString& message);

    CZubDoc& m_survey;
    QCheckBox* m_includeQuickViews;
    QCheckBox* m_includeUnchecked;
    bool m_changedReport = false;
    ReportItem m_firstAdded;
};
