#include "app/reports/ui/CRptPanelView.h"

#include "app/document/CZubDoc.h"
#include "app/reports/model/DefaultTexts.h"
#include "app/reports/model/ReportModel.h"
#include "app/reports/ui/CRptTemplates.h"
#include "app/reports/ui/PaneButton.h"
#include "app/shell/widgets/Messages.h"

#include <QClipboard>

CRptPanelView::CRptPanelView(CZubDoc& survey, std::function<const CZubDoc*()> secondarySurvey)
    : m_survey(survey), m_secondarySurvey(std::move(secondarySurvey)),
      m_tree(new ReportTree([this](const ReportItem& item) {
          return ReportItemToolTip(item, m_survey, item == m_current ? m_secondarySurvey() : nullptr);
      })),
      m_add(new PaneButton("Add to Report", "Add...")) {
    auto* templates = new PaneButton("Templates...");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(templates);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 0, 3);
    layout->setSpacing(3);
    layout->addWidget(m_tree);
    layout->addLayout(buttons);

    connect(m_add, &QPushButton::clicked, this, &CRptPanelView::AddToReport);
    connect(templates, &QPushButton::clicked, this, &CRptPanelView::OnTemplates);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &CRptPanelView::OnSelectionChanged);
    connect(m_tree, &QTreeWidget::itemChanged, this, &CRptPanelView::OnRowEdited);
    connect(m_tree, &QWidget::customContextMenuRequested, this, &CRptPanelView::OnContextMenu);
    connect(m_tree, &ReportTree::ItemDropped, this, &CRptPanelView::OnEndDrag);
    connect(m_tree, &ReportTree::DeleteKeyPressed, this, &CRptPanelView::DeleteItem);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { m_clipboardHoldsItem.reset(); });
}

void CRptPanelView::FillTree(const ReportItem& item) {
    const ReportItem wanted = item; // `item` may belong to a row that is about to go.
    m_tree->FillTree(m_survey.report);
    QTreeWidgetItem* row = m_tree->RowOf(wanted);
    m_tree->setCurrentItem(row ? row : m_tree->QuickViewsRoot()->child(0));
}

void CRptPanelView::Reset() {
    m_current = {};
    m_tree->Clear();
}

bool CRptPanelView::CanPaste() const {
    if (!m_tree->PositionAfter(m_tree->currentItem()))
        return false;
    if (!m_clipboardHoldsItem) {
        m_clipboardHoldsItem = false; // Reading handles events, and one of them may ask again.
        m_clipboardHoldsItem = !ReportItem::FromText(QGuiApplication::clipboard()->text()).IsNull();
    }
    return *m_clipboardHoldsItem;
}

void CRptPanelView::AddToReport() {
    if (!CanCopy())
        return;
    AddMissingOptions(Selected());
    InsertCopy(Selected(), AtEndOfReport);
}

void CRptPanelView::Duplicate() {
    if (CanCut())
        InsertCopy(Selected(), *m_tree->PositionAfter(m_tree->currentItem()));
}

void CRptPanelView::Copy() {
    if (!CanCopy())
        return;
    AddMissingOptions(Selected());
    QGuiApplication::clipboard()->setText(Selected().Text());
}

void CRptPanelView::Cut() {
    if (!CanCut())
        return;
    Copy();
    if (QGuiApplication::clipboard()->text() == Selected().Text())
        RemoveSelected();
}

void CRptPanelView::Paste() {
    const ReportItem item = ReportItem::FromText(QGuiApplication::clipboard()->text());
    if (const std::optional<int> position = m_tree->PositionAfter(m_tree->currentItem()); position && !item.IsNull())
        InsertCopy(item, *position);
}

void CRptPanelView::DeleteItem() {
    if (CanCut() && AskYesNo(this, "Are you sure you want to permanently delete this report item?"))
        RemoveSelected();
}

void CRptPanelView::OnEndDrag(const ReportItem& item, int position, bool copy) {
    if (copy || item.IsQuickView()) {
        ReportItem added = InsertReportItem(m_survey.report, item, position);
        added.Remove("Checked");
        ShowEdit(added);
    } else if (MoveReportItem(m_survey.report, item, position)) {
        ShowEdit(item);
    }
}

void CRptPanelView::AddPredictImage(const QString& imageFile, const QString& title, const QString& caption,
                                    const QString& description) {
    ShowEdit(AddPredictImageItem(m_survey, imageFile, title, caption, description));
    const QSignalBlocker notARename(m_tree);
    m_tree->currentItem()->setText(0, "Predict Image");
}

void CRptPanelView::OnSelectionChanged() {
    m_add->setEnabled(CanCopy());
    if (Selected().IsNull() || Selected() == m_current)
        return;
    m_current = Selected();
    emit CurrentItemChanged();
}

void CRptPanelView::OnRowEdited(QTreeWidgetItem* row) {
    if (!m_tree->IsReportItem(row))
        return;
    const ReportItem item = m_tree->ItemOf(row);
    if (const bool checked = row->checkState(0) == Qt::Checked; checked != item.IsChecked())
        SetChecked(item, checked);
    else
        editItemTree(row);
}

void CRptPanelView::SetChecked(ReportItem item, bool checked) {
    item.SetChecked(checked);
    m_survey.SetModifiedFlag();
}

void CRptPanelView::editItemTree(QTreeWidgetItem* row) {
    ReportItem item = m_tree->ItemOf(row);
    const QString label = row->text(0).trimmed();
    if (label.isEmpty()) {
        const QSignalBlocker notARename(m_tree);
        row->setText(0, item.Name());
    } else if (label != item.Name()) {
        item.Set("Name", label);
        m_survey.SetModifiedFlag();
    }
}

void CRptPanelView::OnContextMenu(QPoint point) {
    QTreeWidgetItem* row = m_tree->itemAt(point);
    if (!row || row == m_tree->QuickViewsRoot())
        return;
    m_tree->setCurrentItem(row);

    QMenu menu(this);
    menu.addAction("Cu&t", this, &CRptPanelView::Cut)->setEnabled(CanCut());
    menu.addAction("&Copy", this, &CRptPanelView::Copy)->setEnabled(CanCopy());
    menu.addAction("&Paste", this, &CRptPanelView::Paste)->setEnabled(CanPaste());
    menu.addAction("&Delete...", this, &CRptPanelView::DeleteItem)->setEnabled(CanCut());
    menu.addSeparator();
    menu.addAction("D&uplicate", this, &CRptPanelView::Duplicate)->setEnabled(CanCut());
    menu.addAction("&Rename", [this] { m_tree->editItem(m_tree->currentItem()); })->setEnabled(CanCut());
    menu.addSeparator();
    menu.addAction("&Add To Report", this, &CRptPanelView::AddToReport)->setEnabled(CanCopy());
    menu.exec(m_tree->viewport()->mapToGlobal(point));
}

void CRptPanelView::OnTemplates() {
    CRptTemplates dialog(m_survey, this);
    dialog.exec();
    if (!dialog.ChangedReport())
        return;
    if (!dialog.FirstAddedItem().IsNull())
        ShowEdit(dialog.FirstAddedItem());
    else
        ShowEdit(m_current.IsQuickView() ? FindQuickView(m_survey.report, m_current.Type()) : m_current);
}

void CRptPanelView::InsertCopy(const ReportItem& source, int position) {
    ShowEdit(InsertNewCopy(m_survey, source, position, source == m_current ? m_secondarySurvey() : nullptr));
}

void CRptPanelView::RemoveSelected() {
    const QTreeWidgetItem* row = m_tree->currentItem();
    const QTreeWidgetItem* below = m_tree->itemBelow(row);
    const ReportItem neighbour = m_tree->ItemOf(below ? below : m_tree->itemAbove(row));
    RemoveReportItem(m_survey.report, Selected());
    ShowEdit(neighbour);
}

void CRptPanelView::ShowEdit(const ReportItem& item) {
    m_survey.SetModifiedFlag();
    FillTree(item);
    m_tree->setFocus();
}
