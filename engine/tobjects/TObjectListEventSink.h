#pragma once

#include "engine/runtime/RefCounter.h"

#include <vector>

namespace zyn {

class TObjectBase;
class TObjectList;

// Hears of objects that enter or leave a list after it was loaded.
class TObjectListEventSink {
public:
    virtual ~TObjectListEventSink() = default;
    virtual void OnObjectListAdd(TObjectList &, const std::vector<RefCounterPtr<TObjectBase>> & /*added*/) {}
    // The released objects are still in the list while this is heard.
    virtual void OnObjectListRelease(TObjectList &, const std::vector<RefCounterPtr<TObjectBase>> & /*released*/) {}
};

} // namespace zyn
