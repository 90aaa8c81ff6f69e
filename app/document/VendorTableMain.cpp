// Build tool: turns the IEEE's list of address blocks into the vendor database.

#include <sqlite3.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

/// The first word of the company's name, and as many more as make it long enough to recognise.
std::string ShortName(std::istream& words) {
    constexpr std::size_t kRecognisable = 4;
    std::string name;
    for (std::string word; name.size() < kRecognisable && words >> word;)
        for (const unsigned char c : word.substr(0, word.find(',')))
            if (std::isalnum(c) || c == '-')
                name += static_cast<char>(c);
    return name;
}

bool Fill(sqlite3* database, std::istream& list) {
    sqlite3_stmt* insert = nullptr;
    bool ok =
        sqlite3_exec(database, "BEGIN; CREATE TABLE oui (prefix TEXT PRIMARY KEY, vendor TEXT) WITHOUT ROWID", nullptr,
                     nullptr, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(database, "INSERT OR IGNORE INTO oui VALUES (?, ?)", -1, &insert, nullptr) == SQLITE_OK;
    for (std::string line; ok && std::getline(list, line);) {
        std::istringstream words(line);
        std::string prefix, kind;
        if (!(words >> prefix >> kind) || kind != "(hex)")
            continue;
        const std::string vendor = ShortName(words);
        sqlite3_bind_text(insert, 1, prefix.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 2, vendor.c_str(), -1, SQLITE_STATIC);
        ok = sqlite3_step(insert) == SQLITE_DONE && sqlite3_reset(insert) == SQLITE_OK;
    }
    sqlite3_finalize(insert);
    return ok && sqlite3_exec(database, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
}

} // namespace

int main(int argc, char** argv) {
    std::ifstream list(argc == 3 ? argv[1] : "");
    if (!list) {
        std::cerr << "usage: make_vendor_table oui.txt oui.dta\n";
        return 1;
    }
    std::remove(argv[2]);
    sqlite3* database = nullptr;
    const bool ok = sqlite3_open(argv[2], &database) == SQLITE_OK && Fill(database, list);
    if (!ok) {
        std::cerr << argv[2] << ": " << sqlite3_errmsg(database) << '\n';
        std::remove(argv[2]);
    }
    sqlite3_close(database);
    return ok ? 0 : 1;
}
