/*
 * Creates the platform's packed-image reader once through the framework singleton factory,
 * pointing it at the "quads" index in the platform's packed folder.
 */
#include "engine/tobjects/TAtlasLoader.h"

namespace zyn::impl {

TAtlasLoader & TAtlasLoader::Instance()
{
    static FrameworkSingletonFactory s_Factory;
    return s_Factory.Obtain<TAtlasLoader>();
}

TAtlasLoader::TAtlasLoader()
    : m_pReader(new AtlasDataReader(ResourceLocator(GetPackedDirectory(PlatformId(true)) + "/quads")))
{
}

std::string TAtlasLoader::GetPackedDirectory(e_Platform platform)
{
    return "gfx_packed_" + PlatformIdString(platform);
}

} // namespace zyn::impl
