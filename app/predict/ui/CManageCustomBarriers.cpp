#include "app/predict/ui/CManageCustomBarriers.h"

#include "app/predict/ui/PredictWidgets.h"
#include "app/shell/widgets/Messages.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

/// The name that an item had before the edit in progress.
constexpr int kAcceptedNameRole = Qt::UserRole;

QIcon AdvancedIcon(bool expanded) {
    return QIcon(expanded ? ":/icons/predict/AdvDlgUp.svg" : ":/icons/predict/AdvDlgDown.svg");
}

} // namespace

CManageCustomBarriers::CManageCustomBarriers(const QString& name, const QStringList& existingNames, QWidget* centreOn,
                                             QWidget* parent)
    : PlacedDialog(centreOn, parent) {
    setObjectName("CManageCustomBarriers");
    setWindowTitle(tr("Custom Barrier Types"));
    BuildWidgets();
    FillList(existingNames);
    connect(lineNameField, &QLineEdit::textChanged, this, &CManageCustomBarriers::onNameChanged);
    connect(listNames, &QListWidget::itemChanged, this, &CManageCustomBarriers::onListItemChanged);
    connect(listNames, &QListWidget::currentItemChanged, this, &CManageCustomBarriers::onListSelectionChanged);
    lineNameField->setText(name);
    lineNameField->selectAll();
    lineNameField->setFocus();
    onNameChanged();
    onListSelectionChanged();
}

void CManageCustomBarriers::BuildWidgets() {
    const auto button = [this](const char* name, const QString& text, auto handler) {
        auto* made = Named(name, new QPushButton(text));
        made->setAutoDefault(false);
        connect(made, &QPushButton::clicked, this, handler);
        return made;
    };
    lineNameField = Named("lineNameField", new QLineEdit);
    lineNameField->setMinimumWidth(230);
    btnAdd = button("btnAdd", tr("Add"), &CManageCustomBarriers::onAddClicked);
    btnAdvanced = button("btnAdvanced", tr("Advanced"), &CManageCustomBarriers::onAdvancedClicked);
    btnAdvanced->setIcon(AdvancedIcon(false));

    auto* upper = new QGridLayout;
    upper->addWidget(Named("labelName", new QLabel(tr("Name:"))), 0, 0);
    upper->addWidget(lineNameField, 0, 1);
    upper->addWidget(btnAdd, 0, 2);
    upper->addWidget(btnAdvanced, 1, 0, 1, 2, Qt::AlignLeft);
    upper->addWidget(button("btnCancel", tr("Cancel"), &QDialog::reject), 1, 2);

    auto* line = Named("line", new QFrame);
    line->setFrameStyle(int(QFrame::HLine) | QFrame::Sunken);
    listNames = Named("listNames", new QListWidget);
    auto* listButtons = new QVBoxLayout;
    btnDelete = button("btnDelete", tr("Delete"), &CManageCustomBarriers::onDeleteClicked);
    btnRename = button("btnRename", tr("Rename"), &CManageCustomBarriers::onRenameClicked);
    listButtons->addWidget(btnDelete);
    listButtons->addWidget(btnRename);
    listButtons->addStretch();
    listButtons->addWidget(button("btnAdvOK", tr("OK"), &CManageCustomBarriers::onOKClicked));

    widgetAdvanced = Named("widgetAdvanced", new QWidget);
    auto* lower = new QGridLayout(widgetAdvanced);
    lower->setContentsMargins(0, 0, 0, 0);
    lower->addWidget(line, 0, 0, 1, 2);
    lower->addWidget(listNames, 1, 0);
    lower->addLayout(listButtons, 1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(upper);
    layout->addWidget(widgetAdvanced);
    widgetAdvanced->hide();
    btnAdd->setDefault(true);
}

void CManageCustomBarriers::FillList(const QStringList& names) {
    listNames->clear();
    for (const QString& name : names)
        AppendName(name.trimmed());
}

void CManageCustomBarriers::AppendName(const QString& name) {
    auto* item = new QListWidgetItem(name);
    item->setData(kAcceptedNameRole, name);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    listNames->addItem(item);
}

bool CManageCustomBarriers::IsTaken(const QString& name, const QListWidgetItem* except) const {
    const QList<QListWidgetItem*> matches = listNames->findItems(name, Qt::MatchFixedString);
    return std::ranges::any_of(matches, [except](const QListWidgetItem* item) { return item != except; });
}

void CManageCustomBarriers::onAddClicked() {
    const QString name = lineNameField->text().trimmed();
    m_changes.push_back({CustomTypeChange::Kind::Add, name});
    AppendName(name);
    btnAdd->setEnabled(false);
    if (widgetAdvanced->isHidden())
        accept();
}

void CManageCustomBarriers::onAdvancedClicked() {
    const bool expand = widgetAdvanced->isHidden();
    widgetAdvanced->setVisible(expand);
    btnAdvanced->setIcon(AdvancedIcon(expand));
    lineNameField->setFocus();
}

void CManageCustomBarriers::onDeleteClicked() {
    const std::unique_ptr<QListWidgetItem> item(listNames->takeItem(listNames->currentRow()));
    if (!item)
        return;
    m_changes.push_back({CustomTypeChange::Kind::Delete, item->text()});
    onNameChanged();
}

void CManageCustomBarriers::onRenameClicked() {
    if (QListWidgetItem* item = listNames->currentItem())
        listNames->editItem(item);
}

void CManageCustomBarriers::onNameChanged() {
    const QString name = lineNameField->text().trimmed();
    btnAdd->setEnabled(!name.isEmpty() && !IsTaken(name));
}

void CManageCustomBarriers::onListSelectionChanged() {
    const bool chosen = listNames->currentItem() != nullptr;
    btnDelete->setEnabled(chosen);
    btnRename->setEnabled(chosen);
}

void CManageCustomBarriers::onListItemChanged(QListWidgetItem* item) {
    const QString before = item->data(kAcceptedNameRole).toString();
    const QString typed = item->text().trimmed();
    const bool taken = IsTaken(typed, item);
    const QString after = taken || typed.isEmpty() ? before : typed;
    {
        const QSignalBlocker quiet(listNames);
        item->setText(after);
        item->setData(kAcceptedNameRole, after);
    }
    if (after != before)
        m_changes.push_back({CustomTypeChange::Kind::Rename, before, after});
    onNameChanged();
    if (taken)
        ShowWarning(this, tr("The name already exists.  Please use a different name."));
}

void CManageCustomBarriers::onFileChanged(const QStringList& names) {
    if (std::exchange(m_namesToReload, names))
        return;
    const QString question = tr("The list of custom barrier names has been modified outside of this program.  "
                                "Do you want to reload the list and lose any list changes you just made?");
    if (AskYesNo(this, question)) {
        m_changes.clear();
        FillList(*m_namesToReload);
        onNameChanged();
    }
    m_namesToReload.reset();
}
