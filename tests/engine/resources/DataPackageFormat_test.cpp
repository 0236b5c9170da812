/*
 * Checks the low-level data package format: the position-keyed scrambling of bytes, the encoder
 * streams that apply it over a wrapped stream, which file kinds may be compressed, and reading and
 * writing the header and the record table. Packages come from the MakePackageBytes helper and are
 * read from memory streams named pkg.pak, which the expected error messages quote. Table reads go
 * through a DataPackageEncoderInputStream over the file, because table bytes are scrambled by
 * their position in the file.
 */
#include "engine/resources/packages/DataPackageEncoderInputStream.h"
#include "engine/resources/packages/DataPackageEncoderOutputStream.h"
#include "engine/resources/packages/DataPackageFormat.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/MemoryInputStream.h"
#include "engine/runtime/MemoryOutputStream.h"

#include "support/PackageBytes.h"
#include "support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace zyn::impl {
namespace {

using test::MakePackageBytes;
using test::PackageRecordLayout;
using test::PackageLayout;

// The password every scramble here uses; HeaderOfEveryVersion confirms MakePackageBytes writes the
// same one.
const std::uint32_t c_Password = 0x44332211;  // K0 = 0x11, K1 = 0x22, K2 = 0x33, K3 = 0x44

// Wraps a string's bytes in a memory input stream whose name the error messages below quote.
RefCounterPtr<MemoryInputStream> StreamOver(const std::string & bytes, const std::string & name = "pkg.pak")
{
    return new MemoryInputStream(reinterpret_cast<const unsigned char *>(bytes.data()),
                                 static_cast<unsigned>(bytes.size()), name);
}

TEST(DataPackageFormatTest, ScramblingMaskFollowsOffsetAndKeyByte)
{
    // Each case: file offset, the mask that offset gets.
    const struct {
        std::uint32_t offset;
        unsigned char mask;
    } cases[] = {
        {14, 14 ^ 0x33},   // first table byte of a version 2 package: 14 mod 4 is 2
        {10, 10 ^ 0x33},   // first table byte of a version 0/1 package
        {256, 0x11},       // 256 mod 256 is 0, 256 mod 4 is 0: K0 alone
        {257, 1 ^ 0x22},
        {515, 3 ^ 0x44},
        {0xFFFFFFFF, 0xFF ^ 0x44},
    };
    for (const auto & c : cases) {
        unsigned char byte = 0xA5;
        // Scrambling one byte XORs it with its offset's mask, so 0xA5 comes back as 0xA5 ^ mask.
        DataPackageFormat::Scramble(&byte, 1, c.offset, c_Password);
        EXPECT_EQ(byte, 0xA5 ^ c.mask) << c.offset;
    }

    // A long run scrambled in one go equals the same bytes scrambled piece by piece, and
    // scrambling twice gives the clear bytes back.
    std::vector<unsigned char> whole(1000);
    for (std::size_t i = 0; i < whole.size(); ++i) {
        whole[i] = static_cast<unsigned char>(i * 7);
    }
    const std::vector<unsigned char> clear = whole;
    std::vector<unsigned char> pieces = whole;
    DataPackageFormat::Scramble(whole.data(), whole.size(), 14, c_Password);
    DataPackageFormat::Scramble(pieces.data(), 333, 14, c_Password);
    // The second piece starts at file offset 14 + 333 = 347, so its masks carry on exactly where
    // the first piece stopped.
    DataPackageFormat::Scramble(pieces.data() + 333, 667, 14 + 333, c_Password);
    EXPECT_EQ(whole, pieces);
    // XOR with the same mask undoes itself, so a second pass restores the clear bytes.
    DataPackageFormat::Scramble(whole.data(), whole.size(), 14, c_Password);
    EXPECT_EQ(whole, clear);
}

// Runs are unscrambled a word at a time: every run, from any offset and of any length,
// must equal the same bytes unscrambled one by one.
TEST(DataPackageFormatTest, RunsScrambleAsTheirBytesDoOneByOne)
{
    // Offsets 3 and 255 start inside a key cycle and one byte before a 256 boundary, and
    // 0xFFFFFFF9 reaches the top of the 32-bit range after seven bytes. Lengths 7, 8, 9 and 255 to
    // 257 fall on either side of 8 and 256.
    for (const std::uint32_t offset : {0u, 3u, 14u, 255u, 0xFFFFFFF9u}) {
        for (const std::size_t length : {std::size_t(1), std::size_t(7), std::size_t(8), std::size_t(9),
                                         std::size_t(255), std::size_t(256), std::size_t(257), std::size_t(1031)}) {
            std::vector<unsigned char> run(length);
            for (std::size_t i = 0; i < length; ++i) {
                run[i] = static_cast<unsigned char>(i * 13 + 5);
            }
            std::vector<unsigned char> byBytes = run;
            DataPackageFormat::Scramble(run.data(), run.size(), offset, c_Password);
            for (std::size_t i = 0; i < length; ++i) {
                // offset + i is uint32 arithmetic, so past 0xFFFFFFFF it wraps to 0, and the
                // whole-run call must match that.
                DataPackageFormat::Scramble(&byBytes[i], 1, offset + static_cast<std::uint32_t>(i), c_Password);
            }
            ASSERT_EQ(run, byBytes) << "offset " << offset << ", length " << length;
        }
    }
}

TEST(DataPackageFormatTest, EncoderStreamsScrambleByFilePositionWithoutTouchingTheCallersData)
{
    RefCounterPtr<MemoryOutputStream> file = new MemoryOutputStream("out.pak");
    // Fourteen plain bytes go in first, so the encoder starts at file position 14 and scrambles by
    // the wrapped file's positions.
    file->WriteString("0123456789ABCD");
    RefCounterPtr<DataPackageEncoderOutputStream> encoder = new DataPackageEncoderOutputStream(*file, c_Password);
    const std::vector<unsigned char> clear = {1, 2, 3, 4, 5};
    encoder->WriteBytes(clear);
    // The caller's bytes stay clear; scrambling happens outside the given vector.
    EXPECT_EQ(clear, (std::vector<unsigned char>{1, 2, 3, 4, 5}));
    // Position and name come from the wrapped file: 14 + 5 = 19, and out.pak.
    EXPECT_EQ(encoder->GetPosition(), 19u);
    EXPECT_EQ(encoder->GetName(), "out.pak");
    ASSERT_EQ(file->GetData().size(), 19u);
    // 14 mod 4 is 2 and 17 mod 4 is 1, so these bytes carry K2 and K1.
    EXPECT_EQ(file->GetData()[14], 1 ^ 14 ^ 0x33);
    EXPECT_EQ(file->GetData()[17], 4 ^ 17 ^ 0x22);

    const std::string bytes(file->GetData().begin(), file->GetData().end());
    RefCounterPtr<MemoryInputStream> source = StreamOver(bytes);
    RefCounterPtr<DataPackageEncoderInputStream> decoder = new DataPackageEncoderInputStream(*source, c_Password);
    unsigned char back[3] = {};
    unsigned read = 0;
    // ReadAt reads at an absolute file position and unscrambles by it: positions 16 to 18 give
    // back clear bytes 3, 4 and 5.
    decoder->ReadAt(16, back, 3, read);
    EXPECT_EQ(read, 3u);
    EXPECT_EQ(back[0], 3);
    EXPECT_EQ(back[2], 5);
    // After a seek, ReadByte unscrambles by the new position and gives the first clear byte.
    decoder->SetPosition(14, RandomAccessOrigin::Begin);
    EXPECT_EQ(decoder->ReadByte(), 1);
}

TEST(DataPackageFormatTest, CompressibleKindsAreDecidedByExtensionWithoutCase)
{
    // The extension after the last dot of the last path part decides, whatever its case; these
    // kinds are never compressed.
    for (const char * name : {"ui/Logo.PNG", "music/theme.Ogg", "a.jpg", "a.JPEG", "a.jp2", "a.jpc", "a.j2c",
                              "a.pgf", "v.ogv", "fx/x.pyro"}) {
        EXPECT_FALSE(DataPackageRecord::CanBeCompressed(name)) << name;
    }
    // A kind's extension followed by another one, a folder named like a kind, a name without
    // extension and an empty name may all be compressed.
    for (const char * name : {"xml/menu.xml", "fonts/main.txt", "sounds/click", "a.png.bak", "dir.png/file", ""}) {
        EXPECT_TRUE(DataPackageRecord::CanBeCompressed(name)) << name;
    }
}

TEST(DataPackageFormatTest, HeaderOfEveryVersion)
{
    for (unsigned version : {0u, 1u, 2u}) {
        PackageLayout layout;
        // Versions 0 and 1 have a 10-byte header without resource version, which then reads as 0;
        // version 2 adds four bytes for it, making 14.
        layout.m_Version = version;
        layout.m_ResourceVersion = 7;
        const std::string bytes = MakePackageBytes(layout);
        RefCounterPtr<MemoryInputStream> stream = StreamOver(bytes);
        const DataPackageFormat::Header header = DataPackageFormat::ReadHeader(*stream);
        EXPECT_EQ(header.m_Version, version);
        EXPECT_EQ(header.m_Password, c_Password);
        EXPECT_EQ(header.m_ResourceVersion, version == 2 ? 7u : 0u);
        // ReadHeader leaves the stream at the first table byte.
        EXPECT_EQ(stream->GetPosition(), header.GetSize());
        EXPECT_EQ(header.GetSize(), version == 2 ? 14u : 10u);
    }

    RefCounterPtr<MemoryOutputStream> written = new MemoryOutputStream();
    DataPackageFormat::WriteHeader(*written, DataPackageFormat::Header{2, 0x01020304, 0x0A0B0C0D});
    // Five magic bytes, one version byte, then password and resource version, each four bytes with
    // the lowest first.
    EXPECT_EQ(std::string(written->GetData().begin(), written->GetData().end()),
              std::string("zynpk\x02\x04\x03\x02\x01\x0D\x0C\x0B\x0A", 14));
}

TEST(DataPackageFormatTest, BadHeadersAreRefusedNamingTheStream)
{
    const std::string good = MakePackageBytes(PackageLayout());
    std::string otherCase = good;
    // Byte 4 is the last magic byte; its capital is refused, so the magic is compared with case.
    otherCase[4] = 'K';
    std::string version3 = good;
    version3[5] = 3;
    const struct {
        std::string bytes;
        const char * message;
    } cases[] = {
        {otherCase, "Specified stream is not a data package \"pkg.pak\"."},
        {version3, "Unsupported data package version \"pkg.pak\". Version=3."},
        {"zyn", "Error reading stream \"pkg.pak\". Unexpected end of stream."},
        {good.substr(0, 12), "Error reading stream \"pkg.pak\". Unexpected end of stream."},
    };
    // Three bytes and twelve bytes both end inside the header, so the read fails as a short stream
    // before any magic or version is judged.
    for (const auto & c : cases) {
        RefCounterPtr<MemoryInputStream> stream = StreamOver(c.bytes);
        EXPECT_EQ(test::ThrownMessage([&] { DataPackageFormat::ReadHeader(*stream); }), c.message);
    }
}

// Reads header and table as a reader would: the table starts right after the header, ReadTable
// gets the whole package size to judge record bounds, and its bytes come through a decoder keyed
// by the header's password.
std::vector<DataPackageRecord> ReadTableOf(const std::string & bytes)
{
    RefCounterPtr<MemoryInputStream> file = StreamOver(bytes);
    const DataPackageFormat::Header header = DataPackageFormat::ReadHeader(*file);
    RefCounterPtr<DataPackageEncoderInputStream> scrambled = new DataPackageEncoderInputStream(*file, header.m_Password);
    return DataPackageFormat::ReadTable(*scrambled, bytes.size(), header.GetSize());
}

TEST(DataPackageFormatTest, TableIsReadWithEveryField)
{
    PackageLayout layout;
    layout.m_Version = 1;
    layout.m_Records = {{"xml/menu.xml", "<menu/>", true}, {"", "", false}, {"images/Logo.png", "PNGDATA", false}};
    const std::vector<DataPackageRecord> records = ReadTableOf(MakePackageBytes(layout));
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].m_Name, "xml/menu.xml");
    EXPECT_TRUE(records[0].m_Compressed);
    EXPECT_EQ(records[0].m_UnpackedSize, 7u);
    // Each table entry takes its name's length plus 20 bytes, and data follows the table: 10
    // header bytes, 4 for the count, then 32, 20 and 35 for the three entries.
    EXPECT_EQ(records[0].m_Offset, 10u + 4 + (12 + 20) + 20 + (15 + 20));
    EXPECT_EQ(records[1].m_Name, "");
    EXPECT_EQ(records[2].m_Name, "images/Logo.png");
    EXPECT_FALSE(records[2].m_Compressed);
    EXPECT_EQ(records[2].m_StoredSize, 7u);
    // Record data sits back to back in table order; a stored record's stored size is its length, 7
    // for PNGDATA.
    EXPECT_EQ(records[2].m_Offset, records[0].m_Offset + records[0].m_StoredSize);

    // A table far larger than one block of the first guess still comes out whole.
    PackageLayout many;
    for (int i = 0; i < 300; ++i) {
        // Names are 5 + i + 4 bytes long, so the 300 entries take 44850 + 300 * 29 = 53550 table
        // bytes.
        many.m_Records.emplace_back("long/" + std::string(static_cast<std::size_t>(i), 'n') + ".txt", "x", false);
    }
    const std::vector<DataPackageRecord> manyRecords = ReadTableOf(MakePackageBytes(many));
    ASSERT_EQ(manyRecords.size(), 300u);
    EXPECT_EQ(manyRecords.back().m_Name.size(), 5u + 299 + 4);
}

TEST(DataPackageFormatTest, DamagedTablesAreRefusedBeforeAllocating)
{
    const std::string endOfStream = "Error reading stream \"pkg.pak\". Unexpected end of stream.";
    PackageLayout hugeCount;
    // A count of 0xFFFFFFFF with no entries behind it must end as a short stream, not reserve room
    // for that many records.
    hugeCount.m_Count = 0xFFFFFFFF;
    PackageLayout hugeName;
    hugeName.m_Records = {{"a.txt", "abc", false}};
    std::string hugeNameBytes = MakePackageBytes(hugeName);
    // Name length 0xFFFFFFF0 in place of 5 (the field sits at offset 18, scrambled).
    const unsigned char length[4] = {0xF0, 0xFF, 0xFF, 0xFF};
    // Each byte is scrambled with its own file offset, 18 to 21, so the reader unscrambles it to
    // the huge length.
    for (int i = 0; i < 4; ++i) {
        unsigned char byte = length[i];
        DataPackageFormat::Scramble(&byte, 1, 18 + i, c_Password);
        hugeNameBytes[18 + i] = static_cast<char>(byte);
    }
    PackageLayout outside;
    outside.m_Records = {{"a.txt", "abc", false}};
    // The offset lies far past the end of the file.
    outside.m_Records[0].m_Offset = 0xFFFFFFF0u;
    PackageLayout tooLong;
    tooLong.m_Records = {{"a.txt", "abc", false}};
    // 4000 stored bytes are far more than the file holds after the offset.
    tooLong.m_Records[0].m_StoredSize = 4000u;
    PackageLayout storedSizeMismatch;
    storedSizeMismatch.m_Records = {{"a.txt", "abc", false}};
    // A stored record's unpacked size must equal its stored size.
    storedSizeMismatch.m_Records[0].m_UnpackedSize = 1000000u;
    PackageLayout inflateBomb;
    inflateBomb.m_Records = {{"a.txt", "abc", true}};
    // A compressed record declaring 0x7FFFFFFF unpacked bytes is refused while the table is read,
    // before any data is inflated.
    inflateBomb.m_Records[0].m_UnpackedSize = 0x7FFFFFFFu;
    PackageLayout cutEntry;
    cutEntry.m_Records = {{"a.txt", "abc", false}};

    // The cut entry keeps the header, count, name length and name plus ten of the sixteen fixed
    // bytes after the name; the empty package cut at 16 ends inside its count.
    const struct {
        std::string bytes;
        std::string message;
    } cases[] = {
        {MakePackageBytes(hugeCount), endOfStream},
        {hugeNameBytes, endOfStream},
        {MakePackageBytes(cutEntry).substr(0, 14 + 4 + 4 + 5 + 10), endOfStream},
        {MakePackageBytes(PackageLayout()).substr(0, 16), endOfStream},
        {MakePackageBytes(outside), "Data package record is damaged \"pkg.pak\". Record \"a.txt\" lies outside the package."},
        {MakePackageBytes(tooLong), "Data package record is damaged \"pkg.pak\". Record \"a.txt\" lies outside the package."},
        {MakePackageBytes(storedSizeMismatch),
         "Data package record is damaged \"pkg.pak\". Record \"a.txt\" has a bad unpacked size."},
        {MakePackageBytes(inflateBomb),
         "Data package record is damaged \"pkg.pak\". Record \"a.txt\" has a bad unpacked size."},
    };
    for (const auto & c : cases) {
        EXPECT_EQ(test::ThrownMessage([&] { ReadTableOf(c.bytes); }), c.message);
    }
}

} // namespace
} // namespace zyn::impl
