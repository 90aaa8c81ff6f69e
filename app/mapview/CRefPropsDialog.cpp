#include "app/mapview/CRefPropsDialog.h"

#include "app/document/CZubDoc.h"
#include "app/mapview/APRenaming.h"
#include "app/mapview/CAPTreeCtrl.h"
#include "app/shell/widgets/DialogButtons.h"
#include "app/shell/widgets/Messages.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

constexpr int MaxNameLength = 200;

} // namespace

CRefPropsDialog::CRefPropsDialog(CZubDoc& survey, const MasterAPNames& masterNames, const _RAPEntry& marker,
                                 QWidget* parent)
    : QDialog(parent), m_survey(survey), m_marker(marker),
      m_link(new QRadioButton(tr("Link AP Marker with an Access Point"))),
      m_linkHint(new QLabel(tr("This AP Marker will be linked to the access point you select in the list below."))),
      m_tree(new CAPTreeCtrl),
      m_customHint(new QLabel(tr("AP Markers that are not linked with an actual access point can't be moved and don't "
                                 "contribute to predicting the coverage of other access points that are moved."))),
      m_nameLabel(new QLabel(tr("Name:"))), m_name(new QLineEdit(marker.name)) {
    setWindowTitle(tr("AP Marker Properties"));
    resize(420, 520);
    auto* custom = new QRadioButton(tr("Custom Name (Not Linked with an Access Point)"));
    m_linkHint->setWordWrap(true);
    m_customHint->setWordWrap(true);
    m_name->setMaxLength(MaxNameLength);
    QDialogButtonBox* buttons = MakeDialogButtons(*this, "PlacingAPs");
    m_ok = buttons->button(QDialogButtonBox::Ok);

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(m_nameLabel);
    nameRow->addWidget(m_name);
    auto* layout = new QVBoxLayout(this);
    for (QWidget* widget : std::initializer_list<QWidget*>{m_link, m_linkHint, m_tree, custom, m_customHint})
        layout->addWidget(widget);
    layout->addLayout(nameRow);
    layout->addWidget(buttons);

    m_tree->SetAPFilter(QString::number(marker.apIndex));
    m_tree->Init(nullptr, false, survey);
    m_tree->SetSelectOnlyOne(true);
    AllowAPRenaming(*m_tree, survey, masterNames);
    m_tree->expandAll();
    m_tree->setCurrentItem(m_tree->APItem(marker.apIndex));
    (marker.apIndex == kNoAP ? custom : m_link)->setChecked(true);
    EnableForMode();

    connect(m_link, &QRadioButton::toggled, this, &CRefPropsDialog::EnableForMode);
    connect(m_tree, &CAPTreeCtrl::FilterChanged, this, &CRefPropsDialog::EnableForMode);
}

int CRefPropsDialog::LinkedAPIndex() const {
    const APFilter checked = m_tree->Selection();
    return m_link->isChecked() && !checked.apIndices.empty() ? *checked.apIndices.begin() : kNoAP;
}

QString CRefPropsDialog::Name() const {
    return m_name->text();
}

void CRefPropsDialog::EnableForMode() {
    const bool link = m_link->isChecked();
    m_linkHint->setEnabled(link);
    m_tree->setEnabled(link);
    m_customHint->setEnabled(!link);
    m_nameLabel->setEnabled(!link);
    m_name->setReadOnly(link);
    m_ok->setEnabled(!link || LinkedAPIndex() != kNoAP);
}

void CRefPropsDialog::accept() {
    const int apIndex = LinkedAPIndex();
    const bool taken = apIndex != kNoAP && std::ranges::any_of(m_survey.markers, [&](const _RAPEntry& other) {
                           return &other != &m_marker && other.apIndex == apIndex;
                       });
    if (!taken || AskYesNo(this, tr("Another AP Marker is already linked to this access point.\n\n"
                                    "Do you want to switch the access point to this AP Marker?")))
        QDialog::accept();
}
