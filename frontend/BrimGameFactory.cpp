/*
 * Gives the resource loader the schemas of the "framework" and "project" settings documents when
 * the factory is built, and makes a new game for the engine on each request.
 */
#include "frontend/BrimGameFactory.h"

#include "engine/resources/ResourceLoader.h"
#include "frontend/BrimGame.h"
#include "game/services/GameDataSchemas.h"

#include <new>

namespace Brim {

BrimGameFactory::BrimGameFactory()
{
    zyn::ResourceLoader & loader = zyn::ResourceLoader::Instance();
    loader.SetSettingsSchema("framework", TarnelCore::GameDataSchemas::FrameworkSettings());
    loader.SetSettingsSchema("project", TarnelCore::GameDataSchemas::ProjectSettings());
}

zyn::Game * BrimGameFactory::CreateGame(zyn::ScreenManager & manager)
{
    // With nothrow new, a failed allocation hands the engine a null game instead of throwing.
    return new (std::nothrow) BrimGame(manager);
}

} // namespace Brim
