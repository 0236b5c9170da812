/*
 * Maps each back-end trait to a registered creator. CreateRenderer picks the trait, and Create
 * looks up its creator, runs it and logs the new device's description.
 */
#include "engine/graphics/renderer/RendererFactory.h"

#include "engine/runtime/ExceptionStream.h"
#include "engine/runtime/FrameworkLog.h"

#include <utility>

namespace zyn {

RendererFactory & RendererFactory::Instance()
{
    static FrameworkSingletonFactory s_Factory;
    return s_Factory.Obtain<RendererFactory>();
}

e_RendererTrait RendererFactory::ChooseBackEnd(const std::set<e_RendererTrait> & traits)
{
    // Any set without OpenGL, the empty set included, yields Direct3D 8.
    return traits.count(e_RendererTrait::OpenGL) != 0 ? e_RendererTrait::OpenGL : e_RendererTrait::Direct3D8;
}

void RendererFactory::CreateRenderer(GraphicsWindow & window, const std::set<e_RendererTrait> & traits,
                                     RefCounterPtr<Renderer> & out)
{
    Create(ChooseBackEnd(traits), window, out);
}

void RendererFactory::CreateRenderer(GraphicsWindow & window, RefCounterPtr<Renderer> & out)
{
    Create(e_RendererTrait::Direct3D8, window, out);
}

void RendererFactory::RegisterBackEnd(e_RendererTrait backEnd, Creator creator)
{
    // Registering a trait again replaces its creator.
    m_Creators[backEnd] = std::move(creator);
}

void RendererFactory::Create(e_RendererTrait backEnd, GraphicsWindow & window, RefCounterPtr<Renderer> & out)
{
    const auto found = m_Creators.find(backEnd);
    // A missing or empty creator raises an error through ExceptionStream; no other back end is
    // tried.
    if (found == m_Creators.end() || !found->second) {
        ExceptionStream() << "No renderer back end " << static_cast<int>(backEnd) << " is available"
                          << ExceptionStreamEnd;
    }
    found->second(window, out);
    // The creator must fill out, because its device info is logged here on a new line.
    WriteFrameworkRecord(e_LogRecord::Info, "\n" + out->GetDeviceInfo());
}

} // namespace zyn
