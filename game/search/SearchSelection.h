#pragma once

#include "game/locations/SearchId.h"

#include <cstdint>
#include <vector>

namespace TarnelCore {

class Location;
class SearchPool;
class SearchPoolBaseHOTask;
class SearchPoolFilter;
class WordTaskHOTask;

// The concrete lists of one playthrough, drawn when a collector starts and kept in the
// record of the location's current level: while one is kept, a later collector of the level
// reuses it without drawing again, even when the objects have changed since.

// The search list of a word or picture list: drawn from the task's pool (through the
// filter, which may be null), topped up from the location's optional search objects.
SearchIdList SelectSearchList(Location & location, const SearchPoolBaseHOTask & task, const SearchPoolFilter * filter);
// The block indices of a word task, ascending: every required block and RandomSubSet of the
// optional ones (all of them while RandomSubSet is below 1).
std::vector<std::int32_t> SelectTaskBlocks(Location & location, const WordTaskHOTask & task);

// Adds optional search objects of the location, drawn at random, while the list's objects
// left to find stay below the pool's TotalCount; a candidate that would overshoot it is
// taken only when it is the last one. Shuffles the list when the pool says so.
void TopUpSearchList(const Location & location, const SearchPool & pool, int taskType, SearchIdList & list);

} // namespace TarnelCore
