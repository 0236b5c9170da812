/*
 * Tests NamesBeside. Choose asks a callback about the numbered names in turn and takes the first
 * one it reports usable. After nine free names in a row it stops and takes the first free name
 * instead, and a name in the way restarts that count. Nth builds the numbered name, putting the
 * number before the extension or at the end.
 */
#include "engine/runtime/NamesBeside.h"

#include <gtest/gtest.h>

#include <string>

namespace zyn {
namespace {

// What lies at the names in turn, one letter each ("." nothing, "u" one the game can use, "x"
// one in its way; nothing past the end): the name chosen, as its number.
TEST(NamesBesideTest, TheFirstUsableNameBeforeNineFreeInARowElseTheFirstFree)
{
    const struct {
        const char * what;
        const char * layout;
        int chosen;
    } cases[] = {
        {"nothing there", "", 1},
        {"its own name usable", "u", 1},
        {"its own name in the way", "x", 2},
        {"a usable name beside one in the way", "xu", 2},
        {"a free name before a usable one", "x.u", 3},
        {"many more names in the way than nine", "xxxxxxxxxxxxxxxxxxxx", 21},
        {"a usable name nine free names away", ".........u", 1},
        {"a taken name starts the count of free ones again", ".x........u", 11},
        {"a usable name among many in the way", "x.x.x.x.x.x.x.x.x.x.xu", 22},
    };
    for (const auto & c : cases) {
        SCOPED_TRACE(c.what);
        const std::string layout = c.layout;
        int looks = 0;
        // Maps each asked name back to its number by comparing it with Nth for 1 up to 101, then
        // looks that number up in the layout.
        const std::string chosen = NamesBeside::Choose("save.dat", true, [&](const std::string & name) {
            ++looks;
            int number = 1;
            // The bound ends the search for a name that matches no number up to 100.
            while (name != NamesBeside::Nth("save.dat", number, true) && number <= 100) {
                ++number;
            }
            // Numbers past the layout's end count as free, so the search always meets nine free
            // names in a row eventually.
            const char at = number <= static_cast<int>(layout.size()) ? layout[number - 1] : '.';
            return at == 'u' ? NamesBeside::e_Use::Usable : at == 'x' ? NamesBeside::e_Use::InTheWay : NamesBeside::e_Use::Free;
        });
        EXPECT_EQ(chosen, NamesBeside::Nth("save.dat", c.chosen, true));
        // Choose asks about at most the layout's names plus one full run of free ones.
        EXPECT_LE(looks, static_cast<int>(layout.size()) + NamesBeside::c_FreeInARow);
    }
}

TEST(NamesBesideTest, TheNumberGoesBeforeTheExtensionOrAtTheEnd)
{
    // Number 1 gives the name unchanged. A leading dot is not taken as an extension, and in
    // "a.b.log" only the last dot counts. With beforeExtension false the number always goes at the
    // end.
    const struct {
        const char * name;
        int number;
        bool beforeExtension;
        const char * nth;
    } cases[] = {
        {"fifo.log", 1, true, "fifo.log"},
        {"fifo.log", 2, true, "fifo-2.log"},
        {"a.b.log", 12, true, "a.b-12.log"},
        {".hidden", 3, true, ".hidden-3"},
        {"save1.new", 2, false, "save1.new-2"},
        {"ProgramData", 10, false, "ProgramData-10"},
    };
    for (const auto & c : cases) {
        EXPECT_EQ(NamesBeside::Nth(c.name, c.number, c.beforeExtension), c.nth) << c.name << " " << c.number;
    }
}

} // namespace
} // namespace zyn
