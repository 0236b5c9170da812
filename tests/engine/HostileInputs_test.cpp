// Every hostile input kept among the fuzz corpora goes through the engine's own path to a
// clean error that names the file, or to a correct load; the sanitize build runs these under
// AddressSanitizer and UndefinedBehaviorSanitizer.
#include "engine/graphics/fonts/BitmapFont.h"
#include "engine/graphics/pictures/Image.h"
#include "engine/graphics/pictures/ImageLoader.h"
#include "engine/graphics/pictures/ImageResourceLoader.h"
#include "engine/graphics/sprites/AtlasResourceLoader.h"
#include "engine/resources/ResourceLoader.h"
#include "engine/resources/packages/DataPackageExtractor.h"
#include "engine/resources/packages/DataPackageReader.h"
#include "engine/resources/players/PlayerDataStorage.h"
#include "engine/runtime/MemoryInputStream.h"
#include "engine/runtime/XmlFactory.h"
#include "engine/runtime/XmlNode.h"

#include "support/FuzzCorpus.h"
#include "support/GameDataFolder.h"
#include "support/LogCapture.h"
#include "support/RecordingFixture.h"
#include "support/TempFolder.h"
#include "support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace zyn {
namespace {

using test::CorpusFiles;
using test::ReadCorpusFile;
using test::ThrownMessage;

const char c_NothingThrown[] = "(nothing thrown)";

std::vector<unsigned char> Bytes(const std::string & text)
{
    return std::vector<unsigned char>(text.begin(), text.end());
}

// A picture of the game data, loaded as a screen loads it: the end of the refusal that
// names the file, or "" for a picture that loads (and then has all its pixels).
std::string LoadFailure(const std::string & locator)
{
    RefCounterPtr<Image> image;
    const std::string message = ThrownMessage([&] { ResourceLoader::Instance().Image().LoadImageEx(locator, image); });
    if (message == c_NothingThrown) {
        EXPECT_TRUE(image && image->GetPixelsBufferSize() == static_cast<std::size_t>(image->GetWidth()) *
                                                                 image->GetHeight() * image->GetPixelSize());
        return "";
    }
    const std::size_t named = message.find(locator);
    EXPECT_NE(named, std::string::npos) << message;
    return named == std::string::npos ? message : message.substr(named + locator.size());
}

// The bytes of address space the process has mapped now.
rlim_t AddressSpaceInUse()
{
    std::ifstream statm("/proc/self/statm");
    rlim_t pages = 0;
    statm >> pages;
    return pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

TEST(HostileInputsTest, PicturesEndInACleanErrorOrLoad)
{
    test::GameDataFolder data;
    test::LogCapture log;
    const struct {
        const char * name;
        const char * failure;
    } cases[] = {
        {"jpeg-huffman-overflow-1.jpg", "\". Reason: Bogus Huffman table definition."},
        {"jpeg-huffman-overflow-2.jpg", "\". Reason: Bogus Huffman table definition."},
        {"jpeg-huffman-overflow-3.jpg", "\". Reason: Quantization table 0x01 was not defined."},
        {"jpeg-huffman-decode.jpg", "\". Reason: Quantization table 0x00 was not defined."},
        {"png-empty-idat.png", "\". Reason: IDAT: CRC error."},
        {"png-text-chunk-2gib.png", "\". Reason: tEXt: chunk data is too large."},
        {"png-splt-chunk-1gib.png", "\". Reason: sPLT: chunk data is too large."},
        {"png-pcal-chunk-oom.png", "\". Reason: pCAL: chunk data is too large."},
        {"pgf-bitplane-overflow.pgf", ". Error: invalid header."},
        {"pgf-level0-free.pgf", ""},
        {"pgf-roi-null.pgf", ". Error: invalid header."},
        {"pgf-subband-read.pgf", ". Error: invalid header."},
        {"pgf-too-many-levels.pgf", ". Error: invalid header."},
        {"font-tall-picture_.png", ""},
    };
    for (const auto & c : cases) {
        data.Write(std::string("img/") + c.name, ReadCorpusFile(std::string("image/") + c.name));
        EXPECT_EQ(LoadFailure(std::string("img/") + c.name), c.failure) << c.name;
    }
    // A name without an extension goes to the PNG and JPEG decoder as well.
    data.Write("img/noext", ReadCorpusFile("image/png-empty-idat.png"));
    EXPECT_EQ(LoadFailure("img/noext"), "\". Reason: IDAT: CRC error.");
    EXPECT_EQ(CorpusFiles("image", "").size(), std::size(cases) + 1) << "every picture finding is covered";
}

// AddressSanitizer reserves far more address space than the limit allows: under it the child
// decodes without the limit, and the sanitizer's own allocation cap (the fuzz targets') stands
// for it.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool c_LimitAddressSpace = false;
#else
constexpr bool c_LimitAddressSpace = true;
#endif

// PNG chunks that declare gigabytes of text, palette or calibration data are refused from
// their header, in a process that may take no more than 64 MB of address space beyond what it
// has: libpng neither allocates nor zeroes what they declare.
TEST(HostileInputsTest, PngChunksDeclaringGigabytesAreRefusedUnderASmallMemoryLimit)
{
    test::LogCapture log;
    for (const char * name : {"png-text-chunk-2gib.png", "png-splt-chunk-1gib.png", "png-pcal-chunk-oom.png"}) {
        SCOPED_TRACE(name);
        const std::string bytes = ReadCorpusFile(std::string("image/") + name);
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            if (c_LimitAddressSpace) {
                rlimit limit{};
                getrlimit(RLIMIT_AS, &limit);
                limit.rlim_cur = AddressSpaceInUse() + (64u << 20);
                setrlimit(RLIMIT_AS, &limit);
            }
            RefCounterPtr<MemoryInputStream> stream(new MemoryInputStream(
                reinterpret_cast<const unsigned char *>(bytes.data()), static_cast<unsigned>(bytes.size()), name));
            RefCounterPtr<Image> image(new Image());
            const std::string message =
                ThrownMessage([&] { ImageLoader::Instance().LoadImageFromStream(*stream, *image); });
            _exit(message.find("chunk data is too large") != std::string::npos ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
}

// Cursor pictures pass the engine's decoders by their name: a GIF named ".png" is no PNG.
TEST(HostileInputsTest, APictureNamedForAnotherFormatIsRefused)
{
    const test::TempFolder folder;
    const std::string path = folder / "pointer.png";
    test::WriteFileBytes(path, ReadCorpusFile("image/cursor-gif-named-png.png"));
    test::LogCapture log;
    RefCounterPtr<Image> image(new Image());
    EXPECT_EQ(ThrownMessage([&] { ImageLoader::Instance().LoadImageFromFile(path, *image); }),
              "Failed to load image \"" + path + "\". Reason: unknown image type.");
}

// A font picture of a few bytes, one pixel wide and 16384 high: its repacking would ask for
// a sheet of 16384 x 16384 pixels, 1 GiB.
TEST(HostileInputsTest, AFontPictureTallerThanAnyTextureIsRefused)
{
    test::GameDataFolder data;
    data.Write("gfx/fonts/font-tall-picture.txt", ReadCorpusFile("font_description/font-tall-picture.txt"));
    data.Write("gfx/fonts/font-tall-picture_.png", ReadCorpusFile("image/font-tall-picture_.png"));
    test::LogCapture log;
    const test::RecordingSetup setup;
    BitmapFontManager fonts(*setup.renderer);
    RefCounterPtr<BitmapFont> font;
    EXPECT_EQ(ThrownMessage([&] { fonts.GetFont("gfx/fonts/font-tall-picture", font); }),
              "Invalid bitmap font txt file: gfx/fonts/font-tall-picture. The font picture \"font-tall-picture_.png\" "
              "of 1x16384 pixels needs a texture of 16384x16384, beyond the largest of 2048 pixels a side and "
              "67108864 pixels.");
    EXPECT_FALSE(font);
}

TEST(HostileInputsTest, AnAtlasRectangleBeyondThePictureNamesFileAndSprite)
{
    test::GameDataFolder data;
    data.Write("atl/atlas-int-overflow_atlas.xml", ReadCorpusFile("atlas/atlas-int-overflow_atlas.xml"));
    test::LogCapture log;
    RefCounterPtr<SpriteAtlas> atlas;
    EXPECT_EQ(ThrownMessage([&] { ResourceLoader::Instance().Atlas().GetSpriteAtlas("atl/atlas-int-overflow", atlas); }),
              "Invalid sprite \"big\" in atlas \"atl/atlas-int-overflow_atlas.xml\": a rectangle outside the atlas "
              "picture.");
    EXPECT_FALSE(atlas);
}

TEST(HostileInputsTest, DamagedCompressedPlayerDocumentsAreRefused)
{
    test::LogCapture log;
    const struct {
        const char * name;
        const char * error;
    } cases[] = {
        {"player-zlib-flipped-byte.dat", "Zip error: data error"},
        {"player-zlib-cut-trailer.dat", "Zip error: buffer error"},
    };
    for (const auto & c : cases) {
        SCOPED_TRACE(c.name);
        RefCounterPtr<XmlNode> root;
        EXPECT_EQ(ThrownMessage([&] {
                      PlayerDataStorage::ParseDocument(Bytes(ReadCorpusFile(std::string("player_data/") + c.name)),
                                                       c.name, root);
                  }),
                  std::string("Error decompressing zip stream \"") + c.name + "\". " + c.error);
        EXPECT_FALSE(root);
    }
}

TEST(HostileInputsTest, CDataOutsideTheRootIsRefused)
{
    const test::TempFolder folder;
    const std::string path = folder / "xml-cdata-outside-root.xml";
    test::WriteFileBytes(path, ReadCorpusFile("xml/xml-cdata-outside-root.xml"));
    test::LogCapture log;
    RefCounterPtr<XmlNode> root;
    EXPECT_EQ(ThrownMessage([&] { XmlFactory::LoadFromFile(path, root); }),
              "Error parsing XML. Stream \"" + path + "\" at Line 1, Column 1. Text outside the root element.");
}

TEST(HostileInputsTest, PackagesWithClashingNamesAreRefusedOrUnpackedWhole)
{
    const test::TempFolder folder;
    test::LogCapture log;
    const std::string duplicate = folder / "duplicate.pak";
    test::WriteFileBytes(duplicate, ReadCorpusFile("package/package-duplicate-name.pak"));
    EXPECT_EQ(ThrownMessage([&] { RefCounterPtr<impl::DataPackageReader> reader = new impl::DataPackageReader(duplicate); }),
              "Data package has two records of one name \"" + duplicate + "\". Record \"same.txt\".");

    // A record named like the saver's old temporary file of another comes out whole.
    const std::string clash = folder / "clash.pak";
    test::WriteFileBytes(clash, ReadCorpusFile("package/package-tmp-name-clash.pak"));
    impl::DataPackageExtractor(clash, folder / "out", nullptr).Extract();
    RefCounterPtr<impl::DataPackageReader> reader = new impl::DataPackageReader(clash);
    ASSERT_EQ(reader->GetPackageRecordList().size(), 2u);
    for (const impl::DataPackageRecord & record : reader->GetPackageRecordList()) {
        RefCounterPtr<InputStream> stream;
        reader->OpenRecordDataStream(record, stream);
        std::string content;
        stream->ReadAll(content);
        EXPECT_EQ(test::ReadFileBytes(folder / ("out/" + record.m_Name)), content) << record.m_Name;
    }
}

} // namespace
} // namespace zyn
