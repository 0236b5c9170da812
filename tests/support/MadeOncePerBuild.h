#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace zyn::test {

// Fills the folder with what the making writes there, made once per build: the first test
// program to need it runs the making (which answers whether it succeeded) and keeps a copy
// of the folder in the build folder under the name; later ones copy that, as long as it was
// made of the same things (madeOf, compared whole). The keeping and the copying hold a lock
// beside the kept copy, so tests run at once wait for one making rather than each repeating
// it. Answers whether the folder holds what the making writes. A making that fails is not
// kept.
bool MadeOncePerBuild(const std::string & name, const std::string & madeOf, const std::filesystem::path & folder,
                      const std::function<bool()> & make);

} // namespace zyn::test
