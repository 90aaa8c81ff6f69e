#pragma once

#include <QDialog>

class CAPTreeCtrl;
class CZubDoc;

/// The "Secondary AP Filter" dialog: the access points whose heat map a difference map subtracts.
class CDiffAPFilterDlg : public QDialog {
    Q_OBJECT

public:
    /// Lists the access points of `survey`, with those of the AP filter text ticked.
    CDiffAPFilterDlg(const CZubDoc& survey, bool isSecondarySurvey, const QString& apFilter, QWidget* parent);

    QString GetAPFilter() const;

private:
    CAPTreeCtrl* m_tree;
};
