#pragma once

#include <QDesktopServices>
#include <QUrl>

/// Stands in for the programs that the desktop would open files with.
class Desktop : public QObject {
    Q_OBJECT

public:
    Desktop() { QDesktopServices::setUrlHandler("file", this, "Open"); }
    ~Desktop() override { QDesktopServices::unsetUrlHandler("file"); }

    Q_INVOKABLE void Open(const QUrl& url) { opened << url.toLocalFile(); }

    QStringList opened;
};
