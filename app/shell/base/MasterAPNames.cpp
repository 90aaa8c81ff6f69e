#include "app/shell/base/MasterAPNames.h"

#include "app/shell/base/CConfig.h"
#include "app/shell/base/Files.h"

#include <QFileInfo>
#include <QTextStream>

namespace {

QHash<QString, QString> ReadNames(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream lines(&file);
    lines.setCodec("UTF-8");
    QHash<QString, QString> names;
    for (QString line; lines.readLineInto(&line);) {
        const QString name = line.section(',', 1).trimmed();
        if (!name.isEmpty())
            names.insert(line.section(',', 0, 0).trimmed().toLower().replace('-', ':'), name);
    }
    return names;
}

} // namespace

MasterAPNames::MasterAPNames() {
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &MasterAPNames::LoadMasterAPNames);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &MasterAPNames::LoadMasterAPNames);
    LoadMasterAPNames();
}

void MasterAPNames::LoadMasterAPNames() {
    if (CConfig::GetMasterAPNameList().isEmpty())
        CConfig::SetMasterAPNameList(AppDataFolder() + "/HalvernAPNameMasterList.txt");
    const QFileInfo file(CConfig::GetMasterAPNameList());

    // Editors replace a file rather than rewrite it, which ends its watch; and an absent file can't be watched at all.
    if (const QStringList watched = m_watcher.files() + m_watcher.directories(); !watched.isEmpty())
        m_watcher.removePaths(watched);
    for (const QString& path : {file.absoluteFilePath(), file.absolutePath()})
        if (QFileInfo::exists(path))
            m_watcher.addPath(path);

    if (auto names = ReadNames(file.filePath()); names != m_names) {
        m_names = std::move(names);
        emit Changed();
    }
}
