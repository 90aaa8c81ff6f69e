#pragma once

#include "app/document/APFilter.h"

#include <QTreeWidget>

#include <functional>
#include <vector>

class CZubDoc;
class QComboBox;

/// The check-box tree in which the user picks access points, grouped by network name, or else spectrum channels.
///
/// The tree enforces the check rules and handles its select combo, context menu and copy key by itself. An owner
/// listens to FilterChanged, reads GetAPFilter and marks the survey modified.
class CAPTreeCtrl : public QTreeWidget {
    Q_OBJECT

public:
    /// The entries of the select combo, in order.
    enum class ComboEntry { Blank, SelectAll, SelectNone, SelectOnlyOne, ExpandAll, CollapseAll };

    struct CheckCounts {
        int checkedAPs = 0;
        int checkedChannels = 0;
        int allAPs = 0;
    };

    explicit CAPTreeCtrl(QWidget* parent = nullptr);

    /// Rebuilds the tree from `survey`, which must outlive it, and applies the stored filter text. `combo` may be
    /// null; the tree fills it with its entries and keeps it in step.
    void Init(QComboBox* combo, bool showSpectrum, const CZubDoc& survey);
    /// Adds what the survey has gained, unchecked, and leaves the other items as they are.
    void SyncWithAPArray();
    /// Relabels the access points after their names or details changed.
    void RefreshAPLabels();
    /// Removes every item.
    void DeleteAllItems();

    /// Stores the text that Init and ApplyAPFilter apply.
    void SetAPFilter(const QString& text) { m_filterText = text; }
    /// Checks what the stored text names. It never unchecks; call UncheckAll first to replace the selection.
    void ApplyAPFilter();
    void UncheckAll();
    /// The checked items in tree order, as AP filter text. Never "All".
    QString GetAPFilter() const;
    APFilter Selection() const;
    /// The labels of the checked items for a title; a fully checked network stands for its access points.
    QString GetCheckedItemsText() const;
    CheckCounts CountChecked() const;
    /// Shows "Select All (APs)", "Select None" or the blank entry, whichever describes the check marks.
    void UpdateSelectCombo();
    void SetSelectOnlyOne(bool on);

    /// Lets the user edit an access point's label, which is reported through APLabelEdited.
    void SetRenamingAllowed(bool allowed);

    /// The item of an access point or of a spectrum channel; null if there is none.
    QTreeWidgetItem* APItem(int apIndex) const;
    QTreeWidgetItem* ChannelItem(int channel) const;

signals:
    /// The user changed check marks: by a click or key, the combo or the context menu. Not sent for the calls above.
    void FilterChanged();
    /// The user confirmed an edit of a label. The owner names the access point and then calls RefreshAPLabels.
    void APLabelEdited(int apIndex, const QString& typedText);

protected:
    bool event(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    class Delegate;
    class Item;

    void OnCheckChanged(QTreeWidgetItem* item);
    void OnSelectComboChanged();
    bool ComboShows(ComboEntry entry) const;
    void ShowInCombo(ComboEntry entry);
    void FollowChecksWithCombo();
    bool SelectsOnlyOne() const;
    void SetChecks(const std::function<bool(const QTreeWidgetItem&)>& isChecked);
    void SelectBand(QTreeWidgetItem* network, bool fiveGHz);
    QTreeWidgetItem* NetworkRoot(const QString& ssid);
    void AddAPItem(int apIndex);
    void AddSpectrumRoots();
    QString DetailsText(const QTreeWidgetItem& item, bool withWidth) const;

    const CZubDoc* m_survey = nullptr;
    QComboBox* m_combo = nullptr;
    QString m_filterText;
    std::vector<QTreeWidgetItem*> m_apItems; ///< By AP index.
    bool m_suppress = false;                 ///< Set while the tree changes its own items.
    bool m_showSpectrum = true;
    bool m_selectOnlyOne = false;
};
