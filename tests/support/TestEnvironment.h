#pragma once

#include <filesystem>
#include <locale>
#include <string>

/// An empty folder that is removed, with all it holds, at the end of the scope.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

/// Points the home, settings and temporary folders at a scratch folder, so that nothing of the user's is touched, and
/// selects Qt's offscreen platform unless HALVERN_TEST_PLATFORM names another.
class PrivateHome {
public:
    PrivateHome();

private:
    ScratchFolder m_folder;
};

/// Switches the C and C++ locales, and LC_ALL for child processes, to German until the end of the scope.
class DecimalCommaLocale {
public:
    DecimalCommaLocale();
    ~DecimalCommaLocale();
    DecimalCommaLocale(const DecimalCommaLocale&) = delete;
    DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;

private:
    std::locale m_previous;
    std::string m_previousName;
};

/// The folder of the running program, which also holds Halvern and KestraneServer.
std::filesystem::path ProgramFolder();

/// The most memory that a process has held so far; this process by default.
double PeakMemoryMb(const std::string& processId = "self");
/// What a process holds in memory now; this process by default.
double ResidentMemoryMb(const std::string& processId = "self");
