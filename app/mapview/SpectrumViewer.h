#pragma once

#include "app/document/SurveyData.h"

class CMyStatusBar;
class QWidget;

/// Hands the sweeps around a data point to the outside spectrum viewer, in a temporary file.
class SpectrumViewer {
public:
    SpectrumViewer() = default;
    SpectrumViewer(const SpectrumViewer&) = delete;
    SpectrumViewer& operator=(const SpectrumViewer&) = delete;
    ~SpectrumViewer();

    /// Asks how much time to include, writes the file and opens it.
    void View(const SurveyData& survey, const _DataEntry& point, QWidget& parent, CMyStatusBar& statusBar);

private:
    void DeleteTempFiles();

    QStringList m_tempFiles;
};
