#pragma once

#include "app/document/CZubDoc.h"
#include "app/reports/model/ReportModel.h"
#include "app/shell/base/CConfig.h"
#include "tests/support/QtPrinting.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

/// An empty metric survey, and short ways to fill it.
class SmallSurvey : public testing::Test {
protected:
    using Options = std::vector<std::pair<QString, QString>>;

    SmallSurvey() {
        CConfig::Clear();
        CConfig::SetUnits(Unit::Metres);
        survey.New();
    }

    _APDetails& AddAP(const QString& ssid, const QString& name = {}, int channel = 6) {
        _APDetails& ap = survey.accessPoints.emplace_back();
        ap.mac = QString::asprintf("00:00:5e:00:53:%02zx", survey.accessPoints.size());
        ap.ssid = ssid;
        ap.name = name;
        ap.channel = channel;
        ap.maxRateMbps = 54;
        ap.security = Security::WPA2;
        return ap;
    }

    _DataEntry& AddPoint(int x, int y, std::vector<_APStats> readings = {}) {
        _DataEntry& entry = survey.entries.emplace_back();
        entry.x = x;
        entry.y = y;
        entry.content = ContentWiFi;
        entry.readings = std::move(readings);
        return entry;
    }

    void AddBreak() { survey.entries.push_back(_DataEntry::Break()); }

    /// A plain plan of 50 mm per pixel with its bottom-left corner at the origin.
    void SetPlan(QSize pixels, QColor color = Qt::white) {
        survey.mapImage = CZubDoc::EncodePixmap(Picture(pixels, color), "plan.png");
        survey.props.scale = 50;
        survey.props.width = 50 * pixels.width();
        survey.props.height = 50 * pixels.height();
        survey.props.upperLeft = {0, survey.props.height};
    }

    ReportItem AddItem(const QString& type, const Options& options = {}) {
        const ReportItem blank =
            ReportItem::FromText("<Item><Type>" + type + "</Type><Name>" + type + "</Name></Item>");
        ReportItem item = InsertReportItem(survey.report, blank, AtEndOfReport);
        for (const auto& [key, value] : options)
            item.Set(key, value);
        return item;
    }

    /// Puts a picture into the survey, and returns the "ImageFile" text that names it.
    QString AddPicture(QSize pixels, QColor color = Qt::blue) {
        const QString name = QString("picture%1.png").arg(survey.reportImages.size());
        survey.reportImages[CZubDoc::GetImageName(name)] = CZubDoc::EncodePixmap(Picture(pixels, color), name);
        return name;
    }

    void SetProperty(const QString& key, const QString& value) {
        CXMarkup::SetKeyValue(survey.report.EnsureProperties(), key, value);
    }

    QString ItemNames() const {
        QStringList names;
        for (const ReportItem& item : ReportItems(survey.report))
            names << item.Name();
        return names.join(' ');
    }

    QString File(const char* name) const { return QString::fromStdString(folder.File(name)); }

    static QImage Picture(QSize pixels, QColor color) {
        QImage picture(pixels, QImage::Format_RGB32);
        picture.fill(color);
        return picture;
    }

    ScratchFolder folder;
    CZubDoc survey;
};
