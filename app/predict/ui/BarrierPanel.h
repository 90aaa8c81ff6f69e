#pragma once

#include "app/predict/model/BarrierResize.h"
#include "app/predict/model/CustomBarrierTypes.h"

#include <QWidget>

class PlanEditor;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QLabel;
class QPushButton;

/// Shows and edits the selected barrier. With none selected, it holds the settings of the next one to be drawn.
class BarrierPanel : public QWidget {
    Q_OBJECT
public:
    explicit BarrierPanel(PlanEditor& editor);

    /// A barrier with the panel's settings, without id or ends.
    _Barrier FillBarrierFromPanel() const;
    void ShowDrawing(bool drawing);
    /// Follows the user's choice of feet or metres.
    void UpdateUnits();

signals:
    void AddBarrierClicked();

protected:
    void showEvent(QShowEvent* event) override;

private:
    enum DimensionRow { Height, Thickness, Elevation };

    struct Dimension {
        BarrierResizeKind kind;
        double _Barrier::*metres;
        bool _Barrier::*inPercent; ///< null for the thickness
        QDoubleSpinBox* spin = nullptr;
        QCheckBox* percent = nullptr;
    };

    void BuildWidgets();
    void AddDimensionRow(QFormLayout& form, Dimension& dimension, const QString& label, QDoubleSpinBox* spin,
                         QCheckBox* percent);
    void LoadDocument();
    void FillBarrierPanel();
    void Show(const _Barrier& barrier);
    void ShowDimension(const Dimension& dimension, double metres, bool percent);
    double MetresOf(const Dimension& dimension, bool percent) const;
    /// Puts the panel back and says why.
    void Refuse(const QString& reason);

    void onBarrierTypeChanged(int index);
    void onHorzMaterialChanged() { OnMaterialChanged(true); }
    void onVertMaterialChanged() { OnMaterialChanged(false); }
    void onBarrierHeightChanged() { OnDimensionChanged(m_dimensions[Height]); }
    void onBarrierThicknessChanged() { OnDimensionChanged(m_dimensions[Thickness]); }
    void onBarrierElevationChanged() { OnDimensionChanged(m_dimensions[Elevation]); }
    /// The box then shows the value that the barrier took, which its wall or its openings may have limited, and a
    /// value that was refused gives way to the one in force.
    void onBarrierDimEditDone();
    /// Why the value in the box cannot be taken; empty when it can.
    QString Problem(const Dimension& dimension) const;
    void onHeightPercentChanged(bool percent) { OnPercentChanged(m_dimensions[Height], percent); }
    void onElevPercentChanged(bool percent) { OnPercentChanged(m_dimensions[Elevation], percent); }
    void OnMaterialChanged(bool horizontal);
    void OnDimensionChanged(const Dimension& dimension);
    void OnPercentChanged(const Dimension& dimension, bool percent);

    void onAddCustomBarrierClicked();
    void onCustomBarrierTypeChanged(int index);
    void FillCustomNames();
    void SyncCustomBarrierCombo();
    void ReportDamagedTypes();

    PlanEditor& m_editor;
    CustomBarrierTypes m_customTypes;
    QString m_reportedDamage;
    bool m_feet;
    bool m_guard = false; ///< the panel itself is setting its widgets
    QLabel* m_problem = nullptr;
    const Dimension* m_beingTyped = nullptr;

    QPushButton* btnAddBarrier = nullptr;
    QComboBox* comboName = nullptr;
    QComboBox* comboBarrierType = nullptr;
    QComboBox* comboHorzMaterial = nullptr;
    QComboBox* comboVertMaterial = nullptr;
    std::array<Dimension, 3> m_dimensions{
        {{BarrierResizeKind::Height, &_Barrier::height, &_Barrier::heightInPercent},
         {BarrierResizeKind::Thickness, &_Barrier::thickness, nullptr},
         {BarrierResizeKind::Elevation, &_Barrier::elevation, &_Barrier::elevationInPercent}}};
};
