#include "app/reports/ui/CRptProperties.h"

#include "app/document/CZubDoc.h"
#include "app/reports/model/ReportPropertyValues.h"
#include "app/reports/ui/PropertyGrid.h"
#include "app/shell/base/CConfig.h"
#include "app/shell/widgets/DialogButtons.h"

#include <QDialogButtonBox>

CRptProperties::CRptProperties(CZubDoc& survey, QWidget* parent)
    : QDialog(parent), m_survey(survey), m_grid(new PropertyGrid) {
    setWindowTitle("Report Properties");
    m_grid->Begin("Report Properties");
    for (const OptionSpec& property : EditableReportProperties())
        m_grid->AddOptionItem(property, ShownReportProperty(survey, property.key, CConfig::GetUnits()), false);
    QDialogButtonBox* buttons = MakeDialogButtons(*this, "ReportProps");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addWidget(buttons);
    resize(440, 340);
}

void CRptProperties::accept() {
    m_grid->CommitEdit();
    for (const OptionSpec& property : EditableReportProperties()) {
        if (!StoreReportProperty(m_survey, property.key, m_grid->Value(property.key), CConfig::GetUnits()))
            continue;
        m_survey.SetModifiedFlag();
        m_needsRecalculation |= property.key == "ConfidenceRadius" || property.key == "LevelOfDetail";
    }
    QDialog::accept();
}
