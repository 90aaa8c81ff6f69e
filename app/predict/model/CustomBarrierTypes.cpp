#include "app/predict/model/CustomBarrierTypes.h"

#include <QFileInfo>

namespace {

/// An editor may empty the file before it writes it, which must not be taken for damage.
constexpr std::chrono::milliseconds kSettleTime(150);

bool SameLength(double a, double b) {
    return std::abs(a - b) < 0.00075; // the panel rounds to millimetres
}

bool SameMaterial(int stored, int shown) {
    return stored == kNoMaterial || shown == kNoMaterial || stored == shown;
}

void Apply(std::vector<BarrierTypeInfo>& types, const CustomTypeChange& change, BarrierTypeInfo settings) {
    const auto find = [&types](const QString& name) {
        return std::ranges::find_if(types, [&name](const BarrierTypeInfo& type) {
            return type.name.trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0;
        });
    };
    const auto named = find(change.name);
    if (change.kind == CustomTypeChange::Kind::Add) {
        settings.name = change.name.trimmed();
        if (named != types.end())
            *named = settings;
        else if (!settings.name.isEmpty())
            types.push_back(settings);
    } else if (named == types.end()) {
        return;
    } else if (change.kind == CustomTypeChange::Kind::Delete) {
        types.erase(named);
    } else if (const auto holder = find(change.newName); holder == types.end() || holder == named) {
        named->name = change.newName.trimmed();
    }
}

} // namespace

CustomBarrierTypes::CustomBarrierTypes(const QString& path) : m_path(path) {
    m_settleTimer.setSingleShot(true);
    m_settleTimer.setInterval(kSettleTime);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, &m_settleTimer, qOverload<>(&QTimer::start));
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, &m_settleTimer, qOverload<>(&QTimer::start));
    connect(&m_settleTimer, &QTimer::timeout, this, &CustomBarrierTypes::ReloadCustomBarrierNames);
    ReloadCustomBarrierNames();
}

QStringList CustomBarrierTypes::Names() const {
    QStringList names;
    for (const BarrierTypeInfo& type : m_types)
        names << type.name;
    return names;
}

int CustomBarrierTypes::FindMatch(const _Barrier& barrier, double ceilingHeight) const {
    const auto found = std::ranges::find_if(m_types, [&](const BarrierTypeInfo& type) {
        const _Barrier made = type.ToBarrier(ceilingHeight);
        return made.type == barrier.type && SameMaterial(made.horzMaterial, barrier.horzMaterial) &&
               SameMaterial(made.vertMaterial, barrier.vertMaterial) && SameLength(made.height, barrier.height) &&
               SameLength(made.thickness, barrier.thickness) && SameLength(made.elevation, barrier.elevation);
    });
    return found == m_types.end() ? -1 : int(found - m_types.begin());
}

Status CustomBarrierTypes::ApplyCustomBarrierChanges(const std::vector<CustomTypeChange>& changes,
                                                     const BarrierTypeInfo& settings) {
    std::vector<BarrierTypeInfo> types;
    if (Status read = LoadBarrierTypes(m_path, types); !read)
        return read;
    for (const CustomTypeChange& change : changes)
        Apply(types, change, settings);
    if (Status saved = SaveCustomBarrierTypes(m_path, types); !saved)
        return saved;
    // Reading it back lets the watcher's report of this very change be recognised as no news.
    const QSignalBlocker quiet(this);
    ReloadCustomBarrierNames();
    return Status::Ok();
}

void CustomBarrierTypes::ReloadCustomBarrierNames() {
    // A file that is replaced, or does not exist yet, is only noticed through its folder.
    for (const QString& path : {m_path, QFileInfo(m_path).absolutePath()}) {
        if (QFileInfo::exists(path) && !m_watcher.files().contains(path) && !m_watcher.directories().contains(path))
            m_watcher.addPath(path);
    }

    std::vector<BarrierTypeInfo> types;
    if (const Status read = LoadBarrierTypes(m_path, types); !read) {
        if (std::exchange(m_damage, read.Message()) != read.Message())
            emit Damaged();
        return;
    }
    m_damage.clear();
    if (std::exchange(m_types, types) != types)
        emit fileChanged();
}
