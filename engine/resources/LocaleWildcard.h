#pragma once

#include <string>

namespace zyn {

// The wildcard "{lng}" that stands for the language in resource names.
class LocaleWildcard {
public:
    static bool IsWildcard(const std::string & text);
    // Every "{lng}" replaced by the id, or by the committed language when the id is empty.
    static std::string Replace(const std::string & text, const std::string & id);
};

} // namespace zyn
