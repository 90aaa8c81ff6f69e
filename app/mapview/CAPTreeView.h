#pragma once

#include <QWidget>

#include <array>

class CAPTreeCtrl;
class LegendStrip;
struct ContourLevels;
class CZubDoc;
class MasterAPNames;
class QCheckBox;
class QComboBox;
class QLabel;
class QSlider;

/// The pane beside the survey map: the access-point tree and the heat map's controls. It keeps the survey's
/// `apPane` up to date, and says what changed.
class CAPTreeView : public QWidget {
    Q_OBJECT

public:
    CAPTreeView(CZubDoc& survey, const MasterAPNames& masterNames, QWidget* parent);

    CAPTreeCtrl& Tree() const { return *m_tree; }
    /// Sets every control from the survey, and rebuilds the tree.
    void OnInitialUpdate();
    /// Adds the access points that the survey has gained. They arrive unchecked.
    void OnUpdate();
    void UpdateColorButtons();
    /// The levels that the survey map's heat map was drawn with, for the strip below the colours; none without one.
    void ShowHeatmapLevels(const ContourLevels& levels);

signals:
    void APFilterChanged();
    void ThresholdsChanged();
    void MarkLocationsChanged();
    void TransparencyChanged(int value);
    void APRenamed();

private:
    void StoreFilter();
    void FillThresholds();
    void OnThresholdChange();

    CZubDoc& m_survey;
    CAPTreeCtrl* m_tree;
    QCheckBox* m_markLocations;
    QComboBox* m_select;
    QComboBox* m_lowThreshold;
    QComboBox* m_highThreshold;
    std::array<QLabel*, 3> m_colors{};
    LegendStrip* m_levels;
    QSlider* m_transparency;
};
