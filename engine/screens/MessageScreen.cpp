/*
 * Builds message popups from a prototype. The standard screen is read from its path, and each
 * instance clones its settings and shows one message definition with its click flags. An instance
 * remembers the screen it came from, so Recreate builds a fresh popup of the same origin and hands
 * the message over through HandleRecreate.
 */
#include "engine/screens/MessageScreen.h"

namespace zyn {

MessageScreen::MessageScreen(GameContext & context, ProgressInfo progress, const XmlPath & path,
    SettingsNodePreprocessor * preprocessor)
    : TModalScreen(context, progress, TScreenSettings(path, e_TScreenType::Popup, preprocessor))
{
}

// The const_cast lets the const CreateInstance pass itself as the prototype.
MessageScreen::MessageScreen(const MessageScreen * prototype, GameContext & context, ProgressInfo progress,
    const TScreenSettings & settings)
    : TModalScreen(context, progress, settings), m_pPrototype(const_cast<MessageScreen *>(prototype))
{
}

RefCounterPtr<MessageScreen> MessageScreen::CreateInstance(const MessageDefinition & definition, int clickFlags) const
{
    RefCounterPtr<MessageScreen> instance(
        new MessageScreen(this, GetContext(), ProgressInfo::NoProgress(), CloneScreenSettings()));
    instance->SetMessage(definition, clickFlags);
    return instance;
}

void MessageScreen::SetMessage(const MessageDefinition & definition, int clickFlags)
{
    m_Message = definition;
    m_ClickFlags = clickFlags;
}

void MessageScreen::Recreate(ProgressInfo progress)
{
    const RefCounterPtr<MessageScreen> replacement(
        new MessageScreen(m_pPrototype.Get(), GetContext(), progress, CloneScreenSettings()));
    replacement->SetMessage(m_Message, m_ClickFlags);
    HandleRecreate(replacement.Get());
}

} // namespace zyn
