#include "app/shell/widgets/CPropertiesSheet.h"

#include "app/shell/base/CConfig.h"
#include "app/shell/widgets/DialogButtons.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

CPropertiesSheet::CPropertiesSheet(const _SurveyProps& props, QWidget* parent) : QDialog(parent), m_original(props) {
    setWindowTitle(tr("Survey Properties"));
    m_notes = new QPlainTextEdit(props.notes);
    m_notes->setObjectName("notes");
    m_notes->setTabChangesFocus(true);

    auto* pages = new QTabWidget;
    pages->addTab(MapPage(), tr("&Map"));
    pages->addTab(NamePage(), tr("&Name"));
    pages->addTab(LocationPage(), tr("&Location"));
    pages->addTab(m_notes, tr("No&tes"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addWidget(MakeDialogButtons(*this, "SurveyProperties"));
    setMinimumWidth(fontMetrics().averageCharWidth() * 75);
}

QLineEdit* CPropertiesSheet::TextField(QString _SurveyProps::*field, const char* name) {
    auto* edit = new QLineEdit(m_original.*field);
    edit->setObjectName(name);
    m_fields.emplace_back(field, edit);
    return edit;
}

QWidget* CPropertiesSheet::MapPage() {
    auto* intro = new QLabel(tr("Choose the floor plan: a picture, or a PDF document. The survey keeps its own copy."));
    intro->setWordWrap(true);
    m_image = TextField(&_SurveyProps::imageFilenameOriginal, "imageFile");
    auto* browse = new QPushButton(tr("&Browse..."));
    browse->setAutoDefault(false);
    m_scale = new QLabel;
    m_scale->setWordWrap(true);
    connect(browse, &QPushButton::clicked, this, &CPropertiesSheet::BrowseForImage);
    connect(m_image, &QLineEdit::textChanged, this, &CPropertiesSheet::ShowScale);
    ShowScale();

    auto* row = new QHBoxLayout;
    row->addWidget(m_image);
    row->addWidget(browse);
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    form->addRow(intro);
    form->addRow(tr("Image file:"), row);
    form->addRow(tr("Scale:"), m_scale);
    return page;
}

QWidget* CPropertiesSheet::NamePage() {
    const QDate date = QDate::fromString(m_original.date, "yyyy/M/d");
    const QTime time = QTime::fromString(m_original.time, "H:m");
    m_date = new QDateEdit(date.isValid() ? date : QDate::currentDate());
    m_date->setDisplayFormat("yyyy/MM/dd");
    m_date->setCalendarPopup(true);
    m_time = new QTimeEdit(time.isValid() ? time : QTime::currentTime());
    m_time->setDisplayFormat("HH:mm");
    // Only an edit replaces the stored texts, which may be "current".
    connect(m_date, &QDateEdit::dateChanged, this,
            [this](QDate day) { m_original.date = QLocale::c().toString(day, "yyyy/MM/dd"); });
    connect(m_time, &QTimeEdit::timeChanged, this,
            [this](QTime clock) { m_original.time = QLocale::c().toString(clock, "HH:mm"); });

    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    form->addRow(tr("&Survey name:"), TextField(&_SurveyProps::surveyName, "surveyName"));
    form->addRow(tr("Com&pany:"), TextField(&_SurveyProps::company, "company"));
    form->addRow(tr("Cont&act:"), TextField(&_SurveyProps::contact, "contact"));
    form->addRow(tr("Sur&veyor:"), TextField(&_SurveyProps::surveyor, "surveyor"));
    form->addRow(tr("&Date:"), m_date);
    form->addRow(tr("T&ime:"), m_time);
    return page;
}

QWidget* CPropertiesSheet::LocationPage() {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    form->addRow(tr("&Address:"), TextField(&_SurveyProps::address, "address"));
    form->addRow(tr("&Building:"), TextField(&_SurveyProps::building, "building"));
    form->addRow(tr("&Floor:"), TextField(&_SurveyProps::floor, "floor"));
    form->addRow(tr("A&rea:"), TextField(&_SurveyProps::area, "area"));
    return page;
}

void CPropertiesSheet::BrowseForImage() {
    QStringList patterns{"*.pdf"};
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << "*." + format;
    const QString path = QFileDialog::getOpenFileName(this, tr("Choose Floor Plan"), m_image->text(),
                                                      tr("Floor Plans (%1);;All Files (*)").arg(patterns.join(' ')),
                                                      nullptr, QFileDialog::HideNameFilterDetails);
    if (path.isEmpty())
        return;
    m_browsed = true;
    m_image->setText(path);
    ShowScale();
}

bool CPropertiesSheet::ImageChosen() const {
    return m_browsed || m_image->text() != m_original.imageFilenameOriginal;
}

void CPropertiesSheet::ShowScale() {
    if (!m_original.scaleConfirmed || ImageChosen()) {
        m_scale->setText(tr("No scale yet. You will be asked for it next."));
        return;
    }
    const Unit unit = CConfig::GetUnits();
    const auto shown = [unit](float millimetres) { return ConvertUnits(millimetres, Unit::Millimetres, unit); };
    m_scale->setText(tr("%1 %4 per pixel; the plan measures %2 × %3 %4")
                         .arg(shown(m_original.scale), 0, 'g', 4)
                         .arg(shown(float(m_original.width)), 0, 'f', 1)
                         .arg(shown(float(m_original.height)), 0, 'f', 1)
                         .arg(unit == Unit::Feet ? tr("ft") : tr("m")));
}

_SurveyProps CPropertiesSheet::Props() const {
    _SurveyProps props = m_original;
    for (const auto& [field, edit] : m_fields)
        props.*field = edit->text();
    props.notes = m_notes->toPlainText();
    props.scaleConfirmed &= !ImageChosen();
    return props;
}
