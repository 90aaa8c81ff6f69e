#include "app/reports/ui/CRptTemplates.h"

#include "app/document/CZubDoc.h"
#include "app/shell/base/Files.h"
#include "app/shell/widgets/Messages.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QShortcut>

namespace {

const QString SurveyFilter = "Survey Files (*.hqs)";

QGroupBox* CommandBox(const QString& title, const QString& explanation, const QList<QWidget*>& options,
                      QPushButton* button) {
    auto* box = new QGroupBox(title);
    auto* label = new QLabel(explanation);
    label->setWordWrap(true);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(label);
    for (QWidget* option : options)
        layout->addWidget(option);
    layout->addWidget(button, 0, Qt::AlignRight);
    return box;
}

class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

Status LoadAll(ReportTemplates& templates, const QStringList& paths) {
    const WaitCursor waiting;
    for (const QString& path : paths) {
        if (const Status loaded = templates.Load(path); !loaded)
            return loaded;
    }
    return Status::Ok();
}

} // namespace

CRptTemplates::CRptTemplates(CZubDoc& survey, QWidget* parent)
    : QDialog(parent), m_survey(survey), m_includeQuickViews(new QCheckBox("Include 'Quick Views' report items")),
      m_includeUnchecked(new QCheckBox("Include unchecked report items")) {
    setWindowTitle("Add/Create Report Template");
    auto* load = new QPushButton("Load...");
    auto* saveAs = new QPushButton("Save As...");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel);
    connect(load, &QPushButton::clicked, this, &CRptTemplates::OnLoad);
    connect(saveAs, &QPushButton::clicked, this, &CRptTemplates::OnSaveAs);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    new QShortcut(QKeySequence::HelpContents, this, [this] { ShowHelp(this, "ReportTemplates"); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CommandBox("Add an Existing Template to the Current Report",
                                 "Report items from a report template file or a different survey file are added to the "
                                 "end of the current report.",
                                 {}, load));
    layout->addWidget(CommandBox("Create a New Template Based on the Current Report",
                                 "All checked (and optionally unchecked) items from the current report are saved to a "
                                 "template file that can be included in other reports.",
                                 {m_includeQuickViews, m_includeUnchecked}, saveAs));
    layout->addWidget(buttons);
    load->setDefault(true);
    load->setFocus();
    setMinimumWidth(440);
}

void CRptTemplates::OnLoad() {
    QFileDialog files(this, "Survey Files to Add", InstalledFile("templates"), SurveyFilter);
    files.setFileMode(QFileDialog::ExistingFiles);
    if (files.exec() == QDialog::Accepted)
        Load(files.selectedFiles());
    accept();
}

void CRptTemplates::Load(const QStringList& paths) {
    ReportTemplates templates;
    if (const Status loaded = LoadAll(templates, paths); !loaded) {
        ShowError(loaded.Message());
    } else if (const std::optional<bool> replace = Confirm(templates)) {
        m_firstAdded = templates.AddTo(m_survey, *replace);
        m_changedReport = *replace || !m_firstAdded.IsNull();
    }
}

std::optional<bool> CRptTemplates::Confirm(const ReportTemplates& templates) {
    const int count = templates.ReportItemCount();
    if (count == 0 && !templates.HasQuickViews()) {
        ShowError(NoReportItemsMessage);
        return std::nullopt;
    }
    QString question = QString("About to add %1 report items.  ").arg(count);
    QMessageBox::StandardButtons answers = QMessageBox::Yes | QMessageBox::No;
    if (count == 0) {
        question = "'Quick Views' report items found.  Replace current 'Quick Views'\nproperties with these?";
    } else if (templates.HasQuickViews()) {
        question +=
            "Also, 'Quick Views' report items\nwere found.  Replace current 'Quick Views' properties with these?";
        answers |= QMessageBox::Cancel;
    } else {
        question += "Continue?";
        answers = QMessageBox::Ok | QMessageBox::Cancel;
    }
    const auto answer = ShowMessageBoxAt(this, kNoMessagePoint, question, QMessageBox::Question, answers);
    return answer == QMessageBox::Cancel ? std::nullopt : std::optional(answer == QMessageBox::Yes);
}

void CRptTemplates::OnSaveAs() {
    QFileDialog file(this, "Save As", QFileInfo(m_survey.FilePath()).path(), SurveyFilter);
    file.setAcceptMode(QFileDialog::AcceptSave);
    file.setDefaultSuffix("hqs");
    if (file.exec() == QDialog::Accepted) {
        const Status saved = SaveReportTemplate(m_survey, file.selectedFiles().first(),
                                                {m_includeQuickViews->isChecked(), m_includeUnchecked->isChecked()});
        if (!saved)
            ShowError(saved.Message());
    }
    accept();
}

void CRptTemplates::ShowError(const QString& message) {
    ShowMessageBoxAt(this, kNoMessagePoint, message, QMessageBox::Critical);
}
