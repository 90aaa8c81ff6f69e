#include "app/shell/base/Files.h"

#include "app/shell/base/CConfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>
#include <mutex>

#include <unistd.h>

namespace {

int LastSeparator(const QString& path) {
    return std::max({path.lastIndexOf('/'), path.lastIndexOf('\\'), path.lastIndexOf(':')});
}

int ExtensionDot(const QString& path) {
    const int dot = path.lastIndexOf('.');
    return dot > LastSeparator(path) ? dot : -1;
}

/// One folder for the life of the process. It goes at exit unless a file in it is still wanted.
class PrivateFolder {
public:
    ~PrivateFolder() {
        if (!m_path.isEmpty())
            QDir().rmdir(m_path);
    }

    QString Path() {
        const std::lock_guard lock(m_mutex);
        const QString chosen = CConfig::GetTempDir();
        const QString prefix = QDir(chosen.isEmpty() ? QDir::tempPath() : chosen).absoluteFilePath("halvern-");
        if (!m_path.startsWith(prefix) || !QFileInfo(m_path).isDir()) {
            QTemporaryDir folder(prefix + "XXXXXX");
            folder.setAutoRemove(false);
            m_path = folder.isValid() ? folder.path() : QString();
        }
        return m_path;
    }

private:
    std::mutex m_mutex;
    QString m_path;
};

} // namespace

QString ExtractFileDir(const QString& path) {
    const int separator = LastSeparator(path);
    if (separator < 0)
        return "./";
    return path.left(path[separator] == ':' || separator == 0 ? separator + 1 : separator);
}

QString ExtractFileName(const QString& path) {
    return path.mid(LastSeparator(path) + 1);
}

QString ExtractFileExt(const QString& path) {
    const int dot = ExtensionDot(path);
    return dot < 0 ? QString() : path.mid(dot + 1);
}

QString RemoveFileExt(const QString& path) {
    return path.left(ExtensionDot(path));
}

bool FileExists(const QString& path) {
    return QFileInfo(path).isFile();
}

QString SafeFileName(const QString& name) {
    static const QRegularExpression special(R"([/\\*?:"'|<>\x00-\x1f])");
    return QString(name).replace(special, "_");
}

QString MakeUniqueFileName(const QString& folder, const QString& baseName, const QString& extension) {
    const QDir directory(folder);
    if (folder.isEmpty() || !directory.exists())
        return {};
    const QString base = SafeFileName(baseName);
    const QRegularExpression numbered("^" + QRegularExpression::escape(base) + "([0-9]{1,18})");
    qlonglong highest = 0;
    for (const QString& name : directory.entryList(QDir::Files | QDir::Hidden))
        highest = std::max(highest, numbered.match(name).captured(1).toLongLong());
    return directory.filePath(base + QString::number(highest + 1) + extension);
}

QString MakeTempFileName(const QString& baseName, const QString& extension) {
    static PrivateFolder folder;
    constexpr int kAttempts = 8; // another thread may take the name first
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const QString path = MakeUniqueFileName(folder.Path(), baseName, extension);
        if (path.isEmpty() || QFile(path).open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return path;
    }
    return {};
}

void DeleteAtNextStart(const QString& path) {
    QStringList paths = CConfig::GetTempFilesToDelete().split('|', Qt::SkipEmptyParts);
    CConfig::SetTempFilesToDelete((paths << path).join('|'));
}

void DeleteLeftoverTempFiles() {
    for (const QString& path : CConfig::GetTempFilesToDelete().split('|', Qt::SkipEmptyParts)) {
        QFile::remove(path);
        const QDir folder = QFileInfo(path).dir();
        if (folder.dirName().startsWith("halvern-"))
            QDir().rmdir(folder.path());
    }
    CConfig::SetTempFilesToDelete({});
}

QString AppDataFolder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/halvern";
    QDir().mkpath(folder);
    return folder;
}

QString DocumentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QString FolderOrDocuments(const QString& folder) {
    return QFileInfo(folder).isDir() ? folder : DocumentsFolder();
}

QString InstalledFile(const QString& name) {
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../share/halvern/" + name);
}

namespace {

/// False, with the file's error set, once the system takes no more. A full disk first takes part of a write without
/// an error, and only the next write says why; the file is unbuffered so that no flush swallows that.
bool WriteAll(QSaveFile& file, const QByteArray& bytes) {
    for (qint64 written = 0; written < bytes.size();) {
        const qint64 step = file.write(bytes.constData() + written, bytes.size() - written);
        if (step <= 0)
            return false;
        written += step;
    }
    return true;
}

} // namespace

Status WriteFileAtomically(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // Committing closes the file, which forgets an earlier error, so the reason is taken from the step that failed.
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && WriteAll(file, bytes);
    const QString reason = file.errorString();
    if (written && file.commit())
        return Status::Ok();
    const QString failure =
        QObject::tr("%1 could not be written: %2.").arg(path, written ? file.errorString() : reason);
    // Space is no help where nothing may be written at all.
    const QString folder = QFileInfo(path).absolutePath();
    if (access(QFile::encodeName(folder).constData(), W_OK) != 0 && (errno == EROFS || errno == EACCES))
        return Status::Failure(failure +
                               QObject::tr("\nThe folder %1 is read-only: choose another folder.").arg(folder));
    return Status::Failure(failure + QObject::tr("\nChoose another folder, or free some space."));
}
