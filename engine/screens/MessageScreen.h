#pragma once

#include "engine/screens/MessageDefinition.h"
#include "engine/screens/ScreenRefCounterPtr.h"
#include "engine/screens/TModalScreen.h"

namespace zyn {

// The engine's message box: a modal popup described like every popup, which shows one message
// definition and answers with a modal result. The standard one serves as the prototype of
// the messages the screen manager shows.
class MessageScreen : public TModalScreen {
public:
    MessageScreen(GameContext & context, ProgressInfo progress, const XmlPath & path,
        SettingsNodePreprocessor * preprocessor);

    // A new message popup from this one's description, showing the definition.
    RefCounterPtr<MessageScreen> CreateInstance(const MessageDefinition & definition, int clickFlags) const;

    const MessageDefinition & GetMessage() const { return m_Message; }
    int GetClickFlags() const { return m_ClickFlags; }

    void Recreate(ProgressInfo progress) override;

protected:
    MessageScreen(const MessageScreen * prototype, GameContext & context, ProgressInfo progress,
        const TScreenSettings & settings);

    void SetMessage(const MessageDefinition & definition, int clickFlags);

private:
    ScreenRefCounterPtr<MessageScreen> m_pPrototype;
    MessageDefinition m_Message;
    int m_ClickFlags = 2;
};

} // namespace zyn
