/*
 * Ends a message chain by throwing an Exception made from its text.
 */
#include "engine/runtime/ExceptionStream.h"

#include "engine/runtime/Exception.h"

namespace zyn {

void ExceptionStream::operator<<(const impl::ExceptionStreamEnd &)
{
    throw Exception(m_Stream.str());
}

} // namespace zyn
