#include "frontend/BrimGameFactory.h"

#include "frontend/BrimGame.h"

#include <new>

namespace Brim {

zyn::Game * BrimGameFactory::CreateGame(zyn::ScreenManager & manager)
{
    return new (std::nothrow) BrimGame(manager);
}

} // namespace Brim
