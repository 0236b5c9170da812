#pragma once

#include <cstdint>
#include <string>

namespace zyn {

// The warnings about mistakes in the game data: each names its document and line, so that
// one mistake that several readers meet (a document loaded by each, a value read at every
// use) is told of once, until the data is read anew.
class DataMistakes {
public:
    DataMistakes() = delete;

    // Logs the mistake as a warning unless it was logged since the data was last read anew.
    static void Report(const std::string & mistake);
    // Lets the mistakes already logged be logged again.
    static void Forget();
    // How many times the mistakes were forgotten, the data read anew: what keeps a judgement
    // of the data beside these warnings (a file refused) keeps it while this stays the same.
    static std::uint64_t GetReadings();
};

} // namespace zyn
