/*
 * Checks the data package tools end to end on real files in a temporary folder. DataPackageReader
 * looks records up and opens streams on them, DataPackageCompressor packs a folder tree into a
 * package, and DataPackageExtractor unpacks one into a target folder. Packages come from
 * MakePackageBytes through the fixture's WritePackage or from the compressor itself. A recording
 * sink captures the order in which compressor and extractor report their steps. Most tests compare
 * the exact text of a thrown exception, so error messages are part of what is checked.
 */
#include "engine/resources/packages/DataPackageCompressor.h"
#include "engine/resources/packages/DataPackageExtractor.h"
#include "engine/resources/packages/DataPackageReader.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/RandomAccessStream.h"

#include "support/LogCapture.h"
#include "support/PackageBytes.h"
#include "support/ThrownMessage.h"
#include "support/DataTree.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace zyn::impl {
namespace {

using test::MakePackageBytes;
using test::PackageRecordLayout;
using test::PackageLayout;
using test::ReadFileBytes;
using test::TempFolder;

// Opens the named record and reads it whole; a failed lookup returns the text (absent), so each
// expectation compares one string either way.
std::string ReadRecord(const DataPackageReader & reader, const std::string & name)
{
    RefCounterPtr<InputStream> stream;
    if (!reader.OpenRecordDataStream(name, stream)) {
        return "(absent)";
    }
    std::string text;
    stream->ReadAll(text);
    return text;
}

// i * 131 alone repeats every 256 bytes; the i >> 9 term shifts the pattern each 512 bytes, so
// bytes 512 apart always differ and data read from the wrong place shows, while the seed sets
// records apart.
std::string Pattern(std::size_t size, unsigned seed)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 131 + seed * 7 + (i >> 9)) & 0xFF);
    }
    return bytes;
}

// Each test gets its own temporary folder; WritePackage writes the layout's bytes to a file in it,
// data.pak by default, and returns its path.
class DataPackageTest : public ::testing::Test {
protected:
    std::string WritePackage(const PackageLayout & layout, const std::string & name = "data.pak")
    {
        return test::WriteTreeFile(m_Folder, name, MakePackageBytes(layout));
    }

    TempFolder m_Folder;
};

TEST_F(DataPackageTest, LookupFoldsCaseAndCompletesNamesWithoutExtension)
{
    PackageLayout layout;
    layout.m_ResourceVersion = 7;
    layout.m_Records = {
        {"images/Logo.png", "logo-png", false}, {"images/logo.bak", "logo-bak", true},
        {"images/logo.aaa/inner.txt", "inner", true}, {"sounds/click", "click", true},
        {"a/X.txt", "upper", true}, {"texts/ÄRGER.xml", "umlaut", true},
    };
    const std::string path = WritePackage(layout);
    test::LogCapture log;
    // The capture starts before the reader so that the opening message is caught.
    RefCounterPtr<DataPackageReader> reader = new DataPackageReader(path);
    EXPECT_EQ(reader->GetResourceVersion(), 7u);
    EXPECT_EQ(reader->GetPackagePassword(), layout.m_Password);
    EXPECT_EQ(reader->GetPackagePath(), path);
    EXPECT_EQ(reader->GetPackageSize(), std::filesystem::file_size(path));
    EXPECT_EQ(reader->GetPackageRecordList().size(), 6u);

    const struct {
        const char * name;
        const char * content;
    } cases[] = {
        {"IMAGES/LOGO.PNG", "logo-png"},
        {"images/logo", "logo-bak"},  // the alphabetically first of images/logo.*
        {"sounds/click", "click"},    // no extension and no sounds/click.*: the exact name
        {"a/x.txt", "upper"},
        {"A/X.TXT", "upper"},
        {"texts/ärger.XML", "umlaut"},
        {"images/nothing", "(absent)"},
        {"images", "(absent)"},
    };
    // images/logo has no exact record, so it is completed with an extension: logo.bak wins over
    // Logo.png by name order, and logo.aaa/inner.txt, though first by name, does not count because
    // .aaa belongs to a folder. Letters beyond ASCII fold too, and a bare folder name such as
    // images finds nothing.
    for (const auto & c : cases) {
        EXPECT_EQ(ReadRecord(*reader, c.name), c.content) << c.name;
    }

    // Releasing the last reference destroys the reader, whose closing message is the last one
    // logged.
    reader = nullptr;
    std::vector<std::string> infos;
    for (const auto & record : log.Records()) {
        // Only the message text of each captured record is kept.
        infos.push_back(record.second);
    }
    EXPECT_NE(std::find(infos.begin(), infos.end(), "Game data package opened. Path: " + path), infos.end());
    EXPECT_EQ(infos.back(), "Game data package closed. Path: " + path);
}

// Names are folded eight bytes at a time: only the capitals A to Z change, in every place
// of a word and of the bytes after the last whole word, and a name with letters beyond
// ASCII anywhere is folded as a whole.
TEST_F(DataPackageTest, LookupFoldsOnlyAsciiCapitalsWordByWordAndOtherLettersWhole)
{
    // @[`{azAZ.txt is one 8-byte word and four tail bytes, x/@AZ[Q`{/mid.TXT two words and one
    // tail byte, abcdefgh exactly one word, and in long/name/ÜBER.txt the two-byte Ü starts at
    // byte index 10, inside the second word.
    PackageLayout layout;
    layout.m_Records = {
        {"@[`{azAZ.txt", "edges", true},
        {"x/@AZ[Q`{/mid.TXT", "middle", true},
        {"long/name/ÜBER.txt", "late-umlaut", true},
        {"abcdefgh", "eight", true},
    };
    const std::string path = WritePackage(layout);
    RefCounterPtr<DataPackageReader> reader = new DataPackageReader(path);
    const struct {
        const char * name;
        const char * content;
    } cases[] = {
        {"@[`{AZaz.TXT", "edges"},
        {"@[`{azaz.txt", "edges"},
        {"`{`{azaz.txt", "(absent)"},  // @ and [ are no capitals of ` and {
        {"X/@az[q`{/MID.txt", "middle"},
        {"LONG/NAME/über.TXT", "late-umlaut"},
        {"ABCDEFGH", "eight"},
        {"ABCDEFG", "(absent)"},
    };
    // ABCDEFG finds nothing: it is a byte short of abcdefgh, and abcdefgh is not ABCDEFG plus an
    // extension.
    for (const auto & c : cases) {
        EXPECT_EQ(ReadRecord(*reader, c.name), c.content) << c.name;
    }
}

// Two records that one locator finds would leave the content to the order of the table.
TEST_F(DataPackageTest, RecordsOfOneNameAreRefused)
{
    // The second record repeats the first name, once exactly and once differing only in case; the
    // reader refuses both while opening and names the later record.
    for (const char * second : {"a/x.txt", "A/X.TXT"}) {
        PackageLayout layout;
        layout.m_Records = {{"a/x.txt", "first", true}, {"b.txt", "b", false}, {second, "second", false}};
        const std::string path = WritePackage(layout);
        // The reader is made inside the lambda so that its constructor's exception is what
        // ThrownMessage catches.
        EXPECT_EQ(test::ThrownMessage([&] { RefCounterPtr<DataPackageReader> reader = new DataPackageReader(path); }),
                  "Data package has two records of one name \"" + path + "\". Record \"" + second + "\".");
    }
}

TEST_F(DataPackageTest, RecordStreamsOfferRandomAccessOnlyForKindsNeverCompressed)
{
    PackageLayout layout;
    layout.m_Records = {{"images/logo.png", "0123456789", false}, {"xml/plain.xml", "<plain/>", false},
                      {"xml/packed.xml", "<packed/>", true}};
    const std::string path = WritePackage(layout);
    RefCounterPtr<DataPackageReader> reader = new DataPackageReader(path);

    RefCounterPtr<InputStream> png;
    // A png is a kind never compressed, so it opens as a random access stream; the stream name is
    // the package path and record name joined by a slash.
    ASSERT_TRUE(reader->OpenRecordDataStream("images/logo.png", png));
    EXPECT_EQ(png->GetName(), path + "/images/logo.png");
    InputRandomAccessStream & random = InputRandomAccessStream::Cast(*png);
    // Seeking to the end puts the position at the record's length, 10; a read there sets read to 0
    // instead of throwing.
    random.SetPosition(0, RandomAccessOrigin::End);
    EXPECT_EQ(random.GetPosition(), 10u);
    unsigned char byte = 0;
    unsigned read = 1;
    png->Read(&byte, 1, read);
    EXPECT_EQ(read, 0u);
    // From 10 back 3 is position 7, which holds the character 7, and the read moves on to 8.
    random.SetPosition(-3, RandomAccessOrigin::Current);
    EXPECT_EQ(png->ReadByte(), '7');
    const std::string positionError =
        "Error setting stream position \"" + path + "/images/logo.png\". Unexpected end of stream.";
    // Past the end, before the start, and from 8 back 9 all throw one message and leave the
    // position at 8.
    EXPECT_EQ(test::ThrownMessage([&] { random.SetPosition(1, RandomAccessOrigin::End); }), positionError);
    EXPECT_EQ(test::ThrownMessage([&] { random.SetPosition(-1, RandomAccessOrigin::Begin); }), positionError);
    EXPECT_EQ(test::ThrownMessage([&] { random.SetPosition(-9, RandomAccessOrigin::Current); }), positionError);
    EXPECT_EQ(random.GetPosition(), 8u);

    // An xml record, stored or compressed, offers no random access, since its kind may be
    // compressed.
    for (const char * name : {"xml/plain.xml", "xml/packed.xml"}) {
        RefCounterPtr<InputStream> xml;
        ASSERT_TRUE(reader->OpenRecordDataStream(name, xml));
        RefCounterPtr<InputRandomAccessStream> query;
        EXPECT_FALSE(InputRandomAccessStream::Query(*xml, query)) << name;
        EXPECT_EQ(xml->GetName(), path + "/" + name);
    }
    EXPECT_EQ(ReadRecord(*reader, "xml/packed.xml"), "<packed/>");
}

// Records of every kind come whole in one block, beyond the size up to which any read is
// trusted too (a background picture, a large stored text, a large compressed one).
TEST_F(DataPackageTest, RecordsReadWholeIntoOneBlock)
{
    // 2 << 20 is 2 MiB, so each large record holds 2097155 bytes.
    const std::size_t big = (2u << 20) + 3;
    PackageLayout layout;
    layout.m_Records = {{"background.png", Pattern(big, 1), false},
                      {"world.xml", Pattern(big, 2), false},
                      {"packed.txt", Pattern(big, 3), true},
                      {"small.jpg", Pattern(70, 4), false},
                      {"empty.png", "", false}};
    const std::string path = WritePackage(layout);
    RefCounterPtr<DataPackageReader> reader = new DataPackageReader(path);
    for (const test::PackageRecordLayout & record : layout.m_Records) {
        RefCounterPtr<InputStream> stream;
        ASSERT_TRUE(reader->OpenRecordDataStream(record.m_Name, stream));
        ByteBlock block;
        // ReadBlock must hand back the whole record, even the empty one, as a single block.
        stream->ReadBlock(block);
        EXPECT_TRUE(std::string(reinterpret_cast<const char *>(block.GetData()), block.GetSize()) == record.m_Data)
            << record.m_Name;
    }
}

TEST_F(DataPackageTest, InflatedRecordMustMatchItsDeclaredSize)
{
    PackageLayout layout;
    layout.m_Records = {{"short.txt", std::string(100, 's'), true}, {"long.txt", std::string(100, 'l'), true},
                      {"garbage.txt", std::string(100, 'g'), true}};
    // short.txt claims 150 but inflates to 100, so reading runs out early; long.txt claims 60 but
    // inflates to 100 and is stopped as too long.
    layout.m_Records[0].m_UnpackedSize = 150u;
    layout.m_Records[1].m_UnpackedSize = 60u;
    layout.m_Records[2].m_StoredData = std::string(40, '\x7F');
    const std::string path = WritePackage(layout);
    RefCounterPtr<DataPackageReader> reader = new DataPackageReader(path);
    EXPECT_EQ(test::ThrownMessage([&] { ReadRecord(*reader, "short.txt"); }),
              "Error reading stream \"" + path + "/short.txt\". Unexpected end of stream.");
    EXPECT_EQ(test::ThrownMessage([&] { ReadRecord(*reader, "long.txt"); }),
              "Error decompressing zip stream \"" + path + "/long.txt\". Data is longer than its declared size.");
    // Only the lead is compared, since the text after Zip error: comes from the decompressor.
    EXPECT_NE(test::ThrownMessage([&] { ReadRecord(*reader, "garbage.txt"); }).find("Error decompressing zip stream \"" + path +
                                                                           "/garbage.txt\". Zip error: "),
              std::string::npos);

    // An empty record is checked too, when the extractor reads it.
    PackageLayout notEmpty;
    notEmpty.m_Records = {{"empty.txt", "not empty", true}};
    notEmpty.m_Records[0].m_UnpackedSize = 0u;
    const std::string emptyPath = WritePackage(notEmpty, "empty.pak");
    // A declared size of 0 passes the table check, but the extractor finds the inflated data too
    // long.
    EXPECT_EQ(test::ThrownMessage([&] { DataPackageExtractor(emptyPath, m_Folder / "out", nullptr).Extract(); }),
              "Error decompressing zip stream \"" + emptyPath + "/empty.txt\". Data is longer than its declared size.");
}

TEST_F(DataPackageTest, RecordStreamsReadIndependentlyAndOutliveTheReader)
{
    const std::string first = Pattern(300000, 1);
    const std::string second = Pattern(200000, 2);
    PackageLayout layout;
    layout.m_Records = {{"one.png", first, false}, {"two.txt", second, true}};
    const std::string path = WritePackage(layout);
    RefCounterPtr<InputStream> one;
    RefCounterPtr<InputStream> two;
    {
        // The reader lives only in this scope; both streams must keep working after it is
        // released.
        RefCounterPtr<DataPackageReader> reader = new DataPackageReader(path);
        ASSERT_TRUE(reader->OpenRecordDataStream("one.png", one));
        ASSERT_TRUE(reader->OpenRecordDataStream("two.txt", two));
    }
    // Alternate reads on one thread.
    std::string a(1000, '\0');
    std::string b(1000, '\0');
    // Five rounds of 1000 bytes move both streams to byte 5000 without either disturbing the
    // other.
    for (int i = 0; i < 5; ++i) {
        one->Read(reinterpret_cast<unsigned char *>(&a[0]), 1000);
        two->Read(reinterpret_cast<unsigned char *>(&b[0]), 1000);
        EXPECT_EQ(a, first.substr(i * 1000, 1000));
        EXPECT_EQ(b, second.substr(i * 1000, 1000));
    }
    // The rest from two threads at once.
    auto readRest = [](InputStream & stream, std::size_t size, std::string & out) {
        out.resize(size);
        for (std::size_t done = 0; done < size; done += 777) {
            const unsigned piece = static_cast<unsigned>(std::min<std::size_t>(777, size - done));
            stream.Read(reinterpret_cast<unsigned char *>(&out[done]), piece);
        }
    };
    std::string restOne;
    std::string restTwo;
    std::thread worker([&] { readRest(*one, first.size() - 5000, restOne); });
    readRest(*two, second.size() - 5000, restTwo);
    // The worker's result is compared only after join has waited for it.
    worker.join();
    EXPECT_TRUE(restOne == first.substr(5000));
    EXPECT_TRUE(restTwo == second.substr(5000));
}

// Stores each callback of compressor and extractor as a string in arrival order: + before the name
// of a compressed record, = before a stored one.
class RecordingSink : public DataPackageCompressorEventSink, public DataPackageExtractorEventSink {
public:
    void OnStructureCreating() override { m_Events.push_back("creating"); }
    void OnRecordCompressing(const std::string & name, bool compressed) override
    {
        m_Events.push_back((compressed ? "+" : "=") + name);
    }
    void OnStructureCompressing() override { m_Events.push_back("table"); }
    void OnStructureReading() override { m_Events.push_back("reading"); }
    void OnRecordExtracting(const std::string & name, bool compressed) override
    {
        m_Events.push_back((compressed ? "+" : "=") + name);
    }

    std::vector<std::string> m_Events;
};

TEST_F(DataPackageTest, CompressorPacksTheVisibleTreeDepthFirstAndExtractorRestoresIt)
{
    const std::string image = Pattern(70000, 3);
    const std::string text = Pattern(100000, 4);
    // Files are written out of name order and include hidden ones, so the events show both the
    // packing order and which names are skipped.
    test::WriteTreeFile(m_Folder, "src/sub/deep/f.txt", text);
    test::WriteTreeFile(m_Folder, "src/b.png", image);
    test::WriteTreeFile(m_Folder, "src/a.xml", "<a/>");
    test::WriteTreeFile(m_Folder, "src/empty", "");
    test::WriteTreeFile(m_Folder, "src/.hidden", "no");
    test::WriteTreeFile(m_Folder, "src/.git/config", "no");
    test::WriteTreeFile(m_Folder, "src/sub/zz.ogg", "ogg");
    const std::string package = m_Folder / "out/data.pak";
    std::filesystem::create_directories(m_Folder / "out");

    RecordingSink packing;
    // Compress(5) writes resource version 5. Files and folders are ordered by name together:
    // a.xml, b.png and empty before sub, and sub/deep before sub/zz.ogg. png and ogg are stored
    // and the rest compressed, even the empty file.
    DataPackageCompressor(m_Folder / "src", package, &packing).Compress(5);
    const std::vector<std::string> expectedPacking = {"creating", "+a.xml",        "=b.png",   "+empty",
                                                      "+sub/deep/f.txt", "=sub/zz.ogg", "table"};
    EXPECT_EQ(packing.m_Events, expectedPacking);
    // No .tmp file is left beside the finished package.
    EXPECT_FALSE(std::filesystem::exists(package + ".tmp"));

    RefCounterPtr<DataPackageReader> reader = new DataPackageReader(package);
    EXPECT_EQ(reader->GetResourceVersion(), 5u);
    const std::vector<DataPackageRecord> & records = reader->GetPackageRecordList();
    ASSERT_EQ(records.size(), 5u);
    // Data follows the table directly, record after record.
    std::uint32_t position = 14 + 4;
    for (const DataPackageRecord & record : records) {
        position += static_cast<std::uint32_t>(record.m_Name.size()) + 20;
    }
    for (const DataPackageRecord & record : records) {
        EXPECT_EQ(record.m_Offset, position) << record.m_Name;
        position += record.m_StoredSize;
    }
    // The last record's data ends exactly at the end of the file.
    EXPECT_EQ(position, reader->GetPackageSize());
    // By the order above, records[2] is the empty file and records[3] is sub/deep/f.txt.
    EXPECT_EQ(records[2].m_UnpackedSize, 0u);
    EXPECT_GT(records[2].m_StoredSize, 0u);  // a complete zlib stream of nothing
    EXPECT_LT(records[3].m_StoredSize, text.size());
    EXPECT_EQ(ReadRecord(*reader, "sub/deep/f.txt"), text);
    // Lookup folds case here too: B.PNG finds b.png.
    EXPECT_EQ(ReadRecord(*reader, "B.PNG"), image);
    EXPECT_EQ(ReadRecord(*reader, "empty"), "");

    RecordingSink unpacking;
    // The extractor makes the missing target folders itself and reports reading once before its
    // five records.
    DataPackageExtractor(package, m_Folder / "new/nested/target", &unpacking).Extract();
    EXPECT_EQ(unpacking.m_Events.front(), "reading");
    EXPECT_EQ(unpacking.m_Events.size(), 6u);
    EXPECT_EQ(ReadFileBytes(m_Folder / "new/nested/target/sub/deep/f.txt"), text);
    EXPECT_EQ(ReadFileBytes(m_Folder / "new/nested/target/b.png"), image);
    EXPECT_EQ(ReadFileBytes(m_Folder / "new/nested/target/empty"), "");
    EXPECT_FALSE(std::filesystem::exists(m_Folder / "new/nested/target/.hidden"));
    EXPECT_FALSE(std::filesystem::exists(m_Folder / "new/nested/target/.git"));
}

// An empty folder packs to a version 2 header and a count of zero: 14 + 4 = 18 bytes.
TEST_F(DataPackageTest, EmptyFolderGivesAnEighteenBytePackage)
{
    std::filesystem::create_directories(m_Folder / "empty");
    DataPackageCompressor(m_Folder / "empty", m_Folder / "empty.pak", nullptr).Compress(0);
    EXPECT_EQ(std::filesystem::file_size(m_Folder / "empty.pak"), 18u);
    RefCounterPtr<DataPackageReader> reader = new DataPackageReader(m_Folder / "empty.pak");
    EXPECT_TRUE(reader->GetPackageRecordList().empty());
}

TEST_F(DataPackageTest, APackageInsideItsFolderNeverPacksItselfOrItsTemporaryFile)
{
    test::WriteTreeFile(m_Folder, "src/a.txt", "a");
    // A leftover temporary file of the package sits in the source folder as well.
    test::WriteTreeFile(m_Folder, "src/data.pak.tmp-x1Y2z3", "left over by a crash");
    // The same package named two ways, the second time over the first one's file.
    for (const std::string & package : {m_Folder / "src/data.pak", m_Folder / "src/../src/./data.pak"}) {
        // Both spellings name one file, so the compressor leaves out its own package and temporary
        // files however the path is written; the second run replaces the first run's package.
        DataPackageCompressor(m_Folder / "src", package, nullptr).Compress(0);
        RefCounterPtr<DataPackageReader> reader = new DataPackageReader(package);
        ASSERT_EQ(reader->GetPackageRecordList().size(), 1u) << package;
        EXPECT_EQ(reader->GetPackageRecordList().front().m_Name, "a.txt");
    }
}

TEST_F(DataPackageTest, FailedCompressionLeavesTheOldPackageWhole)
{
    const std::string package = test::WriteTreeFile(m_Folder, "data.pak", "old package");
    test::WriteTreeFile(m_Folder, "src/a.txt", "a");
    // A dangling symbolic link cannot be read, so packing fails on it.
    std::filesystem::create_symlink(m_Folder / "nowhere", m_Folder / "src/broken.txt");
    EXPECT_NE(test::ThrownMessage([&] { DataPackageCompressor(m_Folder / "src", package, nullptr).Compress(0); })
                  .find(m_Folder / "src/broken.txt"),
              std::string::npos);
    EXPECT_EQ(ReadFileBytes(package), "old package");
    for (const auto & entry : std::filesystem::directory_iterator(m_Folder.Path())) {
        // rfind from position 0 tests for a prefix, so no file in the folder may start with
        // data.pak.tmp.
        EXPECT_NE(entry.path().filename().string().rfind("data.pak.tmp", 0), 0u) << entry.path();
    }
}

// Names that would leave the target, and two spellings of one file (the second record
// would overwrite the first unseen), are refused before anything is created.
TEST_F(DataPackageTest, ExtractorRefusesUnsafeNamesAndTwoRecordsOfOneFileBeforeCreatingAnything)
{
    const std::string outside = "\" would be written outside the target folder.";
    const std::string sameFile = "\" is the file of record \"a/d.txt\".";
    const struct {
        const char * name;
        const char * lead;
        const std::string & end;
    } cases[] = {
        {"../evil.txt", "Data package record name is unsafe", outside},
        {"a/../../evil.txt", "Data package record name is unsafe", outside},
        {"..", "Data package record name is unsafe", outside},
        {"/tmp/evil.txt", "Data package record name is unsafe", outside},
        {"a\\..\\evil.txt", "Data package record name is unsafe", outside},
        {"", "Data package record name is unsafe", outside},
        {"a/..", "Data package record name is unsafe", outside},
        {"a/./d.txt", "Data package has two records of one file", sameFile},
        {"a//d.txt", "Data package has two records of one file", sameFile},
        {"./a/d.txt", "Data package has two records of one file", sameFile},
    };
    // Backslashes count as separators, a leading slash, .. and a/.. leave the target or name it,
    // an empty name is refused, and a/./d.txt, a//d.txt and ./a/d.txt all spell the first record's
    // file.
    for (const auto & c : cases) {
        PackageLayout layout;
        // a/d.txt comes first, so the second record is the one refused and named.
        layout.m_Records = {{"a/d.txt", "good", true}, {c.name, "evil", true}};
        const std::string package = WritePackage(layout);
        const std::string target = m_Folder / "target";
        EXPECT_EQ(test::ThrownMessage([&] { DataPackageExtractor(package, target, nullptr).Extract(); }),
                  c.lead + std::string(" \"") + package + "\". Record \"" + c.name + c.end)
            << c.name;
        EXPECT_FALSE(std::filesystem::exists(target)) << c.name;
    }
    // Dots inside names are harmless, and so is another spelling of a path no other record has.
    PackageLayout dots;
    dots.m_Records = {{"a/..b/c..txt", "ok", true}, {"a/./d.txt", "ok", true}};
    DataPackageExtractor(WritePackage(dots), m_Folder / "dots", nullptr).Extract();
    EXPECT_EQ(ReadFileBytes(m_Folder / "dots/a/..b/c..txt"), "ok");
    EXPECT_EQ(ReadFileBytes(m_Folder / "dots/a/d.txt"), "ok");
}

// A link already in the target, in place of a record's file or of a folder on its way, is
// never written through, whatever it points to: the package is refused before anything is
// written, and what the link points to stays as it was.
TEST_F(DataPackageTest, ExtractorNeverWritesThroughALinkInTheTarget)
{
    // A second temporary folder lies outside the target; every link points into it.
    const TempFolder outside;
    test::WriteFileBytes(outside / "kept.txt", "kept");
    const struct {
        const char * record;
        const char * link;
        std::string pointsTo;
    } cases[] = {
        {"f.txt", "f.txt", outside / "kept.txt"},
        {"new.txt", "new.txt", outside / "new.txt"},
        {"a/f.txt", "a", outside.Path()},
        {"a/b/f.txt", "a/b", outside.Path()},
        {"a/./b//kept.txt", "a/b", outside.Path()},
    };
    // The last case reaches the link at a/b through ./ and //, and the message still names the
    // link by its plain path.
    for (const auto & c : cases) {
        SCOPED_TRACE(c.record);
        const std::string target = m_Folder / "target";
        // Each case starts from a target that holds only its own link.
        std::filesystem::remove_all(target);
        const std::filesystem::path link = target + "/" + c.link;
        // Makes the target and any folders above the link, such as target/a when the link is a/b.
        std::filesystem::create_directories(link.parent_path());
        std::filesystem::create_symlink(c.pointsTo, link);
        PackageLayout layout;
        layout.m_Records = {{"first.txt", "first", true}, {c.record, "evil", true}};
        const std::string package = WritePackage(layout);
        EXPECT_EQ(test::ThrownMessage([&] { DataPackageExtractor(package, target, nullptr).Extract(); }),
                  "Data package record cannot be unpacked \"" + package + "\". Record \"" + c.record +
                      "\" would be written through the link \"" + target + "/" + c.link + "\".");
        // first.txt, listed before the bad record, is absent too.
        EXPECT_FALSE(std::filesystem::exists(target + "/first.txt"));
        EXPECT_EQ(ReadFileBytes(outside / "kept.txt"), "kept");
        // The outside folder still holds only kept.txt, so no dangling link created new.txt
        // through itself.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(outside.Path()), {}), 1);
    }
}

TEST_F(DataPackageTest, BadPackagesGiveExceptionsNamingThem)
{
    const std::string missing = m_Folder / "missing.pak";
    // Opening a missing file throws; the message must contain the open error naming the path.
    EXPECT_NE(test::ThrownMessage([&] { DataPackageReader reader(missing); }).find("Error opening stream \"" + missing + "\"."),
              std::string::npos);
    PackageLayout layout;
    layout.m_Records = {{"a.txt", Pattern(1000, 5), true}};
    const std::string whole = MakePackageBytes(layout);
    // Cutting ten bytes off the end leaves the record's data reaching past the file, which is
    // reported as a damaged record.
    const std::string truncated = test::WriteTreeFile(m_Folder, "truncated.pak", whole.substr(0, whole.size() - 10));
    EXPECT_EQ(test::ThrownMessage([&] { DataPackageExtractor(truncated, m_Folder / "t", nullptr).Extract(); }),
              "Data package record is damaged \"" + truncated + "\". Record \"a.txt\" lies outside the package.");
}

} // namespace
} // namespace zyn::impl
