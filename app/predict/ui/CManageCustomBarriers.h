#pragma once

#include "app/predict/model/CustomTypeChange.h"
#include "app/predict/ui/PlacedDialog.h"

#include <vector>

class QLineEdit;
class QListWidget;
class QListWidgetItem;

/// Adds, renames and deletes custom barrier types. It changes nothing itself; the caller applies Changes().
class CManageCustomBarriers : public PlacedDialog {
    Q_OBJECT
public:
    CManageCustomBarriers(const QString& name, const QStringList& existingNames, QWidget* centreOn, QWidget* parent);

    const std::vector<CustomTypeChange>& Changes() const { return m_changes; }
    /// Another program has changed the list: offers to start again from the new one.
    void onFileChanged(const QStringList& names);

private:
    void BuildWidgets();
    void FillList(const QStringList& names);
    void AppendName(const QString& name);
    bool IsTaken(const QString& name, const QListWidgetItem* except = nullptr) const;

    void onAddClicked();
    void onOKClicked() { accept(); }
    void onAdvancedClicked();
    void onDeleteClicked();
    void onRenameClicked();
    void onNameChanged();
    void onListItemChanged(QListWidgetItem* item);
    /// Delete and Rename act on the current name, so they wait for one.
    void onListSelectionChanged();

    std::vector<CustomTypeChange> m_changes;
    std::optional<QStringList> m_namesToReload; ///< set while the question about reloading is open
    QLineEdit* lineNameField = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnAdvanced = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnRename = nullptr;
    QWidget* widgetAdvanced = nullptr;
    QListWidget* listNames = nullptr;
};
