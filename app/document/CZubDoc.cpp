#include "app/document/CZubDoc.h"

#include "app/document/DerivedReadings.h"
#include "app/document/file/SurveyFile.h"
#include "app/shell/base/CConfig.h"
#include "app/shell/base/Files.h"

#include <QBuffer>
#include <QDateTime>
#include <QFileInfo>
#include <QLocale>

CZubDoc::CZubDoc() {
    InitSurveyProps(props);
}

CZubDoc::~CZubDoc() {
    DeleteTempFiles();
}

void CZubDoc::InitSurveyProps(_SurveyProps& props) {
    constexpr float kTenthOfFootMm = 30.48f;
    props = {};
    if (CConfig::GetUnits() == Unit::Feet)
        props.scale = kTenthOfFootMm;
}

void CZubDoc::New() {
    SurveyData empty;
    InitSurveyProps(empty.props);
    // "current" would make a report written next week claim that the site was surveyed next week.
    const QDateTime now = QDateTime::currentDateTime();
    empty.props.date = QLocale::c().toString(now, "yyyy/MM/dd");
    empty.props.time = QLocale::c().toString(now, "HH:mm");
    Install(std::move(empty), {}, true);
}

void CZubDoc::Clear() {
    Install({}, {}, false);
}

void CZubDoc::Replace(SurveyData data, const QString& path) {
    Install(std::move(data), path, true);
}

void CZubDoc::Install(SurveyData data, const QString& path, bool open) {
    emit AboutToBeReplaced();
    DeleteTempFiles();
    static_cast<SurveyData&>(*this) = std::move(data);
    RenumberEntries();
    adapterAPs.assign(std::max(1, adapterNames.size()), {});
    for (const _DataEntry& entry : entries)
        NoteHeardAPs(entry);
    RebuildPointIndex();
    RecalcEntries();

    m_path = path;
    m_open = open;
    m_modified = false;
    emit Replaced();
    // What the views did to show the survey is nothing that the user would want to be asked about.
    m_modified = false;
    emit FileStateChanged();
}

Status CZubDoc::Load(const QString& path, QString* warning) {
    SurveyData data;
    const Status status = ReadSurveyFile(path, data, warning);
    if (status)
        Replace(std::move(data), QFileInfo(path).absoluteFilePath());
    return status;
}

Status CZubDoc::Save(const QString& path) {
    const Status status = WriteSurveyFile(path, *this);
    if (status) {
        m_path = QFileInfo(path).absoluteFilePath();
        m_modified = false;
        emit FileStateChanged();
    }
    return status;
}

void CZubDoc::SetModifiedFlag(bool modified) {
    if (!m_open || m_modified == modified)
        return;
    m_modified = modified;
    emit FileStateChanged();
}

void CZubDoc::DeleteTempFiles() {
    for (const QString& path : std::exchange(m_tempFiles, {}))
        QFile::remove(path);
}

void CZubDoc::SetGPSReference(double longitude, double latitude, int xMm, int yMm) {
    gps.gpsPosition = {longitude, latitude};
    gps.gpsMapPosition = {xMm, yMm};
}

void CZubDoc::AddPointsToIndex(const std::vector<_DataEntry*>& placed) {
    for (_DataEntry* entry : placed) {
        if (entry->IsBreak())
            continue;
        entry->placed = true;
        m_index.Add(*entry);
        if (!m_extent)
            m_extent = MapRect{entry->x, entry->y, entry->x, entry->y};
        m_extent->Include(entry->x, entry->y);
        if (m_added)
            m_added->push_back(entry);
    }
}

void CZubDoc::RebuildPointIndex() {
    m_index.Clear();
    m_extent.reset();
    m_added.reset();
    AddPointsToIndex(PlacedPoints());
}

std::vector<_DataEntry*> CZubDoc::PlacedPoints() {
    std::vector<_DataEntry*> points;
    for (_DataEntry& entry : entries)
        if (entry.IsPlacedPoint())
            points.push_back(&entry);
    return points;
}

std::vector<_DataEntry*> CZubDoc::RecalcEntries() {
    std::vector<_DataEntry*> points;
    if (m_added && !m_added->empty()) {
        QSet<_DataEntry*> seen;
        for (const _DataEntry* added : *m_added) {
            for (const PointIndex::Neighbour& neighbour : m_index.Near(added->x, added->y)) {
                if (!seen.contains(neighbour.entry))
                    points.push_back(*seen.insert(neighbour.entry));
            }
        }
    } else {
        points = PlacedPoints();
    }
    m_added.emplace();

    std::vector<_DataEntry*> changed;
    for (_DataEntry* point : points)
        if (DeriveReadings(*point, m_index))
            changed.push_back(point);
    return changed;
}

QByteArray CZubDoc::EncodePixmap(const QImage& picture, const QString& fileName) {
    const bool jpeg = fileName.endsWith("jpg", Qt::CaseInsensitive) || fileName.endsWith("jpeg", Qt::CaseInsensitive);
    QBuffer buffer;
    return picture.save(&buffer, jpeg ? "jpg" : "png") ? buffer.data() : QByteArray();
}

QString CZubDoc::FormatChannel(int channel, ChannelWidth width, int secondaryChannel) {
    switch (width) {
    case ChannelWidth::Mhz40:
        return QString("%1/40MHz").arg(channel);
    case ChannelWidth::Mhz80:
        return QString("%1/80MHz").arg(channel);
    case ChannelWidth::Mhz160:
        return QString("%1/160MHz").arg(channel);
    case ChannelWidth::Mhz80Plus80:
        return QString("%1/80MHz+%2/80MHz").arg(channel).arg(secondaryChannel);
    default:
        return QString::number(channel);
    }
}

QString CZubDoc::FormatProtocol(Protocol protocol, bool infrastructure) {
    static const QStringList letters{"", "b", "g", "a", "n", "ac"};
    return letters.value(static_cast<int>(protocol)) + (infrastructure ? "" : "/Ad hoc");
}

QString CZubDoc::FormatSecurity(Security security) {
    static const QStringList names{"Clear", "WEP", "WPA", "WPA2"};
    return names.value(static_cast<int>(security), "Unknown");
}
