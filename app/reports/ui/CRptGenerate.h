#pragma once

#include "app/reports/output/ReportWriter.h"

#include <QDialog>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;

/// `name` with the extension of `format` in place of another report format's; a name without an extension, or with one
/// of the user's own, is kept.
QString WithReportExtension(const QString& name, ReportFormat format);

/// Shows a written report in the desktop's program for its type. When none takes it, `noViewer` runs later, once the
/// opener has said so, unless `watcher` (null: the application) is gone by then.
void ViewReport(QWidget* watcher, const QString& path, const std::function<void()>& noViewer);

/// The "Generate Report" dialog: asks for the file and its format, remembers them, and on OK writes the report.
class CRptGenerate : public QDialog {
    Q_OBJECT

public:
    CRptGenerate(CZubDoc& survey, QWidget* parent);

    void accept() override;
    /// Called once the report is sure to be written, just before its pages are made.
    void SetBeforeGenerating(std::function<void()> beforeGenerating) {
        m_beforeGenerating = std::move(beforeGenerating);
    }

private:
    void BuildForm();
    void LoadSettings();
    void StoreSettings() const;
    void OnReportType(ReportFormat format);
    void OnBrowse();
    void UpdateControls();
    /// Makes the report's folder if the user agrees. False, with the dialog left open, when there is none.
    [[nodiscard]] bool MakeFolderFor(const QString& path);
    void Generate(const ReportSettings& settings);

    CZubDoc& m_survey;
    std::function<void()> m_beforeGenerating;
    std::optional<ReportFormat> m_format;
    QLineEdit* m_fileName;
    QPushButton* m_browse;
    QCheckBox* m_viewAfter;
    QButtonGroup* m_formats;
    QComboBox* m_resolution;
    QComboBox* m_colors;
    QComboBox* m_orientation;
    QComboBox* m_paperSize;
    QPushButton* m_ok = nullptr;
};
