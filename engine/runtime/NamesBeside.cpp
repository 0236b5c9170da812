/*
 * Numbers names beside a given one: Nth puts -N before the last dot or at the end, and Choose asks
 * look about Nth's names from 1 on until one settles the choice.
 */
#include "engine/runtime/NamesBeside.h"

namespace zyn {

std::string NamesBeside::Choose(const std::string & name, bool beforeExtension, const Look & look)
{
    std::string firstFree;
    // firstFree outlives a reset of the count: with name 1 free, 2 in the way and 3 to 11 free,
    // the loop stops after 11 and returns name 1.
    for (int number = 1, freeInARow = 0; freeInARow < c_FreeInARow; ++number) {
        const std::string candidate = Nth(name, number, beforeExtension);
        const e_Use use = look(candidate);
        if (use == e_Use::Usable) {
            return candidate;
        }
        if (use == e_Use::InTheWay) {
            freeInARow = 0;
            continue;
        }
        ++freeInARow;
        if (firstFree.empty()) {
            firstFree = candidate;
        }
    }
    return firstFree;
}

std::string NamesBeside::Nth(const std::string & name, int number, bool beforeExtension)
{
    if (number <= 1) {
        return name;
    }
    const std::size_t dot = beforeExtension ? name.rfind('.') : std::string::npos;
    // A leading dot is no extension, so ".cfg" gives ".cfg-2", while "a.b.c" gives "a.b-2.c".
    const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    return stem + "-" + std::to_string(number) + name.substr(stem.size());
}

} // namespace zyn
