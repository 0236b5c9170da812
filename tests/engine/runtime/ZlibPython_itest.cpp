/*
 * Cross-checks the zlib streams against Python's zlib module, run as an outside process. Data
 * packed through the output stream from ZlibStreamFactory goes to a temp file that a Python script
 * decompresses. Files Python compresses with several settings are read back through the input
 * stream. Sample makes repeatable, partly compressible bytes, and Inflate wraps a byte string in a
 * MemoryInputStream and reads it whole through a zlib input stream of the declared size.
 */
#include "engine/runtime/MemoryInputStream.h"
#include "engine/runtime/MemoryOutputStream.h"
#include "engine/runtime/ZlibStreamFactory.h"

#include "support/OutsideTools.h"
#include "support/TempFolder.h"
#include "support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <string>

namespace zyn {
namespace {

using test::ReadFileBytes;
using test::RunPython;
using test::WriteFileBytes;

std::string Sample(std::size_t size)
{
    std::string data(size, '\0');
    unsigned state = 777;
    for (std::size_t i = 0; i < size; ++i) {
        // A linear congruential step seeded with 777 gives the same data on every run. Every third
        // byte comes from it and the rest are 'q', so the data compresses without being trivial.
        state = state * 1103515245u + 12345u;
        data[i] = static_cast<char>(i % 3 == 0 ? (state >> 16) : 'q');
    }
    return data;
}

std::string Inflate(const std::string & packed, unsigned size, const std::string & name = "py")
{
    RefCounterPtr<MemoryInputStream> source = new MemoryInputStream(
        reinterpret_cast<const unsigned char *>(packed.data()), static_cast<unsigned>(packed.size()), name);
    RefCounterPtr<InputStream> zip;
    ZlibStreamFactory::CreateInputStream(*source, size, zip);
    std::string result;
    zip->ReadAll(result);
    return result;
}

TEST(ZlibPythonTest, PythonInflatesOurOutput)
{
    test::TempFolder folder;
    // Sizes run from empty and one byte up to 3 << 20 bytes (3 MiB), covering both no data and
    // long streams.
    for (std::size_t size : {std::size_t(0), std::size_t(1), std::size_t(40000), std::size_t(3) << 20}) {
        const std::string data = Sample(size);
        RefCounterPtr<MemoryOutputStream> target = new MemoryOutputStream("t");
        RefCounterPtr<OutputStream> zip;
        ZlibStreamFactory::CreateOutputStream(*target, zip);
        zip->WriteString(data);
        // Output reaches the target only at Finish, so GetData is read after it.
        zip->Finish();
        const auto & packed = target->GetData();
        WriteFileBytes(folder / "packed", std::string(packed.begin(), packed.end()));
        // RunPython returns the script's exit status. zlib.decompress raises on bad data, which
        // gives a nonzero status.
        ASSERT_EQ(RunPython("import sys, zlib\n"
                            "d = zlib.decompress(open(sys.argv[1], 'rb').read())\n"
                            "open(sys.argv[2], 'wb').write(d)\n",
                      {folder / "packed", folder / "plain"}),
            0);
        EXPECT_EQ(ReadFileBytes(folder / "plain"), data) << size;
    }
}

TEST(ZlibPythonTest, WeInflatePythonsOutput)
{
    test::TempFolder folder;
    const std::string data = Sample(200000);
    WriteFileBytes(folder / "plain", data);
    // Levels, a small window and a stream with a full flush in the middle.
    ASSERT_EQ(RunPython("import sys, zlib\n"
                        "d = open(sys.argv[1], 'rb').read()\n"
                        "open(sys.argv[2] + '.1', 'wb').write(zlib.compress(d, 1))\n"
                        "open(sys.argv[2] + '.9', 'wb').write(zlib.compress(d, 9))\n"
                        "c = zlib.compressobj(6, zlib.DEFLATED, 9)\n"
                        "open(sys.argv[2] + '.w9', 'wb').write(c.compress(d) + c.flush())\n"
                        "c = zlib.compressobj()\n"
                        "f = c.compress(d[:777]) + c.flush(zlib.Z_FULL_FLUSH) + c.compress(d[777:]) + c.flush()\n"
                        "open(sys.argv[2] + '.ff', 'wb').write(f)\n"
                        "open(sys.argv[2] + '.empty', 'wb').write(zlib.compress(b''))\n"
                        "c = zlib.compressobj(6, zlib.DEFLATED, 31)\n"
                        "open(sys.argv[2] + '.gz', 'wb').write(c.compress(d) + c.flush())\n",
                  {folder / "plain", folder / "packed"}),
        0);
    // The small window and the mid-stream full flush must still inflate to the same 200000 bytes.
    // .gz is left out here because window bits 31 make Python write a gzip wrapper, which the last
    // check expects to be rejected.
    for (const char * suffix : {".1", ".9", ".w9", ".ff"}) {
        EXPECT_EQ(Inflate(ReadFileBytes(folder / "packed" + suffix), 200000), data) << suffix;
    }
    // An empty stream ends cleanly: a short read, no error.
    const std::string empty = ReadFileBytes(folder / "packed.empty");
    RefCounterPtr<MemoryInputStream> source = new MemoryInputStream(
        reinterpret_cast<const unsigned char *>(empty.data()), static_cast<unsigned>(empty.size()), "py");
    RefCounterPtr<InputStream> zip;
    ZlibStreamFactory::CreateInputStream(*source, 0, zip);
    unsigned char byte = 0;
    // 9 is a sentinel, so the check sees that Read really set the count.
    unsigned read = 9;
    zip->Read(&byte, 1, read);
    EXPECT_EQ(read, 0u);
    // Only the zlib format is accepted, not gzip.
    EXPECT_EQ(test::ThrownMessage([&] { Inflate(ReadFileBytes(folder / "packed.gz"), 200000); }),
        "Error decompressing zip stream \"py\". Zip error: data error");
}

} // namespace
} // namespace zyn
