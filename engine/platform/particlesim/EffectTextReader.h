#pragma once

#include "engine/platform/particlesim/ParticleSimulation.h"

#include <cstddef>
#include <string>
#include <vector>

namespace zyn {
struct DataLimit;
}

namespace zyn::impl {

// Reads the text body shared by both particle effect formats: lines of words separated by
// blanks, "#" comments, and raw blocks of a stated length (embedded pictures) right after
// the line that announces them.
class EffectTextReader {
public:
    EffectTextReader(const unsigned char * data, std::size_t size, std::size_t start);

    // The next line that has words; false at the end.
    bool NextLine(std::vector<std::string> & words);
    // The 1-based number of the line NextLine returned last.
    int GetLineNumber() const { return m_LineNumber; }
    // The count bytes that follow the current line; false when fewer remain.
    bool ReadBlock(std::size_t count, std::vector<unsigned char> & out);

private:
    const unsigned char * m_pData;
    std::size_t m_Size;
    std::size_t m_Position;
    int m_LineNumber = 0;
};

// A name of a folder, emitter, shape or picture: no control characters, not "." or "..".
bool IsEffectName(const std::string & text);
// A finite number written in decimal, as the data documents take it, or false.
bool ParseEffectNumber(const std::string & text, float & value);
// The limit of a key of an emitter (DataLimits), which the table holds for every numeric key.
const DataLimit & EffectLimit(const std::string & key);
// A count from 0 to limit, or false.
bool ParseEffectCount(const std::string & text, unsigned limit, unsigned & value);

// Applies one particle key line ("rate 40", "color 1 0 0 1 1 1 0 0", ...) to params.
// Answers false for a word that is no particle key; error is set when the key's values are
// wrong (and is left empty for an unknown key).
bool ApplyParticleKey(const std::vector<std::string> & words, ParticleParams & params, std::string & error);

} // namespace zyn::impl
