/*
 * Picks how a popup is split for its transition and makes that transition; screens without a
 * description node fade instead.
 */
#include "frontend/PopupTransitionFactory.h"

#include "engine/screens/ScreenTransitionFade.h"
#include "frontend/DefaultPopupElementsExtractor.h"
#include "frontend/MessagePopupElementsExtractor.h"
#include "frontend/PopupTransition.h"

namespace Brim {

using namespace zyn;

// The message kind comes first so it wins over the default, which handles any screen and so has to
// stay last.
PopupTransitionFactory::PopupTransitionFactory()
    : m_pDefault(new DefaultPopupElementsExtractor(nullptr)),
      m_Kinds{new MessagePopupElementsExtractor(nullptr), m_pDefault},
      m_Catalogue(c_Catalogue)
{
}

PopupTransitionFactory::~PopupTransitionFactory() = default;

void PopupTransitionFactory::CreateTransition(Screen & screen, bool open, ScreenTransition *, float duration,
                                              const SettingsNode * node, RefCounterPtr<ScreenTransition> & out)
{
    if (!node) {
        out = new ScreenTransitionFade(screen, open, duration);
        return;
    }
    const PopupElementsExtractor * kind = m_pDefault.Get();
    for (const RefCounterPtr<PopupElementsExtractor> & candidate : m_Kinds) {
        if (candidate->CanHandle(screen)) {
            kind = candidate.Get();
            break;
        }
    }
    // The extractor is bound to this screen and is only read inside the transition's constructor.
    const RefCounterPtr<PopupElementsExtractor> extractor = kind->CreateFor(screen);
    out = new PopupTransition(m_Catalogue, *node, screen, *extractor, open, duration);
}

} // namespace Brim
