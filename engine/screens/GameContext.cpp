#include "engine/screens/GameContext.h"

#include "engine/graphics/fonts/BitmapFont.h"
#include "engine/graphics/renderer/Renderer.h"
#include "engine/graphics/textures/GraphicCache.h"
#include "engine/graphics/view/WorldProjection.h"
#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/RuntimeEnvironment.h"
#include "engine/shell/Window.h"

namespace zyn {
namespace {

Window & EngineWindowOf(Renderer & renderer)
{
    auto * window = dynamic_cast<Window *>(&renderer.GetWindow());
    if (!window) {
        ExceptionStream() << "A game context needs a renderer that draws into a game window." << ExceptionStreamEnd;
    }
    return *window;
}

} // namespace

GameContext::GameContext(Renderer & renderer)
    : m_pWindow(&EngineWindowOf(renderer)), m_pRenderer(&renderer), m_TutorialMode(*this)
{
    m_pWorldProjection = new WorldProjection(*m_pWindow);
    m_pRenderer->SetWorldProjection(m_pWorldProjection.Get());
    m_pGraphicCache = std::make_unique<GraphicCache>(renderer);
    m_pFontManager = std::make_unique<BitmapFontManager>(renderer);
}

GameContext::~GameContext()
{
    m_pGraphicCache.reset();
    m_pFontManager.reset();
    m_TutorialMode.SetEnabled(false);
    m_pRenderer.Reset();
    m_pWindow.Reset();
    m_pWorldProjection.Reset();
}

RefCounterPtr<WorldProjection> GameContext::SetWorldProjection(WorldProjection & projection)
{
    RefCounterPtr<WorldProjection> previous = m_pWorldProjection;
    m_pWorldProjection = &projection;
    return previous;
}

bool GameContext::IsLowPerformanceStatic()
{
    return RuntimeEnvironment::IsLowPerformance();
}

} // namespace zyn
