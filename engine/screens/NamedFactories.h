#pragma once

#include "engine/runtime/RefCounter.h"

#include <algorithm>
#include <string>
#include <vector>

namespace zyn::impl {

// Lookups in registries of factories that answer their own name: the first in order whose
// name equals the given one exactly (asked anew each time); null entries are skipped.
template <class Factory>
typename std::vector<RefCounterPtr<Factory>>::const_iterator FindNamed(const std::vector<RefCounterPtr<Factory>> & list,
                                                                       const std::string & name)
{
    return std::find_if(list.begin(), list.end(), [&name](const RefCounterPtr<Factory> & factory) {
        return factory && factory->GetName() == name;
    });
}

template <class Factory>
RefCounterPtr<Factory> FindFirstNamed(const std::vector<RefCounterPtr<Factory>> & list, const std::string & name)
{
    const auto found = FindNamed(list, name);
    return found == list.end() ? RefCounterPtr<Factory>() : *found;
}

template <class Factory>
void RemoveFirstNamed(std::vector<RefCounterPtr<Factory>> & list, const std::string & name)
{
    const auto found = FindNamed(list, name);
    if (found != list.end()) {
        list.erase(found);
    }
}

} // namespace zyn::impl
