// Runs the velmopak tool and an independent Python implementation of the package format
// against each other.
#include "engine/resources/packages/DataPackageReader.h"
#include "engine/runtime/Exception.h"

#include "support/PackageBytes.h"
#include "support/DataTree.h"
#include "support/FuzzCorpus.h"
#include "support/OutsideTools.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace zyn::impl {
namespace {

using test::ReadFileBytes;
using test::QuoteForShell;
using test::TempFolder;

// m_Status is the exit code, or -1 when the command did not exit normally, for example when a
// signal killed it.
struct CommandResult {
    int m_Status = -1;
    std::string m_Out;
    std::string m_Err;
};

// The format's independent implementation, beside this file.
const std::string c_PythonFormat = VELMO_ZYNPK_SCRIPT;

class VelmopakTest : public ::testing::Test {
protected:
    // The shell gets stdout and stderr sent to files in the temporary folder and stdin taken from
    // /dev/null, so the command sees no terminal and cannot wait for input. Each call overwrites
    // the same two files, so a result is complete once Run returns. std::system returns a wait
    // status, decoded with WIFEXITED and WEXITSTATUS.
    CommandResult Run(const std::string & command) const
    {
        const std::string out = m_Folder / "stdout.txt";
        const std::string err = m_Folder / "stderr.txt";
        const int status = std::system((command + " >" + QuoteForShell(out) + " 2>" + QuoteForShell(err) + " </dev/null").c_str());
        CommandResult result;
        result.m_Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.m_Out = ReadFileBytes(out);
        result.m_Err = ReadFileBytes(err);
        return result;
    }

    CommandResult Velmopak(const std::vector<std::string> & args) const
    {
        // The tool path and each argument are quoted for the shell, so a path with spaces reaches
        // velmopak as one argument.
        std::string command = QuoteForShell(test::VelmopakPath());
        for (const std::string & arg : args) {
            command += " " + QuoteForShell(arg);
        }
        return Run(command);
    }

    // args reaches the shell as written, so callers quote each path themselves.
    CommandResult Python(const std::string & args) const { return Run("python3 " + QuoteForShell(c_PythonFormat) + " " + args); }

    // A tree with real images and sound, text, a name without extension, nested folders and
    // hidden entries.
    std::string MakeTree() const
    {
        // Hidden entries are written so that pack can be seen to skip them, and the readme's 5000
        // identical bytes are expected later to be listed as compressed. The five visible files
        // are the records that the other tests count.
        const std::string src = m_Folder / "src";
        test::WriteTreeFile(m_Folder, "src/xml/menu.xml", "<?xml version=\"1.0\"?>\n<menu><item id=\"1\"/></menu>\n");
        test::WriteTreeFile(m_Folder, "src/readme", std::string(5000, 'r'));
        test::WriteTreeFile(m_Folder, "src/levels/one/two/deep.txt", "deep\n");
        test::WriteTreeFile(m_Folder, "src/.secret", "hidden");
        test::WriteTreeFile(m_Folder, "src/levels/.cache/x.bin", "hidden too");
        std::filesystem::create_directories(src + "/images");
        std::filesystem::create_directories(src + "/sounds");
        // convert and ffmpeg must be installed; if either fails, EXPECT records the failure and
        // the tree is returned without that file.
        EXPECT_EQ(Run("convert -size 40x30 gradient:red-blue " + QuoteForShell(src + "/images/Logo.png")).m_Status, 0);
        EXPECT_EQ(Run("ffmpeg -loglevel error -f lavfi -i sine=frequency=440:duration=0.2 -c:a libvorbis " +
                      QuoteForShell(src + "/sounds/click.ogg"))
                      .m_Status,
                  0);
        return src;
    }

    TempFolder m_Folder;
};

TEST_F(VelmopakTest, PackThenUnpackGivesBackTheTreeWithoutHiddenEntries)
{
    const std::string src = MakeTree();
    const std::string package = m_Folder / "data.pak";
    const CommandResult pack = Velmopak({"pack", src, package});
    EXPECT_EQ(pack.m_Status, 0) << pack.m_Err;
    EXPECT_EQ(pack.m_Out, "");  // no progress display when stdout is not a terminal
    const CommandResult unpack = Velmopak({"unpack", package, m_Folder / "out"});
    EXPECT_EQ(unpack.m_Status, 0) << unpack.m_Err;

    // diff -r exits 1 when the trees differ, and the only differences allowed are the two hidden
    // entries missing from the unpacked copy.
    const CommandResult diff = Run("diff -r " + QuoteForShell(src) + " " + QuoteForShell(m_Folder / "out"));
    EXPECT_EQ(diff.m_Status, 1);
    EXPECT_EQ(diff.m_Out, "Only in " + src + ": .secret\nOnly in " + src + "/levels: .cache\n");

    // Each record line begins with its name and a tab; at least one record is stored, and readme's
    // last two fields must be its 5000 bytes and compressed.
    const CommandResult list = Velmopak({"list", package});
    EXPECT_EQ(list.m_Status, 0);
    EXPECT_NE(list.m_Out.find("images/Logo.png\t"), std::string::npos);
    EXPECT_NE(list.m_Out.find("\tstored\n"), std::string::npos);
    EXPECT_NE(list.m_Out.find("readme\t"), std::string::npos);
    const std::string readmeLine = list.m_Out.substr(list.m_Out.find("readme\t"));
    // The search for a tab starts at index 7, just past "readme\t", so it finds the tab after the
    // next field, and the substring runs from there to the end of the line.
    EXPECT_EQ(readmeLine.substr(readmeLine.find('\t', 7), readmeLine.find('\n') - readmeLine.find('\t', 7)),
              "\t5000\tcompressed");
}

TEST_F(VelmopakTest, PackagesCrossBetweenTheToolAndAnIndependentImplementation)
{
    const std::string src = MakeTree();
    const std::string ours = m_Folder / "ours.pak";
    ASSERT_EQ(Velmopak({"pack", src, ours}).m_Status, 0);
    // verify compares our package with the source folder and prints how many records matched.
    const CommandResult verify = Python("verify " + QuoteForShell(ours) + " " + QuoteForShell(src));
    EXPECT_EQ(verify.m_Status, 0) << verify.m_Err;
    EXPECT_EQ(verify.m_Out, "ok 5\n");

    // The first table byte is the low byte of the record count, masked with 14 and K2.
    const std::string raw = ReadFileBytes(ours);
    // Bytes 8 and 14 are read below, so the file must be longer than 14 bytes.
    ASSERT_GT(raw.size(), 14u);
    const auto k2 = static_cast<unsigned char>(raw[8]);
    EXPECT_EQ(static_cast<unsigned char>(raw[14]), 5 ^ 14 ^ k2);

    // The independent implementation packs with the given password and resource version in format
    // versions 2 and 1; the engine's reader must read both, and version 1 reports resource version
    // 0.
    for (const char * version : {"2", "1"}) {
        const std::string theirs = m_Folder / (std::string("theirs") + version + ".pak");
        ASSERT_EQ(Python("pack " + QuoteForShell(src) + " " + QuoteForShell(theirs) + " 3735928559 42 " + version).m_Status, 0);
        RefCounterPtr<DataPackageReader> reader = new DataPackageReader(theirs);
        EXPECT_EQ(reader->GetPackagePassword(), 3735928559u);
        EXPECT_EQ(reader->GetResourceVersion(), std::string(version) == "2" ? 42u : 0u);
        ASSERT_EQ(reader->GetPackageRecordList().size(), 5u);
        for (const DataPackageRecord & record : reader->GetPackageRecordList()) {
            RefCounterPtr<InputStream> stream;
            reader->OpenRecordDataStream(record, stream);
            std::string bytes;
            stream->ReadAll(bytes);
            // Comparing with == inside EXPECT_TRUE keeps the binary contents out of a failure
            // message.
            EXPECT_TRUE(bytes == ReadFileBytes(src + "/" + record.m_Name)) << record.m_Name;
        }
        // velmopak must also unpack a package made by the independent implementation.
        const CommandResult unpack = Velmopak({"unpack", theirs, m_Folder / ("from" + std::string(version))});
        EXPECT_EQ(unpack.m_Status, 0) << unpack.m_Err;
        // -x '.*' leaves the hidden entries, which the packages never hold, out of the comparison.
        EXPECT_EQ(Run("diff -r -x '.*' " + QuoteForShell(src) + " " + QuoteForShell(m_Folder / ("from" + std::string(version)))).m_Status,
                  0);
    }
}

TEST_F(VelmopakTest, BadPackagesFailWithOneLineNamingTheFile)
{
    // A hand-built package layout: each record has a name, its bytes and a flag, and m_Count can
    // set a record count that disagrees with the records.
    test::PackageLayout traversal;
    traversal.m_Records = {{"ok.txt", "ok", true}, {"../escaped.txt", "evil", true}};
    test::PackageLayout hugeCount;
    // A count far beyond the file's bytes must fail with a read past the end of the stream.
    hugeCount.m_Count = 0x40000000;
    test::PackageLayout normal;
    normal.m_Records = {{"a.txt", std::string(3000, 'a'), false}};
    const std::string whole = test::MakePackageBytes(normal);
    std::string badMagic = whole;
    // Changing only the first byte must be enough for the file to be refused as no package.
    badMagic[0] = 'Z';

    const std::string traversalPath = test::WriteTreeFile(m_Folder, "traversal.pak", test::MakePackageBytes(traversal));
    const std::string hugePath = test::WriteTreeFile(m_Folder, "huge.pak", test::MakePackageBytes(hugeCount));
    // Keeping only the first 1000 bytes of the valid package must be reported as a.txt lying
    // outside the package.
    const std::string truncatedPath = test::WriteTreeFile(m_Folder, "truncated.pak", whole.substr(0, 1000));
    const std::string magicPath = test::WriteTreeFile(m_Folder, "magic.pak", badMagic);
    // Two names that one locator finds would make a package that no reader opens.
    test::WriteTreeFile(m_Folder, "twins/xml/menu.xml", "<menu/>\n");
    test::WriteTreeFile(m_Folder, "twins/xml/Menu.XML", "<menu/>\n");
    // For the missing folder, the error only has to contain its path; the twins case is checked
    // only up to the opening quote of the record name.
    const struct {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"unpack", traversalPath, m_Folder / "t"},
         "Data package record name is unsafe \"" + traversalPath +
             "\". Record \"../escaped.txt\" would be written outside the target folder."},
        {{"list", hugePath}, "Error reading stream \"" + hugePath + "\". Unexpected end of stream."},
        {{"unpack", truncatedPath, m_Folder / "t"},
         "Data package record is damaged \"" + truncatedPath + "\". Record \"a.txt\" lies outside the package."},
        {{"list", magicPath}, "Specified stream is not a data package \"" + magicPath + "\"."},
        {{"pack", m_Folder / "no-such-folder", m_Folder / "x.pak"}, m_Folder / "no-such-folder"},
        {{"pack", m_Folder / "twins", m_Folder / "twins.pak"},
         "Data package has two records of one name \"" + m_Folder / "twins.pak" + "\". Record \""},
    };
    // Each failure exits 1 and writes exactly one line to stderr, starting with "velmopak: ".
    for (const auto & c : cases) {
        const CommandResult result = Velmopak(c.args);
        EXPECT_EQ(result.m_Status, 1) << c.args[1];
        EXPECT_EQ(result.m_Err.rfind("velmopak: ", 0), 0u) << result.m_Err;
        EXPECT_NE(result.m_Err.find(c.error), std::string::npos) << result.m_Err;
        EXPECT_EQ(std::count(result.m_Err.begin(), result.m_Err.end(), '\n'), 1) << result.m_Err;
    }
    // No failed run leaves a target folder, an escaped file beside it, or a partial package.
    EXPECT_FALSE(std::filesystem::exists(m_Folder / "t"));
    EXPECT_FALSE(std::filesystem::exists(m_Folder / "escaped.txt"));
    EXPECT_FALSE(std::filesystem::exists(m_Folder / "x.pak"));
    EXPECT_FALSE(std::filesystem::exists(m_Folder / "twins.pak"));
}

// Packages found by fuzzing: a record named like the old fixed temporary file of another
// ("f.txt.tmp" beside "f.txt") unpacks whole, as the independent reader sees the package;
// two records of one name are refused in one line naming package and record, and nothing
// is unpacked.
TEST_F(VelmopakTest, UnpacksNamesThatClashedWholeAndRefusesTwoRecordsOfOneName)
{
    // The corpus packages are copied into the temporary folder, so the error names a path the test
    // knows.
    const std::string clash =
        test::WriteTreeFile(m_Folder, "clash.pak", test::ReadCorpusFile("package_extractor/package-tmp-name-clash.pak"));
    const CommandResult unpacked = Velmopak({"unpack", clash, m_Folder / "clash"});
    EXPECT_EQ(unpacked.m_Status, 0) << unpacked.m_Err;
    // The independent reader checks the unpacked folder and must match both records.
    const CommandResult verified = Python("verify " + QuoteForShell(clash) + " " + QuoteForShell(m_Folder / "clash"));
    EXPECT_EQ(verified.m_Out, "ok 2\n") << verified.m_Err;

    const std::string twins =
        test::WriteTreeFile(m_Folder, "twins.pak", test::ReadCorpusFile("package_extractor/package-duplicate-name.pak"));
    const CommandResult refused = Velmopak({"unpack", twins, m_Folder / "twins"});
    EXPECT_EQ(refused.m_Status, 1);
    EXPECT_EQ(refused.m_Out, "");
    // The whole stderr is fixed: one line naming the package and the record, and nothing goes to
    // stdout.
    EXPECT_EQ(refused.m_Err,
              "velmopak: Data package has two records of one name \"" + twins + "\". Record \"same.txt\".\n");
    EXPECT_FALSE(std::filesystem::exists(m_Folder / "twins"));
}

TEST_F(VelmopakTest, FollowsTheConventionsOfCommandLineTools)
{
    // Help goes to stdout with status 0, while misuse goes to stderr with status 2, as the error
    // line followed by the usage text.
    for (const char * help : {"--help", "-h"}) {
        const CommandResult result = Velmopak({help});
        EXPECT_EQ(result.m_Status, 0) << help;
        EXPECT_EQ(result.m_Out.rfind("usage: velmopak pack FOLDER PACKAGE", 0), 0u) << result.m_Out;
        EXPECT_EQ(result.m_Err, "") << help;
    }
    const CommandResult version = Velmopak({"--version"});
    EXPECT_EQ(version.m_Status, 0);
    // VELMO_VERSION is joined with the literals around it into one string literal at compile time.
    EXPECT_EQ(version.m_Out, "velmopak " VELMO_VERSION "\n");

    const struct {
        std::vector<std::string> args;
        std::string error;
    } misuses[] = {
        {{}, "no command given"},
        {{"frob"}, "unknown command \"frob\""},
        {{"--frob"}, "unknown option \"--frob\""},
        {{"pack", "only-a-folder"}, "pack takes FOLDER PACKAGE"},
        {{"list", "a.pak", "extra"}, "list takes PACKAGE"},
    };
    for (const auto & misuse : misuses) {
        const CommandResult result = Velmopak(misuse.args);
        EXPECT_EQ(result.m_Status, 2) << misuse.error;
        EXPECT_EQ(result.m_Out, "") << misuse.error;
        EXPECT_EQ(result.m_Err.rfind("velmopak: " + misuse.error + "\nusage: velmopak", 0), 0u) << result.m_Err;
    }
}

TEST_F(VelmopakTest, PackingIntoTheFolderItselfLeavesThePackageOut)
{
    test::WriteTreeFile(m_Folder, "src/a.txt", "a");
    const std::string package = m_Folder / "src/data.pak";
    // The second pack runs with data.pak already inside src, and list must still show a.txt as the
    // only record.
    ASSERT_EQ(Velmopak({"pack", m_Folder / "src", package}).m_Status, 0);
    const CommandResult again = Velmopak({"pack", m_Folder / "src", package});
    EXPECT_EQ(again.m_Status, 0) << again.m_Err;
    const CommandResult list = Velmopak({"list", package});
    EXPECT_EQ(list.m_Status, 0);
    EXPECT_EQ(list.m_Out.substr(0, list.m_Out.find('\t')), "a.txt");
    EXPECT_EQ(std::count(list.m_Out.begin(), list.m_Out.end(), '\n'), 1) << list.m_Out;
}

// With SOURCE_DATE_EPOCH the package's key is that time, so that packing the same tree again
// gives the same bytes; without it the key is the clock's, and a value that is not a
// number of seconds is refused as wrong usage.
TEST_F(VelmopakTest, SourceDateEpochMakesPackingRepeatable)
{
    const std::string src = MakeTree();
    const std::string velmopak = QuoteForShell(test::VelmopakPath());
    const std::string first = m_Folder / "first.pak";
    const std::string second = m_Folder / "second.pak";
    ASSERT_EQ(Run("SOURCE_DATE_EPOCH=1700000000 " + velmopak + " pack " + QuoteForShell(src) + " " + QuoteForShell(first)).m_Status, 0);
    // sleep 1.1 moves the clock past a whole second, so a key taken from the clock would differ
    // between the two packs.
    ASSERT_EQ(Run("sleep 1.1; SOURCE_DATE_EPOCH=1700000000 " + velmopak + " pack " + QuoteForShell(src) + " " +
                  QuoteForShell(second))
                  .m_Status,
              0);
    EXPECT_EQ(ReadFileBytes(first), ReadFileBytes(second));
    // A different epoch must change the bytes but leave the list the same, so only the key differs
    // between the two packages.
    ASSERT_EQ(Run("SOURCE_DATE_EPOCH=1700000001 " + velmopak + " pack " + QuoteForShell(src) + " " + QuoteForShell(second)).m_Status, 0);
    EXPECT_NE(ReadFileBytes(first), ReadFileBytes(second));
    EXPECT_EQ(Velmopak({"list", second}).m_Out, Velmopak({"list", first}).m_Out);

    // A word, a number with trailing letters and an eleven-digit value are each refused with
    // status 2.
    for (const char * bad : {"soon", "12x", "99999999999"}) {
        const CommandResult refused =
            Run(std::string("SOURCE_DATE_EPOCH=") + bad + " " + velmopak + " pack " + QuoteForShell(src) + " " + QuoteForShell(second));
        EXPECT_EQ(refused.m_Status, 2) << bad;
        EXPECT_EQ(refused.m_Err.rfind("velmopak: SOURCE_DATE_EPOCH is not a number of seconds: " + std::string(bad), 0), 0u)
            << refused.m_Err;
    }
}

} // namespace
} // namespace zyn::impl
