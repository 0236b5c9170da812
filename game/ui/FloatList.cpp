/*
 * Splits the text at commas and reads each piece with the engine's XML number reader, giving one
 * entry per piece.
 */
#include "game/ui/FloatList.h"

#include "engine/runtime/StringUtils.h"
#include "engine/runtime/XmlValue.h"

namespace TarnelCore {

std::vector<float> ReadFloatList(const std::string & text)
{
    std::vector<std::string> pieces;
    zyn::SplitString(text, pieces, ',');
    std::vector<float> numbers;
    numbers.reserve(pieces.size());
    for (const std::string & piece : pieces) {
        float number = 0.0f;
        // Resetting keeps a failed piece at 0 whatever the reader left in number.
        if (!zyn::FromXml(piece, number)) {
            number = 0.0f;
        }
        numbers.push_back(number);
    }
    return numbers;
}

} // namespace TarnelCore
