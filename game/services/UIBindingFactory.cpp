#include "game/services/UIBindingFactory.h"

#include "game/services/DefaultUIBinding.h"

namespace TarnelCore {

zyn::RefCounterPtr<UIBinding> UIBindingFactory::CreateUIBinding(PositionBinding * binding)
{
    // A null binding gives a null result; any other is wrapped in a new DefaultUIBinding.
    if (!binding) {
        return {};
    }
    return zyn::RefCounterPtr<UIBinding>(new DefaultUIBinding(binding));
}

} // namespace TarnelCore
