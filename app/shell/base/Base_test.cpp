#include "app/shell/base/CConfig.h"
#include "app/shell/base/Files.h"
#include "app/shell/base/MasterAPNames.h"
#include "app/shell/base/Text.h"
#include "app/shell/base/ToolArguments.h"
#include "app/shell/base/XString.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/QtPrinting.h"
#include "tests/support/TestEnvironment.h"

#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cstring>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

TEST(Units, RoundToTheNearestWholeUnit) {
    EXPECT_EQ(ConvertUnits(5000, Unit::Millimetres, Unit::Feet), 16);
    EXPECT_EQ(ConvertUnits(16, Unit::Feet, Unit::Millimetres), 4877);
    EXPECT_EQ(ConvertUnits(-1500, Unit::Millimetres, Unit::Metres), -1);
    EXPECT_EQ(ConvertUnits(INT_MAX, Unit::Metres, Unit::Millimetres), INT_MAX);
}

TEST(Units, EveryFactorAgreesWithTheDefinitionOfItsUnits) {
    const double millimetres[] = {304.8, 1000, 1, 10, 25.4, 30.48, 3.048};
    for (int from = 0; from < 7; ++from)
        for (int to = 0; to < 7; ++to)
            EXPECT_NEAR(ConvertUnits(1.0f, Unit(from), Unit(to)) * millimetres[to] / millimetres[from], 1, 1e-5)
                << from << " to " << to;
}

TEST(Files, PathsSplitAtEitherSystemsSeparators) {
    const struct {
        const char *path, *folder, *name, *extension, *bare;
    } cases[] = {
        {"/a/b.c/plan.v2.png", "/a/b.c", "plan.v2.png", "png", "/a/b.c/plan.v2"},
        {"C:\\old.plans\\floor", "C:\\old.plans", "floor", "", "C:\\old.plans\\floor"},
        {"C:plan.jpg", "C:", "plan.jpg", "jpg", "C:plan"},
        {"/plan", "/", "plan", "", "/plan"},
        {"plan.pdf", "./", "plan.pdf", "pdf", "plan"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExtractFileDir(c.path), c.folder);
        EXPECT_EQ(ExtractFileName(c.path), c.name);
        EXPECT_EQ(ExtractFileExt(c.path), c.extension);
        EXPECT_EQ(RemoveFileExt(c.path), c.bare);
    }
}

TEST(Files, TemporaryFilesAreNewPrivateAndStayInTheirFolder) {
    const QString first = MakeTempFileName("../a", ".wsx"), second = MakeTempFileName("../a", ".wsx");
    EXPECT_EQ(ExtractFileName(first), ".._a1.wsx");
    EXPECT_EQ(ExtractFileName(second), ".._a2.wsx");
    ASSERT_TRUE(FileExists(first));
    EXPECT_FALSE(QFileInfo(ExtractFileDir(first)).permissions() &
                 (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther));

    DeleteAtNextStart(first);
    DeleteLeftoverTempFiles();
    EXPECT_FALSE(FileExists(first));
    EXPECT_TRUE(FileExists(second));
}

TEST(Files, DialogsOpenInAFolderThatExists) {
    // The tests' home is a fresh folder, without the documents folder that a desktop makes.
    const QDir home = QDir::home();
    const QString documents = home.filePath("Documents");
    ASSERT_FALSE(QFileInfo::exists(documents));
    EXPECT_EQ(DocumentsFolder(), QDir::homePath());
    EXPECT_EQ(FolderOrDocuments(home.filePath("gone")), QDir::homePath());
    EXPECT_EQ(FolderOrDocuments(""), QDir::homePath());

    ASSERT_TRUE(home.mkdir("Documents"));
    EXPECT_EQ(DocumentsFolder(), documents);
    EXPECT_EQ(FolderOrDocuments(home.filePath("gone")), documents);
    EXPECT_EQ(FolderOrDocuments(QDir::tempPath()), QDir::tempPath());
    // A file where the folder should be is no folder to open in.
    QFile file(home.filePath("plan.png"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_EQ(FolderOrDocuments(file.fileName()), documents);
    ASSERT_TRUE(home.rmdir("Documents"));
}

TEST(Files, AFailedSaveKeepsTheOldFileAndSaysWhatTheSystemSaid) {
    const ScratchFolder folder;
    const QString path = QString::fromStdString(folder.File("survey.zip"));
    ASSERT_TRUE(WriteFileAtomically(path, "old"));
    // Smaller than the file's buffer, so that only the flush fails; and larger, so that the disk takes a part.
    for (const int size : {5000, 100'000}) {
        Status saved = Status::Ok();
        {
            const FileSizeLimit limit(4096);
            saved = WriteFileAtomically(path, QByteArray(size, 'x'));
        }
        ASSERT_FALSE(saved) << size;
        EXPECT_TRUE(saved.Message().startsWith(path + " could not be written: ")) << saved.Message().toStdString();
        EXPECT_TRUE(saved.Message().contains(std::strerror(EFBIG))) << saved.Message().toStdString();
        QFile kept(path);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), "old");
    }
}

/// A folder in which nothing can be written: a read-only file system where the test may mount one (only this thread
/// sees it), else a folder without write permission.
class ReadOnlyFolder {
public:
    ReadOnlyFolder() {
        if (geteuid() != 0) {
            m_usable = chmod(m_folder.Path().c_str(), 0555) == 0;
            return;
        }
        m_mounted = unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                    mount("none", m_folder.Path().c_str(), "tmpfs", MS_RDONLY, nullptr) == 0;
        m_usable = m_mounted;
    }
    ~ReadOnlyFolder() {
        if (m_mounted)
            umount(m_folder.Path().c_str());
        chmod(m_folder.Path().c_str(), 0755);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool Usable() const { return m_usable; }
    QString Path() const { return QString::fromStdString(m_folder.Path().string()); }

private:
    const ScratchFolder m_folder;
    bool m_mounted = false;
    bool m_usable = false;
};

TEST(Files, ASaveToAReadOnlyFolderSaysSoAndNotThatTheDiskIsFull) {
    const ReadOnlyFolder folder;
    if (!folder.Usable())
        GTEST_SKIP() << "no read-only folder can be made here";
    const Status saved = WriteFileAtomically(folder.Path() + "/survey.hqs", "survey");
    ASSERT_FALSE(saved);
    EXPECT_TRUE(saved.Message().contains("The folder " + folder.Path() + " is read-only"))
        << saved.Message().toStdString();
    EXPECT_FALSE(saved.Message().contains("free some space")) << saved.Message().toStdString();

    const ScratchFolder writable;
    const FileSizeLimit limit(4096);
    const Status full =
        WriteFileAtomically(QString::fromStdString(writable.File("survey.hqs")), QByteArray(100'000, 'x'));
    ASSERT_FALSE(full);
    EXPECT_TRUE(full.Message().contains("free some space")) << full.Message().toStdString();
}

TEST(Text, EscapesForHtmlUrlsAndXml) {
    EXPECT_EQ(TextToHtml(" a <b> & \"c\"\r\n\td"),
              "&nbsp;a &lt;b&gt; &amp; \"c\"<br>\r\n&nbsp; &nbsp; &nbsp; &nbsp; d");
    EXPECT_EQ(UrlEncode("file:/ü b&~.png"), "file:/%C3%BC%20b%26~.png");
    EXPECT_EQ(XmlSafe(QString("a\x01\t😀") + QChar(0xD800) + QChar(0xFFFF)), "a\uFFFD\t😀\uFFFD\uFFFD");
}

TEST(XString, FieldsAreFoundReplacedAndSorted) {
    EXPECT_EQ(XString::GetField("a||c", 2), "c");
    EXPECT_EQ(XString::GetField("a||c", 3), "");
    EXPECT_EQ(XString::SetField("a", 2, "c"), "a||c");
    EXPECT_EQ(XString::FindIntField("|x| +12ab", 12), 2);
    EXPECT_EQ(XString::FindIntField("|x", 0), 1);
    EXPECT_EQ(XString::SortNumeric("10,-2,9", ','), "-2,9,10");
    EXPECT_EQ(XString::SortNumeric(""), "0");
    EXPECT_EQ(XString::ToInt(u"99999999999999999999999"), INT_MAX);
}

TEST(MasterAPNames, FollowAFileThatAppearsAndIsReplaced) {
    const ScratchFolder folder;
    const QString path = QString::fromStdString(folder.File("names.txt"));
    CConfig::SetMasterAPNameList(path);
    MasterAPNames names;
    QSignalSpy changed(&names, &MasterAPNames::Changed);
    for (const QString name : {"Küche, north", "Hall"}) {
        ASSERT_TRUE(WriteFileAtomically(path, "junk\nAA-BB-CC-00-00-01, " + name.toUtf8() + "\r\n"));
        ASSERT_TRUE(changed.wait(20'000));
        EXPECT_EQ(names.NameOf("AA:bb:cc:00:00:01"), name);
    }
    CConfig::Clear();
}

TEST(ToolArguments, OnlyFileNamesAreTakenAndAnOptionGetsTheUsage) {
    const struct {
        std::vector<const char*> argv;
        int fileCount;
        ToolCall call;
    } cases[] = {
        {{"tool", "out.hqs"}, 1, ToolCall::Files},
        {{"tool", "in.txt", "out.dta"}, 2, ToolCall::Files},
        {{"tool", "--help"}, 1, ToolCall::Help},
        {{"tool", "-h"}, 1, ToolCall::Help},
        {{"tool", "out.hqs", "--help"}, 1, ToolCall::Help},
        {{"tool", "--verbose"}, 1, ToolCall::Misuse},
        {{"tool", "-"}, 1, ToolCall::Misuse},
        {{"tool", ""}, 1, ToolCall::Misuse},
        {{"tool"}, 1, ToolCall::Misuse},
        {{"tool", "a.hqs", "b.hqs"}, 1, ToolCall::Misuse},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadToolCall(int(c.argv.size()), c.argv.data(), c.fileCount), c.call) << c.argv.back();
}
