#include "app/shell/widgets/CGPSLocation.h"

#include "app/collection/GpsReceiver.h"
#include "app/document/CZubDoc.h"
#include "app/shell/widgets/DialogButtons.h"
#include "app/shell/widgets/Messages.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cmath>

namespace {

constexpr int kPollMs = 200;

QString DegreesText(double degrees) {
    return QString::number(degrees, 'f', 7);
}

std::optional<double> ReadDegrees(const QLineEdit& edit, double limit) {
    bool ok = false;
    const double degrees = edit.text().replace(',', '.').toDouble(&ok);
    return ok && std::abs(degrees) <= limit ? std::optional(degrees) : std::nullopt;
}

} // namespace

CGPSLocation::CGPSLocation(CZubDoc& document, QPoint mapPointMm, QWidget* parent)
    : QDialog(parent), m_document(document), m_mapPoint(mapPointMm), m_latitude(new QLineEdit),
      m_longitude(new QLineEdit), m_useReceiver(new QPushButton(tr("Get from &GPS Receiver"))), m_status(new QLabel),
      m_poll(new QTimer(this)) {
    setWindowTitle(tr("Setting Latitude/Longitude Location"));
    m_latitude->setObjectName("latitude");
    m_longitude->setObjectName("longitude");
    m_useReceiver->setObjectName("useReceiver");
    m_useReceiver->setAutoDefault(false);
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);
    m_status->setAlignment(Qt::AlignTop);
    m_status->setMinimumHeight(3 * fontMetrics().lineSpacing());
    if (document.gps.IsSet()) {
        const GeoPoint here = document.gps.GeoFromMap(mapPointMm.x(), mapPointMm.y());
        m_latitude->setText(DegreesText(here.latitude));
        m_longitude->setText(DegreesText(here.longitude));
    }
    connect(m_useReceiver, &QPushButton::clicked, this, &CGPSLocation::StartListening);
    connect(m_poll, &QTimer::timeout, this, &CGPSLocation::TakeFix);

    auto* form = new QFormLayout(this);
    form->addRow(new QLabel(tr("Enter the position of the point that you clicked, in decimal degrees.\n"
                               "South and west are negative.")));
    form->addRow(tr("L&atitude:"), m_latitude);
    form->addRow(tr("L&ongitude:"), m_longitude);
    form->addRow(QString(), m_useReceiver);
    form->addRow(m_status);
    form->addRow(MakeDialogButtons(*this, "GPS"));
}

CGPSLocation::~CGPSLocation() = default;

void CGPSLocation::StartListening() {
    m_receiver = std::make_unique<GpsReceiver>();
    if (const Status status = m_receiver->OpenConfigured(); !status)
        return StopListening(status.Message());
    m_useReceiver->setEnabled(false);
    m_status->setText(tr("Waiting on GPS device..."));
    m_poll->start(kPollMs);
}

void CGPSLocation::TakeFix() {
    std::optional<GeoPoint> fix;
    if (const Status status = m_receiver->ReadFix(0, fix); !status)
        return StopListening(status.Message());
    if (!fix)
        return;
    m_latitude->setText(DegreesText(fix->latitude));
    m_longitude->setText(DegreesText(fix->longitude));
    StopListening(tr("This is the receiver's position."));
}

void CGPSLocation::StopListening(const QString& outcome) {
    m_poll->stop();
    m_receiver.reset();
    m_useReceiver->setEnabled(true);
    m_status->setText(outcome);
}

void CGPSLocation::accept() {
    const auto latitude = ReadDegrees(*m_latitude, 90);
    const auto longitude = ReadDegrees(*m_longitude, 180);
    if (!latitude || !longitude) {
        ShowWarning(this, latitude ? tr("Enter a longitude between -180 and 180.")
                                   : tr("Enter a latitude between -90 and 90."));
        (latitude ? m_longitude : m_latitude)->setFocus();
        return;
    }
    m_document.SetGPSReference(*longitude, *latitude, m_mapPoint.x(), m_mapPoint.y());
    m_document.SetModifiedFlag();
    QDialog::accept();
}
