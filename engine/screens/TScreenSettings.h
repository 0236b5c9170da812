#pragma once

#include "engine/resources/SettingsNode.h"
#include "engine/runtime/RefCounter.h"
#include "engine/runtime/XmlPath.h"

namespace zyn {

class SettingsNodePreprocessor;

// The kinds of described screens; the kind names the framework element that supplies the
// defaults ("TScreen" or "TPopup").
enum class e_TScreenType : int {
    Screen = 0,
    Popup = 1,
};

// A screen's description node, with the framework's defaults of its kind behind it.
class TScreenSettings {
public:
    // Throws when the description does not exist. preprocessor may be null.
    TScreenSettings(const XmlPath & path, e_TScreenType type, SettingsNodePreprocessor * preprocessor);
    // Opens the node's path again; the preprocessor is the node's own, else its parent's.
    TScreenSettings(const SettingsNode & node, e_TScreenType type);

    SettingsNode & Get() const { return *m_pNode; }
    e_TScreenType GetTScreenType() const { return m_Type; }
    // The description read again from the same path, with the same kind and preprocessor.
    TScreenSettings Clone() const;

private:
    void Open(const XmlPath & path, SettingsNodePreprocessor * preprocessor);

    RefCounterPtr<SettingsNode> m_pNode;
    e_TScreenType m_Type;
};

} // namespace zyn
