#pragma once

#include "engine/resources/Locale.h"
#include "engine/screens/MessageDefinition.h"
#include "engine/tobjects/TObjectBase.h"
#include "engine/tobjects/TObjectFactory.h"

namespace zyn {

// A message definition kept ready among a screen's objects (type "TMessage"); it follows
// permanent language changes for as long as it lives.
class TMessage : public TObjectBase, public LocaleEventSink {
public:
    TMessage(Screen & screen, SettingsNode & node);
    ~TMessage() override;

    const MessageDefinition & GetMessageDefinition() const { return m_Definition; }
    // A temporary language selection changes nothing.
    void OnLanguageChange(Locale & locale, bool temporary) override;

private:
    MessageDefinition m_Definition;
};

namespace impl {

class TMessageFactory : public TObjectFactory {
public:
    std::string GetTypeName() const override { return "TMessage"; }
    void Create(Screen & screen, SettingsNode & node, ProgressInfo progress,
                RefCounterPtr<TObjectBase> & out) const override;
};

} // namespace impl

} // namespace zyn
