#include "app/predict/ui/HeatmapPanel.h"

#include "app/heatmap/ui/CLegendSlider.h"
#include "app/predict/commands/SettingsCommands.h"
#include "app/predict/run/Prediction.h"
#include "app/predict/ui/PredictWidgets.h"
#include "app/shell/base/CConfig.h"

#include <QGridLayout>
#include <QProgressDialog>
#include <QScopedValueRollback>
#include <QSpinBox>

namespace {

constexpr const char* kProgressPositionKey = "ProgressBarPos";
constexpr int kProgressWidth = 260; // room for the title
constexpr QSize kStripSize(600, 1); // the slider stretches it

/// Over the side panel, where the dialog hides nothing of the plan, and wholly inside the window.
QPoint FirstPosition(const QWidget& dialog, const QWidget& pane) {
    constexpr QPoint kWindowFrame(8, 16);
    const QRect window = pane.window()->geometry();
    const QPoint centre(pane.mapToGlobal(pane.rect().center()).x(), window.center().y());
    const QPoint corner = centre - dialog.rect().center() - kWindowFrame;
    return {std::min(corner.x(), window.right() - dialog.width()), corner.y()};
}

} // namespace

HeatmapPanel::HeatmapPanel(PlanEditor& editor, Prediction& prediction) : m_editor(editor), m_prediction(prediction) {
    BuildWidgets();
    Refresh();

    connect(comboSimDetails, qOverload<int>(&QComboBox::currentIndexChanged), this, &HeatmapPanel::onSimDetailsChanged);
    connect(spinLegendMin, &QSpinBox::editingFinished, this, &HeatmapPanel::onLegendMinChanged);
    connect(spinLegendMax, &QSpinBox::editingFinished, this, &HeatmapPanel::onLegendMaxChanged);
    connect(sliderLegend, &CLegendSlider::spanChanged, this, &HeatmapPanel::onSliderLegendSpanChanged);
    connect(sliderLegend, &QSlider::sliderReleased, this, &HeatmapPanel::onTransparencyReleased);
    connect(sliderTransparency, &QSlider::valueChanged, this, &HeatmapPanel::onTransparencyChanged);
    connect(sliderTransparency, &QSlider::sliderReleased, this, &HeatmapPanel::onTransparencyReleased);

    connect(&editor, &PlanEditor::PropertiesChanged, this, &HeatmapPanel::Refresh);
    connect(&editor, &PlanEditor::DocumentLoaded, this, &HeatmapPanel::Refresh);
    connect(&prediction, &Prediction::HeatmapChanged, this, &HeatmapPanel::Refresh);
    connect(&prediction, &Prediction::StateChanged, this, &HeatmapPanel::ShowState);
    connect(&prediction, &Prediction::RunStarted, this, &HeatmapPanel::OpenProgressDialog);
}

void HeatmapPanel::BuildWidgets() {
    auto* run =
        Named("btnRunSim", new QPushButton(tr("Update")), tr("<p>Run simulation to regenerate prediction heatmap</p>"));
    connect(run, &QPushButton::clicked, this, &HeatmapPanel::RunClicked);
    labelUpdateRequired = Named("labelUpdateRequired", new QLabel(tr("Update Needed")));
    labelUpdateRequired->setStyleSheet("QLabel { color: rgb(170, 0, 0); font-weight: bold }"
                                       "QLabel:disabled { color: rgb(120, 120, 120) }");
    labelUpdateRequired->setAlignment(Qt::AlignCenter);
    labelUpdateRequired->setWordWrap(true);
    // Room for the text on two lines is kept while it is empty, so that the panel does not jump.
    const QFontMetrics text = fontMetrics();
    labelUpdateRequired->setMinimumSize(text.horizontalAdvance(tr("Update Needed")) * 2 / 3,
                                        2 * text.lineSpacing() + 2);
    comboSimDetails =
        Named("comboSimDetails", new QComboBox, tr("<p>For faster heatmap updates, select a lower detail level</p>"));
    comboSimDetails->addItems({tr("Low"), tr("Medium"), tr("High")});

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("Prediction Heatmap:")), 0, 0);
    grid->addWidget(run, 0, 1);
    grid->addWidget(labelUpdateRequired, 0, 2);
    grid->addWidget(new QLabel(tr("Simulation Detail:")), 1, 0);
    grid->addWidget(comboSimDetails, 1, 1, 1, 2);
    grid->setColumnStretch(2, 1);

    auto* limits = new QHBoxLayout;
    limits->setSpacing(1);
    limits->addWidget(new QLabel(tr("Legend:")));
    const auto addLimit = [limits](const char* name, const QString& label) {
        auto* spin = Named(name, new QSpinBox);
        spin->setRange(-100, 0);
        limits->addSpacerItem(new QSpacerItem(10, 0, QSizePolicy::Expanding));
        limits->addWidget(new QLabel(label));
        limits->addWidget(spin);
        return spin;
    };
    spinLegendMin = addLimit("spinLegendMin", tr("Min:"));
    spinLegendMax = addLimit("spinLegendMax", tr("Max:"));

    sliderLegend = Named("sliderLegend", new CLegendSlider, tr("<p>Heatmap color legend</p>"));
    sliderLegend->setMinimumHeight(28);
    sliderLegend->setInvertedControls(true);
    sliderLegend->setHandleMovementMode(CLegendSlider::RangeBound);

    labelTransparency = Named("labelTransparency", new QLabel);
    labelTransparency->setMinimumWidth(text.horizontalAdvance(tr("Transparency (%1%):").arg(100)));
    sliderTransparency = Named("sliderTransparency", new QSlider(Qt::Horizontal),
                               tr("<p>Transparency of prediction heatmap (100% - 0%)</p>"));
    sliderTransparency->setRange(0, 100);
    sliderTransparency->setInvertedControls(true);
    auto* transparency = new QHBoxLayout;
    transparency->addWidget(labelTransparency);
    transparency->addWidget(sliderTransparency);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 10);
    layout->addStretch();
    layout->addLayout(grid);
    layout->addLayout(limits);
    layout->addWidget(sliderLegend);
    layout->addLayout(transparency);
}

void HeatmapPanel::Refresh() {
    const QScopedValueRollback ignore(m_ignore, true);
    const PredictProperties& properties = m_editor.Plan().properties;
    comboSimDetails->setCurrentIndex(DetailLevelIndex(int(properties.simDetail)));
    spinLegendMin->setValue(properties.legendMin);
    spinLegendMax->setValue(properties.legendMax);

    const PredictLegend legend = m_prediction.ShownLegend();
    sliderLegend->setRange(legend.minimum, legend.maximum);
    sliderLegend->setSpan(legend.lower, legend.upper);
    UpdateLegendSliderPixmap(legend);
    SetTransparency(properties.legendTransparency);
    ShowState();
}

void HeatmapPanel::UpdateLegendSliderPixmap(const PredictLegend& legend) {
    sliderLegend->setColorStrip(QPixmap::fromImage(PaintLegendStrip(legend, kStripSize)));
}

void HeatmapPanel::SetTransparency(int opacityPercent) {
    const int transparency = 100 - opacityPercent;
    sliderTransparency->setValue(opacityPercent);
    labelTransparency->setText(tr("Transparency (%1%):").arg(transparency) + (transparency < 10 ? "  " : ""));
}

void HeatmapPanel::ShowState() {
    const bool running = m_prediction.IsRunning();
    labelUpdateRequired->setText(m_prediction.IsUpdateNeeded() && !running ? tr("Update Needed") : QString());
    if (!running)
        CloseProgressDialog();
}

void HeatmapPanel::OpenProgressDialog() {
    m_progress = new QProgressDialog(tr("Running Simulation..."), tr(" Cancel "), 0, m_prediction.EstimateMs(), this,
                                     Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
    m_progress->setAutoReset(false);
    m_progress->setMinimumDuration(1);
    m_progress->setValue(0);
    m_progress->setMinimumWidth(kProgressWidth);
    m_progress->adjustSize();

    const QVariant remembered = CConfig::Value(kProgressPositionKey);
    if (remembered.isValid() && QGuiApplication::screenAt(remembered.toPoint()))
        m_progress->move(remembered.toPoint());
    else
        m_progress->move(FirstPosition(*m_progress, *this));
    connect(&m_prediction, &Prediction::Progressed, m_progress, &QProgressDialog::setValue);
    connect(m_progress, &QProgressDialog::canceled, this, &HeatmapPanel::onRunSimCancel);
}

void HeatmapPanel::CloseProgressDialog() {
    QProgressDialog* dialog = std::exchange(m_progress, nullptr);
    if (!dialog)
        return;
    // Storing a setting waits for the disk.
    if (CConfig::Value(kProgressPositionKey) != dialog->pos())
        CConfig::SetValue(kProgressPositionKey, dialog->pos());
    disconnect(dialog, nullptr, this, nullptr);
    disconnect(&m_prediction, nullptr, dialog, nullptr);
    dialog->cancel(); // also keeps it from appearing, if it has not yet
    dialog->deleteLater();
}

void HeatmapPanel::onRunSimCancel() {
    m_prediction.StopSimulation();
}

void HeatmapPanel::onSimDetailsChanged(int index) {
    if (m_ignore || index < 0)
        return;
    PredictProperties properties = m_editor.Plan().properties;
    properties.simDetail = kSimDetails[index].detail;
    m_editor.Push<CChgPredictSettingsCmd>(properties);
}

void HeatmapPanel::onLegendMinChanged() {
    ChangeLegendRange(spinLegendMin->value(), m_editor.Plan().properties.legendMax);
}

void HeatmapPanel::onLegendMaxChanged() {
    ChangeLegendRange(m_editor.Plan().properties.legendMin, spinLegendMax->value());
}

void HeatmapPanel::ChangeLegendRange(int minimum, int maximum) {
    const PredictLegend stored = PredictLegend::From(m_editor.Plan().properties);
    PredictLegend legend{minimum, maximum, stored.lower, stored.upper};
    if (m_ignore || legend == stored)
        return;
    const PredictLegend fitted = legend.Fitted(m_prediction.PowersDbm());
    if (fitted.minimum >= fitted.maximum) {
        Refresh();
        return;
    }
    legend.lower = fitted.Tidied().lower;
    legend.upper = fitted.Tidied().upper;
    m_editor.Push<CChgPredictLegendCmd>(legend, ++m_mergeCounter);
    ++m_mergeCounter;
}

void HeatmapPanel::onSliderLegendSpanChanged(int lower, int upper) {
    const PredictProperties& properties = m_editor.Plan().properties;
    if (!m_ignore)
        m_editor.Push<CChgPredictLegendCmd>(PredictLegend{properties.legendMin, properties.legendMax, lower, upper},
                                            m_mergeCounter);
}

void HeatmapPanel::onTransparencyChanged(int value) {
    if (!m_ignore)
        m_editor.Push<CChgPredictTransCmd>(value, m_mergeCounter);
}
