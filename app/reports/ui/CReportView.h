#pragma once

#include "app/reports/model/ReportItem.h"

#include <QWidget>

class CZubDoc;
class PropertyGrid;
class RenderContext;
struct Shell;

/// What the report layout lends to its views.
struct ReportViewHost {
    Shell& shell;
    RenderContext& context;
    PropertyGrid& grid; ///< Shows the options of the item on show.
};

/// The base of the widgets that show one report item. There is one of each class, reused for every item of its kinds.
class CReportView : public QWidget {
    Q_OBJECT

public:
    explicit CReportView(const ReportViewHost& host) : m_host(host) {}

    /// Shows an item. The property grid already holds its options.
    void SetItem(const ReportItem& item);
    /// Shows nothing, and lets go of everything that refers to the survey.
    void Reset();

    /// The user has edited an option, which is stored already. `name` is the ChangeName of its row or check box.
    virtual void PropertyChanged(const QString& name, const QString& previousValue);
    /// Works out again what the item shows, and repaints. Only called while there is an item.
    virtual void Recalculate() {}
    /// The second survey of the difference map on show, if it has one.
    virtual const CZubDoc* SecondarySurvey() const { return nullptr; }

    /// Generates "Title" or "Caption" again, in the item and in the grid, unless the user has written it.
    void RefreshDefault(const QString& key);

protected:
    /// Sets up for the new item; Recalculate follows.
    virtual void PrepareItem() {}
    /// Frees or stores what only the item on show needed.
    virtual void ReleaseResources() {}

    CZubDoc& Survey() const;

    const ReportViewHost m_host;
    ReportItem m_item; ///< Null while nothing is shown.
};

/// The blank page for an item of an unknown type.
class CRptEmptyView : public CReportView {
public:
    using CReportView::CReportView;
};
