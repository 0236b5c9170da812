/*
 * Keeps a message definition built from the object's settings. It rebuilds the definition's
 * localized parts whenever the locale's language changes permanently.
 */
#include "engine/tobjects/TMessage.h"

namespace zyn {

TMessage::TMessage(Screen & screen, SettingsNode & node) : TObjectBase(screen, node), m_Definition(node, &screen)
{
    // The sink stays registered for the object's lifetime; the destructor removes it.
    Locale::Instance().GetEventSource(false).AddSink(*this);
}

TMessage::~TMessage()
{
    Locale::Instance().GetEventSource(false).RemoveSink(*this);
}

void TMessage::OnLanguageChange(Locale &, bool temporary)
{
    if (!temporary) {
        m_Definition.UpdateLocalizedResources(GetObjectNode(), &GetScreen());
    }
}

void impl::TMessageFactory::Create(Screen & screen, SettingsNode & node, ProgressInfo, RefCounterPtr<TObjectBase> & out) const
{
    out = new TMessage(screen, node);
}

} // namespace zyn
