// Loads arbitrary bytes as the location catalogue "xml/locations.xml" and builds its tree of
// boxes and levels. A file may be refused with an exception, never crash; every tree that
// loads names each location once, however often the file lists it.
#include "FuzzSupport.h"

#include "engine/runtime/Exception.h"
#include "game/flow/LocationTree.h"

#include <cstdint>
#include <set>
#include <string>

namespace {

void CollectNames(const TarnelCore::LocationTreeEntry & entry, std::set<std::string> & names, std::size_t & count)
{
    for (const auto & child : entry.GetChildren()) {
        names.insert(child->GetName());
        ++count;
        CollectNames(*child, names, count);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t * data, std::size_t size)
{
    zyn::fuzz::WriteGameDataFile("xml/locations.xml", data, size);
    TarnelCore::LocationTree tree;
    try {
        tree.Load(std::string());
    } catch (const zyn::Exception &) {
        return 0;
    }
    std::set<std::string> names;
    std::size_t count = 0;
    CollectNames(tree.GetRoot(), names, count);
    zyn::fuzz::Check(names.size() == count);
    return 0;
}
