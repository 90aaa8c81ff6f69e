#include "app/reports/ui/CRptHeatmapView.h"

#include "app/document/CZubDoc.h"
#include "app/heatmap/ui/CLegendCtrl.h"
#include "app/reports/output/HeatmapRenderer.h"
#include "app/reports/ui/PropertyGrid.h"
#include "app/shell/base/XString.h"
#include "app/shell/widgets/Messages.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

CRptHeatmapView::CRptHeatmapView(const ReportViewHost& host) : MapReportView(host), m_band(new QWidget) {
    auto* row = new QHBoxLayout(m_band);
    row->setContentsMargins(6, 4, 6, 4);
    m_minimumEdit = AddLegendEdit(tr("Min."), tr("Legend minimum"));
    m_legend = new CLegendCtrl;
    row->addWidget(m_legend, 1);
    m_maximumEdit = AddLegendEdit(tr("Max."), tr("Legend maximum"));
    AddBand(m_band);
    m_band->hide();

    m_legend->SetChangeCallback([this] { OnLegendChanged(); });
    connect(m_legend, &CLegendCtrl::OwnColorsDropped, this, [this] {
        m_item.Set("ContourColors", {});
        Survey().SetModifiedFlag();
    });
}

QLineEdit* CRptHeatmapView::AddLegendEdit(const QString& label, const QString& accessibleName) {
    auto* edit = new QLineEdit;
    edit->setAccessibleName(accessibleName);
    edit->setToolTip(tr("%1; 0 takes it from the data").arg(accessibleName));
    edit->setAlignment(Qt::AlignRight);
    edit->setFixedWidth(fontMetrics().horizontalAdvance("-188") + 16);
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::editingFinished, this, [this, edit] { CommitLegendEnd(edit); });
    m_band->layout()->addWidget(new QLabel(label));
    m_band->layout()->addWidget(edit);
    return edit;
}

HeatmapRenderer* CRptHeatmapView::Heatmap() const {
    return static_cast<HeatmapRenderer*>(Renderer());
}

const CZubDoc* CRptHeatmapView::SecondarySurvey() const {
    return Heatmap() ? Heatmap()->SecondarySurvey() : nullptr;
}

void CRptHeatmapView::PrepareItem() {
    MapReportView::PrepareItem();
    m_legend->differenceMap = m_item.Kind() == ReportItemKind::DifferenceHeatmap;
    ClampLegendThresholds(m_item);
    LoadSecondarySurvey();
}

void CRptHeatmapView::ReleaseResources() {
    MapReportView::ReleaseResources();
    m_band->hide();
}

void CRptHeatmapView::LoadSecondarySurvey() {
    if (m_item.Kind() != ReportItemKind::DifferenceHeatmap)
        return;
    const Status loaded = Heatmap()->LoadSecondarySurvey();
    m_host.grid.SetItemValue("Secondary Survey File", m_item.Stored("SecondarySurveyFile"));
    m_host.grid.SetItemValue("Caption", m_item.Stored("Caption"));
    if (!loaded)
        ShowWarning(this, loaded.Message());
}

void CRptHeatmapView::Recalculate() {
    MapReportView::Recalculate();
    if (!Heatmap())
        return;
    m_legend->SetModel(Heatmap()->Legend());
    m_legend->SetUnit(Heatmap()->ValueUnit());
    m_legend->ownColors = m_item.Stored("ContourColors");
    m_minimumEdit->setText(QString::number(Heatmap()->Settings().minimum));
    m_maximumEdit->setText(QString::number(Heatmap()->Settings().maximum));
    m_band->setVisible(!Heatmap()->Map().IsNull());
}

void CRptHeatmapView::PropertyChanged(const QString& name, const QString& previousValue) {
    if (name == "SecondarySurveyFile") {
        m_item.Set("ConfirmDiffImageFiles", {});
        LoadSecondarySurvey();
    }
    if (name == "SecondarySurveyFile" || name == "SecondaryAPFilter")
        RefreshDefault("Caption");
    if (name == "ValueToGraph") {
        if (m_item.Kind() == ReportItemKind::Heatmap)
            m_host.grid.SetItemValue("Minimum Signal", AdaptMinimumSignal(m_item));
        RefreshDefault("Title");
    }

    if (name == "Transparency" || name == "OverlayDataPoints")
        RepaintPage();
    else
        MapReportView::PropertyChanged(name, previousValue);
}

void CRptHeatmapView::OnLegendChanged() {
    if (!Heatmap())
        return;
    if (StoreEditedLegend(m_item, *m_legend))
        Survey().SetModifiedFlag();
    Recalculate();
}

void CRptHeatmapView::CommitLegendEnd(QLineEdit* edit) {
    if (!Heatmap() || !edit->isModified())
        return;
    const bool isMinimum = edit == m_minimumEdit;
    LegendSettings typed = Heatmap()->Settings();
    (isMinimum ? typed.minimum : typed.maximum) = XString::ToInt(edit->text());
    const CheckedLegendEnd checked = isMinimum ? CheckLegendMinimum(typed) : CheckLegendMaximum(typed);

    // Setting the text also marks it as unmodified, so the message box taking the focus doesn't commit it again.
    const QString text = QString::number(checked.value);
    edit->setText(text);
    if (m_item.Set(isMinimum ? "LegendMin" : "LegendMax", text) != text)
        Survey().SetModifiedFlag();
    Recalculate();
    if (!checked.complaint.isEmpty()) {
        ShowMessageBoxAt(this, kNoMessagePoint, checked.complaint, QMessageBox::Critical);
        edit->setFocus();
        edit->selectAll();
    }
}

bool CRptHeatmapView::eventFilter(QObject* watched, QEvent* event) {
    const int key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event)->key() : 0;
    if (key != Qt::Key_Tab && key != Qt::Key_Return && key != Qt::Key_Enter)
        return MapReportView::eventFilter(watched, event);
    const bool isMinimum = watched == m_minimumEdit;
    (isMinimum ? static_cast<QWidget*>(m_legend) : m_minimumEdit)->setFocus(Qt::TabFocusReason);
    CommitLegendEnd(isMinimum ? m_minimumEdit : m_maximumEdit);
    return true;
}
