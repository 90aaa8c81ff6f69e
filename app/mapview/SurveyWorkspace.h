#pragma once

#include "app/shell/widgets/Workspace.h"

class CAPTreeView;
class CMapView;
class CSurveyFrame;
class QSplitter;
class UpdateCheck;

/// The survey layout: the access-point pane beside the map and its tables, and the commands that act on them.
class SurveyWorkspace : public Workspace {
    Q_OBJECT

public:
    explicit SurveyWorkspace(const Shell& shell, QWidget* parent = nullptr);

    CSurveyFrame& Frame() const { return *m_frame; }
    CAPTreeView& APPane() const { return *m_apPane; }
    CMapView& MapView() const;

    /// Asked before a new scale is applied: would the user lose an undo history?
    void SetUndoQuery(std::function<bool()> hasUndoCommands);
    /// Asked before the program ends for an update; false if the user wants to go on working.
    void SetSaveQuery(std::function<bool()> saveModified);

    void Activated() override;
    void OptionsChanged() override;
    void SaveState() override;

signals:
    /// The survey has another floor plan. The change is the old height minus the new one.
    void FloorPlanChanged(int heightChangeMm);
    /// The survey's scale was multiplied by `ratio`; with `movePoints`, so were its positions.
    void ScaleChanged(float ratio, bool movePoints);
    void SurveyPropertiesChanged(bool planChanged);
    void APNamesChanged();

private:
    void ConnectPanes();
    void BindMapCommands();
    void BindCollectingCommands();
    void BindTableCommands();
    void OnSurveyReplaced();
    void OnAPNamesChanged();
    void OnExportSurveyData();
    /// What the export will hold, for its file dialog.
    QString ExportNote() const;

    Shell m_shell;
    QSplitter* m_splitter;
    CAPTreeView* m_apPane;
    CSurveyFrame* m_frame;
    UpdateCheck* m_updateCheck;
};
