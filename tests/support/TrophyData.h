#pragma once

#include <string>

namespace zyn::test {

// "xml/project.xml" whose "Trophies" holds the body, and whatever else the project needs.
std::string TrophiesProject(const std::string & trophies, const std::string & rest = std::string());

// A trophy element: its name with the given keys inside ("<HOCount>3</HOCount>").
std::string Trophy(const std::string & name, const std::string & keys = std::string());

} // namespace zyn::test
