#pragma once

#include "engine/runtime/InputStream.h"
#include "engine/runtime/OutputStream.h"
#include "engine/runtime/RefCounter.h"
#include "engine/runtime/Stream.h"

namespace zyn {

class RandomAccessStream : public virtual Stream {
public:
    RandomAccessStream() = default;
    RandomAccessStream(const RandomAccessStream &) = default;
    RandomAccessStream & operator=(const RandomAccessStream &) = default;

    virtual void SetPosition(int offset, RandomAccessOrigin origin) = 0;

    // The absolute position SetPosition would go to, in unsigned 32-bit arithmetic without
    // clamping.
    unsigned GetRealPosition(int offset, RandomAccessOrigin origin) const;
};

class InputRandomAccessStream : public InputStream, public virtual RandomAccessStream {
public:
    // The stream's random-access interface; throws "Stream has no random access" without one.
    static InputRandomAccessStream & Cast(InputStream & stream);
    // Stores the random-access interface or null in out and says whether there is one.
    static bool Query(InputStream & stream, RefCounterPtr<InputRandomAccessStream> & out);
};

class OutputRandomAccessStream : public OutputStream, public virtual RandomAccessStream {
public:
    static OutputRandomAccessStream & Cast(OutputStream & stream);
    static bool Query(OutputStream & stream, RefCounterPtr<OutputRandomAccessStream> & out);
};

} // namespace zyn
