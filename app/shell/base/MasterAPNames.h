#pragma once

#include <QFileSystemWatcher>
#include <QHash>
#include <QObject>

/// The user's list of access-point names, shared by all surveys: UTF-8 lines "MAC,name". Follows the file as it
/// changes.
class MasterAPNames : public QObject {
    Q_OBJECT
public:
    MasterAPNames();

    /// Reads the file that the settings name, and stores the default path there when they name none.
    void LoadMasterAPNames();

    /// Empty for an address that the list does not hold.
    QString NameOf(const QString& mac) const { return m_names.value(mac.toLower()); }

signals:
    void Changed();

private:
    QHash<QString, QString> m_names;
    QFileSystemWatcher m_watcher;
};
