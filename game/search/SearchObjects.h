#pragma once

#include "game/locations/LocObject.h"
#include "game/locations/LocationEventSink.h"
#include "game/locations/SearchId.h"
#include "game/search/SearchPool.h"

#include <string>

namespace TarnelCore {

class LocSearchGameState;
class Location;

// The location's search and inventory objects that the entry names, in visiting order.
LocObjectList FindSearchIdObjects(const Location & location, const SearchId & id);
// The search marks of a search or inventory object; null for the other kinds.
LocSearchGameState * FindSearchState(LocObject & object);
// Existing, not hidden, and not found or still vanishing (holding its active effect).
bool IsRemainingObject(const LocObject & object);
// Existing, not hidden and not found: the player can still find it.
bool IsFindableObject(const LocObject & object);
// Whether one of the objects that the entry names can still be found.
bool HasFindableObject(const Location & location, const SearchId & id);
// The remaining objects among the list.
int CountRemainingObjects(const LocObjectList & objects);

// The display text of an entry: the vocabulary's name of its first object, else that
// object's design name; with several objects and more than one still to find, the count
// in front ("3x cup"). "" when nothing matches.
std::string GetSearchIdText(const Location & location, const SearchId & id);

// Warns in the log of every entry of the blocks that names no object of the location: the
// list leaves such an entry out without a word.
void WarnOfUnknownSearchIds(const Location & location, const SearchPoolBlocks & blocks);

} // namespace TarnelCore
