#pragma once

#include <QDialog>

class QPlainTextEdit;
class QRadioButton;

/// The "Edit Description" dialog: an item's description and whether it stands above or below the page's content.
class CRptDescription : public QDialog {
    Q_OBJECT

public:
    CRptDescription(QString description, bool atTop, QWidget* parent);

    /// Lines end in carriage return and line feed.
    QString Description() const;
    bool IsAtTop() const;

private:
    QPlainTextEdit* m_edit;
    QRadioButton* m_top;
};
