#include "app/mapview/CSetScale.h"

#include "app/mapview/CMapView.h"
#include "app/mapview/model/SurveyEdits.h"
#include "app/shell/base/CConfig.h"
#include "app/shell/widgets/DialogButtons.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>

namespace {

enum ScaleMode { Interactively, Manually };

const QString DontAskUndoKey = QStringLiteral("SetScaleDontAskUndo");
constexpr int MaxPixelDigits = 5;
constexpr int MarkerClearancePixels = 30;
constexpr int TitleBarPixels = 30;

QString WithoutTrailingZeros(double value, int decimals) {
    return QString::number(value, 'f', decimals).remove(QRegularExpression("\\.?0+$"));
}

QString ScaleText(float value) {
    return WithoutTrailingZeros(value, value >= 100 ? 3 : 4);
}

double Number(const QLineEdit* field) {
    return field->text().toDouble();
}

int WholeNumber(const QLineEdit* field) {
    return field->text().section('.', 0, 0).toInt();
}

} // namespace

CSetScale::CSetScale(CZubDoc& survey, CMapView& view)
    : QDialog(&view), m_survey(survey), m_view(view), m_unit(CConfig::GetUnits()) {
    setWindowTitle(tr("Set Survey Map Scale"));
    setAttribute(Qt::WA_DeleteOnClose);
    BuildControls();

    const _SurveyProps& props = survey.props;
    const auto shown = [this](float mm) { return ScaleText(ConvertUnits(mm, Unit::Millimetres, m_unit)); };
    Fill(m_scale, shown(props.scale));
    Fill(m_length, props.scaleDistance > 0 ? shown(props.scaleDistance) : QString());
    Fill(m_pixels, props.scalePixels > 0 ? QString::number(props.scalePixels) : QString());
    ApplyMode();
    Place();

    connect(m_interactive, &QRadioButton::toggled, this, &CSetScale::ApplyMode);
    connect(m_length, &QLineEdit::textChanged, this, &CSetScale::ComputeScale);
    connect(m_pixels, &QLineEdit::textChanged, this, &CSetScale::ComputeScale);
    connect(m_scale, &QLineEdit::textChanged, this, &CSetScale::ComputeLength);
    connect(&view.Scene().ScaleLine(), &SetScaleLine::SetScaleItemMoved, this, &CSetScale::onSetScaleItemMoved);
    m_length->setFocus();
    m_length->selectAll();
}

void CSetScale::BuildControls() {
    const bool feet = m_unit == Unit::Feet;
    auto* grid = new QGridLayout(this);
    const auto addWide = [grid](auto* widget) {
        grid->addWidget(widget, grid->rowCount(), 0, 1, 3);
        return widget;
    };
    const auto addField = [grid](const QString& label, const char* name) {
        auto* field = new QLineEdit;
        field->setObjectName(name);
        grid->addWidget(new QLabel(label), grid->rowCount(), 0);
        grid->addWidget(field, grid->rowCount() - 1, 1);
        return field;
    };
    const auto addText = [&](int lines) {
        QLabel* label = addWide(new QLabel);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignTop);
        label->setMinimumHeight(lines * fontMetrics().lineSpacing());
        return label;
    };

    m_interactive = addWide(new QRadioButton(tr("Set Interactively")));
    QRadioButton* manual = addWide(new QRadioButton(tr("Set Manually")));
    (CConfig::GetScaleInteractively() == Manually ? manual : m_interactive)->setChecked(true);
    m_instruction = addText(3);
    m_length = addField(feet ? tr("Length in Feet") : tr("Length in Meters"), "length");
    m_pixels = addField(tr("Length in Pixels:"), "pixels");
    m_pixels->setMaxLength(MaxPixelDigits);
    m_scale = addField(tr("Scale:"), "scale");
    grid->addWidget(new QLabel(feet ? tr("ft / pixel") : tr("m / pixel")), grid->rowCount() - 1, 2);
    const QSize plan = m_view.Scene().FloorPlan().size();
    addWide(new QLabel(tr("%1 x %2 (W x H)").arg(plan.width()).arg(plan.height())));
    m_problem = addText(1);
    m_problem->setStyleSheet("color: #c02020");

    QDialogButtonBox* buttons = addWide(MakeDialogButtons(*this, "Scale"));
    m_ok = buttons->button(QDialogButtonBox::Ok);
}

void CSetScale::Place() {
    adjustSize();
    const QPoint remembered(CConfig::GetSetScaleX(), CConfig::GetSetScaleY());
    if (QGuiApplication::screenAt(remembered)) {
        move(remembered);
        return;
    }
    // The markers start in the middle of the map, so the dialog keeps below them.
    const QPoint centre = m_view.mapToGlobal(m_view.rect().center());
    const int top = m_interactive->isChecked() ? centre.y() + MarkerClearancePixels : centre.y() - height() / 2;
    const int lowestTop = m_view.screen()->availableGeometry().bottom() - height() - TitleBarPixels;
    move(centre.x() - width() / 2, std::min(top, lowestTop));
}

void CSetScale::ApplyMode() {
    const bool interactive = m_interactive->isChecked();
    for (QLineEdit* field : {m_pixels, m_scale}) {
        field->setReadOnly(interactive);
        field->setFrame(!interactive);
        field->setStyleSheet(interactive ? "background: transparent" : "");
    }
    if (interactive) {
        m_instruction->setText(tr("Move the two green markers to get the length in pixels then enter the length of the "
                                  "line in feet or meters."));
        m_view.UpdateSetScaleLine();
        Fill(m_pixels, QString::number(m_view.SetScaleLinePixels()));
        ComputeLength();
    } else {
        m_instruction->setText(
            tr("Enter the length of a map segment in feet (or meters) and in pixels.  Or just enter the scale."));
        m_view.Scene().ScaleLine().Hide();
        if (WholeNumber(m_pixels) != 0 && !m_length->text().isEmpty())
            ComputeScale();
    }
}

/// The scale stays as it is, and the length shows what the line measures at that scale, until the user types it.
void CSetScale::onSetScaleItemMoved() {
    Fill(m_pixels, QString::number(m_view.SetScaleLinePixels()));
    ComputeLength();
}

void CSetScale::ComputeScale() {
    const int pixels = WholeNumber(m_pixels);
    Fill(m_scale, ScaleText(pixels == 0 ? 0 : static_cast<float>(Number(m_length) / pixels)));
}

void CSetScale::ComputeLength() {
    Fill(m_length, WithoutTrailingZeros(Number(m_scale) * WholeNumber(m_pixels), 4));
}

/// Sets a field without working out the others from it.
void CSetScale::Fill(QLineEdit* field, const QString& text) {
    const QSignalBlocker quiet(field);
    field->setText(text);
    m_problem->setText(Problem());
    m_ok->setEnabled(m_problem->text().isEmpty());
}

QString CSetScale::Problem() const {
    static const QRegularExpression decimal(QRegularExpression::anchoredPattern("[0-9]*\\.?[0-9]*"));
    for (const QLineEdit* field : {m_length, m_pixels, m_scale}) {
        if (!decimal.match(field->text().trimmed()).hasMatch())
            return tr("Use only digits and one \".\".");
    }
    if (!(Millimetres(m_scale) > 0))
        return tr("The scale must be above zero.");
    if (!CanRescale(m_survey, Millimetres(m_scale)) || !std::isfinite(Millimetres(m_length)))
        return tr("This would make the map too large.");
    return {};
}

float CSetScale::Millimetres(const QLineEdit* field) const {
    return ConvertUnits(static_cast<float>(Number(field)), m_unit, Unit::Millimetres);
}

std::optional<bool> CSetScale::ConfirmChange() {
    QMessageBox::StandardButton stay = QMessageBox::Yes;
    if (!m_survey.entries.empty() || !m_survey.markers.empty()) {
        const QString question = tr("The Scale changed.\n\nDo you want to make the data point locations stay at the "
                                    "same place on the map?\n(Say 'No' only if the data points are currently in the "
                                    "wrong place.)");
        stay = ShowMessageBoxAt(this, kNoMessagePoint, question, QMessageBox::Question,
                                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (stay == QMessageBox::Cancel)
            return std::nullopt;
    }
    if (m_view.HasUndoCommands() && !CConfig::Value(DontAskUndoKey, false).toBool()) {
        bool dontAskAgain = false;
        if (ShowMessageBoxAt(&m_view, kNoMessagePoint, tr("Set Scale cannot be undone.  Continue?"),
                             QMessageBox::Warning, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok,
                             &dontAskAgain) == QMessageBox::Cancel)
            return std::nullopt;
        CConfig::SetValue(DontAskUndoKey, dontAskAgain);
    }
    return stay == QMessageBox::Yes;
}

void CSetScale::accept() {
    if (!Problem().isEmpty())
        return;
    const float scaleMm = Millimetres(m_scale);
    if (!qFuzzyCompare(scaleMm, m_survey.props.scale)) {
        const std::optional<bool> movePoints = ConfirmChange();
        if (!movePoints)
            return;
        m_view.ApplyNewScale(*movePoints, scaleMm);
    }
    CConfig::SetScaleInteractively(m_interactive->isChecked() ? Interactively : Manually);
    m_survey.props.scaleDistance = Millimetres(m_length);
    m_survey.props.scalePixels = WholeNumber(m_pixels);
    m_survey.props.scaleConfirmed = true;
    m_survey.SetModifiedFlag();
    QDialog::accept();
}

void CSetScale::done(int result) {
    CConfig::SetSetScaleX(x());
    CConfig::SetSetScaleY(y());
    m_view.Scene().ScaleLine().Hide();
    QDialog::done(result);
}
