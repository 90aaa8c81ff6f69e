// Writes the report templates into the folder given, at build time.

#include "app/document/CZubDoc.h"
#include "app/document/sample/SampleReport.h"
#include "app/shell/base/ToolArguments.h"

#include <QCoreApplication>
#include <QDir>

#include <iostream>

int main(int argc, char** argv) {
    if (const ToolCall call = ReadToolCall(argc, argv, 1); call != ToolCall::Files) {
        (call == ToolCall::Help ? std::cout : std::cerr) << "usage: make_report_templates FOLDER\n";
        return call == ToolCall::Help ? 0 : 2;
    }
    const QCoreApplication application(argc, argv);
    const QDir folder(QCoreApplication::arguments()[1]);
    folder.mkpath(".");
    for (const auto& [name, contents] : MakeReportTemplates()) {
        CZubDoc file;
        file.Replace(contents);
        if (const Status saved = file.Save(folder.filePath(name)); !saved) {
            std::cerr << saved.Message().toStdString() << '\n';
            return 1;
        }
    }
}
