#pragma once

#include "app/predict/model/RadioPlan.h"

#include <QTreeWidget>

#include <map>

class PlanClipboard;
class PlanEditor;

/// Sorts without regard to letter case.
class RadioListItem : public QTreeWidgetItem {
public:
    explicit RadioListItem(RadioItemId id);

    /// None for a null item.
    static RadioItemId IdOf(const QTreeWidgetItem* item);
    bool operator<(const QTreeWidgetItem& other) const override { return text(0).toLower() < other.text(0).toLower(); }

private:
    RadioItemId m_id;
};

/// The plan's configurations, access points and radios, with the ticks that say which radios are simulated. What the
/// user asks for here becomes a signal; the items themselves only ever follow the plan.
class CRadioList : public QTreeWidget {
    Q_OBJECT
public:
    CRadioList(PlanEditor& editor, PlanClipboard& clipboard);

    /// Null for an unknown id.
    RadioListItem* FindItem(RadioItemId id) const;
    RadioItemId SelectedItem() const;
    bool HasSelection() const { return !SelectedItem().IsNone(); }
    /// Also selects its marker. None clears the selection.
    void SelectItem(RadioItemId id);
    /// What has been ticked, for a caption: an access point stands for its radios when all of them are.
    QStringList GetCheckedNames() const;

    /// Moves `dragged` into or beside `target`. Returns why that is not possible, or an empty text.
    QString Drop(RadioItemId dragged, RadioItemId target);

    void onCutTriggered();
    void onCopyTriggered();
    /// Whether the clipboard holds something that can go to the selected item.
    bool CanPaste() const;
    void onPasteTriggered();

signals:
    // A parent of -1 is the top level.
    void AddConfig();
    void AddAP(int configId);
    void AddRadio(int apId);
    void DeleteConfig(int configId);
    void DeleteAP(int apId);
    void DeleteRadio(int radioId);
    void cfgRenamed(int configId, const QString& name);
    void apRenamed(int apId, const QString& name);
    void radioRenamed(int radioId, const QString& name);
    void APParentChanged(int apId, int configId);
    void RadioParentChanged(int radioId, int apId);
    void PasteRadioItem(RadioItemId target);
    void radioSelected(RadioItemId item);

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions actions) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void Init();
    void FollowPlan();
    void UpdateItem(RadioItemId id, RadioItemId parentId);
    void ShowSelection(RadioItemId id);
    void SelectionChanged();
    void ItemChanged(QTreeWidgetItem* item);
    void ShowContextMenu(QPoint position);
    /// Ticks or unticks the item's radios; the ticks of their parents follow from them.
    void PropagateCheckState(RadioItemId id, bool checked);

    void onEditTriggered();
    void onAddConfigTriggered() { emit AddConfig(); }
    void onAddAPTriggered();
    void onAddRadioTriggered();
    void onDeleteTriggered();
    void onSelectAllTriggered();
    void onSelectNoneTriggered();
    void onSelectOnlyOneTriggered() { m_singleCheck = !m_singleCheck; }
    void onExpandAllTriggered() { expandAll(); }
    void onCollapseAllTriggered() { collapseAll(); }

    PlanEditor& m_editor;
    PlanClipboard& m_clipboard;
    std::map<RadioItemId, RadioListItem*> m_items;
    bool m_quiet = false; ///< the tree itself is changing items or the selection
    bool m_singleCheck = false;
};
