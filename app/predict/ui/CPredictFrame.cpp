#include "app/predict/ui/CPredictFrame.h"

#include "app/document/CZubDoc.h"
#include "app/predict/commands/RadioCommands.h"
#include "app/predict/commands/SettingsCommands.h"
#include "app/predict/ui/BarrierPanel.h"
#include "app/predict/ui/CAddPredictRptPage.h"
#include "app/predict/ui/CPredictRadioEdit.h"
#include "app/predict/ui/CPredictView.h"
#include "app/predict/ui/CRadioHeight.h"
#include "app/predict/ui/CRadioList.h"
#include "app/predict/ui/CSimProps.h"
#include "app/predict/ui/HeatmapPanel.h"
#include "app/predict/ui/PredictInput.h"
#include "app/predict/ui/PredictWidgets.h"
#include "app/shell/base/CConfig.h"
#include "app/shell/base/Files.h"
#include "app/shell/widgets/Messages.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>

namespace {

constexpr const char* kMainSplitterKey = "PredictSplitterMain";
constexpr const char* kRightSplitterKey = "PredictSplitterRight";

/// Lets a pane be made lower than its contents, but not narrower.
QScrollArea* InScrollArea(const char* name, QWidget* contents) {
    auto* area = Named(name, new QScrollArea);
    area->setWidget(contents);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    area->setMinimumWidth(contents->minimumSizeHint().width() + area->verticalScrollBar()->sizeHint().width());
    return area;
}

void AddHandleGrips(QSplitter& splitter) {
    for (int index = 1; index < splitter.count(); ++index) {
        auto* grip = new QFrame;
        grip->setFrameStyle(int(QFrame::WinPanel) | QFrame::Raised);
        grip->setLineWidth(2);
        auto* layout = new QHBoxLayout(splitter.handle(index));
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(grip);
    }
}

} // namespace

CPredictFrame::CPredictFrame(CZubDoc& document, QWidget* parent)
    : QWidget(parent), m_editor(document), m_prediction(m_editor),
      m_drawing(m_editor, [this] { return m_barrierPanel->FillBarrierFromPanel(); }),
      m_view(new CPredictView(m_editor, m_prediction)), m_barrierPanel(new BarrierPanel(m_editor)),
      treeRadios(new CRadioList(m_editor, m_view->Clipboard())),
      m_heatmapPanel(new HeatmapPanel(m_editor, m_prediction)), m_input(std::make_unique<PredictInput>(*this)),
      splitterMain(Named("splitterMain", new QSplitter)),
      splitterRight(Named("splitterRight", new QSplitter(Qt::Vertical))) {
    setFocusPolicy(Qt::ClickFocus);
    splitterRight->addWidget(InScrollArea("scrollBarrierCtrls", m_barrierPanel));
    splitterRight->addWidget(BuildRadioPane());
    splitterRight->addWidget(InScrollArea("scrollSettings", m_heatmapPanel));
    splitterRight->setStretchFactor(1, 1);
    splitterRight->setSizes({m_barrierPanel->sizeHint().height(), 1, m_heatmapPanel->sizeHint().height()});

    QWidget* container = createWindowContainer(m_view);
    container->setFocusPolicy(Qt::NoFocus);
    container->setMinimumSize(100, 100);
    splitterMain->addWidget(container);
    splitterMain->addWidget(splitterRight);
    splitterMain->setCollapsible(0, false);
    splitterMain->setStretchFactor(0, 1);
    splitterMain->setSizes({1, splitterRight->minimumSizeHint().width()});
    AddHandleGrips(*splitterMain);
    AddHandleGrips(*splitterRight);
    splitterMain->restoreState(CConfig::Value(kMainSplitterKey).toByteArray());
    splitterRight->restoreState(CConfig::Value(kRightSplitterKey).toByteArray());
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitterMain);

    PassUndoKeysToThePlan(*m_barrierPanel);
    PassUndoKeysToThePlan(*m_heatmapPanel);
    connect(m_barrierPanel, &BarrierPanel::AddBarrierClicked, this, &CPredictFrame::onAddBarrierClicked);
    connect(&m_drawing, &WallDrawing::Toggled, m_barrierPanel, &BarrierPanel::ShowDrawing);
    connect(&m_view->Clipboard(), &PlanClipboard::AboutToPaste, m_input.get(), &PredictInput::Cancel);
    ConnectRadioTree();
    connect(m_heatmapPanel, &HeatmapPanel::RunClicked, this, &CPredictFrame::onRunSimClicked);
    connect(m_view, &CPredictView::GraphicsFailed, this, &CPredictFrame::OnGraphicsFailed, Qt::QueuedConnection);
    connect(
        &m_prediction, &Prediction::Failed, this, [this](const QString& message) { ShowWarning(this, message); },
        Qt::QueuedConnection);

    const auto followDocument = [this] { setEnabled(m_editor.Document().IsOpen()); };
    connect(&m_editor, &PlanEditor::DocumentLoaded, this, followDocument);
    followDocument();
}

CPredictFrame::~CPredictFrame() {
    // The widgets refer to the members, so they must go first.
    m_input.reset();
    delete splitterMain;
}

QWidget* CPredictFrame::BuildRadioPane() {
    auto* addRadio = Named("btnAddRadio", new QPushButton(tr("Add Radio")),
                           tr("<p>Add a virtual radio by clicking on the survey map.</p>"));
    connect(addRadio, &QPushButton::clicked, this, &CPredictFrame::onAddRadioClicked);
    connect(m_input.get(), &PredictInput::PlacingRadioChanged, addRadio, &QWidget::setDisabled);
    auto* heading = new QHBoxLayout;
    heading->addWidget(new QLabel(tr("Radios")));
    heading->addWidget(addRadio);
    heading->addStretch();

    auto* pane = new QWidget;
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->addLayout(heading);
    layout->addWidget(treeRadios);
    return pane;
}

void CPredictFrame::ConnectRadioTree() {
    connect(treeRadios, &CRadioList::itemActivated, this, &CPredictFrame::onRadioListActivate);
    connect(treeRadios, &CRadioList::AddConfig, m_view, &CPredictView::onAddConfig);
    connect(treeRadios, &CRadioList::AddAP, m_view, &CPredictView::onAddAP);
    connect(treeRadios, &CRadioList::AddRadio, m_view, &CPredictView::onAddRadio);
    connect(treeRadios, &CRadioList::DeleteConfig, m_view, &CPredictView::onDeleteConfig);
    connect(treeRadios, &CRadioList::DeleteAP, m_view, &CPredictView::onDeleteAP);
    connect(treeRadios, &CRadioList::DeleteRadio, m_view, &CPredictView::onDeleteRadio);
    connect(treeRadios, &CRadioList::cfgRenamed, m_view, &CPredictView::onCfgRenamed);
    connect(treeRadios, &CRadioList::apRenamed, m_view, &CPredictView::onAPRenamed);
    connect(treeRadios, &CRadioList::radioRenamed, m_view, &CPredictView::onRadioRenamed);
    connect(treeRadios, &CRadioList::APParentChanged, m_view, &CPredictView::onAPParentChanged);
    connect(treeRadios, &CRadioList::RadioParentChanged, m_view, &CPredictView::onRadioParentChanged);
    connect(treeRadios, &CRadioList::PasteRadioItem, m_view, &CPredictView::onPasteRadioItem);
    connect(treeRadios, &CRadioList::radioSelected, m_view, &CPredictView::onRadioSelected);
}

void CPredictFrame::OnGraphicsFailed() {
    const QString message = tr("This computer's graphics system is not supported.");
    auto* note = Named("labelNoGraphics", new QLabel(message));
    note->setAlignment(Qt::AlignCenter);
    splitterMain->widget(0)->hide();
    splitterMain->insertWidget(0, note);
    splitterMain->setStretchFactor(0, 1);
    emit GraphicsFailed(message);
}

void CPredictFrame::UpdateOptions() {
    m_barrierPanel->UpdateUnits();
    m_prediction.onAdjustHeatmap();
    m_heatmapPanel->Refresh();
}

void CPredictFrame::SaveState() const {
    if (!m_view->IsInitialised())
        return; // the splitters have never been laid out
    CConfig::SetValue(kMainSplitterKey, splitterMain->saveState());
    CConfig::SetValue(kRightSplitterKey, splitterRight->saveState());
}

bool CPredictFrame::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride)
        m_input->OnAnyKey(*static_cast<QKeyEvent*>(event));
    return QWidget::event(event);
}

void CPredictFrame::keyPressEvent(QKeyEvent* event) {
    m_input->OnKeyPress(*event);
}

void CPredictFrame::hideEvent(QHideEvent*) {
    m_input->Cancel();
}

void CPredictFrame::onUndoTriggered() {
    m_input->Cancel();
    m_editor.UndoStack().undo();
}

void CPredictFrame::onRedoTriggered() {
    m_input->Cancel();
    m_editor.UndoStack().redo();
}

bool CPredictFrame::CanCopy() const {
    return m_editor.SelectedBarrier() || treeRadios->HasSelection();
}

void CPredictFrame::onCopyTriggered() {
    if (m_editor.SelectedBarrier())
        m_view->onCopyBarrierTriggered();
    else
        treeRadios->onCopyTriggered();
}

void CPredictFrame::onCutTriggered() {
    if (m_editor.SelectedBarrier())
        m_view->onCutBarrierTriggered();
    else
        treeRadios->onCutTriggered();
}

bool CPredictFrame::CanPaste() const {
    const bool radios = treeRadios->CanPaste();
    if (treeRadios->hasFocus() && !treeRadios->HasSelection())
        return radios;
    // A whole configuration is only pasted from within the tree.
    return (radios && !m_view->Clipboard().HoldsConfiguration()) || m_view->Clipboard().CanPasteBarrier();
}

void CPredictFrame::onPasteTriggered() {
    if (m_view->Clipboard().CanPasteBarrier())
        m_view->onPasteBarrierTriggered();
    else
        treeRadios->onPasteTriggered();
}

void CPredictFrame::ClearSelection() {
    treeRadios->SelectItem({});
}

void CPredictFrame::onAddBarrierClicked() {
    setFocus(); // the keys that end the drawing are the view's
    if (m_drawing.IsOn())
        m_drawing.EndBarrierDrawing();
    else
        m_drawing.Arm();
}

void CPredictFrame::onAddBarrierAtPosClicked(FloorVector point) {
    m_drawing.StartBarrierAt(point);
    if (const auto cursor = m_view->Camera().RayToPlane(m_view->mapFromGlobal(QCursor::pos())))
        m_drawing.UpdatePendingBarrier({cursor->x(), cursor->z()});
}

void CPredictFrame::onAddRadioClicked() {
    setFocus(); // before the button is disabled and passes the focus on
    m_input->StartPlacingRadio();
}

void CPredictFrame::onRadioListActivate(const QTreeWidgetItem* item) {
    onEditRadioTriggered(RadioListItem::IdOf(item).radioId);
}

void CPredictFrame::onEditRadioTriggered(int radioId) {
    const std::optional<_RadioInfo> radio = m_editor.FindRadio(radioId);
    if (!radio)
        return;
    CPredictRadioEdit dialog(*radio, this, this);
    if (dialog.exec() == QDialog::Accepted)
        m_editor.Push<CEditRadioCmd>(dialog.Radio());
}

void CPredictFrame::onChangeRadioHeightTriggered() {
    const std::optional<_RadioInfo> radio = m_editor.SelectedRadio();
    if (!radio)
        return;
    CRadioHeight dialog(m_input->PressPosition(), radio->position.y, radio->height * 100, m_editor.CeilingHeight(),
                        ShowsFeet(), this, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const double rise = dialog.IsPercent() ? 0 : dialog.HeightMetres() - radio->position.y;
    m_editor.Push<CMoveRadioCmd>(radio->id, SceneStep{0, rise, 0}, dialog.Fraction());
}

void CPredictFrame::onSimPropsTriggered() {
    m_input->Cancel();
    CSimProps dialog(m_editor.Plan().properties, ShowsFeet(), this, this);
    if (dialog.exec() == QDialog::Accepted)
        m_editor.Push<CChgPredictSettingsCmd>(dialog.Properties());
}

void CPredictFrame::onRunSimClicked() {
    m_input->Cancel();
    m_prediction.Run();
}

void CPredictFrame::OnPredictAddToReport() {
    CAddPredictRptPage dialog(int(m_editor.Plan().properties.simDetail), treeRadios->GetCheckedNames(), this, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString file = MakeTempFileName("HalvernPredictRptImage", ".png");
    if (file.isEmpty() || !m_view->SaveImageToFile(file, m_view->RenderSize())) {
        QFile::remove(file);
        ShowWarning(this, tr("Could not save the image file:\n%1").arg(file));
        return;
    }
    m_editor.Document().AddTempFile(file);
    emit ReportImageReady(file, dialog.Title(), dialog.Caption(), dialog.Description());
}
