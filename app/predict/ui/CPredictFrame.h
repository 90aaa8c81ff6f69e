#pragma once

#include "app/predict/commands/WallDrawing.h"
#include "app/predict/run/Prediction.h"

#include <QWidget>

class BarrierPanel;
class CPredictView;
class CRadioList;
class HeatmapPanel;
class PredictInput;
class QSplitter;
class QTreeWidgetItem;

/// Predictive planning as a whole: the 3-D view on the left, the side panel on the right, and the commands that both
/// they and the main window's menus offer.
class CPredictFrame : public QWidget {
    Q_OBJECT
public:
    explicit CPredictFrame(CZubDoc& document, QWidget* parent = nullptr);
    ~CPredictFrame() override;

    PlanEditor& Editor() { return m_editor; }
    Prediction& Predicted() { return m_prediction; }
    WallDrawing& Drawing() { return m_drawing; }
    CPredictView& View() { return *m_view; }
    CRadioList& RadioList() { return *treeRadios; }
    PredictInput& Input() { return *m_input; }

    /// Follows the settings: the unit of length and the legend's colours.
    void UpdateOptions();
    void SaveState() const;

    void onUndoTriggered();
    void onRedoTriggered();
    // These act on the selected barrier, or else on the selected item of the radio tree.
    bool CanCopy() const;
    void onCopyTriggered();
    void onCutTriggered();
    bool CanPaste() const;
    void onPasteTriggered();
    void ClearSelection();

    /// Starts drawing, or ends it.
    void onAddBarrierClicked();
    /// Starts drawing with the first point set.
    void onAddBarrierAtPosClicked(FloorVector point);
    void onAddRadioClicked();
    void onEditRadioTriggered(int radioId);
    void onChangeRadioHeightTriggered();
    void onSimPropsTriggered();
    void onRunSimClicked();
    void OnPredictAddToReport();

signals:
    /// A picture of the view is ready to become a page of the report. The survey owns the temporary file.
    void ReportImageReady(const QString& file, const QString& title, const QString& caption,
                          const QString& description);
    /// The view has been replaced by a note that says so.
    void GraphicsFailed(const QString& message);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* BuildRadioPane();
    void ConnectRadioTree();
    void onRadioListActivate(const QTreeWidgetItem* item);
    void OnGraphicsFailed();

    PlanEditor m_editor;
    Prediction m_prediction;
    WallDrawing m_drawing;

    CPredictView* m_view;
    BarrierPanel* m_barrierPanel;
    CRadioList* treeRadios;
    HeatmapPanel* m_heatmapPanel;
    std::unique_ptr<PredictInput> m_input;
    QSplitter* splitterMain;
    QSplitter* splitterRight;
};
