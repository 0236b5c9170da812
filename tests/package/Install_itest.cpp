// Installs the build into a temporary prefix and uses it as another program would: through
// the CMake package and through pkg-config, against the shared and the static library; and
// runs the installed game as a player would, from the prefix alone.
#include "support/BuildFolder.h"
#include "support/ExclusiveDisplay.h"
#include "support/FormServer.h"
#include "support/GamePositions.h"
#include "support/HangGuard.h"
#include "support/OutsideTools.h"
#include "support/ScreenPictures.h"
#include "support/SkipGuards.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>

namespace zyn::test {
namespace {

// A program that needs the platform layer's registration to have run, which a static link
// or a hidden constructor would lose.
const char c_Program[] = R"(#include "engine/runtime/Color.h"
#include "engine/runtime/FileSystem.h"
#include <iostream>

int main()
{
    const bool root = zyn::FileSystem::Instance().IsDirectory("/");
    std::cout << "root " << root << " alpha " << int(zyn::Color(1, 2, 3, 4).a) << "\n";
    return root ? 0 : 1;
}
)";

const char c_Expected[] = "root 1 alpha 4\n";

const char c_CMakeProject[] = R"(cmake_minimum_required(VERSION 3.25)
project(UsesVelmocore CXX)
find_package(Velmocore 1 REQUIRED)
add_executable(shared main.cpp)
target_link_libraries(shared PRIVATE Velmocore::velmocore)
add_executable(static main.cpp)
target_link_libraries(static PRIVATE Velmocore::velmocore_static)
)";

class InstallTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_pFolder = new TempFolder();
        s_Prefix = *s_pFolder / "prefix";
        s_InstallStatus = RunCommand("cmake --install " + QuoteForShell(BuildFolder().string()) + " --prefix " +
                                     QuoteForShell(s_Prefix) + " >/dev/null");
    }

    static void TearDownTestSuite()
    {
        delete s_pFolder;
        s_pFolder = nullptr;
    }

    void SetUp() override
    {
        ASSERT_EQ(s_InstallStatus, 0);
        WriteFileBytes(m_Project / "main.cpp", c_Program);
    }

    // Runs a command in the project folder; its output goes into the failure message.
    int Run(const std::string & command, std::string & out) const
    {
        return RunCommand("cd " + QuoteForShell(m_Project.Path()) + " && (" + command + ") 2>&1", out);
    }

    static TempFolder * s_pFolder;
    static std::string s_Prefix;
    static int s_InstallStatus;
    TempFolder m_Project;
};

TempFolder * InstallTest::s_pFolder = nullptr;
std::string InstallTest::s_Prefix;
int InstallTest::s_InstallStatus = -1;

TEST_F(InstallTest, TheLibrariesCarryTheirNamesAndHeadersKeepTheirSpelling)
{
    const std::filesystem::path lib = std::filesystem::path(s_Prefix) / "lib";
    EXPECT_TRUE(std::filesystem::exists(lib / "libvelmocore.a"));
    EXPECT_TRUE(std::filesystem::is_symlink(lib / "libvelmocore.so"));
    EXPECT_TRUE(std::filesystem::exists(lib / "libvelmometrics.so"));
    EXPECT_TRUE(std::filesystem::exists(s_Prefix + "/include/velmocore/engine/runtime/FileSystem.h"));
    EXPECT_TRUE(std::filesystem::exists(s_Prefix + "/include/velmocore/engine/graphics/sprites/Sprite.h"));
    std::string out;
    ASSERT_EQ(Run("objdump -p " + QuoteForShell((lib / "libvelmocore.so").string()), out), 0) << out;
    EXPECT_NE(out.find("SONAME               libvelmocore.so.1\n"), std::string::npos) << out;
}

TEST_F(InstallTest, AProgramBuildsThroughTheCMakePackageAgainstBothLibraries)
{
    WriteFileBytes(m_Project / "CMakeLists.txt", c_CMakeProject);
    std::string out;
    ASSERT_EQ(Run("cmake -S . -B build -DCMAKE_PREFIX_PATH=" + QuoteForShell(s_Prefix) +
                      " >/dev/null && cmake --build build >/dev/null",
                  out),
              0)
        << out;
    for (const char * program : {"build/shared", "build/static"}) {
        ASSERT_EQ(Run(program, out), 0) << program << ": " << out;
        EXPECT_EQ(out, c_Expected) << program;
    }
}

TEST_F(InstallTest, AProgramBuildsThroughPkgConfig)
{
    const std::string environment = "PKG_CONFIG_PATH=" + QuoteForShell(s_Prefix + "/lib/pkgconfig");
    std::string out;
    ASSERT_EQ(Run("c++ main.cpp -o program $(" + environment + " pkg-config --cflags --libs velmocore)", out), 0)
        << out;
    ASSERT_EQ(Run("LD_LIBRARY_PATH=" + QuoteForShell(s_Prefix + "/lib") + " ./program", out), 0) << out;
    EXPECT_EQ(out, c_Expected);
}

TEST_F(InstallTest, PublicHeadersIncludeNoOutsideLibrary)
{
    const std::string includes = s_Prefix + "/include/velmocore";
    std::string all;
    for (const auto & entry : std::filesystem::recursive_directory_iterator(includes)) {
        if (entry.is_regular_file()) {
            all += "#include \"" + std::filesystem::relative(entry.path(), includes).string() + "\"\n";
        }
    }
    WriteFileBytes(m_Project / "all.cpp", all);
    std::string out;
    ASSERT_EQ(Run("c++ -std=c++17 -M -I" + QuoteForShell(includes) + " all.cpp", out), 0) << out;
    // The header folders and names of the libraries that the engine uses.
    const std::regex outside(R"((/(GL|SDL2|lua5\.1|AL|X11|EGL|curl|ogg|vorbis|theora|libpng16)/)|)"
                             R"(/(zlib|zconf|tinyxml|tinystr|PGF\w*|squish|jpeglib|png|stb_image)\.h\b)");
    std::smatch match;
    EXPECT_FALSE(std::regex_search(out, match, outside)) << match.str();
}

TEST_F(InstallTest, TheSharedLibraryExportsTheEngineOnly)
{
    const std::string library = (BuildFolder() / "engine/libvelmocore.so").string();
    std::string out;
    ASSERT_EQ(Run("nm -D --defined-only " + QuoteForShell(library) + " | awk '{print $3}' | c++filt", out), 0);
    std::istringstream lines(out);
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        // Engine code, its type information, thunks and the standard templates it instantiates
        // all name the engine's namespace; the C entry points carry the library's prefix.
        EXPECT_TRUE(line.find("zyn::") != std::string::npos || line.rfind("velmocore_", 0) == 0) << line;
    }
    EXPECT_GT(count, 1000);
}

// The installed game and its data, copied into the folder, with its crash reports sent to the
// address given.
void CopyTheInstalledGame(const std::string & prefix, const std::filesystem::path & folder, const std::string & crashUrl)
{
    std::filesystem::create_directories(folder / "share");
    std::filesystem::create_directories(folder / "lib");
    const auto copy = std::filesystem::copy_options::recursive;
    std::filesystem::copy(prefix + "/bin", folder / "bin", copy);
    std::filesystem::copy(prefix + "/share/brimlock", folder / "share/brimlock", copy);
    std::filesystem::copy(prefix + "/lib/libvelmometrics.so", folder / "lib/libvelmometrics.so");
    const std::string settings = QuoteForShell((folder / "share/brimlock/GameData/xml/framework.xml").string());
    const std::string address = "http://127.0.0.1:8765/crash";
    ASSERT_EQ(RunCommand("grep -q " + address + " " + settings + " && sed -i 's|" + address + "|" + crashUrl + "|' " +
                         settings),
              0);
}

// A run of a game in the background, offscreen, in a data folder, played by the script and
// told that its previous run crashed; stopped with SIGTERM, as the desktop does at logout,
// when it ends.
class CrashedGameRun {
public:
    CrashedGameRun(const std::string & program, const std::filesystem::path & home, const std::string & script)
        : m_Home(home)
    {
        std::filesystem::create_directories(m_Home / "Velmocore/Brimlock/ProgramData");
        // The game's lock lies in the runtime folder only when no one else may write there.
        std::filesystem::permissions(m_Home, std::filesystem::perms::owner_all);
        WriteFileBytes(m_Home / "Velmocore/Brimlock/ProgramData/RunGuard", "left by a run that crashed");
        WriteFileBytes(m_Home / "script.txt", script);
        std::string pid;
        const int started =
            RunCommand("cd " + QuoteForShell(m_Home) + " && export XDG_DATA_HOME=" + QuoteForShell(m_Home) +
                           " XDG_RUNTIME_DIR=" + QuoteForShell(m_Home) +
                           " SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null VELMO_FRAME_TIME=0.0166667"
                           " VELMO_INPUT_SCRIPT=script.txt && (" +
                           TimeoutCommand(600) + QuoteForShell(program) + " >output.txt 2>&1 </dev/null & echo $!)",
                       pid);
        m_Timeout = started == 0 ? std::atol(pid.c_str()) : 0;
    }
    ~CrashedGameRun()
    {
        if (m_Timeout > 0) {
            const std::string pid = std::to_string(m_Timeout);
            RunCommand("kill -TERM " + pid + " && " + WaitUntilCommand(60, "! kill -0 " + pid + " 2>/dev/null"));
        }
    }
    CrashedGameRun(const CrashedGameRun &) = delete;
    CrashedGameRun & operator=(const CrashedGameRun &) = delete;

    // Waits until the game's log has the line; false when it never came. The game draws in
    // software, which a crowded machine slows down a lot.
    bool WaitForLog(const std::string & line) const
    {
        const std::string log = m_Home / "Velmocore/Brimlock/ProgramLog/Current/zyn1-debug.log";
        return m_Timeout > 0 &&
               RunCommand(WaitUntilCommand(300, "grep -qsF " + QuoteForShell(line) + " " + QuoteForShell(log))) == 0;
    }
    // The files that the running game (timeout's child) has mapped, one a line; none once it
    // has ended.
    std::string MappedFiles() const
    {
        return CommandOutput("awk '{print $6}' /proc/$(pgrep -P " + std::to_string(m_Timeout) +
                             ")/maps 2>/dev/null | sort -u");
    }
    std::string Output() const { return ReadFileBytes(m_Home / "output.txt"); }

private:
    std::filesystem::path m_Home;
    long m_Timeout = 0;
};

// libcurl and its chain of TLS, Kerberos and LDAP libraries are loaded with the first HTTP
// post: neither the engine nor the game makes the dynamic linker load them at start. The
// installed game, started after a crash, has no libcurl mapped while its crash screen waits;
// the screen's upload to a server on loopback maps it.
TEST_F(InstallTest, TheEngineAndTheGameLoadLibcurlOnlyWhenTheyPost)
{
    for (const char * binary : {"engine/libvelmocore.so", "frontend/brimlock"}) {
        const std::string path = (BuildFolder() / binary).string();
        std::string out;
        ASSERT_EQ(Run("readelf -d " + QuoteForShell(path), out), 0) << out;
        EXPECT_NE(out.find("(NEEDED)"), std::string::npos) << binary;
        EXPECT_EQ(out.find("libcurl"), std::string::npos) << binary;
    }

    const FormServer server;
    CopyTheInstalledGame(s_Prefix, m_Project / "prefix", server.Url());
    const std::string program = m_Project / "prefix/bin/brimlock";
    const std::map<std::string, std::string> positions = ReadPositions();
    // The script waits far beyond the test.
    const std::string never = "100000 shot never\n";
    const std::string upload = positions.at("CrashHandling/Upload");
    // Both runs share a data folder: the second one sends the logs of the first.
    const std::filesystem::path home = m_Project / "home";
    {
        const CrashedGameRun run(program, home, never);
        ASSERT_TRUE(run.WaitForLog("TScreen show. Id: framework/Screens/CrashHandling")) << run.Output();
        const std::string files = run.MappedFiles();
        EXPECT_NE(files.find("/bin/brimlock\n"), std::string::npos) << "the game has ended:\n" << run.Output();
        EXPECT_EQ(files.find("libcurl"), std::string::npos) << files;
    }
    const CrashedGameRun run(program, home, "100 press " + upload + "\n101 release " + upload + "\n" + never);
    ASSERT_TRUE(run.WaitForLog("Crash log uploaded successfully.")) << run.Output();
    EXPECT_EQ(server.RequestCount(), 1);
    const std::string files = run.MappedFiles();
    EXPECT_NE(files.find("/libcurl.so.4"), std::string::npos) << files;
}

// The game's program, data, manual pages, desktop entry and icon, where a Linux desktop and
// man look for them.
TEST_F(InstallTest, TheGameInstallsWithItsDataPagesDesktopEntryAndIcon)
{
    for (const char * file : {"bin/brimlock", "bin/velmopak", "share/brimlock/gfx.pak", "share/brimlock/GameData",
             "share/applications/brimlock.desktop", "share/icons/hicolor/256x256/apps/brimlock.png",
             "share/icons/hicolor/48x48/apps/brimlock.png", "share/man/man6/brimlock.6",
             "share/man/man1/velmopak.1"}) {
        EXPECT_TRUE(std::filesystem::exists(s_Prefix + "/" + file)) << file;
    }
    EXPECT_FALSE(std::filesystem::exists(s_Prefix + "/share/brimlock/positions.json"));
    std::string out;
    EXPECT_EQ(Run("desktop-file-validate " + QuoteForShell(s_Prefix + "/share/applications/brimlock.desktop"), out), 0)
        << out;
    EXPECT_EQ(out, "");
    for (const char * page : {"man6/brimlock.6", "man1/velmopak.1"}) {
        ASSERT_EQ(Run("MANWIDTH=80 man -l " + QuoteForShell(s_Prefix + "/share/man/" + page) + " | cat", out), 0)
            << out;
        EXPECT_NE(out.find("SYNOPSIS"), std::string::npos) << page << ": " << out;
    }
}

// The installed program finds its data from its own folder alone, wherever it is started,
// and shows its frames: after four seconds, the menu as the build's own program draws it.
TEST_F(InstallTest, TheInstalledGameRunsFromThePrefix)
{
    TempFolder home;
    std::string out;
    ASSERT_EQ(Run("export XDG_DATA_HOME=" + QuoteForShell(home.Path()) + " XDG_RUNTIME_DIR=" + QuoteForShell(home.Path()) +
                      " SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null VELMO_FRAME_TIME=0.0166667 VELMO_RUN_FRAMES=240"
                      " VELMO_FRAME_EVERY=240 VELMO_FRAMES_DIR=frames && " + TimeoutCommand(120) +
                      QuoteForShell(s_Prefix + "/bin/brimlock"),
                  out),
        0)
        << out;
    const std::string frame = (m_Project / "frames/frame-000240.png");
    ASSERT_TRUE(std::filesystem::exists(frame)) << out;
    // The menu's buttons and letters have some thousand colours; a screen of a few, such as an
    // error's text on its ground, would mean that the data was not drawn.
    EXPECT_GT(std::atoi(CommandOutput("identify -format %k " + QuoteForShell(frame)).c_str()), 500);
    const long different = CountDifferentPixels(frame, std::string(VELMO_TEST_DATA_DIR) + "/brimlock/menu.png");
    EXPECT_GE(different, 0);
    EXPECT_LE(different, 2000);
}

// Answers 0 when the window (its id the first argument) carries a 256 x 256 icon in
// _NET_WM_ICON, where desktops read it; xprop does not print icons that large.
const char c_IconCheck[] = R"(import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XInternAtom.restype = ctypes.c_ulong
display = ctypes.c_void_p(x.XOpenDisplay(None))
atom = x.XInternAtom(display, b"_NET_WM_ICON", 0)
kind, form, count, after = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong()
data = ctypes.POINTER(ctypes.c_ulong)()
x.XGetWindowProperty(display, ctypes.c_ulong(int(sys.argv[1])), ctypes.c_ulong(atom), ctypes.c_long(0),
    ctypes.c_long(2), 0, ctypes.c_ulong(0), ctypes.byref(kind), ctypes.byref(form), ctypes.byref(count),
    ctypes.byref(after), ctypes.byref(data))
sys.exit(0 if count.value == 2 and data[0] == 256 and data[1] == 256 else 1)
)";

// Desktops show the icon that the program gives its window.
TEST_F(InstallTest, TheInstalledGamesWindowShowsTheIcon)
{
    VELMO_REQUIRE_DISPLAY();
    ExclusiveDisplay display;
    TempFolder home;
    const std::string start = "export XDG_DATA_HOME=" + QuoteForShell(home.Path()) + " XDG_RUNTIME_DIR=" +
                              QuoteForShell(home.Path()) + " ALSOFT_DRIVERS=null VELMO_RUN_FRAMES=100000 && (" +
                              QuoteForShell(s_Prefix + "/bin/brimlock") + " >/dev/null 2>&1 </dev/null & echo $! >pid)";
    std::string out;
    ASSERT_EQ(Run(start, out), 0) << out;
    const std::string find = "xdotool search --classname Velmocore-Window_Brimlock | head -1";
    Run(WaitUntilCommand(30, "test -n \"$(" + find + ")\"") + "; " + find, out);
    const std::string window = out.substr(0, out.find('\n'));
    const int icon = window.empty() ? -1 : RunPython(c_IconCheck, {window});
    Run("kill -TERM $(cat pid); " + WaitUntilCommand(30, "! kill -0 $(cat pid) 2>/dev/null"), out);
    ASSERT_FALSE(window.empty());
    EXPECT_EQ(icon, 0);
}

} // namespace
} // namespace zyn::test
