// Installs the build into a temporary prefix and uses it as another program would: through
// the CMake package and through pkg-config, against the shared and the static library; and
// runs the installed game as a player would, from the prefix alone.
#include "support/ExclusiveDisplay.h"
#include "support/HangGuard.h"
#include "support/OutsideTools.h"
#include "support/ScreenPictures.h"
#include "support/SkipGuards.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>

namespace zyn::test {
namespace {

// The tests live in build/<flavour>/tests, the libraries in build/<flavour>/engine.
std::filesystem::path BuildFolder()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
}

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

// libcurl and its chain of TLS, Kerberos and LDAP libraries are loaded with the first HTTP
// post: neither the engine nor the game makes the dynamic linker load them at start.
TEST_F(InstallTest, TheEngineAndTheGameLoadLibcurlOnlyWhenTheyPost)
{
    for (const char * binary : {"engine/libvelmocore.so", "frontend/brimlock"}) {
        const std::string path = (BuildFolder() / binary).string();
        std::string out;
        ASSERT_EQ(Run("readelf -d " + QuoteForShell(path), out), 0) << out;
        EXPECT_NE(out.find("(NEEDED)"), std::string::npos) << binary;
        EXPECT_EQ(out.find("libcurl"), std::string::npos) << binary;
    }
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
    Run("for i in $(seq 300); do test -n \"$(" + find + ")\" && break; sleep 0.1; done; " + find, out);
    const std::string window = out.substr(0, out.find('\n'));
    const int icon = window.empty() ? -1 : RunPython(c_IconCheck, {window});
    Run("kill -TERM $(cat pid); for i in $(seq 300); do kill -0 $(cat pid) 2>/dev/null || break; sleep 0.1; done", out);
    ASSERT_FALSE(window.empty());
    EXPECT_EQ(icon, 0);
}

} // namespace
} // namespace zyn::test
