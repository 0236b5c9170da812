#pragma once

#include "engine/runtime/InputStream.h"
#include "engine/runtime/OutputStream.h"
#include "engine/runtime/RefCounter.h"

namespace zyn {

// Makes stream wrappers that inflate or deflate zlib data (RFC 1950) on the fly.
class ZlibStreamFactory {
public:
    // Inflates from the current position of source. size is the unpacked size that GetSize
    // reports (ReadAll relies on it being exact).
    static void CreateInputStream(InputStream & source, unsigned size, RefCounterPtr<InputStream> & out);
    // Deflates into target from its current position. The compressed data is complete once
    // the wrapper is finished: call Finish() on it (it throws on failure) before using target.
    static void CreateOutputStream(OutputStream & target, RefCounterPtr<OutputStream> & out);
};

} // namespace zyn
