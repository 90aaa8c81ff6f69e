#include "app/reports/ui/CRptDescription.h"

#include "app/shell/widgets/DialogButtons.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QRadioButton>

CRptDescription::CRptDescription(QString description, bool atTop, QWidget* parent)
    : QDialog(parent), m_edit(new QPlainTextEdit(description.remove('\r'))), m_top(new QRadioButton("Top of Page")) {
    setWindowTitle("Edit Description");
    m_edit->setTabChangesFocus(true);
    auto* bottom = new QRadioButton("Bottom of Page");
    QDialogButtonBox* buttons = MakeDialogButtons(*this, "Reports");

    auto* location = new QHBoxLayout;
    location->addWidget(new QLabel("Description Location:"));
    location->addWidget(m_top);
    location->addWidget(bottom, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Description:"));
    layout->addWidget(m_edit);
    layout->addLayout(location);
    layout->addWidget(buttons);
    resize(480, 380);

    (atTop ? m_top : bottom)->setChecked(true);
    m_edit->moveCursor(QTextCursor::End);
    m_edit->setFocus();
}

QString CRptDescription::Description() const {
    return m_edit->toPlainText().replace("\n", "\r\n");
}

bool CRptDescription::IsAtTop() const {
    return m_top->isChecked();
}
