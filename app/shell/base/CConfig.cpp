#include "app/shell/base/CConfig.h"

#include <QSettings>

namespace {

struct Store : QSettings {
    Store() : QSettings(kCompanyName, kProductName) { beginGroup("Settings"); }
};

} // namespace

Unit CConfig::GetUnits() {
    return Value("Units", 0).toInt() == 0 ? Unit::Feet : Unit::Metres;
}

void CConfig::SetUnits(Unit unit) {
    SetValue("Units", static_cast<int>(unit));
}

QVariant CConfig::Value(const QString& key, const QVariant& fallback) {
    return Store().value(key, fallback);
}

void CConfig::SetValue(const QString& key, const QVariant& value) {
    Store().setValue(key, value);
}

void CConfig::Clear() {
    Store().remove({});
}
