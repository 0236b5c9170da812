/*
 * Tests where the engine keeps its per-user data and two services stored there:
 * SystemDataStorage's system.dat and CrashMonitor's RunGuard file. Each test takes a temporary
 * data location through ScopedDataLocation. ScopedUserDataFolder also redirects XDG_DATA_HOME, so
 * system-friendly locations resolve under the test folder. Singletons keep their state across
 * calls, so tests that act out a new process call FrameworkSingletonFactory::DeleteAllObjects and
 * set the location again before touching storage. Log output is checked through LogCapture, and
 * RunPython reads written XML with a separate parser.
 */
#include "engine/runtime/ApplicationDataStorage.h"
#include "engine/runtime/CrashMonitor.h"
#include "engine/runtime/DebugLog.h"
#include "engine/runtime/Exception.h"
#include "engine/runtime/FileSystem.h"
#include "engine/runtime/SystemDataStorage.h"
#include "engine/runtime/XmlNode.h"

#include "support/LogCapture.h"
#include "support/PlantedEntries.h"
#include "support/ScopedDataLocation.h"
#include "support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <regex>

namespace zyn {
namespace {

// Points the user's data folder at a folder of the test for the lifetime of the object.
class ScopedUserDataFolder {
public:
    // Records whether the variable was set at all, since an unset variable and an empty one are
    // restored differently.
    explicit ScopedUserDataFolder(const std::string & path)
    {
        const char * old = std::getenv("XDG_DATA_HOME");
        m_HadOld = old != nullptr;
        m_Old = old ? old : "";
        setenv("XDG_DATA_HOME", path.c_str(), 1);
    }
    ~ScopedUserDataFolder()
    {
        if (m_HadOld) {
            setenv("XDG_DATA_HOME", m_Old.c_str(), 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
    }

private:
    bool m_HadOld;
    std::string m_Old;
};

// readlink does not terminate the buffer, so the length it returns bounds the string; a failed
// readlink yields an empty path.
std::string ProgramPath()
{
    char buffer[PATH_MAX];
    const ssize_t size = readlink("/proc/self/exe", buffer, sizeof(buffer));
    return std::string(buffer, size > 0 ? static_cast<size_t>(size) : 0);
}

// The output of a Python program given one argument.
std::string RunPython(const std::string & program, const std::string & argument)
{
    // The program sits inside double quotes and the argument inside single quotes, so callers pass
    // programs without double quotes and arguments without single quotes.
    const std::string command = "python3 -c \"" + program + "\" '" + argument + "'";
    FILE * pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[256];
    size_t size;
    // Reads until end of file; popen in "r" mode captures only the program's standard output.
    while ((size = fread(buffer, 1, sizeof(buffer), pipe)) > 0) {
        output.append(buffer, size);
    }
    pclose(pipe);
    return output;
}

// Keeps the root directory reported by each location-change event, so the test can count how many
// changes were announced.
class CountingSink : public ApplicationDataStorageEventSink {
public:
    void OnApplicationDataLocationChanged(ApplicationDataStorage & storage) override
    {
        locations.push_back(storage.GetRootDirectory());
    }
    std::vector<std::string> locations;
};

TEST(ApplicationDataStorageTest, LocationsAreBuiltFromTheProgramAndTheUserFolder)
{
    test::ScopedDataLocation location(false);
    ScopedUserDataFolder user(location.GetPath() + "/xdg");
    const std::string program = ProgramPath();
    // The default location is the program's folder plus the binary's name with ".ApplicationData"
    // appended.
    EXPECT_EQ(ApplicationDataStorage::CreateDefaultLocation(),
              program.substr(0, program.rfind('/')) + "/velmo_unit_tests.ApplicationData");
    EXPECT_EQ(ApplicationDataStorage::CreateSystemFriendlyLocation("Acme", "Brim"),
              location.GetPath() + "/xdg/Acme/Brim");
    // An empty project name falls back to the program's name.
    EXPECT_EQ(ApplicationDataStorage::CreateSystemFriendlyLocation("Acme", ""),
              location.GetPath() + "/xdg/Acme/velmo_unit_tests");
    // Data directories hang off the root set by ScopedDataLocation, not off the redirected user
    // folder.
    EXPECT_EQ(ApplicationDataStorage::Instance().GetDataDirectory("ProgramLog"), location.GetPath() + "/ProgramLog");
}

TEST(ApplicationDataStorageTest, NamesThatLeadElsewhereAreRefused)
{
    test::ScopedDataLocation location(false);
    // Each name would leave its parent folder (absolute path, separators, dot-dot, drive prefix)
    // or carry a control character. "x..y" shows that any double dot is refused, not only a whole
    // ".." component. The length-5 string keeps the embedded NUL that a plain literal would cut
    // off.
    const std::string refused[] = {"/etc", "a/b", "a\\b", "..", "../up", "x..y", "C:", "tab\there",
                                   std::string("nul\0x", 5), "del\x7f"};
    for (const std::string & name : refused) {
        EXPECT_THROW(ApplicationDataStorage::CreateSystemFriendlyLocation(name, "Game"), Exception) << name;
        EXPECT_THROW(ApplicationDataStorage::Instance().SetSystemFriendlyLocation("Acme", name), Exception) << name;
    }
    // The refused calls left the root unchanged.
    EXPECT_EQ(ApplicationDataStorage::Instance().GetRootDirectory(), location.GetPath());
    // Spaces, commas, dots, hyphens and parentheses are accepted in names.
    EXPECT_NO_THROW(ApplicationDataStorage::CreateSystemFriendlyLocation("Acme Games, Inc.", "Brim-lock 2 (HD)"));
}

TEST(ApplicationDataStorageTest, SettingTheSameLocationAgainChangesNothing)
{
    test::ScopedDataLocation location(false);
    CountingSink sink;
    ApplicationDataStorage & storage = ApplicationDataStorage::Instance();
    storage.Events().AddSink(sink);
    test::LogCapture log;
    const std::string other = location.GetPath() + "/other";
    storage.SetCustomLocation(other);
    // The second identical call must neither fire the sink nor log, so exactly one event and one
    // record are expected.
    storage.SetCustomLocation(other);
    storage.Events().RemoveSink(sink);
    EXPECT_EQ(sink.locations, std::vector<std::string>{other});
    ASSERT_EQ(log.Records().size(), 1u);
    EXPECT_EQ(log.Records()[0].second, "Application data storage location changed: " + other);
}

// Saves cut short by the end of a process leave their temporary files; the next process that
// takes the location removes them, and nothing else.
TEST(ApplicationDataStorageTest, TakingALocationRemovesStaleTemporaries)
{
    test::ScopedDataLocation location(false);
    const std::string other = location.GetPath() + "/other";
    FileSystem::Instance().CreateFolder(other + "/UserData");
    // A temporary with a ".tmp-" suffix, sitting beside the finished save it would have replaced.
    test::WriteWholeFile(other + "/UserData/PlayerManager.xml.tmp-q1W2e3", "cut short");
    test::WriteWholeFile(other + "/UserData/PlayerManager.xml", "<PlayerManager/>");
    test::LogCapture log;
    // Taking the location triggers the sweep: the temporary goes and the finished
    // PlayerManager.xml stays.
    ApplicationDataStorage::Instance().SetCustomLocation(other);
    EXPECT_FALSE(FileSystem::Instance().IsExist(other + "/UserData/PlayerManager.xml.tmp-q1W2e3"));
    EXPECT_TRUE(FileSystem::Instance().IsExist(other + "/UserData/PlayerManager.xml"));
    ASSERT_EQ(log.Records().size(), 2u);
    EXPECT_EQ(log.Records()[0].second, "Stale temporary files removed from \"" + other + "\": 1");
}

// With the log enabled beside the program, the move to the user's folder writes the run's
// first record, so the previous run's logs there become the previous generation.
TEST(ApplicationDataStorageTest, FirstRecordOfARunLandsAtTheUserLocation)
{
    test::ScopedDataLocation location(false);
    ScopedUserDataFolder user(location.GetPath() + "/xdg");
    const std::string userLogs = location.GetPath() + "/xdg/Acme/Brim/ProgramLog";
    FileSystem::Instance().CreateFolder(userLogs + "/Current");
    // A log left by an earlier run at the user location; it must move to Previous once this run
    // writes there.
    test::WriteWholeFile(userLogs + "/Current/zyn1-debug.log", "last run");

    // Logging is enabled while the location is still beside the program; nothing is written there
    // (checked below), so the log opens only after the move.
    DebugLog::Instance().Enable(true);
    ApplicationDataStorage::Instance().SetSystemFriendlyLocation("Acme", "Brim");
    WriteFrameworkRecord(e_LogRecord::Info, "second record");

    EXPECT_FALSE(FileSystem::Instance().IsExist(location.GetPath() + "/ProgramLog"));
    EXPECT_EQ(test::ReadWholeFile(userLogs + "/Previous/zyn1-debug.log"), "last run");
    const std::string text = test::ReadWholeFile(userLogs + "/Current/zyn1-debug.log");
    // The Current log starts with a newline, then holds the location-change record and the second
    // record, each after a header matched loosely by "[^\n]*".
    EXPECT_TRUE(std::regex_match(text, std::regex("\n[^\n]* \\(Info\\) Application data storage location changed: " +
                                                  location.GetPath() + "/xdg/Acme/Brim\n[^\n]* second record")))
        << text;
}

// The start makes the location's folders; a location that cannot be a folder of the game's
// is refused with the folder and the reason, and what is in its way stays as it is.
TEST(ApplicationDataStorageTest, CreateLocationMakesTheFolderOrSaysWhyItCannot)
{
    test::ScopedDataLocation location(false);
    const std::string file = location.GetPath() + "/file";
    test::WriteWholeFile(file, "kept");
    struct Case {
        const char * name;
        std::string path;
        std::string reason;
    };
    // An empty reason means the folder must be created, along with missing parents, or must
    // already exist; a file at or above the path gives a reason that says which.
    const Case cases[] = {
        {"new folders", location.GetPath() + "/a/b/c", ""},
        {"an existing folder", location.GetPath() + "/a", ""},
        {"below a file", file + "/x", "Its folder \"" + file + "\" is a file, not a folder."},
        {"a file", file, "It is a file, not a folder."},
    };
    for (const Case & c : cases) {
        SCOPED_TRACE(c.name);
        ApplicationDataStorage::Instance().SetCustomLocation(c.path);
        // ThrownMessage gives "(nothing thrown)" when the call completes, so success and failure
        // are both compared as strings.
        const std::string thrown = test::ThrownMessage([] { ApplicationDataStorage::Instance().CreateLocation(); });
        if (c.reason.empty()) {
            EXPECT_EQ(thrown, "(nothing thrown)");
            EXPECT_TRUE(FileSystem::Instance().IsDirectory(c.path));
        } else {
            EXPECT_EQ(thrown, "The game cannot save anything: the folder \"" + c.path + "\" cannot be made or written. " +
                                  c.reason);
        }
    }
    // No case overwrote or removed the file that blocked the location.
    EXPECT_EQ(test::ReadWholeFile(file), "kept");
}

TEST(SystemDataStorageTest, StartsEmptyFromABrokenFileAndSaveReplacesIt)
{
    test::ScopedDataLocation location(false);
    const std::string path = SystemDataStorage::GetDataFilePath();
    EXPECT_EQ(path, location.GetPath() + "/ProgramData/system.dat");
    FileSystem::Instance().CreateFolder(location.GetPath() + "/ProgramData");
    // Truncated XML: loading must not throw but start from an empty system root.
    test::WriteWholeFile(path, "<system><DXMiddleBufferDisabled>1</DX");

    SystemDataStorage & storage = SystemDataStorage::Instance();
    EXPECT_EQ(storage.Xml().GetName(), "system");
    EXPECT_EQ(storage.Xml().GetChildrenCount(true), 0u);
    storage.Xml().SetString("DXMiddleBufferDisabled", "1");
    storage.Save();

    // A separate parser reads the saved file back, showing that Save wrote well-formed XML over
    // the broken file.
    EXPECT_EQ(RunPython("import sys, xml.etree.ElementTree as E; r = E.parse(sys.argv[1]).getroot(); "
                        "print(r.tag, r.find('DXMiddleBufferDisabled').text)",
                        path),
              "system 1\n");

    // Read once: later changes of location do not reload it, and saving follows the location.
    FrameworkSingletonFactory::DeleteAllObjects();
    // After the reset, system.dat is read again from this location on first use.
    ApplicationDataStorage::Instance().SetCustomLocation(location.GetPath());
    EXPECT_EQ(SystemDataStorage::Instance().Xml().GetString("DXMiddleBufferDisabled", ""), "1");
    ApplicationDataStorage::Instance().SetCustomLocation(location.GetPath() + "/moved");
    // At "/moved" there is no file, yet the value already loaded is still there.
    EXPECT_EQ(SystemDataStorage::Instance().Xml().GetString("DXMiddleBufferDisabled", ""), "1");
    SystemDataStorage::Instance().Save();
    // Save writes under the current location and makes ProgramData there.
    EXPECT_TRUE(FileSystem::Instance().IsExist(location.GetPath() + "/moved/ProgramData/system.dat"));
}

TEST(SystemDataStorageTest, SaveToAnUnwritablePlaceFailsQuietly)
{
    test::ScopedDataLocation location(false);
    // A file named ProgramData blocks the folder Save needs; that failure must not come out as an
    // exception.
    test::WriteWholeFile(location.GetPath() + "/ProgramData", "a file where the folder should be");
    EXPECT_NO_THROW(SystemDataStorage::Instance().Save());
}

TEST(CrashMonitorTest, GuardFileTellsWhetherThePreviousRunEndedInOrder)
{
    test::ScopedDataLocation location(false);
    const std::string guard = location.GetPath() + "/ProgramData/RunGuard";
    {
        test::LogCapture log;
        CrashMonitor & monitor = CrashMonitor::Instance();
        EXPECT_FALSE(monitor.IsStarted());
        monitor.Start();
        // Starting twice is accepted; the two log records show the second call added nothing.
        monitor.Start();
        EXPECT_TRUE(monitor.IsStarted());
        EXPECT_FALSE(monitor.WasPreviousRunCrashed());
        EXPECT_EQ(test::ReadWholeFile(guard),
                  "If you see this file then program is either running or stopped incorrectly.");
        ASSERT_EQ(log.Records().size(), 2u);
        EXPECT_EQ(log.Records()[0].second, "Crash monitor starting.");
        EXPECT_EQ(log.Records()[1].second, "Crash monitor started. Previous run crashed: 0.");
    }
    // A run that never stopped the monitor leaves the guard behind.
    FrameworkSingletonFactory::DeleteAllObjects();
    // Same location, fresh singletons: the guard written by the monitor that was never stopped is
    // found.
    ApplicationDataStorage::Instance().SetCustomLocation(location.GetPath());
    test::LogCapture log;
    CrashMonitor & monitor = CrashMonitor::Instance();
    monitor.Start();
    EXPECT_TRUE(monitor.WasPreviousRunCrashed());
    monitor.Stop();
    // Stopping twice logs one stop; after it the guard is gone and the crash flag reads false
    // again.
    monitor.Stop();
    EXPECT_FALSE(monitor.WasPreviousRunCrashed());
    EXPECT_FALSE(monitor.IsStarted());
    EXPECT_FALSE(FileSystem::Instance().IsExist(guard));
    ASSERT_EQ(log.Records().size(), 3u);
    EXPECT_EQ(log.Records()[1].second, "Crash monitor started. Previous run crashed: 1.");
    EXPECT_EQ(log.Records()[2].second, "Crash monitor stopped.");
}

TEST(CrashMonitorTest, FailuresOfTheGuardFileAreReported)
{
    test::ScopedDataLocation location(false);
    test::WriteWholeFile(location.GetPath() + "/a-file", "a file where a folder should be");
    // A location below a file cannot be made, so Start throws.
    ApplicationDataStorage::Instance().SetCustomLocation(location.GetPath() + "/a-file/home");
    EXPECT_THROW(CrashMonitor::Instance().Start(), Exception);

    FrameworkSingletonFactory::DeleteAllObjects();
    ApplicationDataStorage::Instance().SetCustomLocation(location.GetPath() + "/fresh");
    CrashMonitor::Instance().Start();
    // A folder in place of the guard file cannot be removed as a file.
    const std::string guard = location.GetPath() + "/fresh/ProgramData/RunGuard";
    FileSystem::Instance().RemoveFile(guard);
    FileSystem::Instance().CreateFolder(guard + "/inside");
    test::LogCapture log;
    // Stop does not throw here; it only warns.
    CrashMonitor::Instance().Stop();
    ASSERT_EQ(log.Count(e_LogRecord::Warning), 1u);
    // rfind from position 0 returning 0 is a starts-with check on the warning's fixed prefix.
    EXPECT_EQ(log.Records().back().second.rfind("Crash monitor stopped, but guard file not deleted. Error: ", 0), 0u)
        << log.Records().back().second;
}

// Whatever is kept in the place of the guard or of its folder, the game starts: the guard goes
// beside it, which the log says once with the entry's own name; the entry, and what a link
// there points to, stay as they were. A hard link's other name keeps its bytes, since the
// guard is made anew. The guard beside is found at the next start, so a crash is still told.
TEST(CrashMonitorTest, NoEntryInThePlaceOfTheGuardOrItsFolderStopsTheStart)
{
    const auto plantFile = [](const std::string & path, const std::string &) {
        test::WriteWholeFile(path, "a file where a folder should be");
    };
    const auto plantFolder = [](const std::string & path, const std::string &) { ASSERT_EQ(::mkdir(path.c_str(), 0700), 0); };
    // Only the hard link uses the second argument, linking the place to the outside RunGuard.
    const auto plantHardLink = [](const std::string & path, const std::string & outside) {
        ASSERT_EQ(::link((outside + "/RunGuard").c_str(), path.c_str()), 0);
    };
    struct Case {
        std::string kind;
        std::function<void(const std::string &, const std::string &)> plant;
        std::string said;
    };
    std::vector<std::pair<const char *, Case>> cases;
    // Each shared planted kind is tried in place of ProgramData and in place of RunGuard. The
    // extra cases add a file for the folder, a folder for the guard and a hard link. The hard
    // link's empty said marks that it draws no warning and is used as the guard.
    for (const test::PlantedKind & kind : test::PlantedKinds()) {
        for (const char * level : {"ProgramData", "ProgramData/RunGuard"}) {
            cases.push_back({level, {kind.name, kind.plant, kind.said}});
        }
    }
    cases.push_back({"ProgramData", {"a file", plantFile, "a file"}});
    cases.push_back({"ProgramData/RunGuard", {"a folder", plantFolder, "a folder"}});
    cases.push_back({"ProgramData/RunGuard", {"a hard link", plantHardLink, ""}});
    for (const auto & [level, c] : cases) {
        SCOPED_TRACE(std::string(level) + " as " + c.kind);
        test::ScopedDataLocation location(false);
        const std::string home = location.GetPath() + "/home";
        const test::TempFolder elsewhere;
        const std::string outside = elsewhere.Path();
        test::WriteWholeFile(outside + "/RunGuard", "outside");
        std::filesystem::create_directories(home + "/ProgramData");
        ApplicationDataStorage::Instance().SetCustomLocation(home);
        const std::string place = home + "/" + level;
        // At folder level, the ProgramData made above is removed so the planted entry can take its
        // name.
        if (std::string(level) == "ProgramData") {
            std::filesystem::remove(place);
        }
        c.plant(place, outside);
        // Taken before any run and compared at the end, to catch anything written through a link.
        const std::string untouched = test::SnapshotOf(outside);
        struct stat planted {};
        // lstat describes the planted entry itself, not what it points to, so its inode and mode
        // can be compared after the runs.
        ASSERT_EQ(::lstat(place.c_str(), &planted), 0);
        const bool folderLevel = std::string(level) == "ProgramData";
        // Where the monitor is expected to fall back to: a sibling folder at folder level, a
        // sibling file at guard level.
        const std::string beside = folderLevel ? home + "/ProgramData-2/RunGuard" : home + "/ProgramData/RunGuard-2";

        // The first pass leaves the monitor running, as a crash would; the second stops it. Its
        // start must therefore find the crashed pass's guard beside the planted entry.
        for (const bool crash : {true, false}) {
            test::LogCapture log;
            CrashMonitor & monitor = CrashMonitor::Instance();
            EXPECT_NO_THROW(monitor.Start());
            // A file in the guard's place is a guard left behind, whatever other name it has.
            EXPECT_EQ(monitor.WasPreviousRunCrashed(), !crash || c.said.empty()) << "the guard beside is found";
            std::vector<std::string> said = log.Texts(e_LogRecord::Warning);
            if (c.said.empty()) {
                EXPECT_TRUE(said.empty());
                // In the hard-link case the planted place itself becomes the guard, and nothing is
                // warned.
                EXPECT_EQ(test::ReadWholeFile(place).rfind("If you see this file", 0), 0u);
            } else {
                const std::string user = folderLevel ? "The game" : "The crash monitor";
                const std::string chosen = folderLevel ? home + "/ProgramData-2" : beside;
                EXPECT_THAT(said, ::testing::ElementsAre("\"" + place + "\" is kept as it is: It is " + c.said + ", not " +
                                                         (folderLevel ? "a folder" : "a file") + ". " + user +
                                                         " uses \"" + chosen + "\" instead."));
                EXPECT_EQ(test::ReadWholeFile(beside).rfind("If you see this file", 0), 0u);
            }
            if (!crash) {
                monitor.Stop();
                // After Stop nothing remains where the guard was, not even a dangling link;
                // symlink_status does not follow one.
                EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(c.said.empty() ? place : beside)));
            }
            // A new run: the monitor of the crashed one was never stopped.
            FrameworkSingletonFactory::DeleteAllObjects();
            ApplicationDataStorage::Instance().SetCustomLocation(home);
            if (c.said.empty()) {
                // The hard-link case stops after one pass, because its place now holds the
                // engine's own guard instead of the planted entry.
                break;
            }
            struct stat kept {};
            ASSERT_EQ(::lstat(place.c_str(), &kept), 0) << "removed";
            // Same inode and mode: the planted entry was neither replaced nor changed in kind.
            EXPECT_EQ(kept.st_ino, planted.st_ino);
            EXPECT_EQ(kept.st_mode, planted.st_mode);
        }
        EXPECT_EQ(test::SnapshotOf(outside), untouched) << "written through a link";
    }
}

} // namespace
} // namespace zyn
