#pragma once

#include "engine/run/Game.h"

namespace Brim {

// Makes the game of a run for the engine.
class BrimGameFactory : public zyn::GameFactory {
public:
    // Gives the settings documents their schemas: the engine reads its settings before it asks
    // for the game, so they are given before the run.
    BrimGameFactory();

    zyn::Game * CreateGame(zyn::ScreenManager & manager) override;
};

} // namespace Brim
