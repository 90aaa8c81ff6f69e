#pragma once

#include <QDialog>

/// A dialog that first opens centred over a widget, and afterwards where the last one of its class was closed.
class PlacedDialog : public QDialog {
    Q_OBJECT
public:
    void done(int result) override;

protected:
    PlacedDialog(QWidget* centreOn, QWidget* parent);
    void showEvent(QShowEvent* event) override;

private:
    QWidget* m_centreOn;
};
