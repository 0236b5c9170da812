#pragma once

#include <functional>
#include <string>

namespace zyn {

// The one rule by which a file or folder of the game finds its name where something it cannot
// use may be kept: its own name, else one beside it ("STEM-2.EXT", "STEM-3.EXT", …). The
// names are looked at in turn; the first that the game can use as it is (one of its own left
// there) is taken; else, once as many names in a row as c_FreeInARow are free, the first free
// one. Every taken name that the game cannot use starts the count again, so however many are
// taken a name is always found, and a name the game used beside them earlier is found again
// after some of them were taken away.
class NamesBeside {
public:
    NamesBeside() = delete;

    enum class e_Use {
        // Nothing there.
        Free,
        // Something the game can use as its own.
        Usable,
        // Something kept as it is, which the name goes beside.
        InTheWay,
    };
    // What is at one name.
    using Look = std::function<e_Use(const std::string & name)>;

    // The name chosen by looking at name and the names beside it; beforeExtension as Nth's.
    static std::string Choose(const std::string & name, bool beforeExtension, const Look & look);

    // The number-th name (1 for name itself, then 2, 3, …); the number goes before the
    // extension, or at the end for a folder or a name whose extension is added later.
    static std::string Nth(const std::string & name, int number, bool beforeExtension);

    static constexpr int c_FreeInARow = 9;
};

} // namespace zyn
