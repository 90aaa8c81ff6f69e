#pragma once

#include "app/shell/base/Units.h"

#include <QDialog>

#include <optional>

class CMapView;
class CZubDoc;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

/// The modeless dialog in which the user tells how much floor one pixel of the plan covers. It is a child of the map,
/// and deletes itself when it is closed.
class CSetScale : public QDialog {
    Q_OBJECT

public:
    CSetScale(CZubDoc& survey, CMapView& view);

    void accept() override;
    void done(int result) override;

private:
    void BuildControls();
    void Place();
    void ApplyMode();
    void onSetScaleItemMoved();
    void ComputeScale();
    void ComputeLength();
    void Fill(QLineEdit* field, const QString& text);
    /// Why the fields can't be accepted; empty if they can.
    QString Problem() const;
    /// Whether the points should stay at their place on the plan; nothing if the user gives up.
    std::optional<bool> ConfirmChange();
    float Millimetres(const QLineEdit* field) const;

    CZubDoc& m_survey;
    CMapView& m_view;
    Unit m_unit;
    QRadioButton* m_interactive = nullptr;
    QLabel* m_instruction = nullptr;
    QLineEdit* m_length = nullptr;
    QLineEdit* m_pixels = nullptr;
    QLineEdit* m_scale = nullptr;
    QLabel* m_problem = nullptr;
    QPushButton* m_ok = nullptr;
};
