#pragma once

#include "engine/standard_screens/HighScoresTable.h"

#include <string>

namespace zyn::test {

// The records of a table as "name:score,score" joined by blanks, best first.
std::string ScoreListing(const HighScoresTable & table);

} // namespace zyn::test
