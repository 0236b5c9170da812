/*
 * Builds the screen on its context with a new effect list.
 */
#include "game/locations/LocationInfoScreen.h"

namespace TarnelCore {

LocationInfoScreen::LocationInfoScreen(zyn::GameContext & context) : zyn::Screen(context), m_Effects(new LocEffectList)
{
}

} // namespace TarnelCore
