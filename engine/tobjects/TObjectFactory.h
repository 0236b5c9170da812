#pragma once

#include "engine/runtime/ProgressInfo.h"
#include "engine/runtime/RefCounter.h"

#include <string>

namespace zyn {

class Screen;
class SettingsNode;
class TObjectBase;

// Makes the objects of one type, named as descriptions write it ("TButton"). Stateless; the
// registry owns it and frees it through this base, hence the virtual destructor.
class TObjectFactory {
public:
    virtual ~TObjectFactory() = default;
    virtual std::string GetTypeName() const = 0;
    // Stores a new object for the screen and node in out. Only types that hold object lists
    // of their own hand the progress on.
    virtual void Create(Screen & screen, SettingsNode & node, ProgressInfo progress,
                        RefCounterPtr<TObjectBase> & out) const = 0;
};

} // namespace zyn
