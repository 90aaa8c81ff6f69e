#pragma once

#include <QDialog>

#include <memory>

class CZubDoc;
class GpsReceiver;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

/// Asks for the latitude and longitude of a point of the plan, and on OK makes it the survey's GPS reference.
class CGPSLocation : public QDialog {
    Q_OBJECT
public:
    CGPSLocation(CZubDoc& document, QPoint mapPointMm, QWidget* parent);
    ~CGPSLocation() override;

    void accept() override;

private:
    void StartListening();
    void TakeFix();
    void StopListening(const QString& outcome);

    CZubDoc& m_document;
    QPoint m_mapPoint;
    std::unique_ptr<GpsReceiver> m_receiver;
    QLineEdit* m_latitude;
    QLineEdit* m_longitude;
    QPushButton* m_useReceiver;
    QLabel* m_status;
    QTimer* m_poll;
};
