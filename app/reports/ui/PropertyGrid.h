#pragma once

#include "app/reports/model/ItemCatalogue.h"

#include <QTreeWidget>

#include <map>

/// A two-column tree of captions and values, each row with the editor that its option asks for.
class PropertyGrid : public QTreeWidget {
    Q_OBJECT

public:
    explicit PropertyGrid(QWidget* parent = nullptr);

    /// Drops all rows, and any edit in progress.
    void Clear();
    /// Starts over with just the category "Properties".
    void Begin(const QString& toolTip);
    /// Adds the row of `option`, which must outlive it. An option without an editor gets none.
    void AddOptionItem(const OptionSpec& option, const QString& value, bool expanded);

    /// The value of the option's row; of a checklist, its ticked boxes joined by commas.
    QString Value(const QString& key) const;
    /// Changes a row as if the user had edited it.
    void EditValue(const QString& key, const QString& value);
    /// Takes over what has been typed into an open editor.
    void CommitEdit();
    /// The row of an option; null if there is none.
    QTreeWidgetItem* Row(const QString& key) const;

    // These change only what is shown, and send no signal.
    void SetItemValue(const QString& rowCaption, const QString& value);
    /// An empty `boxCaption` stands for every box of the checklist.
    void SetCheckBoxes(const QString& checklistCaption, const QString& boxCaption, bool checked);

signals:
    /// `caption` is that of the row, or of the box that was ticked or cleared.
    void ValueEdited(const QString& key, const QString& caption, const QString& value);
    /// The "..." button of a row was pressed.
    void ButtonClicked(const QString& key);
    void ExpansionChanged(const QString& key, bool expanded);

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    class Delegate;

    const OptionSpec* OptionOf(const QTreeWidgetItem* row) const;
    QTreeWidgetItem* RowByCaption(const QString& caption) const;
    void ShowValue(QTreeWidgetItem* row, const QString& value);
    void OnItemChanged(QTreeWidgetItem* box);

    std::map<const QTreeWidgetItem*, const OptionSpec*> m_options;
    bool m_changingItself = false;
};
