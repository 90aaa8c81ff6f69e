#pragma once

#include "app/reports/output/RenderContext.h"
#include "app/reports/ui/CReportView.h"
#include "app/shell/widgets/Workspace.h"

#include <map>

class CRptAPFilterView;
class CRptPanelView;
class CRptPropView;
class MapReportView;
class QSplitter;
class QStackedWidget;

/// The report layout: the item tree and the AP filter, the view of the selected item, and its property grid.
class ReportWorkspace : public Workspace {
    Q_OBJECT

public:
    explicit ReportWorkspace(Shell& shell);
    ~ReportWorkspace() override;

    void Activated() override;
    void Deactivated() override;
    void OptionsChanged() override { SurveyChanged(); }
    void SaveState() override;

    /// The survey was edited from outside this layout: shows the current item afresh.
    void SurveyChanged();
    /// Appends an image item with a picture of the predictive view. The survey keeps its own copy of the picture.
    void AddPredictImage(const QString& imageFile, const QString& title, const QString& caption,
                         const QString& description);

    CRptPanelView& Panel() const { return *m_panel; }
    CRptPropView& Properties() const { return *m_properties; }
    CReportView& CurrentView() const;

signals:
    /// The confidence radius or the level of detail changed, on which the survey map depends too.
    void MapSettingsChanged();

private:
    template <typename View>
    void AddView(std::initializer_list<ReportItemKind> kinds);
    void BuildLayout();
    void ConnectPanes();
    void BindCommands();
    void RefreshCurrentItem();
    void ShowItem();
    void ShowNothing();
    void RefreshCaptionAndView();
    MapReportView* CurrentMapView() const;
    void OnRptPanelGenerate();
    void OnRptPanelProperties();
    void OnExportImage();

    Shell& m_shell;
    RenderContext m_context;
    CRptPanelView* m_panel;
    CRptPropView* m_properties;
    CRptAPFilterView* m_apFilter;
    QStackedWidget* m_views;
    QSplitter* m_columns;
    QSplitter* m_leftPanes;
    std::map<ReportItemKind, CReportView*> m_viewOfKind;
    bool m_active = false;
    bool m_treeHadFocus = false;
};
