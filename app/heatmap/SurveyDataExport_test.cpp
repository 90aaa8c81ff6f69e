#include "app/heatmap/SurveyDataExport.h"

#include "app/heatmap/SmallSurvey_test.h"

#include <gtest/gtest.h>

namespace {

QList<QByteArray> ReadingRows(const QByteArray& csv) {
    QList<QByteArray> rows;
    for (const QByteArray& line : csv.split('\n')) {
        if (line.startsWith("reading,"))
            rows << line.trimmed();
    }
    return rows;
}

} // namespace

TEST(SurveyDataExport, ListsEveryPointWithItsNumberAndTimeAlsoWhereNoChosenAPWasHeard) {
    SmallSurvey survey(2, 20, 10);
    survey.accessPoints[1].ssid = "Guest";
    _DataEntry& first = survey.Add(2, 5, {{0, -60}});
    first.index = 0;
    first.timeMs = 1767225600000; // 2026-01-01 00:00:00 UTC
    _DataEntry& second = survey.Add(6, 5, {{0, -65}, {1, -70}});
    second.index = 1;
    second.timeMs = 1767225600000 + 90'500; // 90.5 s later
    survey.entries.push_back(_DataEntry::Break());
    _DataEntry& spectrumOnly = survey.Add(10, 5, {});
    spectrumOnly.index = 2;
    spectrumOnly.content = ContentSpectrum;
    // Between the scan of a walk and the click that places it, a point is not yet part of the survey.
    survey.Add(14, 5, {{1, -50}}).placed = false;

    // With only the second access point chosen, the first point and the spectrum point are kept as rows without
    // readings: 11 columns before the point's number and its time, as in every other row.
    const QList<QByteArray> rows = ReadingRows(FormatSurveyDataCsv(survey, {.radius = 2}, "1"));
    EXPECT_EQ(rows, (QList<QByteArray>{"reading,2.00,5.00,,,,,,,,,1,2026-01-01T00:00:00Z",
                                       "reading,6.00,5.00,-70,2,\"\",\"Guest\",\"\",0,,measured,2,2026-01-01T00:01:30Z",
                                       "reading,10.00,5.00,,,,,,,,,3,"}));
    for (const QByteArray& row : rows)
        EXPECT_EQ(row.count(','), 12) << row.data();

    // With both chosen, each reading has its row and no point is repeated empty.
    EXPECT_EQ(ReadingRows(FormatSurveyDataCsv(survey, {.radius = 2}, "All")).size(), 1 + 2 + 1);
}
