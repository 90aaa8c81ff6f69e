#include "app/mapview/CSetNorth.h"

#include "app/mapview/scene/MarkerPictures.h"

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

namespace {

constexpr int FullTurn = 360;
constexpr int QuarterTurn = 90;
constexpr int SnapDegrees = 3;

/// Each dialog opens where the last one was closed.
std::optional<QPoint> lastCentre;

int Normalised(int degrees) {
    return (degrees % FullTurn + FullTurn) % FullTurn;
}

/// Whole degrees clockwise from straight up.
int AngleOf(QPoint fromCentre) {
    if (fromCentre.isNull())
        return FullTurn / 2;
    return Normalised(qFloor(qRadiansToDegrees(std::atan2(fromCentre.x(), -fromCentre.y()))));
}

} // namespace

CSetNorthCtrl::CSetNorthCtrl(const QImage& floorPlan, QWidget* parent) : QLabel(parent), m_floorPlan(floorPlan) {
    setMinimumSize(MarkerRect(MarkerPicture::Compass).size().toSize());
}

void CSetNorthCtrl::SetOffset(int offset) {
    m_offset = Normalised(offset);
    emit OffsetUpdated(m_offset);
    update();
}

void CSetNorthCtrl::TurnTo(int pointerAngle) {
    if (m_lastAngle && pointerAngle != *m_lastAngle) {
        const int turned = Normalised(m_offset + pointerAngle - *m_lastAngle);
        const int nearestQuarter = (turned + QuarterTurn / 2) / QuarterTurn * QuarterTurn;
        if (std::abs(turned - nearestQuarter) <= SnapDegrees) {
            // The reference angle stays, so that small moves add up until they break free.
            SetOffset(nearestQuarter);
            return;
        }
        SetOffset(turned);
    }
    m_lastAngle = pointerAngle;
}

void CSetNorthCtrl::SetDragging(bool dragging) {
    m_dragging = dragging;
    m_lastAngle.reset();
    setCursor(dragging ? Qt::ClosedHandCursor : Qt::ArrowCursor);
}

void CSetNorthCtrl::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        SetDragging(true);
}

void CSetNorthCtrl::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragging)
        TurnTo(AngleOf(event->pos() - QPoint(width() / 2, height() / 2)));
}

void CSetNorthCtrl::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        SetDragging(false);
}

void CSetNorthCtrl::paintEvent(QPaintEvent*) {
    const QSize room = size() * devicePixelRatioF();
    if (!m_floorPlan.isNull() && m_background.width() != room.width() && m_background.height() != room.height())
        m_background = m_floorPlan.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSize shown = m_background.size() / devicePixelRatioF();
    const QPoint corner((width() - shown.width()) / 2, (height() - shown.height()) / 2);
    painter.drawImage(QRect(corner, shown), m_background);
    painter.translate(width() / 2, height() / 2);
    painter.rotate(m_offset);
    DrawMarker(painter, MarkerPicture::Compass);
}

CSetNorth::CSetNorth(int offset, const QImage& floorPlan, QWidget* parent)
    : QDialog(parent), m_compass(new CSetNorthCtrl(floorPlan, this)) {
    setWindowTitle(tr("Set Survey Map's Orientation"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowSystemMenuHint, false);
    resize(602, 494);

    auto* instruction = new QLabel(tr("Click and drag to rotate compass to indicate which direction is north"));
    instruction->setAlignment(Qt::AlignCenter);
    auto* offsetLabel = new QLabel;
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(offsetLabel);
    bottom->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(instruction);
    layout->addWidget(m_compass, 4);
    layout->addLayout(bottom);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_compass, &CSetNorthCtrl::OffsetUpdated, offsetLabel,
            [offsetLabel](int degrees) { offsetLabel->setText(tr("North Offset: %1 degrees").arg(degrees)); });
    m_compass->SetOffset(offset);
}

CSetNorth::~CSetNorth() {
    lastCentre = pos() + rect().center();
}

void CSetNorth::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!lastCentre && parentWidget())
        lastCentre = parentWidget()->mapToGlobal(parentWidget()->rect().center());
    KeepCentred();
}

void CSetNorth::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (isVisible())
        KeepCentred();
}

void CSetNorth::KeepCentred() {
    if (lastCentre && QGuiApplication::screenAt(*lastCentre))
        move(*lastCentre - rect().center());
}
