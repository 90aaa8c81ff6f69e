#pragma once

#include <QString>

/// "Vendor:dd:ee:ff" when the first three octets are registered, a label for an address with a special meaning, and
/// the address itself otherwise. With `clearCache` it only forgets earlier answers. Safe on any thread.
QString LookupMACVendor(const QString& mac, bool clearCache = false);

/// "aa:bb:cc:dd:ee:ff (Vendor)", or the address alone.
QString FormatMACWithVendor(const QString& mac);
