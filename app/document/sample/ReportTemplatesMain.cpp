// Writes the report templates into the folder given, at build time.

#include "app/document/CZubDoc.h"
#include "app/document/sample/SampleReport.h"

#include <QCoreApplication>
#include <QDir>

#include <iostream>

int main(int argc, char** argv) {
    const QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::cerr << "usage: make_report_templates FOLDER\n";
        return 2;
    }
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
