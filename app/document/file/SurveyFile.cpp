#include "app/document/file/SurveyFile.h"

#include "app/document/CZubDoc.h"
#include "app/document/PlanImageSize.h"
#include "app/document/file/ReducedPlan.h"
#include "app/document/file/SurveyXml.h"
#include "app/document/file/Zip.h"
#include "app/shell/base/Files.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

namespace {

constexpr const char* kSurveyEntry = "SurveyData.xml";
constexpr const char* kReportEntry = "ReportData.xml";
constexpr const char* kPngPlanEntry = "SurveyMap1.png";
constexpr const char* kJpegPlanEntry = "SurveyMap1.jpg";
constexpr QLatin1String kImageFolder("images/", 7);
constexpr qint64 kLargestFile = qint64{1} << 30;

Status ReadArchive(const QString& path, ZipEntries& entries) {
    QFile file(path);
    if (!FileExists(path))
        return Status::Failure(QObject::tr("there is no such file"));
    if (!file.open(QIODevice::ReadOnly))
        return Status::Failure(file.errorString());
    if (file.size() > kLargestFile)
        return Status::Failure(QObject::tr("it is too large to be a survey"));
    const QByteArray bytes = file.readAll();
    if (bytes.startsWith("Product:") || bytes.startsWith("FileType"))
        return Status::Failure(QObject::tr("it is in the old text format, which this version does not read"));
    if (!bytes.startsWith("PK"))
        return Status::Failure(QObject::tr("it is not a survey file"));
    return Unzip(bytes, entries);
}

/// A file that we would refuse must never replace one that opens.
Status CheckReadable(const QByteArray& archive) {
    ZipEntries entries;
    SurveyData survey;
    const Status status = Unzip(archive, entries);
    return status ? ReadSurveyXml(entries[kSurveyEntry], survey) : status;
}

/// A stored plan gets the limit that an imported one gets, or every map and report would decode it whole: reduced as
/// the importer reduces it, or refused when it could not be decoded at all. An image that does not read is left to
/// the views, which show no plan.
Status FitStoredPlan(QByteArray& encoded, QString& note) {
    QBuffer buffer(&encoded);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    const QSize fitted = ReducedPlanSize(size);
    if (!size.isValid() || fitted == size)
        return Status::Ok();
    const QString pixels = QObject::tr("%1 x %2 pixels").arg(size.width()).arg(size.height());
    if (!CanDecodePlanImage(size))
        return Status::Failure(QObject::tr("its floor plan of %1 is too large to hold").arg(pixels));
    const QByteArray format = reader.format();
    // Decoded whole and then reduced, a plan of this size would take several times the memory of the reduced one.
    QString fault;
    const QImage image = DecodeReducedPlan(encoded, fitted, fault);
    if (image.isNull())
        return Status::Failure(QObject::tr("its floor plan of %1 can't be reduced: %2").arg(pixels, fault));
    QByteArray reduced;
    QBuffer output(&reduced);
    output.open(QIODevice::WriteOnly);
    if (!image.save(&output, format))
        return Status::Failure(QObject::tr("its floor plan of %1 is too large to hold").arg(pixels));
    encoded = reduced;
    note = QObject::tr("Its floor plan of %1 was reduced to %2 x %3 pixels, as an imported one would be.")
               .arg(pixels)
               .arg(fitted.width())
               .arg(fitted.height());
    return Status::Ok();
}

} // namespace

Status ReadSurveyFile(const QString& path, SurveyData& survey, QString* warning) {
    const auto refuse = [&path](const QString& fault) {
        return Status::Failure(QObject::tr("%1 could not be opened: %2.").arg(path, fault));
    };
    ZipEntries entries;
    if (const Status status = ReadArchive(path, entries); !status)
        return refuse(status.Message());
    if (!entries.contains(kSurveyEntry))
        return refuse(QObject::tr("it holds no %1").arg(kSurveyEntry));
    if (const Status status = ReadSurveyXml(entries[kSurveyEntry], survey); !status)
        return refuse(QString("%1, %2").arg(kSurveyEntry, status.Message()));

    if (entries.contains(kReportEntry) && !survey.report.SetDoc(entries[kReportEntry]) && warning)
        *warning = QObject::tr("The report definition in %1 is damaged, so the survey was opened with an empty report. "
                               "Saving over this file will drop the damaged one.")
                       .arg(path);
    for (const auto& [name, bytes] : entries) {
        if (name == kPngPlanEntry || name == kJpegPlanEntry)
            survey.mapImage = bytes;
        else if (name.startsWith(kImageFolder) && !name.endsWith('/'))
            survey.reportImages[name.mid(kImageFolder.size())] = bytes;
    }
    QString note;
    if (const Status fitted = FitStoredPlan(survey.mapImage, note); !fitted)
        return refuse(fitted.Message());
    if (!note.isEmpty() && warning)
        *warning += (warning->isEmpty() ? "" : "\n") + QObject::tr("%1: %2").arg(path, note);
    return Status::Ok();
}

Status WriteSurveyFile(const QString& path, const SurveyData& survey) {
    CXMarkup report = survey.report;
    RemoveEmptyElements(report);

    ZipEntries entries{{kSurveyEntry, WriteSurveyXml(survey)}, {kReportEntry, report.GetDoc()}};
    if (!survey.mapImage.isEmpty())
        entries[survey.mapImage.startsWith("\xFF\xD8") ? kJpegPlanEntry : kPngPlanEntry] = survey.mapImage;
    const QSet<QString> used = CZubDoc::UsedImageNames(report);
    for (const auto& [name, bytes] : survey.reportImages)
        if (used.contains(name))
            entries[kImageFolder + name] = bytes;

    const QByteArray archive = Zip(entries);
    entries.clear();
    const Status readable = CheckReadable(archive);
    if (readable)
        return WriteFileAtomically(path, archive);

    QString message = QObject::tr("%1 was not written, because it could not be opened again: %2.\n"
                                  "Take back the change that caused this, and save again.")
                          .arg(path, readable.Message());
    // If the cause can't be found, a day's readings can still be had from the XML.
    if (const QString rescue = path + ".rescue.zip"; WriteFileAtomically(rescue, archive))
        message += QObject::tr("\nMeanwhile your work is kept in %1.").arg(rescue);
    return Status::Failure(message);
}
