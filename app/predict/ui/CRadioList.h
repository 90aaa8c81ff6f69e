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

    RadioItemId Id() const { return m_id; }
    bool operator<(const QTreeWidgetItem& other) const override { return text(0).toLower() < other.text(0).toLower(); }

private:
    RadioItemId m_id;
};

/// The plan's configurations, access points and radios, with the ticks that say which radios are simulated. What the
/// user does here becomes a command; the items themselves only ever follow the plan.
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

    void Delete(RadioItemId id);
    /// Moves `dragged` into or beside `target`. Returns why that is not possible, or an empty text.
    QString Drop(RadioItemId dragged, RadioItemId target);

    void onCutTriggered();
    void onCopyTriggered();
    void onPasteTriggered();

signals:
    void EditRadioRequested(int radioId);

protected:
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
    void onEditTriggered();
    void CheckAll(bool checked);

    PlanEditor& m_editor;
    PlanClipboard& m_clipboard;
    std::map<RadioItemId, RadioListItem*> m_items;
    bool m_quiet = false; ///< the tree itself is changing items or the selection
    bool m_singleCheck = false;
};
