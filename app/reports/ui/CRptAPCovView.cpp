#include "app/reports/ui/CRptAPCovView.h"

#include "app/reports/model/CoverageItem.h"
#include "app/reports/output/CoverageRenderer.h"
#include "app/reports/ui/PropertyGrid.h"

#include <QLabel>
#include <QRegularExpression>

CRptAPCovView::CRptAPCovView(const ReportViewHost& host) : MapReportView(host), m_key(new QLabel) {
    m_key->setWordWrap(true);
    m_key->setTextFormat(Qt::RichText);
    m_key->setContentsMargins(6, 4, 6, 4);
    m_key->setAccessibleName(tr("Map key"));
    AddBand(m_key);
    m_key->hide();
}

void CRptAPCovView::Recalculate() {
    MapReportView::Recalculate();
    const auto* coverage = dynamic_cast<const CoverageRenderer*>(Renderer());
    const PageLegend key = coverage ? coverage->Key() : PageLegend();
    QString html;
    for (int i = 0; i < key.names.size(); ++i) {
        html += QString("<span style=\"white-space: nowrap\"><span style=\"background-color: %1\">"
                        "&nbsp;&nbsp;&nbsp;&nbsp;</span>&nbsp;%2</span>&nbsp;&nbsp; ")
                    .arg(key.colors[i].name(), key.names[i].toHtmlEscaped());
    }
    m_key->setText(html);
    m_key->setVisible(!html.isEmpty());
}

void CRptAPCovView::ReleaseResources() {
    MapReportView::ReleaseResources();
    m_key->hide();
}

bool CRptAPCovView::SyncChannels(const QString& name) {
    const ItemTypeSpec& type = FindItemType(m_item.Type());
    const OptionSpec* groups = type.Option("ChannelGroups");
    if (!groups)
        return false;

    static const QRegularExpression singleChannel("^Ch\\d+$");
    if (singleChannel.match(name).hasMatch())
        SyncChannelGroups(m_item);
    else if (std::ranges::any_of(groups->choices, [&](const QString& group) { return ChangeName(group) == name; }))
        SyncChannelLists(m_item, name == "None");
    else
        return false;

    for (const QString key : {"ChannelGroups", "Ch24GHz", "Ch5GHz"}) {
        const QString caption = type.Option(key)->Caption();
        m_host.grid.SetCheckBoxes(caption, {}, false);
        for (const QString& box : m_item.Stored(key).split(',', Qt::SkipEmptyParts))
            m_host.grid.SetCheckBoxes(caption, box, true);
    }
    return true;
}

void CRptAPCovView::PropertyChanged(const QString& name, const QString& previousValue) {
    const bool ratesChanged = name == "IncludeRates>=" || name == "IncludeRates<=";
    if (ratesChanged && m_item.Number("RateMax") < m_item.Number("RateMin")) {
        m_item.Set("RateMax", m_item.Value("RateMin"));
        m_host.grid.SetItemValue("Include Rates <=", m_item.Value("RateMax"));
    }
    if (SyncChannels(name) || ratesChanged || name == "WhatToMap" || name == "ColorsBasedOn")
        RefreshDefault("Title");
    if (name == "MinimumSNR" || name == "HighlightOverlaps")
        RefreshDefault("Caption");

    if (name == "Transparency" || name == "OverlayDataPoints" || name == "LabelChannels")
        RepaintPage();
    else
        MapReportView::PropertyChanged(name, previousValue);
}
