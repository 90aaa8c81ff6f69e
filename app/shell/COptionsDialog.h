#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;

/// Shows the user's settings, and stores them on OK.
class COptionsDialog : public QDialog {
    Q_OBJECT
public:
    explicit COptionsDialog(QWidget* parent);

    void accept() override;

private:
    QWidget* DisplayGroup();
    QWidget* DevicesGroup();
    QWidget* GeneralGroup();

    QComboBox* m_units = nullptr;
    QComboBox* m_markerSize = nullptr;
    QComboBox* m_trail = nullptr;
    QCheckBox* m_sound = nullptr;
    QComboBox* m_interface = nullptr;
    QCheckBox* m_roundTrip = nullptr;
    QComboBox* m_gpsPort = nullptr;
    QComboBox* m_baudRate = nullptr;
    QLineEdit* m_nameList = nullptr;
    QCheckBox* m_updates = nullptr;
};
