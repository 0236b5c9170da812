#pragma once

#include "engine/tobjects/TControlListEventRelay.h"
#include "engine/tobjects/TObjectListEventSink.h"

#include <vector>

namespace zyn {

class TObjectBase;
class TObjectList;

// Subscribes to every control of an object list, follows the list as objects come and go,
// and fires their events again through one TControlListEventSink source. A panel (itself a
// relay of its nested controls) is followed through its relay. The list owns it.
class TControlList : public TControlListEventRelay, public TObjectListEventSink {
public:
    explicit TControlList(TObjectList & list);
    ~TControlList() override;

    void OnObjectListAdd(TObjectList & list, const std::vector<RefCounterPtr<TObjectBase>> & added) override;
    void OnObjectListRelease(TObjectList & list, const std::vector<RefCounterPtr<TObjectBase>> & released) override;

private:
    // Subscribes to the objects' control events, or unsubscribes.
    void ConnectEvents(const std::vector<RefCounterPtr<TObjectBase>> & objects, bool subscribe);

    TObjectList & m_List;
};

} // namespace zyn
