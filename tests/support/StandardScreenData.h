#pragma once

#include "support/GameDataFolder.h"

#include <string>

namespace zyn::test {

// The shared game data of tests/data/game in a fresh data folder, its pictures made there by
// ImageMagick and its font by WriteFixedFont, with English as the language.
class StandardScreenData {
public:
    StandardScreenData();
    StandardScreenData(const StandardScreenData &) = delete;
    StandardScreenData & operator=(const StandardScreenData &) = delete;

    // The file of the data folder ("xml/framework.xml") with every text `from` replaced by `to`;
    // the resource loader forgets what it read before.
    void Edit(const std::string & relative, const std::string & from, const std::string & to) const;

    GameDataFolder data;
};

// What StandardScreenData writes, into another data folder.
void WriteStandardScreenData(const GameDataFolder & data);
// Only its pictures and font, with English as the language.
void WriteStandardScreenPictures(const GameDataFolder & data);

} // namespace zyn::test
