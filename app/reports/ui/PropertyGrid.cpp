#include "app/reports/ui/PropertyGrid.h"

#include "app/reports/ui/OptionEditors.h"

#include <QHeaderView>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>

namespace {

constexpr int CaptionColumn = 0;
constexpr int ValueColumn = 1;
constexpr int ValueRole = Qt::UserRole;

void StyleAsCategory(QTreeWidgetItem* row) {
    QFont font = row->treeWidget()->font();
    font.setBold(true);
    row->setFont(CaptionColumn, font);
    row->setBackground(CaptionColumn, row->treeWidget()->palette().window());
    row->setFirstColumnSpanned(true);
}

} // namespace

class PropertyGrid::Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(PropertyGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
        const OptionSpec* option = m_grid->OptionOf(m_grid->itemFromIndex(index));
        if (!option || index.column() != ValueColumn)
            return nullptr;
        auto* editor = new OptionEditorWidget(*option, parent);
        connect(editor, &OptionEditorWidget::Committed, m_grid, [grid = m_grid, editor] {
            if (editor->isVisible())
                grid->commitData(editor);
        });
        // Queued, because the dialog that the button opens may outlive the editor.
        connect(
            editor, &OptionEditorWidget::ButtonClicked, m_grid,
            [grid = m_grid, key = option->key] { emit grid->ButtonClicked(key); }, Qt::QueuedConnection);
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        static_cast<OptionEditorWidget*>(editor)->SetValue(index.data(ValueRole).toString());
    }

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        if (const OptionSpec* option = m_grid->OptionOf(m_grid->itemFromIndex(index)))
            m_grid->EditValue(option->key, static_cast<OptionEditorWidget*>(editor)->Value());
    }

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& style, const QModelIndex&) const override {
        editor->setGeometry(style.rect);
    }

    QSize sizeHint(const QStyleOptionViewItem& style, const QModelIndex& index) const override {
        constexpr int editorFramePixels = 7;
        return QStyledItemDelegate::sizeHint(style, index)
            .expandedTo({0, style.fontMetrics.height() + editorFramePixels});
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& style, const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, style, index);
        painter->setPen(style.palette.color(QPalette::Window));
        painter->drawLine(style.rect.bottomLeft(), style.rect.bottomRight());
        painter->drawLine(style.rect.topRight(), style.rect.bottomRight());
    }

private:
    PropertyGrid* m_grid;
};

PropertyGrid::PropertyGrid(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(2);
    setHeaderHidden(true);
    header()->setSectionResizeMode(CaptionColumn, QHeaderView::ResizeToContents);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setIndentation(12);
    setRootIsDecorated(false);
    setIconSize(LayoutPictureSize);
    setTabKeyNavigation(true);
    setItemDelegate(new Delegate(this));
    setEditTriggers(CurrentChanged | SelectedClicked | DoubleClicked | EditKeyPressed | AnyKeyPressed);

    connect(this, &QTreeWidget::itemChanged, this, &PropertyGrid::OnItemChanged);
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* row) {
        if ((row->flags() & Qt::ItemIsEditable) && state() != EditingState)
            setCurrentItem(row, ValueColumn);
    });
    const auto reportExpansion = [this](QTreeWidgetItem* row) {
        if (const OptionSpec* option = OptionOf(row); option && !m_changingItself)
            emit ExpansionChanged(option->key, row->isExpanded());
    };
    connect(this, &QTreeWidget::itemExpanded, this, reportExpansion);
    connect(this, &QTreeWidget::itemCollapsed, this, reportExpansion);
}

QModelIndex PropertyGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    // The keys cannot change the column, so the cursor goes to the one that can be edited.
    const QModelIndex index = QTreeWidget::moveCursor(action, modifiers);
    return index.siblingAtColumn(index.flags() & Qt::ItemIsEditable ? ValueColumn : CaptionColumn);
}

void PropertyGrid::Clear() {
    m_options.clear();
    clear();
}

void PropertyGrid::Begin(const QString& toolTip) {
    Clear();
    auto* category = new QTreeWidgetItem(this, {"Properties"});
    category->setFlags(Qt::ItemIsEnabled);
    category->setToolTip(CaptionColumn, toolTip);
    StyleAsCategory(category);
    category->setExpanded(true);
}

void PropertyGrid::AddOptionItem(const OptionSpec& option, const QString& value, bool expanded) {
    if (option.editor == OptionEditor::None)
        return;
    const QScopedValueRollback changing(m_changingItself, true);
    auto* row = new QTreeWidgetItem(topLevelItem(0), {option.Caption()});
    m_options[row] = &option;
    for (const int column : {CaptionColumn, ValueColumn})
        row->setToolTip(column, "<qt>" + option.ToolTip().toHtmlEscaped() + "</qt>");

    if (option.editor != OptionEditor::Checklist) {
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
        ShowValue(row, value);
        return;
    }
    StyleAsCategory(row);
    const QStringList ticked = value.split(',');
    for (const QString& choice : option.choices) {
        auto* box = new QTreeWidgetItem(row, {choice});
        box->setFirstColumnSpanned(true);
        box->setCheckState(CaptionColumn, ticked.contains(choice) ? Qt::Checked : Qt::Unchecked);
    }
    row->setExpanded(expanded);
}

QString PropertyGrid::Value(const QString& key) const {
    const QTreeWidgetItem* row = Row(key);
    if (!row)
        return {};
    if (OptionOf(row)->editor != OptionEditor::Checklist)
        return row->data(ValueColumn, ValueRole).toString();
    QStringList ticked;
    for (int i = 0; i < row->childCount(); ++i) {
        if (row->child(i)->checkState(CaptionColumn) == Qt::Checked)
            ticked << row->child(i)->text(CaptionColumn);
    }
    return ticked.join(',');
}

void PropertyGrid::EditValue(const QString& key, const QString& value) {
    QTreeWidgetItem* row = Row(key);
    if (!row || value == Value(key))
        return;
    ShowValue(row, value);
    emit ValueEdited(key, row->text(CaptionColumn), value);
}

void PropertyGrid::CommitEdit() {
    if (QWidget* editor = indexWidget(currentIndex()))
        commitData(editor);
}

QTreeWidgetItem* PropertyGrid::Row(const QString& key) const {
    const QTreeWidgetItem* category = topLevelItem(0);
    for (int i = 0; category && i < category->childCount(); ++i) {
        if (const OptionSpec* option = OptionOf(category->child(i)); option && option->key == key)
            return category->child(i);
    }
    return nullptr;
}

void PropertyGrid::SetItemValue(const QString& rowCaption, const QString& value) {
    if (QTreeWidgetItem* row = RowByCaption(rowCaption))
        ShowValue(row, value);
}

void PropertyGrid::SetCheckBoxes(const QString& checklistCaption, const QString& boxCaption, bool checked) {
    const QScopedValueRollback changing(m_changingItself, true);
    const QTreeWidgetItem* row = RowByCaption(checklistCaption);
    for (int i = 0; row && i < row->childCount(); ++i) {
        if (boxCaption.isEmpty() || row->child(i)->text(CaptionColumn) == boxCaption)
            row->child(i)->setCheckState(CaptionColumn, checked ? Qt::Checked : Qt::Unchecked);
    }
}

const OptionSpec* PropertyGrid::OptionOf(const QTreeWidgetItem* row) const {
    const auto found = m_options.find(row);
    return found == m_options.end() ? nullptr : found->second;
}

QTreeWidgetItem* PropertyGrid::RowByCaption(const QString& caption) const {
    for (const auto& [row, option] : m_options) {
        if (option->Caption() == caption)
            return Row(option->key);
    }
    return nullptr;
}

void PropertyGrid::ShowValue(QTreeWidgetItem* row, const QString& value) {
    const QScopedValueRollback changing(m_changingItself, true);
    row->setData(ValueColumn, ValueRole, value);
    row->setText(ValueColumn, value.simplified());
    if (OptionOf(row)->editor == OptionEditor::ImageList)
        row->setIcon(ValueColumn, LayoutPicture(value));
}

void PropertyGrid::OnItemChanged(QTreeWidgetItem* box) {
    const OptionSpec* checklist = OptionOf(box->parent());
    if (checklist && !m_changingItself)
        emit ValueEdited(checklist->key, box->text(CaptionColumn), Value(checklist->key));
}
