#pragma once

#include <QDialog>

class QSpinBox;

/// Asks how many minutes of sweeps around a data point the spectrum viewer should get.
class CViewInChan : public QDialog {
    Q_OBJECT

public:
    CViewInChan(const QString& collectionTime, QWidget* parent);

    int MinutesBefore() const;
    int MinutesAfter() const;
    void accept() override;

private:
    QSpinBox* m_before;
    QSpinBox* m_after;
};
