#pragma once

#include <QCoreApplication>

/// For the fuzz targets that read images through Qt: its image plugins are found through the application, and its
/// complaints about each damaged image would bury the fuzzer's own report.
inline void StartQuietApplication(int* argc, char*** argv) {
    static const QCoreApplication application(*argc, *argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
}
