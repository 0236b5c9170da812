/*
 * Fills the About box: the framework text "GameTitle", and "AboutText" with the running game's
 * version put into its template.
 */
#include "engine/run/Game.h"

#include "engine/resources/TextFormat.h"
#include "engine/resources/TextResourceLoader.h"
#include "engine/run/GameEngine.h"

namespace zyn {

void Game::GetAboutText(std::string * title, std::string * text)
{
    // A null pointer skips that text entirely.
    if (title) {
        *title = GetFrameworkText("GameTitle");
    }
    if (text) {
        int major = 0;
        int minor = 0;
        int build = 0;
        GameEngine::GetGameVersion(major, minor, build);
        *text = FormatVersionTemplate(GetFrameworkText("AboutText"), major, minor, build);
    }
}

} // namespace zyn
