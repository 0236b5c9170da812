#include "engine/tobjects/TControlList.h"

#include "engine/screens/Screen.h"
#include "engine/tobjects/TObjectBase.h"
#include "engine/tobjects/TObjectList.h"

namespace zyn {

namespace {

// Adds the sink to, or takes it from, the object's source of that kind when it has one.
template <class Sink>
void Connect(const TObjectBase & object, Sink & sink, bool subscribe)
{
    const auto * source = dynamic_cast<const EventSourceT<Sink> *>(&object);
    if (!source) {
        return;
    }
    if (subscribe) {
        source->AddSink(sink);
    } else {
        source->RemoveSink(sink);
    }
}

} // namespace

TControlList::TControlList(TObjectList & list) : TControlListEventRelay(list.GetScreen().GetClock()), m_List(list)
{
    list.AddSink(*this);
    ConnectEvents(list.GetObjectVector(), true);
}

TControlList::~TControlList()
{
    ConnectEvents(m_List.GetObjectVector(), false);
    m_List.RemoveSink(*this);
}

void TControlList::OnObjectListAdd(TObjectList &, const std::vector<RefCounterPtr<TObjectBase>> & added)
{
    ConnectEvents(added, true);
}

void TControlList::OnObjectListRelease(TObjectList &, const std::vector<RefCounterPtr<TObjectBase>> & released)
{
    ConnectEvents(released, false);
}

void TControlList::ConnectEvents(const std::vector<RefCounterPtr<TObjectBase>> & objects, bool subscribe)
{
    for (const RefCounterPtr<TObjectBase> & object : objects) {
        // A panel relays the controls inside it; its relay is followed like a control.
        Connect<TControlListEventSink>(*object, *this, subscribe);
        Connect<TButtonEventSink>(*object, *this, subscribe);
        Connect<TCheckBoxEventSink>(*object, *this, subscribe);
        Connect<TSliderEventSink>(*object, *this, subscribe);
        Connect<TEditEventSink>(*object, *this, subscribe);
    }
}

} // namespace zyn
