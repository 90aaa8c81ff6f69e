#pragma once

#include "app/document/CRAP.h"

#include <QDialog>

class CAPTreeCtrl;
class CZubDoc;
class MasterAPNames;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

/// Asks which access point an AP marker stands for, or else what it is called. The caller applies the answer.
class CRefPropsDialog : public QDialog {
    Q_OBJECT

public:
    CRefPropsDialog(CZubDoc& survey, const MasterAPNames& masterNames, const _RAPEntry& marker, QWidget* parent);

    /// kNoAP for a marker with a custom name.
    int LinkedAPIndex() const;
    QString Name() const;
    void accept() override;

private:
    void EnableForMode();

    const CZubDoc& m_survey;
    const _RAPEntry& m_marker;
    QRadioButton* m_link;
    QLabel* m_linkHint;
    CAPTreeCtrl* m_tree;
    QLabel* m_customHint;
    QLabel* m_nameLabel;
    QLineEdit* m_name;
    QPushButton* m_ok;
};
