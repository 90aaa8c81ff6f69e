#include "app/mapview/CAPTreeView.h"

#include "app/document/CZubDoc.h"
#include "app/heatmap/MapSettings.h"
#include "app/heatmap/ui/LegendStrip.h"
#include "app/mapview/APRenaming.h"
#include "app/mapview/CAPTreeCtrl.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSlider>

namespace {

constexpr int LowestThresholdDbm = -99;
constexpr int HighestThresholdDbm = 0;

void FillWithRange(QComboBox& combo, int first, int last, int current) {
    combo.clear();
    for (int value = first; value <= last; ++value)
        combo.addItem(QString::number(value));
    combo.setCurrentIndex(current - first);
}

} // namespace

CAPTreeView::CAPTreeView(CZubDoc& survey, const MasterAPNames& masterNames, QWidget* parent)
    : QWidget(parent), m_survey(survey), m_tree(new CAPTreeCtrl),
      m_markLocations(new QCheckBox(tr("Mark Estimated AP Locations"))), m_select(new QComboBox),
      m_lowThreshold(new QComboBox), m_highThreshold(new QComboBox), m_levels(new LegendStrip),
      m_transparency(new QSlider(Qt::Horizontal)) {
    m_select->setObjectName("select");
    m_lowThreshold->setObjectName("lowThreshold");
    m_lowThreshold->setToolTip(tr("Low threshold (dBm)"));
    m_highThreshold->setObjectName("highThreshold");
    m_highThreshold->setToolTip(tr("High threshold (dBm)"));
    m_transparency->setRange(0, 255);
    m_transparency->setTickInterval(64);
    m_transparency->setTickPosition(QSlider::TicksBelow);
    m_transparency->setPageStep(32);
    for (QLabel*& swatch : m_colors) {
        swatch = new QLabel;
        swatch->setFrameShape(QFrame::Box);
        swatch->setMinimumWidth(16);
        swatch->setAutoFillBackground(true);
    }

    auto* legend = new QHBoxLayout;
    legend->addWidget(m_colors[0], 1);
    legend->addWidget(m_lowThreshold);
    legend->addWidget(m_colors[1], 1);
    legend->addWidget(m_highThreshold);
    legend->addWidget(m_colors[2], 1);
    auto* transparency = new QHBoxLayout;
    transparency->addWidget(new QLabel(tr("Transparency:")));
    transparency->addWidget(m_transparency);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 0, 4);
    layout->addWidget(m_tree, 1);
    layout->addWidget(m_markLocations);
    layout->addWidget(m_select);
    layout->addLayout(legend);
    layout->addWidget(m_levels);
    layout->addLayout(transparency);

    AllowAPRenaming(*m_tree, survey, masterNames, [this] { emit APRenamed(); });
    connect(m_tree, &CAPTreeCtrl::FilterChanged, this, [this] {
        // The tree also reports checks that it only repeated, as when the capture mode changes.
        const QString before = m_survey.apPane.apsChecked;
        StoreFilter();
        if (m_survey.apPane.apsChecked != before)
            m_survey.SetModifiedFlag();
        emit APFilterChanged();
    });
    for (QComboBox* threshold : {m_lowThreshold, m_highThreshold})
        connect(threshold, qOverload<int>(&QComboBox::activated), this, &CAPTreeView::OnThresholdChange);
    connect(m_markLocations, &QCheckBox::clicked, this, [this](bool checked) {
        m_survey.apPane.markLocations = checked;
        m_survey.SetModifiedFlag();
        emit MarkLocationsChanged();
    });
    connect(m_transparency, &QSlider::valueChanged, this, [this](int value) {
        if (std::exchange(m_survey.apPane.transparency, value) != value)
            m_survey.SetModifiedFlag();
        emit TransparencyChanged(value);
    });
    OnInitialUpdate();
}

void CAPTreeView::OnInitialUpdate() {
    const APPaneState& state = m_survey.apPane;
    setEnabled(m_survey.IsOpen());
    m_transparency->setValue(state.transparency);
    m_markLocations->setChecked(state.markLocations);
    UpdateColorButtons();
    FillThresholds();
    m_tree->SetAPFilter(state.apsChecked);
    m_tree->Init(m_select, true, m_survey);
}

void CAPTreeView::OnUpdate() {
    m_tree->SyncWithAPArray();
    const bool selectionChanged =
        m_tree->Selection() != ParseAPFilter(m_survey.apPane.apsChecked, m_tree->CountChecked().allAPs);
    if (!selectionChanged)
        return;
    StoreFilter();
    emit APFilterChanged();
}

void CAPTreeView::StoreFilter() {
    const CAPTreeCtrl::CheckCounts counts = m_tree->CountChecked();
    const bool all = counts.allAPs > 0 && counts.checkedAPs == counts.allAPs && counts.checkedChannels == 0;
    m_survey.apPane.apsChecked = all ? AllAPsFilter : m_tree->GetAPFilter();
}

void CAPTreeView::UpdateColorButtons() {
    const LegendColors colors = SurveyLegendStyle(m_survey).colors;
    for (size_t band = 0; band < colors.size(); ++band) {
        QPalette palette = m_colors[band]->palette();
        palette.setColor(QPalette::Window, ToQRgb(colors[band]));
        m_colors[band]->setPalette(palette);
    }
}

void CAPTreeView::ShowHeatmapLevels(const ContourLevels& levels) {
    // The survey map shows signal only.
    m_levels->SetLevels(levels, "dBm");
}

/// Each list stops short of the other's value, so the low threshold stays below the high one.
void CAPTreeView::FillThresholds() {
    const APPaneState& state = m_survey.apPane;
    FillWithRange(*m_lowThreshold, LowestThresholdDbm, state.thresholdHighDbm - 1, state.thresholdLowDbm);
    FillWithRange(*m_highThreshold, state.thresholdLowDbm + 1, HighestThresholdDbm, state.thresholdHighDbm);
}

void CAPTreeView::OnThresholdChange() {
    m_survey.apPane.thresholdLowDbm = m_lowThreshold->currentText().toInt();
    m_survey.apPane.thresholdHighDbm = m_highThreshold->currentText().toInt();
    m_survey.SetModifiedFlag();
    FillThresholds();
    emit ThresholdsChanged();
}
