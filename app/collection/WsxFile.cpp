#include "app/collection/WsxFile.h"

#include "app/shell/base/Files.h"

#include <QFile>

#include <sqlite3.h>

#include <algorithm>
#include <memory>

namespace {

constexpr const char* Schema = R"(
CREATE TABLE l_device_type (id INTEGER PRIMARY KEY NOT NULL, name VARCHAR NOT NULL, amplitude_offset FLOAT NOT NULL,
    amplitude_resolution FLOAT NOT NULL, max_rssi INTEGER NOT NULL);
CREATE TABLE device (id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,
    device_type_id INTEGER NOT NULL REFERENCES device_type (id), serial_number VARCHAR NOT NULL);
CREATE TABLE l_device_setting_purpose (id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, name VARCHAR NOT NULL);
CREATE TABLE setting (id INTEGER PRIMARY KEY NOT NULL, name TEXT, starting_frequency_khz INTEGER NOT NULL,
    frequency_resolution_khz INTEGER NOT NULL, readings_per_sweep INTEGER NOT NULL);
CREATE TABLE device_setting (id INTEGER PRIMARY KEY NOT NULL, name TEXT,
    device_id INTEGER NOT NULL REFERENCES device (id), setting_id INTEGER NOT NULL REFERENCES setting (id),
    purpose_id INTEGER NOT NULL REFERENCES device_setting_purpose (id));
CREATE TABLE sweep (id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,
    device_setting_id INTEGER NOT NULL REFERENCES device_setting (id), milliseconds_since_epoch INTEGER NOT NULL,
    sweep_data BLOB NOT NULL);
CREATE TABLE db_version (version VARCHAR NOT NULL, feature VARCHAR NOT NULL);
CREATE TABLE network (id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, mac VARCHAR NOT NULL, mode VARCHAR);
CREATE TABLE network_config (id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,
    network_id INTEGER NOT NULL REFERENCES network (id), ssid VARCHAR, primary_channel INTEGER NOT NULL,
    encryption INTEGER NOT NULL, phy_type VARCHAR NOT NULL, supported_rates VARCHAR NOT NULL,
    authentication INTEGER NOT NULL, bonded_channel_count INTEGER NOT NULL, is_bonded_lower INTEGER,
    information_elements BLOB);
CREATE TABLE network_scan (id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,
    network_config_id INTEGER NOT NULL REFERENCES network_config (id), rssi INTEGER NOT NULL,
    milliseconds_since_epoch INTEGER NOT NULL);
CREATE INDEX SWEEP_SESSION ON sweep (id, device_setting_id);
CREATE INDEX SWEEP_SESSION_TIMESTAMP ON sweep (device_setting_id, milliseconds_since_epoch);
CREATE INDEX NETWORK_TIMESTAMP ON network_scan (milliseconds_since_epoch);

INSERT INTO db_version VALUES ('1.3', 'WiSpy'), ('1.3', 'Wifi');
INSERT INTO device VALUES ('1', '4', ''), ('2', '9', '');
INSERT INTO device_setting (id, device_id, setting_id, purpose_id) VALUES ('0', '1', '1', '1'), ('1', '2', '2', '1');
INSERT INTO l_device_setting_purpose VALUES ('1', 'Display');
INSERT INTO l_device_type VALUES ('4', 'WiSpy24X2', '-134', '0.5', '255'), ('9', 'WiSpyDBx2', '-134', '0.5', '255');
INSERT INTO setting VALUES ('1', 'Full 2.4 GHz Band', '2400000', '333.252', '252'),
    ('2', 'Full 5 GHz Band', '5160000', '998.000', '676');
)";

/// The viewer counts half decibels up from -134 dBm; a survey counts them down from 0 dBm.
Sweep ViewerLevels(Sweep levels) {
    constexpr int RawAtViewerZero = 2 * 134;
    for (std::uint8_t& level : levels)
        level = static_cast<std::uint8_t>(RawAtViewerZero - level);
    return levels;
}

bool InsertSweeps(sqlite3* database, std::vector<WsxSweep> sweeps) {
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(database,
                       "INSERT INTO sweep (device_setting_id, milliseconds_since_epoch, sweep_data) VALUES (?, ?, ?)",
                       -1, &insert, nullptr);
    const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> finalizer(insert, sqlite3_finalize);
    std::ranges::stable_sort(sweeps, {}, &WsxSweep::band);
    return insert && std::ranges::all_of(sweeps, [insert](const WsxSweep& sweep) {
               const Sweep levels = ViewerLevels(sweep.levels);
               return sqlite3_bind_int(insert, 1, static_cast<int>(sweep.band)) == SQLITE_OK &&
                      sqlite3_bind_int64(insert, 2, sweep.timeMs) == SQLITE_OK &&
                      sqlite3_bind_blob64(insert, 3, levels.data(), levels.size(), SQLITE_TRANSIENT) == SQLITE_OK &&
                      sqlite3_step(insert) == SQLITE_DONE && sqlite3_reset(insert) == SQLITE_OK;
           });
}

bool WriteDatabase(const QString& path, const std::vector<WsxSweep>& sweeps) {
    sqlite3* database = nullptr;
    const int opened = sqlite3_open_v2(QFile::encodeName(path).constData(), &database, SQLITE_OPEN_READWRITE, nullptr);
    const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> closer(database, sqlite3_close);
    const auto run = [database](const char* statements) {
        return sqlite3_exec(database, statements, nullptr, nullptr, nullptr) == SQLITE_OK;
    };
    return opened == SQLITE_OK && run("BEGIN") && run(Schema) && InsertSweeps(database, sweeps) && run("COMMIT");
}

} // namespace

bool WriteWsxSweeps(const std::vector<WsxSweep>& sweeps, QString& name) {
    name = MakeTempFileName(name, ".wsx");
    if (name.isEmpty())
        return false;
    if (WriteDatabase(name, sweeps))
        return true;
    QFile::remove(std::exchange(name, {}));
    return false;
}
