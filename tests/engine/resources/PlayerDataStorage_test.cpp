/*
 * Exercises the default player's data storage, which keeps XML documents either as plain text or
 * compressed. The compressed form is "zynpd", a version byte, a four-byte little-endian length and
 * zlib data. The tests check that either form loads whatever compression is set to, and that
 * errors name the file. Damaged documents are moved aside as ".bad", while documents that cannot
 * be opened are kept through every change. Names leaving the folder are refused, rename and remove
 * behave as shown, and a save killed half way leaves the previous document. PlayerDataWriter and
 * PlayerDataReader open a document by name; the writer saves it back through Save.
 */
#include "engine/resources/players/PlayerDataReader.h"
#include "engine/resources/players/PlayerDataWriter.h"
#include "engine/resources/players/PlayerManager.h"
#include "engine/runtime/FileSystem.h"
#include "engine/runtime/XmlFactory.h"
#include "engine/runtime/XmlNode.h"

#include "support/ScopedDataLocation.h"
#include "support/ThrownMessage.h"
#include "support/UnopenableFile.h"
#include "support/XmlText.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <random>
#include <string>

namespace zyn {
namespace {

using test::ReadWholeFile;
using test::ThrownMessage;
using test::WriteWholeFile;

class PlayerDataStorageTest : public testing::Test {
protected:
    PlayerDataStorage & Storage() { return PlayerManager::Instance().GetDefaultPlayer().DataStorage(); }
    std::string PathOf(const std::string & name) { return Storage().GetDataFilePath(name); }

    void WriteDocument(const std::string & name, const std::string & bytes)
    {
        // Creating the folder first lets a test place raw bytes as a document before anything has
        // been saved.
        FileSystem::Instance().CreateFolder(Storage().GetDataDirectory());
        WriteWholeFile(PathOf(name), bytes);
    }

    // Saves a document "doc" holding Key = value in the current form.
    void SaveValue(const std::string & name, const std::string & value)
    {
        PlayerDataWriter writer(Storage(), name);
        writer.Xml().SetString("Key", value);
        writer.Save();
    }

    std::string LoadValue(const std::string & name)
    {
        PlayerDataReader reader(Storage(), name);
        return reader.Xml().GetString("Key", "(none)");
    }

    test::ScopedDataLocation m_Location{false};
};

TEST_F(PlayerDataStorageTest, BothFormsSaveAndLoadWhateverTheCurrentSetting)
{
    PlayerManager & manager = PlayerManager::Instance();
    SaveValue("plain", "one");
    // The plain form is the XML text itself, starting with its declaration.
    EXPECT_EQ(ReadWholeFile(PathOf("plain")).rfind("<?xml", 0), 0u);
    manager.SetDataCompression(true);
    SaveValue("packed", "two");
    const std::string packed = ReadWholeFile(PathOf("packed"));
    ASSERT_GT(packed.size(), 10u);
    EXPECT_EQ(packed.substr(0, 6), std::string("zynpd\1"));

    RefCounterPtr<XmlNode> root;
    Storage().Load("packed", root);
    const std::string xml = test::SaveXml(*root);
    // Bytes 6 to 9 hold the XML length least significant byte first: 2A 00 00 00 would give 42.
    const unsigned length = static_cast<unsigned char>(packed[6]) | static_cast<unsigned char>(packed[7]) << 8 |
                            static_cast<unsigned char>(packed[8]) << 16 | static_cast<unsigned char>(packed[9]) << 24;
    EXPECT_EQ(length, xml.size());

    EXPECT_EQ(LoadValue("plain"), "one");
    EXPECT_EQ(LoadValue("packed"), "two");
    manager.SetDataCompression(false);
    EXPECT_EQ(LoadValue("plain"), "one");
    EXPECT_EQ(LoadValue("packed"), "two");
}

TEST_F(PlayerDataStorageTest, AMissingDocumentReadsAsAnEmptyRootAndWritesNothingUntilSaved)
{
    PlayerDataWriter writer(Storage(), "framework");
    EXPECT_EQ(writer.Xml().GetName(), "framework");
    EXPECT_FALSE(writer.Xml().GetFirstChild());
    PlayerDataReader reader(Storage(), "framework");
    EXPECT_EQ(reader.Xml().GetName(), "framework");
    // Reading or writing a missing document creates no folder; the empty root is made in memory.
    EXPECT_FALSE(FileSystem::Instance().IsExist(Storage().GetDataDirectory()));
    // A direct Load of a missing document throws, so the empty root comes from the reader and
    // writer, not from Load.
    EXPECT_NE(ThrownMessage([&] {
        RefCounterPtr<XmlNode> root;
        Storage().Load("framework", root);
    }),
        "(nothing thrown)");
}

// A compressed document of the text, stating the length given, cut by `cut` bytes.
std::string Packed(const std::string & text, std::uint32_t length, std::size_t cut = 0)
{
    // compressBound gives the largest size compress can produce; compress then lowers `size` to
    // the bytes it used.
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    std::string zipped(size, '\0');
    compress(reinterpret_cast<Bytef *>(&zipped[0]), &size, reinterpret_cast<const Bytef *>(text.data()),
             static_cast<uLong>(text.size()));
    // A zlib stream ends with a four-byte Adler-32 check, so cutting 4 drops exactly that check
    // and cutting 1 damages it.
    zipped.resize(size - cut);
    std::string packed("zynpd\1", 6);
    for (int shift = 0; shift < 32; shift += 8) {
        // The length follows the header least significant byte first: 9 is written as 09 00 00 00.
        packed += static_cast<char>(length >> shift);
    }
    return packed + zipped;
}

// Bytes that deflate cannot shorten.
std::string Noise(std::size_t size)
{
    std::string noise(size, '\0');
    std::uint32_t state = 1;
    for (char & c : noise) {
        // Only the top byte of each state is used, because the low bits of a generator modulo 2^32
        // repeat with short periods.
        state = state * 1664525u + 1013904223u;
        c = static_cast<char>(state >> 24);
    }
    return noise;
}

TEST_F(PlayerDataStorageTest, BrokenDocumentsThrowNamingTheFile)
{
    struct Case {
        const char * what;
        std::string bytes;
        std::string message;
    };
    const std::string path = "\"" + PathOf("doc") + "\"";
    // The message for an oversized document names the limit in bytes.
    const std::string tooLong = "longer than the " + std::to_string(PlayerDataStorage::c_DocumentLimit) + " bytes";
    const Case cases[] = {
        {"short plain text", "<a", "Error parsing XML."},
        {"other version", std::string("zynpd\2\0\0\0\0", 10), "Unsupported player data format version " + path + ". Version=2."},
        {"truncated header", std::string("zynpd\1\5", 7), "Unexpected end of stream."},
        {"length beyond any inflation", std::string("zynpd\1\xff\xff\xff\x7f\x78\x9c", 12), "does not fit the file"},
        {"damaged zlib data", std::string("zynpd\1\4\0\0\0garbage!", 17), "zip"},
        {"more data than the length states", Packed("<a>12</a>", 4), "Zip error: data error"},
        {"no check value after the text", Packed("<a>12</a>", 9, 4), "Zip error: buffer error"},
        {"a wrong check value", Packed("<a>12</a>", 9, 1) + "!", "Zip error: data error"},
        {"plain text past the limit", "<a>" + std::string(PlayerDataStorage::c_DocumentLimit, ' ') + "</a>", tooLong},
        {"a length past the limit", Packed(Noise(100000), PlayerDataStorage::c_DocumentLimit + 1), tooLong},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.what);
        WriteDocument("doc", c.bytes);
        const std::string message = ThrownMessage([&] {
            RefCounterPtr<XmlNode> root;
            Storage().Load("doc", root);
        });
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        // Every failure, whatever its cause, names the document's file.
        EXPECT_NE(message.find(PathOf("doc")), std::string::npos) << message;
    }
}

TEST_F(PlayerDataStorageTest, DamagedDocumentsAreMovedAsideAndUnreadableOnesKept)
{
    PlayerManager::Instance().SetDataCompression(true);
    SaveValue("whole", "v");
    const std::string packed = ReadWholeFile(PathOf("whole"));
    e_PlayerDataLoad result = e_PlayerDataLoad::Loaded;
    // Both an unparsable plain file and a compressed file missing its last 8 bytes count as
    // damaged.
    for (const std::string & bytes : {std::string("not xml at all"), packed.substr(0, packed.size() - 8)}) {
        WriteDocument("broken", bytes);
        // The writer reports the outcome through `result` and starts from an empty root named
        // after the document.
        PlayerDataWriter writer(Storage(), "broken", result);
        EXPECT_EQ(result, e_PlayerDataLoad::Damaged);
        EXPECT_EQ(writer.Xml().GetName(), "broken");
        EXPECT_FALSE(Storage().IsExist("broken"));
        // The damaged bytes move unchanged to "broken.bad", and the document itself is gone until
        // the next Save.
        EXPECT_EQ(ReadWholeFile(PathOf("broken") + ".bad"), bytes);
        writer.Save();
        EXPECT_TRUE(Storage().IsExist("broken"));
    }

    // A folder in the document's place cannot be read: it stays, and is never replaced.
    FileSystem::Instance().CreateFolder(PathOf("locked"));
    PlayerDataWriter locked(Storage(), "locked", result);
    EXPECT_EQ(result, e_PlayerDataLoad::Unreadable);
    // Saving over an unreadable document is refused, and the folder stays.
    EXPECT_NE(ThrownMessage([&] { locked.Save(); }).find("could not be read"), std::string::npos);
    EXPECT_TRUE(FileSystem::Instance().IsDirectory(PathOf("locked")));

    PlayerDataReader missing(Storage(), "missing", result);
    EXPECT_EQ(result, e_PlayerDataLoad::Missing);
    SaveValue("good", "v");
    PlayerDataReader good(Storage(), "good", result);
    EXPECT_EQ(result, e_PlayerDataLoad::Loaded);
    EXPECT_EQ(good.Xml().GetString("Key", ""), "v");
}

TEST_F(PlayerDataStorageTest, NamesThatLeaveThePlayersFolderAreRefused)
{
    // Every name with a separator or "..", even inside a word as in "x..y", is refused, for saving
    // and for removal alike.
    for (const char * name : {"../escape", "a/b", "a\\b", "..", "x..y"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ThrownMessage([&] { SaveValue(name, "v"); }), std::string("Invalid player data name \"") + name + "\".");
        EXPECT_NE(ThrownMessage([&] { Storage().Remove(name); }), "(nothing thrown)");
    }
    // The refusals come before any folder is created.
    EXPECT_FALSE(FileSystem::Instance().IsExist(PlayerManager::Instance().GetDataDirectory()));
}

TEST_F(PlayerDataStorageTest, RenameReplacesOnlyWhenTheSourceExistsAndRemoveAllTakesEverything)
{
    SaveValue("save1", "first");
    SaveValue("save2", "second");
    // A rename replaces an existing target.
    Storage().Rename("save1", "save2");
    EXPECT_EQ(LoadValue("save2"), "first");
    EXPECT_FALSE(Storage().IsExist("save1"));
    // With "save1" gone, the second rename does nothing and "save2" keeps its content.
    Storage().Rename("save1", "save2");
    EXPECT_EQ(LoadValue("save2"), "first");

    Storage().Remove("save2");
    // Removing a missing document does not throw.
    Storage().Remove("save2");
    EXPECT_FALSE(Storage().IsExist("save2"));

    WriteWholeFile(Storage().GetDataDirectory() + "/notes.txt", "x");
    // RemoveAll deletes the whole folder, including files that are not documents.
    Storage().RemoveAll();
    EXPECT_FALSE(FileSystem::Instance().IsExist(Storage().GetDataDirectory()));
}

// A document file that cannot be opened is never replaced, moved or removed, whichever way
// the change comes, and the refusal names it and says why.
TEST_F(PlayerDataStorageTest, ADocumentThatCannotBeOpenedIsKeptThroughEveryChange)
{
    SaveValue("readable", "v");
    RefCounterPtr<XmlNode> root;
    XmlFactory::CreateNewRoot("locked", root);
    const struct {
        const char * name;
        std::function<void()> change;
    } changes[] = {
        {"save", [&] { Storage().Save(*root, "locked"); }},
        {"remove", [&] { Storage().Remove("locked"); }},
        {"rename over it", [&] { Storage().Rename("readable", "locked"); }},
        {"rename it", [&] { Storage().Rename("locked", "readable"); }},
        // Compression stays on from here: the last case.
        {"compressed save", [&] {
             PlayerManager::Instance().SetDataCompression(true);
             Storage().Save(*root, "locked");
         }},
    };
    // The document is replaced by a socket, which the message names as the reason it cannot be
    // opened.
    test::MakeUnopenableFile(PathOf("locked"));
    for (const auto & change : changes) {
        SCOPED_TRACE(change.name);
        // The same refusal comes whether the socket is the target or the source.
        EXPECT_EQ(ThrownMessage(change.change), "The file \"" + PathOf("locked") + "\" cannot be opened: It is a socket, not a file. It is kept as it is.");
        EXPECT_TRUE(test::IsUnopenableFile(PathOf("locked")));
        // A failed change leaves the other document readable.
        EXPECT_EQ(LoadValue("readable"), "v");
    }
    EXPECT_NE(ThrownMessage([&] { Storage().CheckReadable("locked"); }), "(nothing thrown)");
    // Readable and missing documents both pass the check.
    Storage().CheckReadable("readable");
    Storage().CheckReadable("missing");
}

// A save that dies half way, here by exceeding the file size limit, which kills the process
// in the middle of its writes, leaves the previous document whole.
TEST_F(PlayerDataStorageTest, ASaveKilledHalfWayLeavesThePreviousDocument)
{
    for (const bool compressed : {false, true}) {
        SCOPED_TRACE(compressed);
        PlayerManager::Instance().SetDataCompression(compressed);
        SaveValue("doc", "previous");
        // The save runs in a child, so the signal that kills it does not end the test.
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            // Soft and hard limits are both 4096 bytes. Writing past them raises SIGXFSZ, whose
            // default action ends the process.
            rlimit limit{4096, 4096};
            setrlimit(RLIMIT_FSIZE, &limit);
            PlayerDataWriter writer(Storage(), "doc");
            // Letters that do not compress away, so that both forms go past the limit.
            std::minstd_rand random(7);
            std::string big;
            // About 4.7 bits of entropy per letter keep even the compressed form of 200000 letters
            // far above 4096 bytes.
            for (int i = 0; i < 200000; ++i) {
                big += static_cast<char>('a' + random() % 26);
            }
            writer.Xml().SetString("Key", big);
            writer.Save();
            // Reached only if the save survived. _exit skips the child's exit handlers, and a
            // normal exit fails the signal check below.
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
        // The previous value survives, so a save never leaves a partly written document in place.
        EXPECT_EQ(LoadValue("doc"), "previous");
    }
}

} // namespace
} // namespace zyn
