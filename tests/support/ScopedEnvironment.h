#pragma once

#include <string>

namespace zyn::test {

// Sets (or, with a null value, removes) an environment variable for one scope and puts the
// old value back afterwards.
class ScopedEnvironment {
public:
    ScopedEnvironment(const std::string & name, const char * value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment &) = delete;
    ScopedEnvironment & operator=(const ScopedEnvironment &) = delete;

private:
    std::string m_Name;
    bool m_Had = false;
    std::string m_Old;
};

} // namespace zyn::test
