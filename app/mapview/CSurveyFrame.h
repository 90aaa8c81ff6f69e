#pragma once

#include "app/shell/widgets/Workspace.h"

class CMapView;
class CNoiseDetails;
class CWiFiDetails;
class DetailsTable;
class QLineEdit;
class QSplitter;
class QTabWidget;

/// The survey map above the Wi-Fi and interference tables. It keeps the tables showing the selected data points, or
/// the one just measured.
class CSurveyFrame : public QWidget {
    Q_OBJECT

public:
    CSurveyFrame(const Shell& shell, QWidget* parent);
    ~CSurveyFrame() override;

    CMapView& MapView() const { return *m_mapView; }
    CWiFiDetails& WiFiTable() const { return *m_wifiTable; }
    CNoiseDetails& NoiseTable() const { return *m_noiseTable; }

    /// Empties the tables and their filter for another survey.
    void ResetTables();
    /// Hides the tabs and the filter line, which leaves the Wi-Fi table.
    void SetInterferenceHidden(bool hide);
    void SaveSplitterState();
    /// Shows the access points' current names in the table and in the map's tooltips.
    void UpdateAPNames();

private:
    void ConnectTable(DetailsTable* table);
    void FillWithSelection(DetailsTable& table);
    void ShowCounts(const DetailsTable& table);

    CMyStatusBar& m_statusBar;
    QSplitter* m_splitter;
    CMapView* m_mapView;
    QTabWidget* m_tabs;
    CWiFiDetails* m_wifiTable;
    CNoiseDetails* m_noiseTable;
    QLineEdit* m_filter;
};
