#include "app/mapview/CAPTreeCtrl.h"

#include "app/document/APLabel.h"
#include "app/document/CZubDoc.h"
#include "app/document/MacVendor.h"
#include "app/document/Spectrum.h"
#include "app/shell/base/Text.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>

namespace {

/// An item's type. Labels can't tell them apart, since anyone may name a network "5GHz Spectrum Data".
enum Kind { NetworkKind = QTreeWidgetItem::UserType, APKind, SpectrumKind, ChannelKind };

/// Of an access point or a channel, its value in the filter text; of a spectrum root, its band.
constexpr int ValueRole = Qt::UserRole;
enum Band { Band24, Band5 };

constexpr int Last24GHzChannel = 13;
constexpr int Channel14 = 14;

int ValueOf(const QTreeWidgetItem& item) {
    return item.data(0, ValueRole).toInt();
}

bool IsChecked(const QTreeWidgetItem& item) {
    return item.checkState(0) == Qt::Checked;
}

bool IsSpectrum(const QTreeWidgetItem& item) {
    return item.type() == SpectrumKind || item.type() == ChannelKind;
}

std::vector<QTreeWidgetItem*> Children(const QTreeWidgetItem& parent) {
    std::vector<QTreeWidgetItem*> children;
    for (int row = 0; row < parent.childCount(); ++row)
        children.push_back(parent.child(row));
    return children;
}

/// The access points and channels in tree order.
std::vector<QTreeWidgetItem*> Leaves(const QTreeWidget& tree) {
    std::vector<QTreeWidgetItem*> leaves;
    for (const QTreeWidgetItem* root : Children(*tree.invisibleRootItem()))
        std::ranges::copy(Children(*root), std::back_inserter(leaves));
    return leaves;
}

QString APToolTip(const _APDetails& ap) {
    if (ap.name.isEmpty())
        return PlainToolTip(FormatMACWithVendor(ap.mac));
    return QObject::tr("<p>%1</p>\n<p>MAC: %2</p>\n<p>Channel: %3</p>")
        .arg(ap.name.toHtmlEscaped(), FormatMACWithVendor(ap.mac).toHtmlEscaped(), CZubDoc::FormatChannel(ap));
}

QString ChannelLabel(const SpectrumChannel& channel) {
    const auto ghz = [](int mhz) { return QString::number(mhz / 1000.0, 'f', 3); };
    return QObject::tr("Ch %1: %2GHz (%3 - %4)")
        .arg(QString::number(channel.channel), ghz(channel.centreMhz), ghz(channel.lowMhz), ghz(channel.highMhz));
}

} // namespace

class CAPTreeCtrl::Item : public QTreeWidgetItem {
public:
    Item(Kind kind, const QString& label, int value = 0) : QTreeWidgetItem({label}, kind) {
        setData(0, ValueRole, value);
        setCheckState(0, Qt::Unchecked);
        setFlags(flags() | (kind == APKind ? Qt::ItemIsEditable : Qt::ItemIsAutoTristate));
    }

    QVariant data(int column, int role) const override {
        if (role == Qt::ToolTipRole && type() == APKind && Tree() && Tree()->m_survey->IsAPIndex(ValueOf(*this)))
            return APToolTip(Tree()->m_survey->accessPoints[ValueOf(*this)]);
        return QTreeWidgetItem::data(column, role);
    }

    /// One click changes a root and all its children; only here is it known which item the user meant.
    void setData(int column, int role, const QVariant& value) override {
        if (role != Qt::CheckStateRole || !Tree() || Tree()->m_suppress)
            return QTreeWidgetItem::setData(column, role, value);
        {
            const QScopedValueRollback suppress(Tree()->m_suppress, true);
            QTreeWidgetItem::setData(column, role, value);
            Tree()->OnCheckChanged(this);
        }
        emit Tree()->FilterChanged();
    }

private:
    CAPTreeCtrl* Tree() const { return static_cast<CAPTreeCtrl*>(treeWidget()); }
};

/// Edits the part of a label after the access point's number, and leaves it to the owner to apply the result.
class CAPTreeCtrl::Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(CAPTreeCtrl& tree) : QStyledItemDelegate(&tree), m_tree(tree) {}

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        static_cast<QLineEdit*>(editor)->setText(index.data().toString().section(' ', 1));
    }

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        emit m_tree.APLabelEdited(index.data(ValueRole).toInt(), static_cast<QLineEdit*>(editor)->text());
    }

private:
    CAPTreeCtrl& m_tree;
};

CAPTreeCtrl::CAPTreeCtrl(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    // A long label ends in its channel, so it scrolls rather than being cut short.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    setUniformRowHeights(true);
    setItemDelegate(new Delegate(*this));
    SetRenamingAllowed(false);
    connect(this, &QTreeWidget::itemExpanded, this, [this] { setFocus(); });
}

void CAPTreeCtrl::SetRenamingAllowed(bool allowed) {
    setEditTriggers(allowed ? SelectedClicked | EditKeyPressed : NoEditTriggers);
}

void CAPTreeCtrl::Init(QComboBox* combo, bool showSpectrum, const CZubDoc& survey) {
    if (combo != m_combo) {
        if (m_combo)
            m_combo->disconnect(this);
        m_combo = combo;
        if (m_combo) {
            m_combo->clear();
            m_combo->addItems({QString(), tr("Select All (APs)"), tr("Select None"), tr("Select Only One"),
                               tr("Expand All"), tr("Collapse All")});
            connect(m_combo, qOverload<int>(&QComboBox::activated), this, &CAPTreeCtrl::OnSelectComboChanged);
        }
    }
    m_showSpectrum = showSpectrum;
    m_survey = &survey;
    DeleteAllItems();
    SyncWithAPArray();
    ApplyAPFilter();
    UpdateSelectCombo();
}

void CAPTreeCtrl::DeleteAllItems() {
    clear();
    m_apItems.clear();
    UpdateSelectCombo();
}

void CAPTreeCtrl::SyncWithAPArray() {
    if (!m_survey)
        return;
    const size_t apCount = m_survey->accessPoints.size();
    for (size_t gone = apCount; gone < m_apItems.size(); ++gone)
        delete m_apItems[gone];
    m_apItems.resize(apCount);
    for (int apIndex = 0; m_survey->IsAPIndex(apIndex); ++apIndex) {
        const QTreeWidgetItem* item = m_apItems[apIndex];
        if (item && item->parent()->text(0).toLower() == m_survey->accessPoints[apIndex].ssid.toLower())
            continue;
        delete item;
        AddAPItem(apIndex);
    }
    RefreshAPLabels();
    if (m_showSpectrum)
        AddSpectrumRoots();
    FollowChecksWithCombo();
}

/// The networks stay in order among themselves, and the spectrum roots are never moved. So a network heard after a
/// sweep, in a survey that had none yet, comes after the spectrum roots, and the networks then sort around it.
QTreeWidgetItem* CAPTreeCtrl::NetworkRoot(const QString& ssid) {
    const QString key = ssid.toLower();
    int lastLower = -1;
    int lastNetwork = -1;
    for (int position = 0; position < topLevelItemCount(); ++position) {
        const QTreeWidgetItem* root = topLevelItem(position);
        if (root->type() != NetworkKind)
            continue;
        const QString other = root->text(0).toLower();
        if (other == key)
            return topLevelItem(position);
        lastNetwork = position;
        if (other < key)
            lastLower = position;
    }
    const int position = lastNetwork < 0 ? topLevelItemCount() : lastLower + 1;
    insertTopLevelItem(position, new Item(NetworkKind, ssid));
    return topLevelItem(position);
}

void CAPTreeCtrl::AddAPItem(int apIndex) {
    QTreeWidgetItem* root = NetworkRoot(m_survey->accessPoints[apIndex].ssid);
    int position = root->childCount();
    while (position > 0 && ValueOf(*root->child(position - 1)) > apIndex)
        --position;
    m_apItems[apIndex] = new Item(APKind, {}, apIndex);
    root->insertChild(position, m_apItems[apIndex]);
    // A root's check box may have turned from full to partial.
    viewport()->update();
}

void CAPTreeCtrl::RefreshAPLabels() {
    for (int apIndex = 0; apIndex < std::ssize(m_apItems) && m_survey->IsAPIndex(apIndex); ++apIndex)
        m_apItems[apIndex]->setText(0, FormatAPLabel(apIndex, m_survey->accessPoints[apIndex]));
}

void CAPTreeCtrl::AddSpectrumRoots() {
    std::array<bool, 2> swept{};
    for (const _DataEntry& entry : m_survey->entries) {
        swept[Band24] |= entry.HasSpectrum() && !entry.sweep24.empty();
        swept[Band5] |= entry.HasSpectrum() && !entry.sweep5.empty();
    }
    for (const QTreeWidgetItem* root : Children(*invisibleRootItem())) {
        if (root->type() == SpectrumKind)
            swept[ValueOf(*root)] = false;
    }
    for (const Band band : {Band24, Band5}) {
        if (!swept[band])
            continue;
        auto* root =
            new Item(SpectrumKind, band == Band24 ? tr("2.4GHz Spectrum Data") : tr("5GHz Spectrum Data"), band);
        for (const SpectrumChannel& channel : SpectrumChannelTable) {
            if ((channel.channel <= Last24GHzChannel) == (band == Band24))
                root->addChild(new Item(ChannelKind, ChannelLabel(channel), -channel.channel));
        }
        addTopLevelItem(root);
    }
}

QTreeWidgetItem* CAPTreeCtrl::APItem(int apIndex) const {
    return apIndex >= 0 && apIndex < std::ssize(m_apItems) ? m_apItems[apIndex] : nullptr;
}

QTreeWidgetItem* CAPTreeCtrl::ChannelItem(int channel) const {
    for (QTreeWidgetItem* leaf : Leaves(*this)) {
        if (leaf->type() == ChannelKind && ValueOf(*leaf) == -channel)
            return leaf;
    }
    return nullptr;
}

void CAPTreeCtrl::SetChecks(const std::function<bool(const QTreeWidgetItem&)>& isChecked) {
    const QScopedValueRollback suppress(m_suppress, true);
    for (QTreeWidgetItem* leaf : Leaves(*this))
        leaf->setCheckState(0, isChecked(*leaf) ? Qt::Checked : Qt::Unchecked);
    FollowChecksWithCombo();
}

void CAPTreeCtrl::ApplyAPFilter() {
    const APFilter filter = ParseAPFilter(m_filterText, static_cast<int>(m_apItems.size()));
    const bool allAPs = ComboShows(ComboEntry::SelectAll);
    SetChecks([&](const QTreeWidgetItem& leaf) {
        const int value = ValueOf(leaf);
        return IsChecked(leaf) || (value < 0 ? filter.channels.contains(-value) : allAPs || filter.HasAP(value));
    });
}

void CAPTreeCtrl::UncheckAll() {
    SetChecks([](const QTreeWidgetItem&) { return false; });
}

QString CAPTreeCtrl::GetAPFilter() const {
    std::vector<int> values;
    for (const QTreeWidgetItem* leaf : Leaves(*this)) {
        if (IsChecked(*leaf))
            values.push_back(ValueOf(*leaf));
    }
    return FormatAPFilter(values);
}

APFilter CAPTreeCtrl::Selection() const {
    return ParseAPFilter(GetAPFilter(), static_cast<int>(m_apItems.size()));
}

QString CAPTreeCtrl::GetCheckedItemsText() const {
    QStringList labels;
    for (const QTreeWidgetItem* root : Children(*invisibleRootItem())) {
        // A hidden network has no label to stand for its access points.
        if (root->childCount() > 0 && IsChecked(*root) && !root->text(0).isEmpty()) {
            labels << root->text(0);
            continue;
        }
        for (const QTreeWidgetItem* leaf : Children(*root)) {
            if (IsChecked(*leaf))
                labels << leaf->text(0);
        }
    }
    return labels.join(", ");
}

CAPTreeCtrl::CheckCounts CAPTreeCtrl::CountChecked() const {
    CheckCounts counts;
    for (const QTreeWidgetItem* leaf : Leaves(*this)) {
        counts.allAPs += leaf->type() == APKind;
        (leaf->type() == APKind ? counts.checkedAPs : counts.checkedChannels) += IsChecked(*leaf);
    }
    return counts;
}

bool CAPTreeCtrl::ComboShows(ComboEntry entry) const {
    return m_combo && m_combo->currentIndex() == static_cast<int>(entry);
}

void CAPTreeCtrl::ShowInCombo(ComboEntry entry) {
    if (m_combo)
        m_combo->setCurrentIndex(static_cast<int>(entry));
}

void CAPTreeCtrl::UpdateSelectCombo() {
    const CheckCounts counts = CountChecked();
    if (counts.checkedAPs > 0 && counts.checkedAPs == counts.allAPs)
        ShowInCombo(ComboEntry::SelectAll);
    else
        ShowInCombo(counts.checkedAPs + counts.checkedChannels == 0 ? ComboEntry::SelectNone : ComboEntry::Blank);
}

void CAPTreeCtrl::FollowChecksWithCombo() {
    if (!SelectsOnlyOne())
        UpdateSelectCombo();
}

void CAPTreeCtrl::SetSelectOnlyOne(bool on) {
    if (m_combo && on)
        ShowInCombo(ComboEntry::SelectOnlyOne);
    else
        m_selectOnlyOne = on;
}

bool CAPTreeCtrl::SelectsOnlyOne() const {
    return m_combo ? ComboShows(ComboEntry::SelectOnlyOne) : m_selectOnlyOne;
}

void CAPTreeCtrl::OnCheckChanged(QTreeWidgetItem* item) {
    const CheckCounts counts = CountChecked();
    if (SelectsOnlyOne()) {
        // Clicking one of several checked items leaves it as the only one, rather than unchecking it.
        const QTreeWidgetItem* only = item->childCount() == 1 ? item->child(0) : item;
        const bool anyChecked = counts.checkedAPs + counts.checkedChannels > 0;
        SetChecks([&](const QTreeWidgetItem& leaf) { return &leaf == only && anyChecked; });
    } else if (counts.checkedAPs > 0 && counts.checkedChannels > 0) {
        // A heat map shows either signal or interference.
        SetChecks(
            [&](const QTreeWidgetItem& leaf) { return IsChecked(leaf) && IsSpectrum(leaf) == IsSpectrum(*item); });
    } else {
        UpdateSelectCombo();
    }
}

void CAPTreeCtrl::OnSelectComboChanged() {
    if (const bool all = ComboShows(ComboEntry::SelectAll); all || ComboShows(ComboEntry::SelectNone)) {
        SetChecks([all](const QTreeWidgetItem& leaf) { return all && leaf.type() == APKind; });
        emit FilterChanged();
    } else if (ComboShows(ComboEntry::ExpandAll)) {
        expandAll();
        ShowInCombo(ComboEntry::Blank);
    } else if (ComboShows(ComboEntry::CollapseAll)) {
        collapseAll();
        ShowInCombo(ComboEntry::Blank);
    }
    setFocus();
}

void CAPTreeCtrl::SelectBand(QTreeWidgetItem* network, bool fiveGHz) {
    SetChecks([&](const QTreeWidgetItem& leaf) {
        if (leaf.parent() != network)
            return IsChecked(leaf);
        const int channel = m_survey->accessPoints[ValueOf(leaf)].channel;
        return fiveGHz ? channel > Channel14 : channel <= Last24GHzChannel;
    });
    UpdateSelectCombo();
    emit FilterChanged();
}

QString CAPTreeCtrl::DetailsText(const QTreeWidgetItem& item, bool withWidth) const {
    if (item.type() == APKind) {
        const _APDetails& ap = m_survey->accessPoints[ValueOf(item)];
        const QString channel = withWidth ? CZubDoc::FormatChannel(ap) : QString::number(ap.channel);
        const QString line = QStringLiteral("AP#%1 %2 %3 Ch %4")
                                 .arg(QString::number(ValueOf(item) + 1), LookupMACVendor(ap.mac), ap.mac, channel);
        return ap.name.isEmpty() ? line : line + ' ' + ap.name;
    }
    if (item.type() != NetworkKind)
        return {};
    QString text = item.text(0) + "\r\n";
    for (const QTreeWidgetItem* leaf : Children(item))
        text += DetailsText(*leaf, withWidth) + "\r\n";
    return text;
}

void CAPTreeCtrl::contextMenuEvent(QContextMenuEvent* event) {
    QTreeWidgetItem* network = event->reason() == QContextMenuEvent::Mouse ? itemAt(event->pos()) : currentItem();
    if (!network || network->type() != NetworkKind)
        return;
    QMenu menu(this);
    menu.addAction(tr("Select All &2.4GHz"), [&] { SelectBand(network, false); });
    menu.addAction(tr("Select All &5GHz"), [&] { SelectBand(network, true); });
    menu.addAction(tr("&Copy AP Details to Clipboard"),
                   [&] { QApplication::clipboard()->setText(DetailsText(*network, true)); });
    menu.exec(event->globalPos());
}

void CAPTreeCtrl::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy) && !selectedItems().isEmpty())
        QApplication::clipboard()->setText(DetailsText(*selectedItems().first(), false));
    else
        QTreeWidget::keyPressEvent(event);
}

bool CAPTreeCtrl::event(QEvent* event) {
    // Otherwise the window's Copy command would take the key.
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        event->accept();
        return true;
    }
    return QTreeWidget::event(event);
}
