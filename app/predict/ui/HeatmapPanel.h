#pragma once

#include <QWidget>

class CLegendSlider;
struct PredictLegend;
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
    void UpdateLegendSliderPixmap(const PredictLegend& legend);
    void SetTransparency(int opacityPercent);
    void ShowState();
    void OpenProgressDialog();
    void CloseProgressDialog();
    void onRunSimCancel();

    void onSimDetailsChanged(int index);
    void onLegendMinChanged();
    void onLegendMaxChanged();
    /// Pulls the thresholds into the new range, or refuses a range that is empty.
    void ChangeLegendRange(int minimum, int maximum);
    void onSliderLegendSpanChanged(int lower, int upper);
    void onTransparencyChanged(int value);
    /// Ends the undo step of a drag, on either slider.
    void onTransparencyReleased() { ++m_mergeCounter; }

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
