#pragma once

#include <string>
#include <vector>

namespace zyn::test {

// A file of the fuzz targets' corpora ("image/png-empty-idat.png"): the hostile inputs found
// by fuzzing are kept there as regression inputs, and the tests take them through the
// engine's own paths.
std::string ReadCorpusFile(const std::string & relative);
// The names of the corpus files of one target that start with the prefix, sorted.
std::vector<std::string> CorpusFiles(const std::string & target, const std::string & prefix);

} // namespace zyn::test
