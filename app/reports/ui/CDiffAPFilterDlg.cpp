#include "app/reports/ui/CDiffAPFilterDlg.h"

#include "app/mapview/CAPTreeCtrl.h"
#include "app/shell/widgets/DialogButtons.h"

#include <QDialogButtonBox>

CDiffAPFilterDlg::CDiffAPFilterDlg(const CZubDoc& survey, bool isSecondarySurvey, const QString& apFilter,
                                   QWidget* parent)
    : QDialog(parent), m_tree(new CAPTreeCtrl) {
    setWindowTitle("Secondary AP Filter");
    auto* explanation = new QLabel(QString("Below are the access points from the %1 survey file.  The heatmap created "
                                           "using the main AP Filter will be compared with the heatmap created using "
                                           "the AP Filter you select here.")
                                       .arg(isSecondarySurvey ? "secondary" : "current"));
    explanation->setWordWrap(true);
    m_tree->SetAPFilter(apFilter);
    m_tree->Init(nullptr, false, survey);
    QDialogButtonBox* buttons = MakeDialogButtons(*this, "Reports");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(explanation);
    layout->addWidget(m_tree, 1);
    layout->addWidget(buttons);
    resize(380, 440);
}

QString CDiffAPFilterDlg::GetAPFilter() const {
    return m_tree->GetAPFilter();
}
