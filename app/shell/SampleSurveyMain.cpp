// Build tool: writes the sample survey.

#include "app/document/file/SurveyFile.h"
#include "app/document/sample/SampleSurvey.h"

#include <QGuiApplication>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QGuiApplication application(argc, argv);
    if (argc != 2) {
        qCritical("usage: make_sample_survey FILE.hqs");
        return 1;
    }
    const Status status = WriteSurveyFile(QGuiApplication::arguments().at(1), MakeSampleSurvey());
    if (!status)
        qCritical("%s", qPrintable(status.Message()));
    return status ? 0 : 1;
}
