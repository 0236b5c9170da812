/*
 * Exercises a loader that resolves resource locators inside a temporary data folder, where loose
 * files under GameData are preferred over records in packages that sit at the folder's top level
 * and are named after the locator's first folder, so images.pak serves "images/...". The fixture
 * builds the folder with Loose and Package and reads through Read, which wraps OpenDataStream. The
 * loader's language is "DE" from construction. Because gtest builds a new fixture for each test,
 * each test gets its own folder and loader.
 */
#include "engine/resources/DataResourceLoader.h"
#include "engine/runtime/Exception.h"

#include "support/DataTree.h"
#include "support/PackageBytes.h"
#include "support/TempFolder.h"
#include "support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace zyn {
namespace {

using test::PackageLayout;
using test::TempFolder;
using test::WriteTreeFile;

class DataResourceLoaderTest : public ::testing::Test {
public:
    // m_Data is declared before m_Loader, so it is constructed first and its path exists when the
    // loader takes it. Swapping the two declarations would pass an unbuilt folder.
    DataResourceLoaderTest() : m_Loader("DE", m_Data.Path()) {}

    std::string Loose(const std::string & relative, const std::string & bytes)
    {
        // The returned string is used as an absolute locator in AbsoluteLocatorsNameFiles.
        return WriteTreeFile(m_Data, "GameData/" + relative, bytes);
    }

    // Packages are written at the top of the data folder, beside GameData rather than inside it.
    // resourceVersion goes into the package header that GetResourceVersion reads.
    void Package(const std::string & name, const std::vector<test::PackageRecordLayout> & records, unsigned resourceVersion = 0)
    {
        PackageLayout layout;
        layout.m_Records = records;
        layout.m_ResourceVersion = resourceVersion;
        WriteTreeFile(m_Data, name, test::MakePackageBytes(layout));
    }

    // The content found for the locator, or "(absent)".
    std::string Read(const ResourceLocator & locator)
    {
        RefCounterPtr<InputStream> stream;
        // A missing resource becomes "(absent)" so expectations compare one string. An exception
        // from the loader passes through, which the broken-package test relies on.
        if (!m_Loader.OpenDataStream(locator, stream)) {
            return "(absent)";
        }
        std::string text;
        stream->ReadAll(text);
        return text;
    }

    TempFolder m_Data;
    DataResourceLoader m_Loader;
};

TEST_F(DataResourceLoaderTest, LooseFilesWinOverRecordsWhateverTheirCase)
{
    Package("images.pak", {{"Logo.png", "packed logo", false}, {"other.png", "packed other", false}});
    Loose("Images/LOGO.png", "loose logo");
    // Every part of the name is matched without regard to case, and the on-disk spelling
    // "Images/LOGO.png" comes back from GetRawDataFilePath.
    EXPECT_EQ(Read("images/logo.PNG"), "loose logo");
    EXPECT_EQ(Read("IMAGES/Other.png"), "packed other");
    EXPECT_EQ(Read("images/none.png"), "(absent)");
    EXPECT_EQ(m_Loader.GetRawDataFilePath("images/logo.png", e_Platform::PC), m_Data / "GameData/Images/LOGO.png");

    // A file added to a folder that was already listed is seen; a removed one is not.
    Loose("Images/new.png", "new");
    // A file created after the folder was first looked up is still found, and after the removal
    // the package record shows through again.
    EXPECT_EQ(Read("images/NEW.png"), "new");
    std::filesystem::remove(m_Data / "GameData/Images/LOGO.png");
    EXPECT_EQ(Read("images/logo.png"), "packed logo");

    // Two names that differ only in case: the first in sorted order.
    Loose("a/x.txt", "lower");
    Loose("a/X.txt", "upper");
    // Byte order puts 'X' (0x58) before 'x' (0x78), so "X.txt" is chosen even for the lowercase
    // locator.
    EXPECT_EQ(Read("a/x.txt"), "upper");
}

TEST_F(DataResourceLoaderTest, OnlyRegularFilesAreLooseHits)
{
    Package("images.pak", {{"dir.png", "packed dir", false}, {"pipe.png", "packed pipe", false}});
    std::filesystem::create_directories(m_Data / "GameData/images/dir.png");
    std::filesystem::create_directories(m_Data / "GameData/images/logo.d");
    ASSERT_EQ(mkfifo((m_Data / "GameData/images/pipe.png").c_str(), 0600), 0);
    // A directory or a named pipe with the resource's name is passed over and the package record
    // is used instead.
    EXPECT_EQ(Read("images/dir.png"), "packed dir");
    EXPECT_EQ(Read("images/pipe.png"), "packed pipe");
    EXPECT_EQ(Read("images/logo"), "(absent)");
    // GetRawDataFilePath gives a path only for a loose regular file; a resource found only in a
    // package yields "".
    EXPECT_EQ(m_Loader.GetRawDataFilePath("images/pipe.png", e_Platform::PC), "");

    // A name without extension finds the first file named like it with any extension.
    Loose("images/logo.png", "png");
    Loose("images/logo.txt", "txt");
    // "logo.png" precedes "logo.txt" in sorted order, so the extension-less name resolves to the
    // png.
    EXPECT_EQ(Read("images/logo"), "png");
    EXPECT_EQ(m_Loader.GetRawDataFilePath("images/LOGO", e_Platform::PC), m_Data / "GameData/images/logo.png");
}

TEST_F(DataResourceLoaderTest, WildcardsAreTriedInOrder)
{
    Package("xml.pak", {{"menu_PC.xml", "packed pc", true}, {"menu.xml", "packed plain", true},
                        {"only.xml", "packed only", true}});
    Loose("xml/menu_PC.xml", "loose pc");
    Loose("texts/DE/hello.txt", "hallo");

    ResourceLocator used;
    // The platform wildcard becomes "_PC" first, and `used` receives the concrete locator that
    // matched.
    EXPECT_EQ(m_Loader.GetRawDataFilePath("xml/menu{os}.xml", e_Platform::PC, &used), m_Data / "GameData/xml/menu_PC.xml");
    EXPECT_EQ(used.GetLocatorString(), "xml/menu_PC.xml");
    // For iOS, "menu_iOS.xml" exists nowhere, so the wildcard is dropped and "menu.xml" matches.
    // It lives only in the package, so the path is "" while `used` still names it.
    EXPECT_EQ(m_Loader.GetRawDataFilePath("xml/menu{os}.xml", e_Platform::iOS, &used), "");
    EXPECT_EQ(used.GetLocatorString(), "xml/menu.xml");

    EXPECT_EQ(Read("xml/menu{os}.xml"), "loose pc");
    std::filesystem::remove(m_Data / "GameData/xml/menu_PC.xml");
    EXPECT_EQ(Read("xml/menu{os}.xml"), "packed pc");
    // No "only_PC.xml" exists anywhere, so the name without the wildcard is read from the package.
    EXPECT_EQ(Read("xml/only{os}.xml"), "packed only");
    EXPECT_EQ(Read("texts/{lng}/hello.txt"), "hallo");
    m_Loader.SetLanguageId("FR");
    // "{lng}" has no fallback without the language: with "FR" set and no texts/FR folder, nothing
    // is found.
    EXPECT_EQ(Read("texts/{lng}/hello.txt"), "(absent)");
}

TEST_F(DataResourceLoaderTest, MissingAndBrokenPackagesAreNotCached)
{
    // The first miss must not be remembered, or the package written next would stay invisible.
    EXPECT_EQ(Read("sounds/click.ogg"), "(absent)");
    Package("sounds.pak", {{"click.ogg", "click", false}});
    EXPECT_EQ(Read("sounds/click.ogg"), "click");

    WriteTreeFile(m_Data, "broken.pak", "zynpK and more");
    const std::string message = "Specified stream is not a data package \"" + m_Data.Path() + "/broken.pak\".";
    // The second attempt throws the same message, so a package that failed to open is not cached
    // as empty.
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(test::ThrownMessage([&] { Read("broken/a.txt"); }), message);
        // IsExisting reports false instead of throwing for a resource in the broken package.
        EXPECT_FALSE(m_Loader.IsExisting("broken/a.txt"));
    }
    Package("broken.pak", {{"a.txt", "fixed", true}});
    EXPECT_EQ(Read("broken/a.txt"), "fixed");
    EXPECT_TRUE(m_Loader.IsExisting("Broken/A.TXT"));
}

TEST_F(DataResourceLoaderTest, CompressibleKindsNeverHaveRandomAccess)
{
    Loose("images/a.png", "png");
    Loose("xml/a.xml", "<a/>");
    Package("xml.pak", {{"b.xml", "<b/>", false}});
    RefCounterPtr<InputRandomAccessStream> stream;
    // PNG files allow random access: the three bytes "png" give position 3 after seeking to the
    // end.
    EXPECT_TRUE(m_Loader.OpenRandomAccessDataStream("images/a.png", stream));
    stream->SetPosition(0, RandomAccessOrigin::End);
    EXPECT_EQ(stream->GetPosition(), 3u);
    // XML is refused both as a loose file and as a package record; the message gives the package
    // path followed by the record name.
    EXPECT_EQ(test::ThrownMessage([&] { m_Loader.OpenRandomAccessDataStream("xml/a.xml", stream); }),
              "Stream has no random access \"" + m_Data.Path() + "/GameData/xml/a.xml\".");
    EXPECT_EQ(test::ThrownMessage([&] { m_Loader.OpenRandomAccessDataStream("xml/b.xml", stream); }),
              "Stream has no random access \"" + m_Data.Path() + "/xml.pak/b.xml\".");
    // A missing resource gives false rather than the random-access error.
    EXPECT_FALSE(m_Loader.OpenRandomAccessDataStream("xml/none.xml", stream));
}

TEST_F(DataResourceLoaderTest, AbsoluteLocatorsNameFiles)
{
    const std::string path = WriteTreeFile(m_Data, "elsewhere/Pic.png", "abs");
    EXPECT_EQ(Read(path), "abs");
    // An absolute locator bypasses GameData, yet the extension-less lookup still applies.
    EXPECT_EQ(Read(m_Data / "elsewhere/Pic"), "abs");
    EXPECT_EQ(Read(m_Data / "elsewhere/none.png"), "(absent)");
}

// The version is computed once per process, so each case runs in a child process and
// reports the version as its exit code.
TEST_F(DataResourceLoaderTest, ResourceVersionSources)
{
    // Each case prepares the folder and states the version GetResourceVersion should then report.
    struct Case {
        const char * name;
        void (*prepare)(DataResourceLoaderTest &);
        int version;
    };
    const Case cases[] = {
        {"text in GameData", [](DataResourceLoaderTest & t) {
             // The GameData file wins over the data-folder file, and leading whitespace is
             // skipped: "  42\n" gives 42, not 43.
             t.Loose("res_version.txt", "  42\n");
             WriteTreeFile(t.m_Data, "res_version.txt", "43");
         }, 42},
        {"text in the data directory", [](DataResourceLoaderTest & t) {
             // Text after the number is ignored, so "\t17 and more" gives 17.
             WriteTreeFile(t.m_Data, "res_version.txt", "\t17 and more");
         }, 17},
        {"unparsable text, then packages", [](DataResourceLoaderTest & t) {
             // Text that does not start with a number is passed over, and the version comes from
             // the packages: 7 from a.pak.
             t.Loose("res_version.txt", "abc");
             t.Package("a.pak", {}, 7);
             PackageLayout old;
             old.m_Version = 1;
             WriteTreeFile(t.m_Data, "b.PAK", test::MakePackageBytes(old));
         }, 7},
        {"a broken package among good ones", [](DataResourceLoaderTest & t) {
             t.Package("a.pak", {}, 3);
             WriteTreeFile(t.m_Data, "b.pak", "zyn");
             t.Package("c.pak", {}, 9);
             // The expected 9 comes from c.pak, so neither the broken b.pak nor the directory
             // named folder.pak ends the search.
             std::filesystem::create_directories(t.m_Data / "folder.pak");
         }, 9},
        {"nothing", [](DataResourceLoaderTest &) {}, 0},
    };
    // EXPECT_EXIT runs the block in a child process, so a version computed in one case cannot
    // reach the next.
    for (const Case & c : cases) {
        SCOPED_TRACE(c.name);
        DataResourceLoaderTest * self = this;
        // The child empties and recreates the folder before preparing it, and its exit status
        // carries the version. POSIX exit statuses hold only 0 to 255, which the expected versions
        // fit.
        EXPECT_EXIT(
            {
                std::filesystem::remove_all(self->m_Data.Path());
                std::filesystem::create_directories(self->m_Data.Path());
                c.prepare(*self);
                std::exit(static_cast<int>(self->m_Loader.GetResourceVersion()));
            },
            ::testing::ExitedWithCode(c.version), "");
    }
}

} // namespace
} // namespace zyn
