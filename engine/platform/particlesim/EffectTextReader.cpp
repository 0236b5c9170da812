/*
 * Reads a line-based particle effect text and turns key lines into ParticleParams. NextLine splits
 * each line into words separated by spaces, tabs or carriage returns. It cuts comments at '#',
 * skips empty lines and counts every line it passes. ReadBlock takes raw bytes from the current
 * position. ApplyParticleKey checks a key's value count and range against the c_EffectDocument
 * limits in DataLimits. It returns false for a key it does not know. For a known key with bad
 * values, it returns true with error set and params left as they were.
 */
#include "engine/platform/particlesim/EffectTextReader.h"

#include "engine/runtime/DataLimits.h"
#include "engine/runtime/XmlValue.h"

#include <cstdlib>
#include <functional>
#include <map>

namespace zyn::impl {

namespace {

bool IsBlank(unsigned char c)
{
    // '\r' counts as blank so that CRLF lines split the same way as LF lines; '\n' ends a line
    // instead.
    return c == ' ' || c == '\t' || c == '\r';
}

// Values of a key: how many numbers follow and where they go. Their limits are the table's
// (DataLimits), so that a file cannot ask for a negative life, a particle of a million
// units, or one that outlives the game.
struct NumberKey {
    unsigned count;
    std::function<void(ParticleParams &, const float *)> apply;
};

const std::map<std::string, NumberKey> & NumberKeys()
{
    // Built once on first use; each entry gives how many numbers the key takes and which fields
    // they fill.
    static const std::map<std::string, NumberKey> keys = {
        {"rate", {1, [](ParticleParams & p, const float * v) { p.rate = v[0]; }}},
        {"life", {2, [](ParticleParams & p, const float * v) { p.lifeMin = v[0]; p.lifeMax = v[1]; }}},
        {"speed", {2, [](ParticleParams & p, const float * v) { p.speedMin = v[0]; p.speedMax = v[1]; }}},
        {"direction", {1, [](ParticleParams & p, const float * v) { p.direction = v[0]; }}},
        {"spread", {1, [](ParticleParams & p, const float * v) { p.spread = v[0]; }}},
        {"size", {2, [](ParticleParams & p, const float * v) { p.sizeStart = v[0]; p.sizeEnd = v[1]; }}},
        {"gravity", {2, [](ParticleParams & p, const float * v) { p.gravityX = v[0]; p.gravityY = v[1]; }}},
        {"duration", {1, [](ParticleParams & p, const float * v) { p.duration = v[0]; }}},
        {"color", {8, [](ParticleParams & p, const float * v) {
             // The eight color values are four for the start color, then four for the end color.
             for (int i = 0; i < 4; ++i) {
                 p.colorStart[i] = v[i];
                 p.colorEnd[i] = v[4 + i];
             }
         }}},
    };
    return keys;
}

// What a key of count values needs, as the refusal says it: "'size' needs 2 numbers, each a
// number from 0 to 4096".
std::string Needs(const std::string & key, unsigned count, const DataLimit & limit)
{
    const std::string kind = DataLimits::ShownKind(limit);
    // One value gives "'rate' needs " followed by the kind. Several give the count followed by ",
    // each " and the kind.
    return "'" + key + "' needs " + (count == 1 ? kind : std::to_string(count) + " numbers, each " + kind);
}

} // namespace

EffectTextReader::EffectTextReader(const unsigned char * data, std::size_t size, std::size_t start)
    : m_pData(data), m_Size(size), m_Position(start < size ? start : size)
{
}

bool EffectTextReader::NextLine(std::vector<std::string> & words)
{
    while (m_Position < m_Size) {
        // Counts blank and comment-only lines too, so m_LineNumber matches the file's lines.
        ++m_LineNumber;
        words.clear();
        std::size_t end = m_Position;
        while (end < m_Size && m_pData[end] != '\n') {
            ++end;
        }
        std::string word;
        bool comment = false;
        for (std::size_t i = m_Position; i < end && !comment; ++i) {
            const unsigned char c = m_pData[i];
            // '#' anywhere ends the line, and the word before it still counts: "rate 5#x" gives
            // "rate" and "5".
            comment = c == '#';
            if (comment || IsBlank(c)) {
                if (!word.empty()) {
                    words.push_back(word);
                    word.clear();
                }
            } else {
                word.push_back(static_cast<char>(c));
            }
        }
        if (!word.empty()) {
            words.push_back(word);
        }
        // Moves past the '\n'. A last line with no newline ends at m_Size.
        m_Position = end < m_Size ? end + 1 : end;
        if (!words.empty()) {
            return true;
        }
    }
    return false;
}

bool EffectTextReader::ReadBlock(std::size_t count, std::vector<unsigned char> & out)
{
    // Comparing against the bytes left cannot overflow the way m_Position + count could.
    if (count > m_Size - m_Position) {
        return false;
    }
    out.assign(m_pData + m_Position, m_pData + m_Position + count);
    m_Position += count;
    return true;
}

bool IsEffectName(const std::string & text)
{
    // Rejects empty names, "." and "..", and below any control byte.
    if (text.empty() || text == "." || text == "..") {
        return false;
    }
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            return false;
        }
    }
    return true;
}

bool ParseEffectNumber(const std::string & text, float & value)
{
    // Read as the data documents' numbers are: a hexadecimal or an infinite one is none.
    return FromXml(text, value);
}

bool ParseEffectCount(const std::string & text, unsigned limit, unsigned & value)
{
    // At most nine digits, so the value fits in an unsigned long, and signs and spaces, which
    // strtoul would accept, are refused. "0042" reads as 42.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    const unsigned long parsed = std::strtoul(text.c_str(), nullptr, 10);
    if (parsed > limit) {
        return false;
    }
    value = static_cast<unsigned>(parsed);
    return true;
}

const DataLimit & EffectLimit(const std::string & key)
{
    // Each key passed here needs an entry in the effect limits table, since the result of Find is
    // dereferenced.
    return *DataLimits::Find(DataLimits::c_EffectDocument, key);
}

bool ApplyParticleKey(const std::vector<std::string> & words, ParticleParams & params, std::string & error)
{
    error.clear();
    const std::string & key = words.front();
    if (key == "burst" || key == "max" || key == "seed") {
        const DataLimit & limit = EffectLimit(key);
        unsigned value = 0;
        if (words.size() != 2 || !ParseEffectCount(words[1], static_cast<unsigned>(limit.high), value)) {
            error = Needs(key, 1, limit);
            return true;
        }
        (key == "burst" ? params.burst : key == "max" ? params.maxParticles : params.seed) = value;
        return true;
    }
    const auto found = NumberKeys().find(key);
    if (found == NumberKeys().end()) {
        // An unknown key is left for the caller, so false here is not an error.
        return false;
    }
    const NumberKey & spec = found->second;
    const DataLimit & limit = EffectLimit(key);
    // Eight values are enough for the longest key, color.
    float values[8] = {};
    bool valid = words.size() == spec.count + 1;
    for (unsigned i = 0; valid && i < spec.count; ++i) {
        // Stops at the first word that is not a number or is out of range.
        valid = ParseEffectNumber(words[i + 1], values[i]) && DataLimits::Within(limit, values[i]);
    }
    if (!valid) {
        error = Needs(key, spec.count, limit);
        return true;
    }
    // Applied only when every value is valid, so a bad line never changes params in part.
    spec.apply(params, values);
    return true;
}

} // namespace zyn::impl
