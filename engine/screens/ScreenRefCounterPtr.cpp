/*
 * Reports a recreated screen that a ScreenRefCounterPtr holder cannot take, as one error record
 * that names both the replacement's dynamic type and the holder's type in readable form.
 */
#include "engine/screens/ScreenRefCounterPtr.h"

#include "engine/runtime/FrameworkLog.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace zyn::impl {
namespace {

std::string ReadableTypeName(const std::type_info & type)
{
    // The Itanium ABI demangler returns a malloc'd buffer, so std::free releases it. A nonzero
    // status or a null result falls back to the raw name from type_info.
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

} // namespace

void ReportScreenReplacementMismatch(const std::type_info & holderType, const Screen & replacement)
{
    WriteFrameworkRecord(e_LogRecord::Error, "A recreated screen was replaced by a " +
                                                 ReadableTypeName(typeid(replacement)) + ", which a holder of " +
                                                 ReadableTypeName(holderType) + " cannot take; it keeps the old screen.");
}

} // namespace zyn::impl
