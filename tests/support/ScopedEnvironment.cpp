/*
 * Saves a variable's old value or its absence, then sets or removes it; the destructor puts back
 * exactly that state.
 */
#include "support/ScopedEnvironment.h"

#include <cstdlib>

namespace zyn::test {
namespace {

void Put(const std::string & name, const char * value)
{
    if (value) {
        setenv(name.c_str(), value, 1);
    } else {
        unsetenv(name.c_str());
    }
}

} // namespace

ScopedEnvironment::ScopedEnvironment(const std::string & name, const char * value) : m_Name(name)
{
    const char * old = std::getenv(name.c_str());
    // m_Had tells an unset variable from one set to "", which m_Old alone cannot.
    m_Had = old != nullptr;
    m_Old = old ? old : "";
    Put(name, value);
}

ScopedEnvironment::~ScopedEnvironment()
{
    Put(m_Name, m_Had ? m_Old.c_str() : nullptr);
}

} // namespace zyn::test
