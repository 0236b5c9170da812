/*
 * Maps the settings' words to score kinds and turns score values into display text. A word's kind
 * is its position in the word table, which follows the numbering of e_ScoreType. FormatScore picks
 * the text form by kind: minutes through the local helper, money through FormatMoney, and
 * everything else as grouped digits.
 */
#include "engine/standard_screens/ScoreRecord.h"

#include "engine/resources/TextFormat.h"

#include <cstdio>
#include <iterator>
#include <utility>

namespace zyn {

namespace {

// The order must match e_ScoreType's values, because ScoreTypeFromWord casts the matching index
// straight to the kind: "money" at index 3 gives Money.
const char * const c_ScoreTypeWords[] = {"points", "minutes", "seconds", "money", "amount"};

// A negative count shows its sign once, in front: -125 gives "-2:05".
std::string FormatMinutes(std::int64_t seconds)
{
    const bool negative = seconds < 0;
    // Unsigned, so that the most negative count has a magnitude too.
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(seconds) : static_cast<std::uint64_t>(seconds);
    // Fits the longest result: a sign, at most 18 digits of minutes, the colon, two digits of
    // seconds and the terminator.
    char text[32];
    // Seconds are padded to two digits, so 125 gives "2:05" and 60 gives "1:00".
    std::snprintf(text, sizeof(text), "%s%llu:%02llu", negative ? "-" : "",
                  static_cast<unsigned long long>(magnitude / 60), static_cast<unsigned long long>(magnitude % 60));
    return text;
}

} // namespace

bool ScoreTypeFromWord(const std::string & word, e_ScoreType & type)
{
    for (int i = 0; i < static_cast<int>(std::size(c_ScoreTypeWords)); ++i) {
        if (word == c_ScoreTypeWords[i]) {
            type = static_cast<e_ScoreType>(i);
            return true;
        }
    }
    return false;
}

ScoreRecord::ScoreRecord(const std::string & name, std::vector<std::int64_t> scores)
    : name(name), scores(std::move(scores))
{
}

std::string ScoreRecord::FormatScore(e_ScoreType type, std::int64_t value)
{
    switch (type) {
    case e_ScoreType::Minutes:
        return FormatMinutes(value);
    case e_ScoreType::Money:
        return FormatMoney(value, false);
    // Points, Seconds and Amount, and any value outside the enum, end up here.
    default:
        return IntToStringWithThousandsSeparator(value);
    }
}

} // namespace zyn
