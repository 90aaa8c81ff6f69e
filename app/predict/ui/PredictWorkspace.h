#pragma once

#include "app/shell/widgets/Workspace.h"

#include <QTimer>
#include <QVector3D>

class CPredictFrame;

/// The predictive layout of the main window: ties the planning frame to the menus and the status bar.
class PredictWorkspace : public Workspace {
    Q_OBJECT
public:
    explicit PredictWorkspace(Shell& shell, QWidget* parent = nullptr);

    CPredictFrame& Frame() const { return *m_frame; }

    void Activated() override;
    void OptionsChanged() override;
    void SaveState() override;

    // For the survey map, after it has changed the floor plan or its scale; see PlanEditor.
    void UpdateFloorplan(int shiftMm);
    void RescaleScene(float factor, bool rescaleCoordinates);
    bool HasUndoCommands() const;

signals:
    void ReportImageReady(const QString& file, const QString& title, const QString& caption,
                          const QString& description);

private:
    void BindCommands();
    void ExportImage();
    void UpdateStatusBar();
    void ShowCursor(std::optional<QVector3D> point);
    void ShowPerspective();
    void onClearStatusText();

    Shell& m_shell;
    CPredictFrame* m_frame;
    QTimer m_statusTextTimer;
};
