#pragma once

#include <cstdint>
#include <string>

namespace zyn {

// Display texts of numbers, money, versions and dates in the player's language. Their words
// come from the framework texts, the date thresholds from the framework settings "Date".

// Decimal digits in groups of three: 1234567 with "," gives "1,234,567".
std::string IntToStringWithSeparator(std::int64_t value, const std::string & separator);
// The same with the framework text "PointsDivider", else a blank.
std::string IntToStringWithThousandsSeparator(std::int64_t value);
// The amount in the framework text "Money" (else "${money}"); withPlus puts "+" before
// amounts above zero.
std::string FormatMoney(std::int64_t amount, bool withPlus);
// Fills "{GameName}", the game's and the engine's version numbers, "{SystemExtension}",
// "{ResourceVersion}" and the line breaks "<br>" and "{br}" ("</br>" is dropped).
std::string FormatVersionTemplate(const std::string & text, int gameMajor, int gameMinor, int gameBuild);
// How long ago time was, seen at now (seconds of the C library's time; 0 is the current
// time): moments, minutes or hours ago, today, yesterday, or the local date.
std::string FormatDate(std::int64_t time, std::int64_t now);

} // namespace zyn
