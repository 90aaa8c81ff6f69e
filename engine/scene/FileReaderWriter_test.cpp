#include "engine/scene/FileReaderWriter.h"

#include "engine/base/Document.h"
#include "engine/base/PlainFile.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>

#include <sys/stat.h>

namespace {

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

struct Buffer {
    ~Buffer() { std::free(data); }
    char* data = nullptr;
    int length = -1;
};

TEST(FileReaderWriter, ReadsWholeFilesIntoZeroTerminatedBuffers) {
    const ScratchFolder folder;
    // Around the buffer's first size of 20 bytes, and far past it.
    for (const std::size_t size : {0UL, 16UL, 19UL, 20UL, 21UL, 100000UL}) {
        SCOPED_TRACE(size);
        std::string bytes(size, 'x');
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>('a' + i % 26);
        const std::string path = folder.File("read.bin");
        WriteBytes(path, bytes);

        FileReaderWriter reader;
        Buffer buffer;
        ASSERT_TRUE(reader.ReadFromFile(path.c_str(), &buffer.data, &buffer.length));
        ASSERT_EQ(buffer.length, static_cast<int>(size));
        EXPECT_EQ(std::string(buffer.data, size), bytes);
        EXPECT_EQ(buffer.data[size], '\0');
        EXPECT_EQ(std::string(buffer.data), bytes);
        EXPECT_EQ(reader.GetFileName(), path);
    }
}

TEST(FileReaderWriter, AMissingFileLeavesTheOutArgumentsAlone) {
    const ScratchFolder folder;
    FileReaderWriter reader;
    char sentinel = 's';
    char* buffer = &sentinel;
    int length = 7;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(reader.ReadFromFile(folder.File("absent.xml").c_str(), &buffer, &length));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "fis.open(" + folder.File("absent.xml") + ") failed\n");
    EXPECT_EQ(buffer, &sentinel);
    EXPECT_EQ(length, 7);
}

TEST(FileReaderWriter, AFolderOpensButCannotBeReadAndIsNoSuccess) {
    const ScratchFolder folder;
    FileReaderWriter reader;
    Buffer buffer;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(reader.ReadFromFile(folder.Path().c_str(), &buffer.data, &buffer.length));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(buffer.data, nullptr);
}

TEST(FileReaderWriter, ReadsNeitherPipesNorDevicesNorHugeFiles) {
    const ScratchFolder folder;
    const std::string pipe = folder.File("pipe.xml");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string huge = folder.File("huge.xml");
    std::ofstream{huge}.close();
    std::filesystem::resize_file(huge, maxReadFileBytes + 1);
    for (const std::string& path : {pipe, std::string("/dev/zero"), huge}) {
        SCOPED_TRACE(path);
        FileReaderWriter reader;
        Buffer buffer;
        testing::internal::CaptureStdout();
        // A reader that waited for a writer would be released by this one, too late.
        auto read = std::async(std::launch::async,
                               [&] { return reader.ReadFromFile(path.c_str(), &buffer.data, &buffer.length); });
        const bool returned = read.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
        if (!returned)
            std::ofstream{pipe};
        EXPECT_TRUE(returned);
        EXPECT_FALSE(read.get());
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(buffer.data, nullptr);
    }
}

TEST(FileReaderWriter, WritesTheBytesAndReportsAFileThatCannotBeWritten) {
    const ScratchFolder folder;
    FileReaderWriter writer;
    const std::string path = folder.File("out.txt");
    const std::string bytes("line\0after zero", 15);
    ASSERT_TRUE(writer.WriteToFile(path.c_str(), bytes.data(), static_cast<int>(bytes.size())));
    std::ifstream file(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), bytes);

    const std::string unwritable = folder.File("no/such/folder.txt");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(writer.WriteToFile(unwritable.c_str(), "x", 1));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "fos.open(" + unwritable + ") failed\n");
}

TEST(FileReaderWriter, TheFileNameIsACopy) {
    const ScratchFolder folder;
    std::string path = folder.File("copy.txt");
    FileReaderWriter writer;
    ASSERT_TRUE(writer.WriteToFile(path.c_str(), "x", 1));
    const std::string written = path;
    path.assign(path.size(), '#');
    EXPECT_EQ(writer.GetFileName(), written);
}

TEST(SimDocumentSaveLoad, ReadsAnXmlFileIntoItsDocumentAndRefusesOthers) {
    const ScratchFolder folder;
    WriteBytes(folder.File("sim.xml"), "<?xml version=\"1.0\" ?>\n<SimulationDocument><SimulationData/>"
                                       "<SimulationData/></SimulationDocument>\n");
    WriteBytes(folder.File("broken.xml"), "<SimulationDocument><SimulationData>");

    SimDocumentSaveLoad holder;
    Document* document = nullptr;
    holder.ExtractSimDocument(&document);
    ASSERT_NE(document, nullptr);
    EXPECT_TRUE(document->Children().empty());

    testing::internal::CaptureStdout();
    EXPECT_FALSE(holder.ReadSimFile(folder.File("absent.xml").c_str()));
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(holder.ReadSimFile(folder.File("broken.xml").c_str()));
    EXPECT_TRUE(document->Children().empty());

    ASSERT_TRUE(holder.ReadSimFile(folder.File("sim.xml").c_str()));
    EXPECT_TRUE(document->testName("SimulationDocument"));
    EXPECT_EQ(document->Children().size(), 2U);
    EXPECT_TRUE(holder.SaveSim());
}

} // namespace
