// Loads arbitrary bytes as a settings file of the game data ("xml/fuzz.xml", read through the
// game's settings schema as the game reads xml/project.xml), also as the framework file that
// answers for screens (through the framework's schema), and reads every node of it as the
// engine does, each lookup checked where it stands. A file may be refused, never crash.
#include "FuzzSupport.h"

#include "engine/resources/SettingsResourceLoader.h"
#include "engine/runtime/Exception.h"
#include "game/services/GameDataSchemas.h"

namespace {

void Walk(const zyn::SettingsNode & node, int depth)
{
    node.GetString("", "");
    node.GetInt("Count", 0);
    node.GetFloat("Scale", 1.0f);
    node.GetValue<bool>("Visible", true);
    if (depth == 0) {
        return;
    }
    zyn::RefCounterPtr<zyn::SettingsNodeEnumerator> children;
    node.EnumChildren(children);
    zyn::RefCounterPtr<zyn::SettingsNode> child;
    for (int i = 0; i < 64 && children->Next(child); ++i) {
        Walk(*child, depth - 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    zyn::ResourceLoader & loader = zyn::ResourceLoader::Instance();
    loader.SetSettingsSchema("fuzz", TarnelCore::GameDataSchemas::ProjectSettings());
    loader.SetSettingsSchema("framework", TarnelCore::GameDataSchemas::FrameworkSettings());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t * data, std::size_t size)
{
    zyn::fuzz::WriteGameDataFile("xml/fuzz.xml", data, size);
    zyn::fuzz::WriteGameDataFile("xml/framework.xml", data, size);
    zyn::SettingsResourceLoader & settings = zyn::ResourceLoader::Instance().Settings();
    try {
        zyn::RefCounterPtr<zyn::SettingsNode> node;
        if (settings.GetSettingsNodeEx("fuzz", node)) {
            Walk(*node, 4);
        }
        zyn::RefCounterPtr<zyn::SettingsNode> screen;
        settings.CreateTScreenSettingsNode("fuzz/Screen", "Screen", screen);
        Walk(*screen, 2);
    } catch (const zyn::Exception &) {
    }
    return 0;
}
