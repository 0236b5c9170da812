#pragma once

#include "engine/run/Game.h"

namespace Brim {

// Makes the game of a run for the engine.
class BrimGameFactory : public zyn::GameFactory {
public:
    zyn::Game * CreateGame(zyn::ScreenManager & manager) override;
};

} // namespace Brim
