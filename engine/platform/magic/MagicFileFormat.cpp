/*
 * Parses the text of an effect file into a tree of MagicFolderDesc nodes holding shared, read-only
 * MagicEmitterDesc records. ReadMagicFile checks the "PTC 1" header line and hands off to
 * ReadFolder, which recurses through nested "folder" blocks and calls ReadEmitter for each
 * "emitter" block. ReadEmitter feeds each line to ReadEmitterKey until "end". ReadEmitterKey
 * handles image, atlas, intense, loop and interval1 itself and passes any other key to
 * ApplyParticleKey. Every refusal is thrown as a FormatError naming the line and is caught only in
 * ReadMagicFile, which turns it into a false return. Budget notes from every emitter collect in
 * root.notes.
 */
#include "engine/platform/magic/MagicFileFormat.h"

#include "engine/platform/particlesim/EffectTextReader.h"
#include "engine/runtime/DataLimits.h"
#include "engine/runtime/ParticleLoadBudget.h"

#include <stdexcept>

namespace zyn::impl {

namespace {

// Bounds the recursion of ReadFolder: the root is depth 0, so folders can nest 32 deep, and a
// "folder" line read at depth 32 is refused with the generic expected-key message.
constexpr std::size_t c_MaxDepth = 32;

// The parser's only exception type, with its message prefixed "line N: ". ReadMagicFile catches
// just this type, so exceptions of any other type propagate out of it.
class FormatError : public std::runtime_error {
public:
    FormatError(int line, const std::string & reason)
        : std::runtime_error("line " + std::to_string(line) + ": " + reason)
    {
    }
};

// A whole number of the key of the table (DataLimits); needs says what the line needs, to
// which the refusal adds the limit: "'atlas' needs 6 numbers, each a whole number from 0 to 16384".
unsigned ReadCount(const EffectTextReader & reader, const std::string & text, const char * key, const std::string & needs)
{
    // The table row for key; its high bound, cast to unsigned, is the ceiling that
    // ParseEffectCount enforces.
    const DataLimit & limit = EffectLimit(key);
    unsigned value = 0;
    if (!ParseEffectCount(text, static_cast<unsigned>(limit.high), value)) {
        // needs is written to end where the limit's shown kind can complete the sentence.
        throw FormatError(reader.GetLineNumber(), needs + DataLimits::ShownKind(limit));
    }
    return value;
}

// The same count as an int for the int fields of the desc; the value is bounded by the table's
// high, so the cast keeps it.
int ReadSide(const EffectTextReader & reader, const std::string & text, const char * key, const std::string & needs)
{
    return static_cast<int>(ReadCount(reader, text, key, needs));
}

// Reads "image NAME W H BYTES", then that many raw bytes of the picture through ReadBlock. All
// five words are checked before any number is parsed.
void ReadImage(EffectTextReader & reader, const std::vector<std::string> & words, MagicEmitterDesc & emitter)
{
    if (words.size() != 5 || !IsEffectName(words[1])) {
        throw FormatError(reader.GetLineNumber(), "'image' needs a file name, width, height and byte count");
    }
    emitter.frameFile = words[1];
    // The frame goes into an atlas that the library builds, of at most the table's side: a
    // larger one would fit none and draw nothing.
    const std::string side = "'image' needs a width and a height, each ";
    emitter.frameWidth = ReadSide(reader, words[2], "image", side);
    emitter.frameHeight = ReadSide(reader, words[3], "image", side);
    // The byte count has its own limit under "bytes", which bounds how much ReadBlock is asked
    // for.
    const unsigned size = ReadCount(reader, words[4], "bytes", "'image' needs a byte count, ");
    // A false return from ReadBlock is reported as the image being cut short, at the reader's line
    // at that point.
    if (!reader.ReadBlock(size, emitter.frameData)) {
        throw FormatError(reader.GetLineNumber(), "image '" + emitter.frameFile + "' is cut short");
    }
}

// Reads "atlas NAME AW AH X Y W H"; all six numbers are checked against the one 'atlas' limit.
void ReadAtlas(const EffectTextReader & reader, const std::vector<std::string> & words, MagicEmitterDesc & emitter)
{
    if (words.size() != 8 || !IsEffectName(words[1])) {
        throw FormatError(reader.GetLineNumber(), "'atlas' needs a file name, its width and height, and x y w h");
    }
    emitter.atlasFile = words[1];
    // A ready-made atlas picture, which no atlas of the library holds.
    const std::string numbers = "'atlas' needs 6 numbers, each ";
    emitter.atlasWidth = ReadSide(reader, words[2], "atlas", numbers);
    emitter.atlasHeight = ReadSide(reader, words[3], "atlas", numbers);
    emitter.frameX = ReadSide(reader, words[4], "atlas", numbers);
    emitter.frameY = ReadSide(reader, words[5], "atlas", numbers);
    emitter.frameWidth = ReadSide(reader, words[6], "atlas", numbers);
    emitter.frameHeight = ReadSide(reader, words[7], "atlas", numbers);
    // The frame must lie inside the atlas. For example, in a 256x256 atlas a frame at x 200 with
    // width 64 ends at 264 > 256 and is refused.
    if (emitter.atlasWidth == 0 || emitter.atlasHeight == 0 ||
        emitter.frameX + emitter.frameWidth > emitter.atlasWidth ||
        emitter.frameY + emitter.frameHeight > emitter.atlasHeight) {
        throw FormatError(reader.GetLineNumber(), "the atlas frame lies outside the atlas");
    }
}

void ReadEmitterKey(EffectTextReader & reader, const std::vector<std::string> & words, MagicEmitterDesc & emitter)
{
    const std::string & key = words.front();
    const int line = reader.GetLineNumber();
    if (key == "image") {
        ReadImage(reader, words, emitter);
    } else if (key == "atlas") {
        ReadAtlas(reader, words, emitter);
    } else if (key == "intense") {
        if (words.size() != 2 || (words[1] != "yes" && words[1] != "no")) {
            throw FormatError(line, "'intense' is 'yes' or 'no'");
        }
        emitter.intense = words[1] == "yes";
    } else if (key == "loop") {
        // A missing or extra word leaves mode empty, which gets the same refusal as an unknown
        // word.
        const std::string mode = words.size() == 2 ? words[1] : std::string();
        if (mode != "once" && mode != "loop" && mode != "forever") {
            throw FormatError(line, "'loop' is 'once', 'loop' or 'forever'");
        }
        // The mapping is once 0, loop 1, forever 2.
        emitter.loopMode = mode == "once" ? 0 : mode == "loop" ? 1 : 2;
    } else if (key == "interval1") {
        const DataLimit & limit = EffectLimit(key);
        // A value that fails to parse and one outside the table's range get the same message.
        // emitter.interval1 may already hold the rejected value, but the throw ends the read.
        if (words.size() != 2 || !ParseEffectNumber(words[1], emitter.interval1) ||
            !DataLimits::Within(limit, emitter.interval1)) {
            throw FormatError(line, "'interval1' needs " + DataLimits::ShownKind(limit) + " (seconds)");
        }
    } else {
        std::string error;
        // A false return means ApplyParticleKey does not know the key. True with a non-empty error
        // means the key is known but its values are refused.
        if (!ApplyParticleKey(words, emitter.params, error)) {
            throw FormatError(line, "unknown key '" + key + "'");
        }
        if (!error.empty()) {
            throw FormatError(line, error);
        }
    }
}

std::shared_ptr<const MagicEmitterDesc> ReadEmitter(EffectTextReader & reader, const std::vector<std::string> & header,
                                                    std::vector<std::string> & notes)
{
    if (header.size() != 2 || !IsEffectName(header[1])) {
        throw FormatError(reader.GetLineNumber(), "'emitter' needs one name");
    }
    // The header's line, used for the notes of FitBudget rather than the line of "end".
    const int line = reader.GetLineNumber();
    auto emitter = std::make_shared<MagicEmitterDesc>();
    emitter->name = header[1];
    std::vector<std::string> words;
    while (reader.NextLine(words)) {
        if (words.front() == "end") {
            // The particle budget cuts params first. aheadSteps is then fitted from the cut
            // params' Cost, so the load budget sees the final parameters. Both append to notes.
            emitter->params.FitBudget(line, emitter->name, notes);
            emitter->aheadSteps =
                ParticleLoadBudget::Fit(emitter->name, emitter->params.Cost(), emitter->interval1, c_AheadStep, notes);
            return emitter;
        }
        ReadEmitterKey(reader, words, *emitter);
    }
    throw FormatError(reader.GetLineNumber(), "emitter '" + emitter->name + "' has no 'end'");
}

// Reads entries into folder until its "end" (or the end of the file for the root).
void ReadFolder(EffectTextReader & reader, MagicFolderDesc & folder, std::size_t depth, std::vector<std::string> & notes)
{
    std::vector<std::string> words;
    while (reader.NextLine(words)) {
        const std::string & key = words.front();
        // "end" closes only a nested folder. At depth 0 it falls to the error branch, so a stray
        // "end" at the root is refused.
        if (key == "end" && depth != 0) {
            return;
        }
        if (key == "emitter") {
            folder.emitters.push_back(ReadEmitter(reader, words, notes));
            // entries keeps file order across the two vectors, as a kind flag plus an index into
            // emitters or folders.
            folder.entries.push_back({false, folder.emitters.size() - 1});
        } else if (key == "folder" && words.size() == 2 && IsEffectName(words[1]) && depth < c_MaxDepth) {
            // The child is filled completely and moved in afterwards, so no reference into
            // folder.folders is held across the recursive read while push_back could reallocate.
            MagicFolderDesc child;
            child.name = words[1];
            ReadFolder(reader, child, depth + 1, notes);
            folder.folders.push_back(std::move(child));
            folder.entries.push_back({true, folder.folders.size() - 1});
        } else {
            throw FormatError(reader.GetLineNumber(), "expected 'folder NAME', 'emitter NAME' or 'end'");
        }
    }
    // At the root, running out of lines is the normal end of the file.
    if (depth != 0) {
        throw FormatError(reader.GetLineNumber(), "folder '" + folder.name + "' has no 'end'");
    }
}

} // namespace

bool ReadMagicFile(const unsigned char * data, std::size_t size, MagicFolderDesc & root, std::string & error)
{
    // Cleared first, so nothing from an earlier read of root survives a successful one.
    root = MagicFolderDesc();
    EffectTextReader reader(data, size, 0);
    std::vector<std::string> words;
    try {
        if (!reader.NextLine(words) || words.size() != 2 || words[0] != "PTC" || words[1] != "1") {
            throw FormatError(reader.GetLineNumber(), "a \"ptc\" file begins with the line 'PTC 1'");
        }
        // Notes from emitters at every depth go to the root's list.
        ReadFolder(reader, root, 0, root.notes);
    } catch (const FormatError & failure) {
        error = failure.what();
        // Cleared again on failure, so the caller never sees a partly read tree.
        root = MagicFolderDesc();
        return false;
    }
    return true;
}

} // namespace zyn::impl
