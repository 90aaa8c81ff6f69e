#pragma once

#include "app/document/plan/Catalogues.h"
#include "app/predict/model/CustomTypeChange.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

/// The user's own barrier types, kept in step with their file, which other programs and other copies of this one may
/// change.
class CustomBarrierTypes : public QObject {
    Q_OBJECT
public:
    explicit CustomBarrierTypes(const QString& path);

    const std::vector<BarrierTypeInfo>& Types() const { return m_types; }
    QStringList Names() const;
    /// Why the file could not be read; empty when it could.
    const QString& Damage() const { return m_damage; }

    /// The index of the first type with the barrier's settings, or -1.
    int FindMatch(const _Barrier& barrier, double ceilingHeight) const;

    /// Applies the changes and saves the file; added types get `settings`. A damaged file is not overwritten, and after
    /// a failure the list is as it was.
    Status ApplyCustomBarrierChanges(const std::vector<CustomTypeChange>& changes, const BarrierTypeInfo& settings);

signals:
    /// The list is another, because the file was changed from outside.
    void fileChanged();
    void Damaged();

private:
    void ReloadCustomBarrierNames();

    QString m_path;
    std::vector<BarrierTypeInfo> m_types;
    QString m_damage;
    QFileSystemWatcher m_watcher;
    QTimer m_settleTimer;
};
