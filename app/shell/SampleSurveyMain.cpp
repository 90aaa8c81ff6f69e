// Build tool: writes the sample survey.

#include "app/document/file/SurveyFile.h"
#include "app/document/sample/SampleSurvey.h"
#include "app/shell/base/ToolArguments.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv) {
    if (const ToolCall call = ReadToolCall(argc, argv, 1); call != ToolCall::Files) {
        std::fputs("usage: make_sample_survey FILE.hqs\n", call == ToolCall::Help ? stdout : stderr);
        return call == ToolCall::Help ? 0 : 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QGuiApplication application(argc, argv);
    const Status status = WriteSurveyFile(QGuiApplication::arguments().at(1), MakeSampleSurvey());
    if (!status)
        qCritical("%s", qPrintable(status.Message()));
    return status ? 0 : 1;
}
