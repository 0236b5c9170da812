/*
 * Creates the zlib wrappers on the heap and hands them out through out; each wrapper holds the
 * source or target it was built on through its own RefCounterPtr.
 */
#include "engine/runtime/ZlibStreamFactory.h"

#include "engine/runtime/ZlibInputStream.h"
#include "engine/runtime/ZlibOutputStream.h"

namespace zyn {

void ZlibStreamFactory::CreateInputStream(InputStream & source, unsigned size, RefCounterPtr<InputStream> & out)
{
    out = new impl::ZlibInputStream(source, size);
}

void ZlibStreamFactory::CreateOutputStream(OutputStream & target, RefCounterPtr<OutputStream> & out)
{
    out = new impl::ZlibOutputStream(target);
}

} // namespace zyn
