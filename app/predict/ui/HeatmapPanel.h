#pragma once

#include <QWidget>

class CLegendSlider;
class PlanEditor;
class Prediction;
class QComboBox;
class QLabel;
class QProgressDialog;
class QSlider;
class QSpinBox;

/// The Update button with the progress of its run, the simulation detail, the legend and the transparency.
class HeatmapPanel : public QWidget {
    Q_OBJECT
public:
    HeatmapPanel(PlanEditor& editor, Prediction& prediction);

    /// Brings the controls, and the legend's colours, up to date.
    void Refresh();

signals:
    void RunClicked();

private:
    void BuildWidgets();
    void ShowState();
    void OpenProgressDialog();
    void CloseProgressDialog();

    void onSimDetailsChanged(int index);
    void OnLegendLimitsChanged();
    void onSliderLegendSpanChanged(int lower, int upper);
    void onTransparencyChanged(int value);

    PlanEditor& m_editor;
    Prediction& m_prediction;
    bool m_ignore = false; ///< the panel itself is setting its controls
    int m_mergeCounter = 0;
    QProgressDialog* m_progress = nullptr;

    QLabel* labelUpdateRequired = nullptr;
    QComboBox* comboSimDetails = nullptr;
    QSpinBox* spinLegendMin = nullptr;
    QSpinBox* spinLegendMax = nullptr;
    CLegendSlider* sliderLegend = nullptr;
    QLabel* labelTransparency = nullptr;
    QSlider* sliderTransparency = nullptr;
};
