#include "app/mapview/CExportImage.h"

#include "app/document/CMapCoords.h"
#include "app/shell/base/CConfig.h"
#include "app/shell/base/Files.h"
#include "app/shell/widgets/Messages.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <limits>

namespace {

/// Its arrows keep to the sizes that can be exported, but any width can be typed, so that a width that is too
/// large turns OK off rather than being cut short unseen.
class WidthBox : public QSpinBox {
public:
    WidthBox() { setRange(0, std::numeric_limits<int>::max()); }

    void stepBy(int steps) override {
        setValue(std::clamp(value() + steps, 1, CExportImage::MaxSidePixels));
        selectAll();
    }

protected:
    StepEnabled stepEnabled() const override {
        StepEnabled enabled = StepNone;
        if (value() > 1)
            enabled |= StepDownEnabled;
        if (value() < CExportImage::MaxSidePixels)
            enabled |= StepUpEnabled;
        return enabled;
    }
};

/// A floor plan too large to export is proposed at the largest size; the other sources at their own.
QSize ProposedSize(CExportImage::Mode mode, QSizeF source) {
    const QSize size(TruncateToInt(source.width() + 0.5), TruncateToInt(source.height() + 0.5));
    const qint64 longer = std::max(size.width(), size.height());
    if (mode != CExportImage::Mode::SurveyMap || longer <= CExportImage::MaxSidePixels)
        return size;
    const auto reduced = [longer](qint64 side) { return int(side * CExportImage::MaxSidePixels / longer); };
    return {reduced(size.width()), reduced(size.height())};
}

} // namespace

CExportImage::CExportImage(Mode mode, QSizeF sourceSize, const QString& defaultName, Writer write, QWidget* parent)
    : QDialog(parent), m_sourceSize(sourceSize), m_defaultName(defaultName), m_write(std::move(write)),
      m_width(new WidthBox), m_height(new QLineEdit) {
    setWindowTitle(tr("Export Image"));
    auto* grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    const auto addSide = [grid](int row, const QString& label, QWidget* field) {
        grid->addWidget(new QLabel(label), row, 0);
        grid->addWidget(field, row, 1);
        grid->addWidget(new QLabel(tr("pixels")), row, 2);
    };
    addSide(0, tr("Image Width:"), m_width);
    addSide(1, tr("Image Height:"), m_height);
    m_height->setReadOnly(true);
    m_height->setFocusPolicy(Qt::NoFocus);

    const auto addOverlay = [grid, mode](const QString& label, bool checked) {
        auto* box = new QCheckBox(label);
        box->setChecked(checked);
        box->setEnabled(mode == Mode::SurveyMap);
        grid->addWidget(box, grid->rowCount(), 0, 1, 3);
        return box;
    };
    m_title = addOverlay(tr("Include Graph Title"), CConfig::GetExportImageTitle());
    m_surveyTrail = addOverlay(tr("Include Survey Trail"), CConfig::GetExportImageSurveyTrail());
    m_apLocations = addOverlay(tr("Include Est. AP Location(s)"), CConfig::GetExportImageAPLocations());
    m_apMarkers = addOverlay(tr("Include AP Markers"), CConfig::GetExportImageAPLabels());

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    grid->addWidget(buttons, grid->rowCount(), 0, 1, 3);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    const QSize proposed = ProposedSize(mode, sourceSize);
    m_width->setValue(proposed.width());
    m_height->setText(QString::number(proposed.height()));
    m_ok->setEnabled(ChosenSize().has_value());
    // The spin box keeps quiet while its text is no valid number, and OK must go off just then.
    connect(m_width->findChild<QLineEdit*>(), &QLineEdit::textChanged, this, &CExportImage::OnWidthChange);
    connect(m_width, &QSpinBox::textChanged, this, &CExportImage::OnWidthChange);
}

QString CExportImage::DefaultName(const QString& surveyPath, const QString& reportItemType) {
    static const QMap<QString, QString> suffixes = {{"heatmap", "Heatmap"},      {"heatmap_noise", "InterferenceMap"},
                                                    {"heatmap_diff", "DiffMap"}, {"ap_coverage", "APCoverage"},
                                                    {"ch_map", "ChMap"},         {"data_rate_map", "RateMap"},
                                                    {"survey_map", "Map"},       {"value_chart", "ValueChart"}};
    QStringList parts = {RemoveFileExt(ExtractFileName(surveyPath)), suffixes.value(reportItemType)};
    // The name of an untitled survey must not begin with "-".
    parts.removeAll({});
    return parts.join('-');
}

void CExportImage::OnWidthChange() {
    const double ratio = m_sourceSize.width() > 0 ? m_sourceSize.height() / m_sourceSize.width() : 1;
    m_height->setText(QString::number(TruncateToInt(locale().toInt(m_width->cleanText()) * ratio + 0.5)));
    m_ok->setEnabled(ChosenSize().has_value());
}

std::optional<QSize> CExportImage::ChosenSize() const {
    const QSize size(locale().toInt(m_width->cleanText()), m_height->text().toInt());
    if (size.isEmpty() || size.width() > MaxSidePixels || size.height() > MaxSidePixels)
        return std::nullopt;
    return size;
}

void CExportImage::accept() {
    const std::optional<QSize> size = ChosenSize();
    if (!size)
        return;
    QFileDialog chooser(this, windowTitle());
    chooser.setAcceptMode(QFileDialog::AcceptSave);
    chooser.setNameFilters({tr("Image Files (*.png *.jpg *.jpeg *.bmp)"), tr("PNG Images (*.png)"),
                            tr("JPEG Images (*.jpg *.jpeg)"), tr("Windows Bitmap (*.bmp)"), tr("All Files (*)")});
    chooser.setDefaultSuffix("png");
    if (!m_defaultName.isEmpty())
        chooser.selectFile(m_defaultName + ".png");
    if (chooser.exec() == Accepted) {
        const ExportOverlays overlays{m_title->isChecked(), m_surveyTrail->isChecked(), m_apLocations->isChecked(),
                                      m_apMarkers->isChecked()};
        if (!m_write({chooser.selectedFiles().value(0), *size, overlays}))
            ShowWarning(this, tr("Exporting the file failed."));
        CConfig::SetExportImageTitle(overlays.title);
        CConfig::SetExportImageSurveyTrail(overlays.surveyTrail);
        CConfig::SetExportImageAPLocations(overlays.apLocations);
        CConfig::SetExportImageAPLabels(overlays.apMarkers);
    }
    QDialog::accept();
}
