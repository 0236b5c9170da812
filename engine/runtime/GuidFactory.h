#pragma once

#include "engine/runtime/FrameworkSingleton.h"
#include "engine/runtime/Guid.h"

#include <string>

namespace zyn {

// Makes new identifiers and converts them to and from the text form
// XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX (upper-case hexadecimal).
class GuidFactory : public FrameworkSingleton {
public:
    static GuidFactory & Instance();

    virtual Guid CreateGuid() = 0;
    virtual std::string GuidToString(const Guid & guid) = 0;
    // Accepts either case; false and the target untouched when the text is not an identifier.
    virtual bool StringToGuid(const std::string & text, Guid & guid) = 0;
};

} // namespace zyn
