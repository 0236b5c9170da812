#pragma once

#include "engine/runtime/RefCounter.h"

#include <string>

namespace zyn {

// Where a SetPosition offset counts from. Any value other than Current and End counts from
// the beginning.
enum class RandomAccessOrigin : int {
    Current = 0,
    End = 1,
    Begin = 2,
};

// Common root of the byte streams. Input, output and random-access interfaces derive from it
// virtually, so an object that is several of them has one name, size, position and count.
// Sizes and positions are 32-bit byte counts.
class Stream : public RefCounter {
public:
    Stream() = default;
    Stream(const Stream &) = default;
    Stream & operator=(const Stream &) = default;

    virtual std::string GetName() = 0;
    virtual unsigned GetSize() const = 0;
    virtual unsigned GetPosition() const = 0;
};

} // namespace zyn
