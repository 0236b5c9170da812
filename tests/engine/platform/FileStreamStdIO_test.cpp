/*
 * Tests of the stdio-backed file streams handed out by FileSystem. They cover writing, appending,
 * seeking and reading back, and the exception texts for system failures, compared against
 * SystemText of the expected errno. A write error on /dev/full must surface either at the write or
 * at Finish. An unfinished stream destroyed after a failure must log rather than throw, and a
 * closed stream must refuse further use.
 */
#include "engine/platform/FileStreamStdIO.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/FileSystem.h"

#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace zyn {
namespace {

using test::SystemText;
using test::ThrownMessage;

TEST(FileStreamStdIOTest, WritesReadsAndMeasuresFiles)
{
    test::TempFolder folder;
    const std::string path = folder / "a.bin";
    RefCounterPtr<OutputRandomAccessStream> output;
    FileSystem::Instance().OpenOutputStream(path, true, output);
    output->WriteString("hello world");
    // Seeking 5 back from the end of the 11-byte "hello world" lands at offset 6, so WORLD
    // overwrites world.
    output->SetPosition(-5, RandomAccessOrigin::End);
    output->WriteString("WORLD");
    output->Finish();
    EXPECT_EQ(test::ReadFileBytes(path), "hello WORLD");
    output.Reset();

    // overwrite false appends.
    FileSystem::Instance().OpenOutputStream(path, false, output);
    output->WriteString("!");
    output.Reset();
    EXPECT_EQ(test::ReadFileBytes(path), "hello WORLD!");

    RefCounterPtr<InputRandomAccessStream> input;
    FileSystem::Instance().OpenInputStream(path, input);
    EXPECT_EQ(input->GetName(), path);
    input->SetPosition(3, RandomAccessOrigin::Begin);
    // The file is 12 bytes. After reading 3 at offset 3 the position is 6, so Read asks for 20 but
    // gets the remaining 6 without throwing, while ReadByte at the end does throw.
    EXPECT_EQ(input->GetSize(), 12u);
    EXPECT_EQ(input->GetPosition(), 3u);
    std::string text;
    input->ReadString(3, text);
    EXPECT_EQ(text, "lo ");
    unsigned char buffer[20];
    unsigned read = 0;
    input->Read(buffer, 20, read);
    EXPECT_EQ(read, 6u);
    EXPECT_EQ(ThrownMessage([&] { input->ReadByte(); }),
        "Error reading stream \"" + path + "\". Unexpected end of stream.");

    // A size from broken data is checked against the file's length before allocating.
    input->SetPosition(10, RandomAccessOrigin::Begin);
    std::vector<unsigned char> bytes;
    // From offset 10 only two bytes remain, so the huge count fails with the end-of-stream
    // message, yet the two available bytes have already been placed in bytes.
    EXPECT_EQ(ThrownMessage([&] { input->ReadBytes(0xFFFFFFF0u, bytes); }),
        "Error reading stream \"" + path + "\". Unexpected end of stream.");
    EXPECT_EQ(bytes, (std::vector<unsigned char>{'D', '!'}));
}

TEST(FileStreamStdIOTest, SystemFailuresCarryTheSystemText)
{
    test::TempFolder folder;
    const std::string missing = folder / "missing.bin";
    RefCounterPtr<InputRandomAccessStream> input;
    EXPECT_EQ(ThrownMessage([&] { FileSystem::Instance().OpenInputStream(missing, input); }),
        "Error opening stream \"" + missing + "\". " + SystemText(ENOENT));
    // A failed open leaves the out pointer null.
    EXPECT_TRUE(input.IsNull());

    // Linux opens a folder for reading; only a regular file is taken for a stream to read.
    EXPECT_EQ(ThrownMessage([&] { FileSystem::Instance().OpenInputStream(folder.Path(), input); }),
        "Error opening stream \"" + folder.Path() + "\". It is a folder, not a file.");

    test::WriteFileBytes(folder / "f", "abc");
    FileSystem::Instance().OpenInputStream(folder / "f", input);
    // A negative absolute position fails with EINVAL.
    EXPECT_EQ(ThrownMessage([&] { input->SetPosition(-10, RandomAccessOrigin::Begin); }),
        "Error setting stream position \"" + folder / "f" + "\".  " + SystemText(EINVAL));
}

TEST(FileStreamStdIOTest, AFullDeviceFailsTheWriteOrTheFinish)
{
    RefCounterPtr<OutputRandomAccessStream> output;
    // /dev/full opens normally but fails every write with ENOSPC, so write failures can be
    // produced without filling a disk.
    FileSystem::Instance().OpenOutputStream("/dev/full", true, output);
    const std::string expected = "Error writing stream \"/dev/full\". " + SystemText(ENOSPC);
    // A small write waits in the C library's buffer; finishing reports it.
    output->WriteString("abc");
    EXPECT_EQ(ThrownMessage([&] { output->Finish(); }), expected);

    // A write larger than the buffer reaches the device at once.
    FileSystem::Instance().OpenOutputStream("/dev/full", true, output);
    // One mebibyte of bytes of value 1, far past the usual size of a stdio buffer.
    const std::vector<unsigned char> block(1 << 20, 1);
    EXPECT_EQ(ThrownMessage([&] { output->WriteBytes(block); }), expected);
}

TEST(FileStreamStdIOTest, AnUnfinishedFailingFileLogsInsteadOfThrowing)
{
    // Leaving the block destroys the stream with "abc" still buffered. The failed flush must
    // produce exactly one error record carrying the system text, and no exception may escape the
    // destructor.
    test::LogCapture log;
    {
        RefCounterPtr<OutputRandomAccessStream> output;
        FileSystem::Instance().OpenOutputStream("/dev/full", true, output);
        output->WriteString("abc");
    }
    ASSERT_EQ(log.Count(e_LogRecord::Error), 1u);
    EXPECT_NE(log.Records().back().second.find("No space left on device"), std::string::npos);
}

TEST(FileStreamStdIOTest, ClosedFilesRefuseFurtherUse)
{
    test::TempFolder folder;
    // Constructed directly with the fopen mode w+b, which creates or truncates the file for
    // reading and writing.
    RefCounterPtr<impl::FileStreamStdIO> stream = new impl::FileStreamStdIO(folder / "c", "w+b");
    stream->WriteString("x");
    // Sync before Close pushes the byte into the file; after Close, both writing and asking for
    // the size throw.
    stream->Sync();
    stream->Close();
    EXPECT_EQ(test::ReadFileBytes(folder / "c"), "x");
    EXPECT_THROW(stream->WriteString("y"), Exception);
    EXPECT_THROW(stream->GetSize(), Exception);
}

} // namespace
} // namespace zyn
