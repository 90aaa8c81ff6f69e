#pragma once

#include "app/shell/base/Status.h"

#include <map>
#include <vector>

/// The files of a ZIP archive, by name.
using ZipEntries = std::map<QString, QByteArray>;

/// Unpacks all of an archive into memory, or nothing. Qt's own reader won't do for files from outside: it checks no
/// checksum, and inflates an entry to whatever size its data asks for.
Status Unzip(const QByteArray& archive, ZipEntries& entries);

QByteArray Zip(const ZipEntries& entries);
/// For a format in which the order of the entries matters.
QByteArray ZipInOrder(const std::vector<std::pair<QString, QByteArray>>& entries);
