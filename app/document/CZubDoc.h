#pragma once

#include "app/document/PointIndex.h"
#include "app/document/SurveyData.h"
#include "app/shell/base/Status.h"

#include <QImage>
#include <QObject>

/// Why a report picture could not be had.
enum class ImageResult { Ok, NotFound, NotDecodable };

/// A survey: its data, what is derived from them, and its file. The window keeps one for life and replaces the
/// contents; others can be loaded beside it, for a template or a comparison.
class CZubDoc : public QObject, public SurveyData {
    Q_OBJECT
public:
    /// Starts with no survey open.
    CZubDoc();
    ~CZubDoc() override;

    /// Begins an empty survey.
    void New();
    /// Drops the survey; none is open afterwards.
    void Clear();
    /// Takes over finished data, as if read from `path`, and works out the indexes and derived readings.
    void Replace(SurveyData data, const QString& path = {});
    /// On failure the survey stays as it was. `warning` tells of something lost although the file opened.
    Status Load(const QString& path, QString* warning = nullptr);
    /// On failure the old file is whole and the survey still modified.
    Status Save(const QString& path);

    bool IsOpen() const { return m_open; }
    /// Empty for a survey that was never saved.
    const QString& FilePath() const { return m_path; }
    bool IsModified() const { return m_modified; }
    /// Ignored while no survey is open.
    void SetModifiedFlag(bool modified = true);

    /// The defaults of a new survey; the scale depends on the display unit.
    static void InitSurveyProps(_SurveyProps& props);
    void SetGPSReference(double longitude, double latitude, int xMm, int yMm);

    /// Marks the entries as placed, indexes them and grows the extent. Follow it with `RecalcEntries`.
    void AddPointsToIndex(const std::vector<_DataEntry*>& placed);
    /// Needed after a placed entry was moved or removed, before anything else here is called.
    void RebuildPointIndex();
    /// Fills in the access points that a scan missed although its neighbours heard them. After `AddPointsToIndex` only
    /// the neighbourhood of the new points is worked out again. Returns the entries whose readings changed.
    std::vector<_DataEntry*> RecalcEntries();
    /// The bounds of the placed data points; all zero without any.
    MapRect DataExtent() const { return m_extent.value_or(MapRect{}); }

    /// The name that a report picture is stored under; `imageFile` is the item's "ImageFile" text.
    static QString GetImageName(const QString& imageFile);
    /// Stores a picture that the user has just chosen, unless the survey holds it already. A bare name is looked for
    /// beside the survey file. Afterwards `releaseFile`, the picture chosen before, goes if no item needs it.
    ImageResult AddFileImage(const QString& imageFile, QImage* picture = nullptr, const QString& releaseFile = {});
    /// The stored picture, or a null one. Drawing uses this, so that a name in somebody else's survey can't pull a
    /// local file into a report.
    QImage GetFileImage(const QString& imageFile) const;
    void RemoveFileImageIfUnused(const QString& imageFile);
    static QSet<QString> UsedImageNames(const CXMarkup& report);

    /// The file is deleted when the survey is replaced or closed.
    void AddTempFile(const QString& path) { m_tempFiles.append(path); }

    /// JPEG when the file name says so, else PNG.
    static QByteArray EncodePixmap(const QImage& picture, const QString& fileName);
    static QString FormatChannel(int channel, ChannelWidth width, int secondaryChannel);
    static QString FormatChannel(const _APDetails& ap) {
        return FormatChannel(ap.channel, ap.width, ap.secondaryChannel);
    }
    static QString FormatProtocol(Protocol protocol, bool infrastructure);
    static QString FormatSecurity(Security security);

signals:
    /// The contents are about to go: drop every pointer into them.
    void AboutToBeReplaced();
    /// After New, Load, Replace and Clear.
    void Replaced();
    /// The modified flag or the path changed.
    void FileStateChanged();

private:
    void Install(SurveyData data, const QString& path, bool open);
    void DeleteTempFiles();
    std::vector<_DataEntry*> PlacedPoints();

    QString m_path;
    bool m_open = false;
    bool m_modified = false;
    QStringList m_tempFiles;

    PointIndex m_index;
    std::optional<MapRect> m_extent;
    /// The points added since readings were last derived; unset when all must be derived again.
    std::optional<std::vector<_DataEntry*>> m_added;
};
