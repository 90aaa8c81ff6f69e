#include "app/heatmap/ui/CLegendCtrl.h"

#include "app/document/CMapCoords.h"
#include "app/heatmap/MapSettings.h"
#include "app/heatmap/ui/LegendHandle.h"
#include "app/shell/base/CConfig.h"
#include "app/shell/base/XString.h"
#include "app/shell/widgets/Messages.h"

#include <QColorDialog>
#include <QMenu>
#include <QPainter>
#include <QtEvents>

#include <cmath>

namespace {

constexpr int kPageStep = 5;
constexpr int kCustomColorCount = 16;

/// The markers are as wide as their numbers, which stand across them, are high.
QFont LegendFont() {
    QFont font("Arial");
    font.setPointSize(7);
    font.setWeight(QFont::Normal);
    return font;
}

void StoreDefaultColors(const QString& colors) {
    if (CConfig::GetLegendUseBlendedColors())
        CConfig::SetLegendColorsBlended(colors);
    else
        CConfig::SetLegendColors(colors);
}

QString FactoryColors() {
    return CConfig::GetLegendUseBlendedColors() ? "6D4704,50E0E0,0000E0" : "6D4704,209090,000080";
}

bool Confirm(QWidget* parent, const QString& question) {
    return ShowMessageBoxAt(parent, kNoMessagePoint, question, QMessageBox::Question,
                            QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

} // namespace

std::optional<ColorRef> ChooseLegendColor(QWidget* parent, ColorRef current) {
    const QStringList triples = CConfig::GetLegendBaseColors().split('|', Qt::SkipEmptyParts);
    for (int i = 0; i < std::min(triples.size(), kCustomColorCount); ++i) {
        const auto channel = [&](int field) { return XString::GetFieldInt(triples[i], field, ','); };
        QColorDialog::setCustomColor(i, qRgb(channel(0), channel(1), channel(2)));
    }
    const QColor chosen = QColorDialog::getColor(ToQRgb(current), parent, {}, QColorDialog::DontUseNativeDialog);
    if (!chosen.isValid())
        return std::nullopt;

    QString custom;
    for (int i = 0; i < kCustomColorCount; ++i) {
        const QColor color = QColorDialog::customColor(i);
        custom += QString::asprintf("%d, %d, %d |", color.red(), color.green(), color.blue());
    }
    CConfig::SetLegendBaseColors(custom);
    return chosen == Qt::black ? 0x010101 : ToColorRef(chosen.rgb());
}

CLegendCtrl::CLegendCtrl(QWidget* parent) : QWidget(parent), m_markerSize(QFontMetrics(LegendFont()).height() | 1) {
    setFont(LegendFont());
    setFocusPolicy(Qt::StrongFocus);
    setFixedHeight(StripHeight() + QFontMetrics(LegendFont()).height() + kLegendTickLength);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void CLegendCtrl::SetModel(const LegendModel& model) {
    const std::vector<int>& ticks = model.Ticks();
    if (HasSelectedTick() && ticks != Ticks()) {
        const auto same = std::ranges::find(ticks, Ticks()[m_selectedTick]);
        m_selectedTick = same == ticks.end() ? 0 : int(same - ticks.begin());
    }
    LegendModel::operator=(model);
    update();
}

double CLegendCtrl::UnitsPerPixel() const {
    return (double(GetRange().high) - GetRange().low) / std::max(width() - 2 * LeftMargin(), 1);
}

double CLegendCtrl::XOf(double value) const {
    return LeftMargin() + (value - GetRange().low) / UnitsPerPixel();
}

QRect CLegendCtrl::MarkerRect(int index) const {
    return {int(XOf(Ticks()[index]) + 0.5) - m_markerSize / 2, 0, m_markerSize, 2 * m_markerSize};
}

void CLegendCtrl::SetUnit(const QString& unit) {
    m_unit = unit;
    update();
}

std::vector<LegendNumber> CLegendCtrl::Numbers() const {
    if (Ranges().empty())
        return {};
    return LayoutLegendNumbers(
        QFontMetrics(font()), width(), StripHeight() + kLegendTickLength, GetRange().low, GetRange().high,
        [this](double value) { return XOf(value); }, m_unit);
}

void CLegendCtrl::PaintNumbers(QPainter& painter) const {
    painter.fillRect(0, StripHeight(), width(), height() - StripHeight(), palette().window());
    painter.setPen(palette().windowText().color());
    painter.setFont(font());
    PaintLegendNumbers(painter, Numbers(), StripHeight());
}

void CLegendCtrl::PaintRanges(QPainter& painter) const {
    for (const clrRange& range : Ranges()) {
        if (range.high <= range.low)
            continue;
        const QColor start = ToQRgb(range.startColor);
        const QColor end = ToQRgb(range.endColor);
        QLinearGradient gradient(XOf(range.low), 0, XOf(range.high), 0);
        gradient.setStops({{0, start}, {1, end}});
        // The outermost colours run on into the margins, which are there for the markers.
        const int left = range.low <= float(GetRange().low) || &range == &Ranges().front() ? 0 : qRound(XOf(range.low));
        const int right = std::ceil(range.high) >= float(GetRange().high) ? width() : qRound(XOf(range.high));
        painter.fillRect(left, 0, right - left, StripHeight(), start == end ? QBrush(start) : QBrush(gradient));
    }
}

void CLegendCtrl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintRanges(painter);
    PaintNumbers(painter);
    const auto paintMarker = [&](int index) {
        const LegendHandle handle{Ticks()[index], LegendHandle::Shape::Pointer, index == m_selectedTick && hasFocus()};
        handle.Paint(painter, MarkerRect(index), palette());
    };
    for (int index = 0; index < std::ssize(Ticks()); ++index) {
        if (index != m_selectedTick)
            paintMarker(index);
    }
    if (HasSelectedTick())
        paintMarker(m_selectedTick);
}

void CLegendCtrl::NotifyOwner() {
    update();
    if (m_changed)
        m_changed();
}

void CLegendCtrl::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    for (int index = 0; index < std::ssize(Ticks()); ++index) {
        if (MarkerRect(index).contains(event->pos())) {
            m_selectedTick = index;
            m_drag = {event->x(), Ticks()[index]};
        }
    }
    setFocus();
    update();
}

void CLegendCtrl::mouseMoveEvent(QMouseEvent* event) {
    if (!m_drag || !HasSelectedTick())
        return;
    const double moved = (event->x() - m_drag->startX) * UnitsPerPixel();
    MoveTick(m_selectedTick, TruncateToInt(m_drag->startValue + std::round(moved)));
    update();
}

void CLegendCtrl::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && std::exchange(m_drag, std::nullopt))
        NotifyOwner();
}

void CLegendCtrl::keyPressEvent(QKeyEvent* event) {
    static const std::map<int, int> kSteps = {
        {Qt::Key_PageUp, -kPageStep}, {Qt::Key_PageDown, kPageStep}, {Qt::Key_Left, -1}, {Qt::Key_Right, 1}};
    int key = event->key();
    if (event->modifiers() & Qt::KeypadModifier && (key == Qt::Key_4 || key == Qt::Key_6))
        key = key == Qt::Key_4 ? Qt::Key_Left : Qt::Key_Right;
    const auto step = kSteps.find(key);
    if (step == kSteps.end() || !HasSelectedTick()) {
        QWidget::keyPressEvent(event);
        return;
    }
    MoveTick(m_selectedTick, TruncateToInt(double(Ticks()[m_selectedTick]) + step->second));
    NotifyOwner();
}

// Tab visits the markers from the lowest to the highest, and then leaves with the lowest selected again.
bool CLegendCtrl::focusNextPrevChild(bool next) {
    if (!next || !HasSelectedTick())
        return QWidget::focusNextPrevChild(next);
    int sharing = 0;
    const int above = GetNextTick(Ticks()[m_selectedTick], sharing);
    const int value = above == INT_MAX ? GetFirstTick(sharing) : above;
    m_selectedTick = int(std::ranges::find(Ticks(), value) - Ticks().begin());
    update();
    return above != INT_MAX || QWidget::focusNextPrevChild(next);
}

void CLegendCtrl::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    BuildContextMenu(menu, event->x());
    menu.exec(event->globalPos());
}

void CLegendCtrl::BuildContextMenu(QMenu& menu, int x) {
    const auto addChoice = [&](const QString& text, bool checked, auto choose) {
        QAction* action = menu.addAction(text, this, choose);
        action->setCheckable(true);
        action->setChecked(checked);
    };
    menu.addAction(tr("&Edit Color..."), this, [this, x] { EditColor(x); });
    menu.addAction(tr("Have Map Use Default &Colors"), this, [this] {
        DropOwnColors();
        NotifyOwner();
    });
    menu.addAction(tr("&Set Colors As Legend Default..."), this, &CLegendCtrl::MakeColorsDefault)
        ->setDisabled(differenceMap);
    menu.addAction(tr("&Reset Legend Colors..."), this, &CLegendCtrl::ResetDefaultColors)->setDisabled(differenceMap);
    menu.addSeparator();
    const bool blended = CConfig::GetLegendUseBlendedColors();
    addChoice(tr("Use &Blended Colors"), blended, [this] { UseBlendedColors(true); });
    addChoice(tr("Use &Distinct Colors"), !blended, [this] { UseBlendedColors(false); });
    menu.addSeparator();
    const bool light = CConfig::GetLegendDarkToLight();
    addChoice(tr("Dar&k Shades are Strongest"), !light, [this] { UseLightShadesForStrongest(false); });
    addChoice(tr("&Light Shades are Strongest"), light, [this] { UseLightShadesForStrongest(true); });
}

void CLegendCtrl::EditColor(int x) {
    if (Ranges().empty())
        return;
    const int band = BandAt(GetRange().low + (x + 0.5 - LeftMargin()) * UnitsPerPixel());
    if (const std::optional<ColorRef> color = ChooseLegendColor(this, contourColors[band])) {
        SetBandColor(band, *color);
        NotifyOwner();
    }
}

void CLegendCtrl::DropOwnColors() {
    ownColors.clear();
    contourColors = ConfiguredLegendStyle().colors;
    emit OwnColorsDropped();
}

void CLegendCtrl::MakeColorsDefault() {
    if (!Confirm(this, tr("Set the current legend colors as the default for all new heatmaps and\n"
                          "for any existing heatmap where you have not specifically set a color.")))
        return;
    if (!ownColors.isEmpty())
        StoreDefaultColors(ownColors);
    DropOwnColors();
}

void CLegendCtrl::ResetDefaultColors() {
    if (!Confirm(this, tr("Set the default colors to the ones that originally shipped with Halvern.")))
        return;
    StoreDefaultColors(FactoryColors());
    contourColors = ConfiguredLegendStyle(ownColors).colors;
    NotifyOwner();
}

void CLegendCtrl::UseBlendedColors(bool blended) {
    CConfig::SetLegendUseBlendedColors(blended);
    contourColors = ConfiguredLegendStyle(ownColors).colors;
    NotifyOwner();
}

void CLegendCtrl::UseLightShadesForStrongest(bool light) {
    CConfig::SetLegendDarkToLight(light);
    NotifyOwner();
}
