#include "app/mapview/model/SpectrumExport.h"

#include "app/document/Spectrum.h"
#include "app/shell/base/CConfig.h"
#include "tests/support/QtPrinting.h"
#include "tests/support/TestEnvironment.h"

#include <QFileInfo>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

constexpr qint64 Minute = 60'000;

/// The first column of each row, joined by blanks.
QString Query(const QString& path, const char* sql) {
    sqlite3* database = nullptr;
    sqlite3_open_v2(qPrintable(path), &database, SQLITE_OPEN_READONLY, nullptr);
    QStringList rows;
    const auto take = [](void* list, int, char** values, char**) {
        static_cast<QStringList*>(list)->append(values[0]);
        return 0;
    };
    EXPECT_EQ(sqlite3_exec(database, sql, take, &rows, nullptr), SQLITE_OK);
    sqlite3_close(database);
    return rows.join(' ');
}

} // namespace

TEST(SpectrumExport, TakesTheWindowAroundThePointUpToALongPause) {
    SurveyData survey;
    for (const int minute : {100, 104, 106, 108, 110, 121}) {
        _DataEntry& entry = survey.entries.emplace_back();
        entry.content = minute == 108 ? ContentWiFi : ContentSpectrum;
        entry.timeMs = minute * Minute;
        entry.sweep24.assign(kSweep24Size, 180);
    }
    const auto minutes = [&](int before, int after) {
        std::vector<qint64> found;
        const _DataEntry& point = *std::next(survey.entries.begin(), 2);
        for (const WsxSweep& sweep : CollectSweepsAround(survey, point, before * Minute, after * Minute, Minute).sweeps)
            found.push_back(sweep.timeMs / Minute - 1);
        return found;
    };
    EXPECT_EQ(minutes(0, 0), std::vector<qint64>({106}));
    EXPECT_EQ(minutes(2, 3), std::vector<qint64>({104, 106}));
    EXPECT_EQ(minutes(999, 999), std::vector<qint64>({100, 104, 106, 110}));
    EXPECT_EQ(SpectrumFilePrefix("8/19/2013 10:59 AM"), "HQ_Chan_8_19_2013_10_59_AM_");
}

TEST(SpectrumExport, WritesTheViewersDatabaseOrNothing) {
    const ScratchFolder folder;
    CConfig::SetTempDir(QString::fromStdString(folder.Path()));
    QString path = "sweeps";
    ASSERT_TRUE(WriteWsxSweeps(
        {{WsxBand::GHz5, 5'000'000'000, {0, 12, 13}}, {WsxBand::GHz24, 7, Sweep(kSweep24Size, 180)}}, path));
    EXPECT_TRUE(path.endsWith(".wsx"));
    EXPECT_EQ(Query(path, "SELECT device_setting_id || ':' || milliseconds_since_epoch || ':' || hex(sweep_data) "
                          "FROM sweep"),
              "0:7:" + QString("58").repeated(kSweep24Size) + " 1:5000000000:0C00FF");
    EXPECT_EQ(Query(path, "SELECT readings_per_sweep FROM setting"), "252 676");

    const QDir written = QFileInfo(path).dir();
    path = "empty";
    EXPECT_FALSE(WriteWsxSweeps({{WsxBand::GHz24, 7, {}}}, path)) << "the table takes no sweep without data";
    EXPECT_EQ(path, "");
    EXPECT_EQ(written.entryList(QDir::Files).size(), 1);

    CConfig::SetTempDir("/proc");
    path = "unwritable";
    EXPECT_FALSE(WriteWsxSweeps({{WsxBand::GHz24, 7, Sweep(kSweep24Size, 180)}}, path));
    EXPECT_EQ(path, "");
    CConfig::Clear();
}
