#pragma once

#include "engine/tobjects/TObjectBase.h"

#include <string>

namespace zyn {

// Stands in a list for an object that is loaded on demand or was unloaded. It remembers the
// type it was made for, so the object is made again by the same factory wherever its
// settings came from. Never calculated, drawn or found by typed look-ups.
class TObjectProxy : public TObjectBase {
public:
    TObjectProxy(Screen & screen, SettingsNode & node, const std::string & typeName)
        : TObjectBase(screen, node)
    {
        SetTypeName(typeName);
    }
};

} // namespace zyn
