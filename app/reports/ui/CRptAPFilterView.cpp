#include "app/reports/ui/CRptAPFilterView.h"

#include "app/document/APLabel.h"
#include "app/document/CZubDoc.h"
#include "app/mapview/CAPTreeCtrl.h"
#include "app/reports/ui/PaneButton.h"
#include "app/shell/widgets/Workspace.h"

CRptAPFilterView::CRptAPFilterView(Shell& shell) : m_shell(shell), m_tree(new CAPTreeCtrl), m_select(new QComboBox) {
    m_tree->SetRenamingAllowed(true);
    connect(m_tree, &CAPTreeCtrl::FilterChanged, this, &CRptAPFilterView::SelChangedAPFilter);
    connect(m_tree, &CAPTreeCtrl::APLabelEdited, this, &CRptAPFilterView::OnEndLabelEdit);
    auto* generate = new PaneButton("Generate Report...", "Gen. Report...");
    auto* properties = new PaneButton("Properties...");
    connect(generate, &QPushButton::clicked, this, &CRptAPFilterView::GenerateClicked);
    connect(properties, &QPushButton::clicked, this, &CRptAPFilterView::PropertiesClicked);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("AP Filter"), 1);
    top->addWidget(m_select);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(generate);
    buttons->addWidget(properties);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 0, 3);
    layout->setSpacing(3);
    layout->addLayout(top);
    layout->addWidget(m_tree);
    layout->addLayout(buttons);
    ReinitTree();
}

void CRptAPFilterView::ResetTree() {
    m_item = {};
    m_tree->SetAPFilter({});
    m_tree->DeleteAllItems();
}

void CRptAPFilterView::ReinitTree() {
    m_tree->Init(m_select, true, m_shell.document);
}

void CRptAPFilterView::RefreshAPNames() {
    m_tree->RefreshAPLabels();
}

void CRptAPFilterView::ShowFilterOf(const ReportItem& item) {
    m_item = item;
    m_tree->SetAPFilter(item.APFilterText());
    m_tree->UncheckAll();
    {
        const QSignalBlocker notTheUser(m_select);
        m_select->setCurrentIndex(static_cast<int>(CAPTreeCtrl::ComboEntry::Blank));
    }
    m_tree->ApplyAPFilter();
    m_tree->UpdateSelectCombo();
}

void CRptAPFilterView::SelChangedAPFilter() {
    if (m_item.IsNull())
        return;
    const QString filter = m_tree->GetAPFilter();
    if (m_item.Set("APFilter", filter) != filter)
        m_shell.document.SetModifiedFlag();
    emit FilterChanged();
}

void CRptAPFilterView::OnEndLabelEdit(int apIndex, const QString& typedText) {
    RenameAccessPoint(m_shell.document, apIndex, typedText, m_shell.masterNames);
    m_shell.document.SetModifiedFlag();
    RefreshAPNames();
    emit APRenamed();
}
