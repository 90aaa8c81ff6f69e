#include "app/reports/ui/CRptGenerate.h"

#include "app/document/CZubDoc.h"
#include "app/reports/model/ReportModel.h"
#include "app/reports/output/ReportGenerator.h"
#include "app/reports/ui/BusyProgress.h"
#include "app/shell/base/CConfig.h"
#include "app/shell/widgets/DialogButtons.h"
#include "app/shell/widgets/Messages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QProcess>
#include <QRadioButton>

namespace {

struct FormatChoice {
    const char* label;
    const char* shortName;
    const char* fileFilter;
    QString (*fileName)();
    void (*setFileName)(const QString&);
};

/// In the order of ReportFormat.
constexpr FormatChoice FormatChoices[] = {
    {"PDF", "PDF", "PDF Files (*.pdf)", CConfig::GetRptGenReportFilePDF, CConfig::SetRptGenReportFilePDF},
    {"HTML", "HTML", "HTML Files (*.html *.htm)", CConfig::GetRptGenReportFileHTML, CConfig::SetRptGenReportFileHTML},
    {"Self-Contained HTML (a single file)", "HTML", "HTML Files (*.html *.htm)", CConfig::GetRptGenReportFileHTML,
     CConfig::SetRptGenReportFileHTML},
    {"KMZ (KML for globe viewers)", "KMZ", "KMZ Files (*.kmz)", CConfig::GetRptGenReportFileKML,
     CConfig::SetRptGenReportFileKML},
};

const FormatChoice& ChoiceOf(ReportFormat format) {
    return FormatChoices[static_cast<int>(format)];
}

/// The extensions that a report of some format gets; another extension was the user's choice and stays.
bool IsReportExtension(const QString& suffix) {
    return QStringList{"pdf", "html", "htm", "kmz"}.contains(suffix, Qt::CaseInsensitive);
}

constexpr std::pair<const char*, int> ResolutionPixels[] = {
    {"Low", 700}, {"Medium", 1000}, {"High", 1300}, {"Maximum", 2000}};
constexpr int PaperNeverChosen = 99;

QComboBox* Combo(const char* name, const QStringList& entries) {
    auto* combo = new QComboBox;
    combo->setObjectName(name);
    combo->addItems(entries);
    return combo;
}

QLayout* WithNote(QComboBox* combo, const QString& note = {}) {
    auto* label = new QLabel(note);
    label->setWordWrap(true);
    combo->setMinimumWidth(combo->fontMetrics().horizontalAdvance("Landscape") * 2);
    auto* row = new QHBoxLayout;
    row->addWidget(combo);
    row->addWidget(label, 1);
    return row;
}

} // namespace

QString WithReportExtension(const QString& name, ReportFormat format) {
    const QString extension = ReportExtension(format);
    const qsizetype nameStart = std::max(name.lastIndexOf('/'), name.lastIndexOf('\\')) + 1;
    const qsizetype dot = name.lastIndexOf('.');
    if (dot < nameStart)
        return name;
    const QString suffix = name.mid(dot + 1).trimmed();
    // ".htm" is as good an HTML name as ".html".
    if (!IsReportExtension(suffix) || (extension == ".html" && suffix.compare("htm", Qt::CaseInsensitive) == 0))
        return name;
    return name.left(dot) + extension;
}

CRptGenerate::CRptGenerate(CZubDoc& survey, QWidget* parent)
    : QDialog(parent), m_survey(survey), m_fileName(new QLineEdit), m_browse(new QPushButton("...")),
      m_viewAfter(new QCheckBox("View After Completion")), m_formats(new QButtonGroup(this)),
      m_resolution(Combo("resolution", {})), m_colors(Combo("colors", {"256", "16 Million"})),
      m_orientation(Combo("orientation", {"Portrait", "Landscape"})),
      m_paperSize(Combo("paperSize", {"A4", "A3", "US Letter", "US Legal", "US Ledger"})) {
    setWindowTitle("Generate Report");
    for (const auto& [name, pixels] : ResolutionPixels)
        m_resolution->addItem(name, pixels);
    BuildForm();
    LoadSettings();
    UpdateControls();

    connect(m_formats, &QButtonGroup::idClicked, this, [this](int id) { OnReportType(static_cast<ReportFormat>(id)); });
    connect(m_browse, &QPushButton::clicked, this, &CRptGenerate::OnBrowse);
    connect(m_fileName, &QLineEdit::textChanged, this, &CRptGenerate::UpdateControls);
}

void CRptGenerate::BuildForm() {
    m_browse->setFixedWidth(m_browse->sizeHint().height() * 3 / 2);
    m_browse->setAutoDefault(false);
    auto* file = new QHBoxLayout;
    file->addWidget(m_fileName);
    file->addWidget(m_browse);
    auto* formats = new QVBoxLayout;
    for (int id = 0; id < std::ssize(FormatChoices); ++id) {
        m_formats->addButton(new QRadioButton(FormatChoices[id].label), id);
        formats->addWidget(m_formats->button(id));
    }
    QDialogButtonBox* buttons = MakeDialogButtons(*this, "GenReport");
    m_ok = buttons->button(QDialogButtonBox::Ok);

    auto* form = new QFormLayout(this);
    form->addRow("Save to:", file);
    form->addRow("", m_viewAfter);
    form->addRow("Type of Report:", formats);
    form->addRow("Image Resolution:", WithNote(m_resolution, "Size of the report images"));
    form->addRow("Number of Colors:",
                 WithNote(m_colors, "Color depth of graph images: 256 results in much smaller reports"));
    form->addRow("Page Orientation:", WithNote(m_orientation));
    form->addRow("Paper Size:", WithNote(m_paperSize));
    form->addRow(buttons);
    form->setSizeConstraint(QLayout::SetFixedSize);
}

void CRptGenerate::LoadSettings() {
    m_viewAfter->setChecked(CConfig::GetRptGenView());
    QAbstractButton* kmz = m_formats->button(static_cast<int>(ReportFormat::Kmz));
    kmz->setEnabled(m_survey.gps.IsSet());
    // A greyed choice says why it is greyed.
    kmz->setToolTip(m_survey.gps.IsSet() ? QString()
                                         : QString("A KMZ report places the survey on the globe, so it needs the "
                                                   "survey's GPS location: set it with Set GPS Location first."));
    if (QAbstractButton* stored = m_formats->button(CConfig::GetRptGenType()); stored && stored->isEnabled()) {
        stored->setChecked(true);
        OnReportType(static_cast<ReportFormat>(m_formats->checkedId()));
    }
    m_resolution->setCurrentText("Medium");
    m_resolution->setCurrentText(CConfig::GetRptGenImageResolution());
    m_colors->setCurrentIndex(CConfig::GetRptGenNumColors() == "256" ? 0 : 1);
    m_orientation->setCurrentIndex(CConfig::GetRptGenPageOrientation() == 1 ? 1 : 0);

    int paper = CConfig::GetRptGenPaperSize();
    if (paper == PaperNeverChosen && CConfig::GetUnits() == Unit::Feet)
        paper = static_cast<int>(PaperSize::Letter);
    m_paperSize->setCurrentIndex(paper >= 0 && paper < m_paperSize->count() ? paper : static_cast<int>(PaperSize::A4));
}

void CRptGenerate::StoreSettings() const {
    CConfig::SetRptGenView(m_viewAfter->isChecked());
    CConfig::SetRptGenType(static_cast<int>(*m_format));
    ChoiceOf(*m_format).setFileName(m_fileName->text());
    CConfig::SetRptGenImageResolution(m_resolution->currentText());
    CConfig::SetRptGenNumColors(m_colors->currentText());
    CConfig::SetRptGenPageOrientation(m_orientation->currentIndex());
    CConfig::SetRptGenPaperSize(m_paperSize->currentIndex());
}

void CRptGenerate::OnReportType(ReportFormat format) {
    // A name the user has in the field is theirs: a new format only changes its extension. The format's last name is
    // offered only when the field has none.
    const std::optional<ReportFormat> before = std::exchange(m_format, format);
    if (before && !m_fileName->text().trimmed().isEmpty()) {
        ChoiceOf(*before).setFileName(m_fileName->text());
        m_fileName->setText(WithReportExtension(m_fileName->text(), format));
        UpdateControls();
        return;
    }
    // A bare name is shown where it will be written, so that the user knows where to find the report.
    const QString name = ChoiceOf(format).fileName();
    const bool bare = !name.trimmed().isEmpty() && QFileInfo(name.trimmed()).isRelative() && !name.startsWith("~/");
    m_fileName->setText(bare ? QDir::toNativeSeparators(ResolveReportPath(name, format, m_survey.FilePath())) : name);
    UpdateControls();
}

void CRptGenerate::OnBrowse() {
    QFileDialog dialog(this, "Save As", ResolveReportPath(m_fileName->text(), *m_format, m_survey.FilePath()),
                       ChoiceOf(*m_format).fileFilter + QString(";;All Files (*)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite); // OK asks.
    dialog.setDefaultSuffix(ReportExtension(*m_format));
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_fileName->setText(dialog.selectedFiles().first());
}

void CRptGenerate::UpdateControls() {
    m_orientation->setEnabled(m_format == ReportFormat::Pdf);
    m_paperSize->setEnabled(m_format == ReportFormat::Pdf);
    m_browse->setEnabled(m_format.has_value());
    m_ok->setEnabled(m_format && !m_fileName->text().trimmed().isEmpty());
}

void CRptGenerate::accept() {
    if (!m_ok->isEnabled())
        return;
    StoreSettings();
    const ReportSettings settings{.path = ResolveReportPath(m_fileName->text(), *m_format, m_survey.FilePath()),
                                  .format = *m_format,
                                  .imageSize = m_resolution->currentData().toInt(),
                                  .reduceColors = m_colors->currentText() == "256",
                                  .paper = static_cast<PaperSize>(m_paperSize->currentIndex()),
                                  .landscape = m_orientation->currentIndex() == 1};
    if (!MakeFolderFor(settings.path))
        return;
    if (QFileInfo(settings.path).isFile() &&
        ShowMessageBoxAt(this, kNoMessagePoint, settings.path + " already exists.  Do you want to replace it?",
                         QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    if (m_beforeGenerating)
        m_beforeGenerating();
    Generate(settings);
    QDialog::accept();
}

bool CRptGenerate::MakeFolderFor(const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    if (QFileInfo(folder).isDir())
        return true;
    // As a save dialog would, offer to make the folder; either way the dialog stays open until the report can go
    // somewhere.
    const QString shown = QDir::toNativeSeparators(folder);
    if (!AskYesNo(this, QString("The folder %1 does not exist.  Do you want to create it?").arg(shown)))
        return false;
    if (QDir().mkpath(folder))
        return true;
    ShowWarning(this, QString("The folder %1 could not be created.  Make sure you have write permission to the folder "
                              "above it, or choose another folder.")
                          .arg(shown));
    return false;
}

void CRptGenerate::Generate(const ReportSettings& settings) {
    const Status generated = [&] {
        RenderContext context(m_survey);
        context.confirm = [this](const QString& question) { return AskYesNo(this, question); };
        const int itemCount = static_cast<int>(CheckedReportItems(m_survey.report).size());
        BusyProgress progress(context, this, "Generating report...", 0, itemCount);
        progress.SetStepsDone(0);
        return GenReport(context, settings, [&](int done) { progress.SetStepsDone(done); });
    }();

    if (!generated) {
        if (!generated.Message().isEmpty())
            ShowWarning(this, generated.Message());
        return;
    }
    // The dialog is gone by the time a viewer could say that it failed, so the main window hears of it.
    QWidget* window = parentWidget() ? parentWidget()->window() : nullptr;
    const QString shownPath = QDir::toNativeSeparators(settings.path);
    const QString word = ChoiceOf(settings.format).shortName;
    if (m_viewAfter->isChecked()) {
        ViewReport(window, settings.path, [window, shownPath, word] {
            ShowWarning(window, QString("An attempt was made to view the generated %1 report, but no program seems to "
                                        "exist to view this type of file.\n\nThe report was saved as %2.")
                                    .arg(word, shownPath));
        });
        return;
    }
    // Without a viewer opening it, the user learns here where the report went.
    const QString saved = QString("The report was saved as %1.").arg(shownPath);
    const QMessageBox::StandardButton answer = ShowMessageBoxAt(this, kNoMessagePoint, saved, QMessageBox::Information,
                                                                QMessageBox::Open | QMessageBox::Ok, QMessageBox::Ok);
    if (answer == QMessageBox::Open) {
        ViewReport(window, settings.path, [window, shownPath, word] {
            ShowWarning(window, QString("No program seems to exist to view %1 files.  The report was "
                                        "saved as %2.")
                                    .arg(word, shownPath));
        });
    }
}

void ViewReport(QWidget* watcher, const QString& path, const std::function<void()>& noViewer) {
    // The desktop's opener is run here rather than started detached, because only its exit status tells whether any
    // program took the file; started detached, a missing viewer is reported on the terminal alone.
    // Owned by the watcher, so that nothing is said once it is gone.
    auto* opener = new QProcess(watcher ? static_cast<QObject*>(watcher) : qApp);
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(opener, &QProcess::errorOccurred, opener, [opener, noViewer](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        opener->deleteLater();
        noViewer();
    });
    QObject::connect(opener, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), opener,
                     [opener, noViewer](int exitCode, QProcess::ExitStatus status) {
                         opener->deleteLater();
                         if (status == QProcess::NormalExit && exitCode != 0)
                             noViewer();
                     });
    opener->start("xdg-open", {path});
}
