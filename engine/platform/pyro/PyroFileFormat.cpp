/*
 * Reads a .pyro effect into a PyroFileDesc. The input is an 8-byte header (the PYRO id and a
 * little-endian version that must equal c_PyroVersion), then a text body read by EffectTextReader.
 * Top-level lines open shape blocks (a name, a byte count and that many raw bytes) or emitter
 * blocks (key lines up to "end"). An emitter can name only shapes read before it. At its end, each
 * emitter is cut to the particle budget, and the cuts are gathered in out.notes. Every error
 * throws CPyroException with the line number.
 */
#include "engine/platform/pyro/PyroFileFormat.h"

#include "engine/platform/particlesim/EffectTextReader.h"
#include "engine/platform/pyro/PyroParticles.h"
#include "engine/runtime/DataLimits.h"

#include <cstring>

namespace PyroParticles {

namespace {

constexpr std::size_t c_HeaderSize = 8;

[[noreturn]] void ThrowCorrupted(int line, const std::string & reason)
{
    throw CPyroException("Invalid or corrupted .pyro file (line " + std::to_string(line) + ": " + reason + ")");
}

void CheckHeader(const std::vector<unsigned char> & bytes)
{
    // The id is checked first, so a file of another kind gets the id message rather than a version
    // message.
    if (bytes.size() < 4 || std::memcmp(bytes.data(), "PYRO", 4) != 0) {
        throw CPyroException("Invalid .pyro file ID");
    }
    if (bytes.size() < c_HeaderSize) {
        throw CPyroException("Invalid or corrupted .pyro file (no version)");
    }
    // For example, bytes 02 00 00 00 give version 2. The top byte is cast to unsigned before the
    // 24-bit shift, so a high byte does not shift into an int's sign bit.
    const unsigned version = bytes[4] | (bytes[5] << 8) | (bytes[6] << 16) | (static_cast<unsigned>(bytes[7]) << 24);
    if (version < c_PyroVersion) {
        throw CPyroException("File was saved using old Pyro editor. Please, update this .pyro file.");
    }
    if (version > c_PyroVersion) {
        throw CPyroException(
            "File was saved using new Pyro editor. Please, make sure your are using SDK from the same distribution.");
    }
}

// For duplicate names the first shape wins; -1 means no shape matched.
int FindShape(const PyroFileDesc & file, const std::string & name)
{
    for (std::size_t i = 0; i < file.shapes.size(); ++i) {
        if (file.shapes[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void ReadShape(zyn::impl::EffectTextReader & reader, const std::vector<std::string> & words, PyroFileDesc & out)
{
    // The byte count is bounded by the "bytes" limit of the data limits table.
    const zyn::DataLimit & bytes = zyn::impl::EffectLimit("bytes");
    unsigned size = 0;
    if (words.size() != 3 || !zyn::impl::IsEffectName(words[1]) ||
        !zyn::impl::ParseEffectCount(words[2], static_cast<unsigned>(bytes.high), size)) {
        ThrowCorrupted(reader.GetLineNumber(),
                       "'shape' needs a name and a byte count, " + zyn::DataLimits::ShownKind(bytes));
    }
    PyroShapeDesc shape;
    shape.name = words[1];
    // The raw bytes follow the shape line directly, and the reader resumes after them.
    if (!reader.ReadBlock(size, shape.encoded)) {
        ThrowCorrupted(reader.GetLineNumber(), "shape '" + shape.name + "' is cut short");
    }
    out.shapes.push_back(std::move(shape));
}

void ReadEmitterKey(int line, const std::vector<std::string> & words, const PyroFileDesc & file,
                    PyroEmitterDesc & emitter)
{
    const std::string & key = words.front();
    if (key == "shape") {
        // A wrong word count is given -1, so it falls into the same error as an unknown name.
        emitter.shape = words.size() == 2 ? FindShape(file, words[1]) : -1;
        if (emitter.shape < 0) {
            ThrowCorrupted(line, "'shape' names no shape defined above");
        }
        return;
    }
    if (key == "blend") {
        if (words.size() != 2 || (words[1] != "alpha" && words[1] != "add")) {
            ThrowCorrupted(line, "'blend' is 'alpha' or 'add'");
        }
        emitter.additive = words[1] == "add";
        return;
    }
    std::string error;
    // Any key other than shape and blend goes to the shared particle keys. A key given twice keeps
    // its last value.
    if (!zyn::impl::ApplyParticleKey(words, emitter.params, error)) {
        ThrowCorrupted(line, "unknown key '" + key + "'");
    }
    if (!error.empty()) {
        ThrowCorrupted(line, error);
    }
}

void ReadEmitter(zyn::impl::EffectTextReader & reader, const std::vector<std::string> & header, PyroFileDesc & out)
{
    if (header.size() != 2) {
        ThrowCorrupted(reader.GetLineNumber(), "'emitter' needs one name");
    }
    // The line is taken from the emitter's own line before its keys are read, so the budget notes
    // name where the emitter begins.
    const int line = reader.GetLineNumber();
    PyroEmitterDesc emitter;
    emitter.name = header[1];
    std::vector<std::string> words;
    while (reader.NextLine(words)) {
        if (words.front() == "end") {
            emitter.params.FitBudget(line, emitter.name, out.notes);
            out.emitters.push_back(std::move(emitter));
            return;
        }
        ReadEmitterKey(reader.GetLineNumber(), words, out, emitter);
    }
    ThrowCorrupted(reader.GetLineNumber(), "emitter '" + emitter.name + "' has no 'end'");
}

} // namespace

void ReadPyroFile(const std::vector<unsigned char> & bytes, PyroFileDesc & out)
{
    CheckHeader(bytes);
    // out is reset only after the header passes. A bad header leaves it untouched, while an error
    // in the body leaves it partly filled.
    out = PyroFileDesc();
    zyn::impl::EffectTextReader reader(bytes.data(), bytes.size(), c_HeaderSize);
    std::vector<std::string> words;
    // A body with no lines gives a file with no shapes and no emitters.
    while (reader.NextLine(words)) {
        if (words.front() == "shape") {
            ReadShape(reader, words, out);
        } else if (words.front() == "emitter") {
            ReadEmitter(reader, words, out);
        } else {
            ThrowCorrupted(reader.GetLineNumber(), "expected 'shape' or 'emitter'");
        }
    }
}

} // namespace PyroParticles
