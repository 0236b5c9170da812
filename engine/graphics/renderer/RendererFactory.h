#pragma once

#include "engine/graphics/renderer/Renderer.h"
#include "engine/graphics/view/GraphicsWindow.h"
#include "engine/runtime/FrameworkSingleton.h"
#include "engine/runtime/RefCounter.h"

#include <functional>
#include <map>
#include <set>

namespace zyn {

// Traits that choose a back end.
enum class e_RendererTrait : int {
    OpenGL = 0,
    Direct3D8 = 1,
};

// Creates the renderer of a game window. The back ends register their creators here; a
// chosen back end that fails, or that no creator serves, leaves the factory as an exception:
// there is no fall-back.
class RendererFactory : public FrameworkSingleton {
public:
    using Creator = std::function<void(GraphicsWindow &, RefCounterPtr<Renderer> &)>;

    static RendererFactory & Instance();

    // OpenGL when the set holds OpenGL, otherwise Direct3D 8.
    void CreateRenderer(GraphicsWindow & window, const std::set<e_RendererTrait> & traits,
                        RefCounterPtr<Renderer> & out);
    // Direct3D 8.
    void CreateRenderer(GraphicsWindow & window, RefCounterPtr<Renderer> & out);

    void RegisterBackEnd(e_RendererTrait backEnd, Creator creator);

    static e_RendererTrait ChooseBackEnd(const std::set<e_RendererTrait> & traits);

private:
    friend class FrameworkSingletonFactory;
    RendererFactory() = default;

    void Create(e_RendererTrait backEnd, GraphicsWindow & window, RefCounterPtr<Renderer> & out);

    std::map<e_RendererTrait, Creator> m_Creators;
};

} // namespace zyn
