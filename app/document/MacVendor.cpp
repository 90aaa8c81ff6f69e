#include "app/document/MacVendor.h"

#include "app/shell/base/Files.h"

#include <QHash>

#include <sqlite3.h>

#include <mutex>

namespace {

constexpr int kPrefixLength = 8; // "aa:bb:cc"
constexpr int kGroupBit = 0x01;
constexpr int kLocalBit = 0x02;

class VendorDatabase {
public:
    VendorDatabase() {
        if (sqlite3_open_v2(InstalledFile("oui.dta").toUtf8(), &m_database, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
            sqlite3_prepare_v2(m_database, "SELECT vendor FROM oui WHERE prefix = ?", -1, &m_query, nullptr);
    }
    ~VendorDatabase() {
        sqlite3_finalize(m_query);
        sqlite3_close(m_database);
    }

    QString VendorOf(const QString& mac) {
        if (!m_query)
            return {};
        const QByteArray prefix = mac.left(kPrefixLength).toUpper().replace(':', '-').toUtf8();
        sqlite3_bind_text(m_query, 1, prefix.constData(), prefix.size(), SQLITE_TRANSIENT);
        QString vendor;
        if (sqlite3_step(m_query) == SQLITE_ROW)
            vendor = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_query, 0)));
        sqlite3_reset(m_query);
        return vendor;
    }

private:
    sqlite3* m_database = nullptr;
    sqlite3_stmt* m_query = nullptr;
};

QString Describe(const QString& mac) {
    const QString address = mac.toLower();
    if (address == "ff:ff:ff:ff:ff:ff")
        return "Broadcast";
    if (address == "00:00:00:00:00:00")
        return "None";
    if (address.startsWith("00:00:5e:00:01:"))
        return "VRRP:" + mac.right(2);
    // The first octets of these name no vendor, but still tell two addresses apart.
    const int firstOctet = address.leftRef(2).toInt(nullptr, 16);
    if (firstOctet & kGroupBit)
        return "Multicast:" + mac;
    if (firstOctet & kLocalBit)
        return "Local:" + mac;

    static VendorDatabase database;
    const QString vendor = database.VendorOf(address);
    return vendor.isEmpty() ? mac : vendor + mac.mid(kPrefixLength);
}

} // namespace

QString LookupMACVendor(const QString& mac, bool clearCache) {
    static std::mutex mutex;
    static QHash<QString, QString> cache;
    const std::lock_guard lock(mutex);
    if (clearCache) {
        cache.clear();
        return {};
    }
    auto found = cache.find(mac);
    if (found == cache.end())
        found = cache.insert(mac, Describe(mac));
    return *found;
}

QString FormatMACWithVendor(const QString& mac) {
    const QString described = LookupMACVendor(mac);
    return described == mac ? mac : QString("%1 (%2)").arg(mac, described.section(':', 0, 0));
}
