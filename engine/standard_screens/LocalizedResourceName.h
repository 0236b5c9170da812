#pragma once

#include <string>

namespace zyn {

// Whether a data resource of exactly that name opens, as a loose file or a package record,
// after the name's language wildcard is replaced.
bool IsDataResourcePresent(const std::string & name);

// The most specific variant of a resource name that exists, tried in this order:
// name_LANGUAGE_PLATFORM, name_PLATFORM_LANGUAGE, name_PLATFORM, name_LANGUAGE, name;
// empty when none does.
std::string ResolveLocalizedName(const std::string & name);

} // namespace zyn
