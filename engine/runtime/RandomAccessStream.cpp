/*
 * Finds a stream's random-access interface by dynamic_cast: Cast throws a stream error that names
 * the stream when there is none, and Query just reports whether there is one.
 */
#include "engine/runtime/RandomAccessStream.h"

#include "engine/runtime/StreamError.h"

namespace zyn {
namespace {

template <class Interface, class Stream>
Interface & CastTo(Stream & stream)
{
    Interface * result = dynamic_cast<Interface *>(&stream);
    if (!result) {
        impl::ThrowStreamError("Stream has no random access", stream.GetName());
    }
    return *result;
}

} // namespace

unsigned RandomAccessStream::GetRealPosition(int offset, RandomAccessOrigin origin) const
{
    // Negative offsets wrap in unsigned arithmetic: -4 from End with size 100 gives 100 +
    // 4294967292, which wraps to 96.
    const auto delta = static_cast<unsigned>(offset);
    switch (origin) {
    case RandomAccessOrigin::Current:
        return GetPosition() + delta;
    case RandomAccessOrigin::End:
        return GetSize() + delta;
    default:
        return delta;
    }
}

InputRandomAccessStream & InputRandomAccessStream::Cast(InputStream & stream)
{
    return CastTo<InputRandomAccessStream>(stream);
}

bool InputRandomAccessStream::Query(InputStream & stream, RefCounterPtr<InputRandomAccessStream> & out)
{
    out = dynamic_cast<InputRandomAccessStream *>(&stream);
    return !out.IsNull();
}

OutputRandomAccessStream & OutputRandomAccessStream::Cast(OutputStream & stream)
{
    return CastTo<OutputRandomAccessStream>(stream);
}

bool OutputRandomAccessStream::Query(OutputStream & stream, RefCounterPtr<OutputRandomAccessStream> & out)
{
    out = dynamic_cast<OutputRandomAccessStream *>(&stream);
    return !out.IsNull();
}

} // namespace zyn
