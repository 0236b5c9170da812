#include "frontend/BrimGameFactory.h"

#include "engine/resources/ResourceLoader.h"
#include "engine/resources/SettingsResourceLoader.h"
#include "frontend/BrimGame.h"
#include "game/services/GameDataSchemas.h"

#include <new>

namespace Brim {

BrimGameFactory::BrimGameFactory()
{
    zyn::SettingsResourceLoader & settings = zyn::ResourceLoader::Instance().Settings();
    settings.SetSchema("framework", TarnelCore::GameDataSchemas::FrameworkSettings());
    settings.SetSchema("project", TarnelCore::GameDataSchemas::ProjectSettings());
}

zyn::Game * BrimGameFactory::CreateGame(zyn::ScreenManager & manager)
{
    return new (std::nothrow) BrimGame(manager);
}

} // namespace Brim
