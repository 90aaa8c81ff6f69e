#include "tests/support/TestEnvironment.h"

#include <clocale>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace fs = std::filesystem;

namespace {

constexpr const char* kGerman = "de_DE.UTF-8";

struct DecimalComma : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

} // namespace

ScratchFolder::ScratchFolder() {
    std::string pattern = fs::temp_directory_path() / "halvern-test-XXXXXX";
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create " + pattern);
    m_path = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
}

PrivateHome::PrivateHome() {
    setenv("HOME", m_folder.Path().c_str(), 1);
    for (const auto& [variable, name] : {std::pair{"XDG_CONFIG_HOME", "config"},
                                         {"XDG_DATA_HOME", "data"},
                                         {"XDG_CACHE_HOME", "cache"},
                                         {"XDG_RUNTIME_DIR", "run"},
                                         {"TMPDIR", "tmp"}}) {
        const fs::path folder = m_folder.Path() / name;
        fs::create_directory(folder);
        fs::permissions(folder, fs::perms::owner_all);
        setenv(variable, folder.c_str(), 1);
    }
    const char* platform = getenv("HALVERN_TEST_PLATFORM");
    setenv("QT_QPA_PLATFORM", platform ? platform : "offscreen", 1);
    unsetenv("HALVERN_SCAN_REPLAY");
}

DecimalCommaLocale::DecimalCommaLocale() : m_previousName(std::setlocale(LC_ALL, nullptr)) {
    setenv("LOCPATH", (ProgramFolder().parent_path() / "locales").c_str(), 1);
    setenv("LC_ALL", kGerman, 1);
    // A facet of our own stands in for the named C++ locale, because glibc's newlocale leaks when LOCPATH is set.
    m_previous = std::locale::global(std::locale(std::locale::classic(), new DecimalComma));
    if (!std::setlocale(LC_ALL, kGerman))
        throw std::runtime_error("the German test locale has not been built");
}

DecimalCommaLocale::~DecimalCommaLocale() {
    unsetenv("LC_ALL");
    unsetenv("LOCPATH");
    std::locale::global(m_previous);
    std::setlocale(LC_ALL, m_previousName.c_str());
}

fs::path ProgramFolder() {
    return fs::read_symlink("/proc/self/exe").parent_path();
}

namespace {

/// A field of the process's status that the kernel gives in kilobytes.
double StatusMb(const std::string& processId, std::string_view field) {
    std::ifstream status("/proc/" + processId + "/status");
    for (std::string word; status >> word;) {
        double kilobytes = 0;
        if (word == field && status >> kilobytes)
            return kilobytes / 1024;
    }
    return 0;
}

} // namespace

double PeakMemoryMb(const std::string& processId) {
    return StatusMb(processId, "VmHWM:");
}

double ResidentMemoryMb(const std::string& processId) {
    return StatusMb(processId, "VmRSS:");
}
