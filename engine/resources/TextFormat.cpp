/*
 * Builds display strings for numbers, money, version lines and dates from framework texts and the
 * framework "Date" settings. Every word comes from GetFrameworkText. Where a key is missing, the
 * code uses a built-in fallback, moves on to the next wording, or shows the text's "?key?" form.
 * FormatDate first tries the relative wordings in FormatRecentDate, from "moments ago" down to
 * "yesterday", and only then falls back to month, day and year. FormatVersionTemplate fills in
 * only the placeholders actually present in the text, so a value such as the resource version is
 * computed only when it is needed.
 */
#include "engine/resources/TextFormat.h"

#include "engine/resources/ResourceLoader.h"
#include "engine/resources/SettingsResourceLoader.h"
#include "engine/resources/TextResourceLoader.h"
#include "engine/runtime/StringUtils.h"

#include <cmath>
#include <ctime>

namespace zyn {
namespace {

// The engine's own version, used for the {FrameworkMajor}, {FrameworkMinor} and {FrameworkBuild}
// placeholders.
const int c_FrameworkMajor = 2;
const int c_FrameworkMinor = 0;
const int c_FrameworkBuild = 1;

// Indexed by tm_mon (0 to 11); each name is combined into a key such as "Date/March" to get the
// translated month.
const char * const c_MonthNames[] = {"January", "February", "March", "April", "May", "June", "July", "August",
    "September", "October", "November", "December"};

// The framework text of the key; false when there is none.
bool FindFrameworkText(const std::string & key, std::string & text)
{
    bool found = false;
    // GetFrameworkText also returns the "?key?" form for a missing key, so the found flag is what
    // separates a real text from that form.
    text = GetFrameworkText(key, &found);
    return found;
}

// Replaces the placeholder only when it is there, so that its value is computed only then.
template <class Value>
void ReplacePlaceholder(std::string & text, const std::string & placeholder, Value value)
{
    if (text.find(placeholder) != std::string::npos) {
        ReplaceAll(text, placeholder, value());
    }
}

std::tm LocalTime(std::int64_t seconds)
{
    const auto time = static_cast<std::time_t>(seconds);
    std::tm local{};
    // Converts in the local time zone into a buffer owned by this function (POSIX localtime_r).
    localtime_r(&time, &local);
    return local;
}

bool IsDayBefore(const std::tm & earlier, const std::tm & later)
{
    if (earlier.tm_year == later.tm_year) {
        return earlier.tm_yday + 1 == later.tm_yday;
    }
    // Across a year boundary, only December 31 followed by day 0 of the next year counts as the
    // day before.
    return earlier.tm_year + 1 == later.tm_year && later.tm_yday == 0 && earlier.tm_mon == 11 &&
           earlier.tm_mday == 31;
}

// Rules 1 to 4: a relative wording, or false when none applies or its text is missing.
bool FormatRecentDate(std::int64_t time, std::int64_t now, std::string & result)
{
    const RefCounterPtr<SettingsNode> settings = EasySettings("framework/Date");
    // A time in the future makes this negative, so it passes the first threshold and is worded as
    // moments ago.
    const double seconds = static_cast<double>(now) - static_cast<double>(time);
    const double hours = std::floor(seconds / 3600.0);
    // The thresholds are minutes in the settings, so they are multiplied by 60. When a text is
    // missing, the next, coarser rule is tried.
    if (seconds <= settings->GetValue<float>("UseMoments", 5.0f) * 60.0 && FindFrameworkText("Date/MomentsAgo", result)) {
        return true;
    }
    if (seconds <= settings->GetValue<float>("UseMinutes", 45.0f) * 60.0 && FindFrameworkText("Date/MinutesAgo", result)) {
        return true;
    }
    // Hours are rounded down, so 3 h 59 min counts as 3.
    if (hours <= settings->GetValue<float>("UseHours", 12.0f)) {
        const std::string count = std::to_string(static_cast<long long>(hours)) + " ";
        // A count of 0 or 1 hour uses the singular text with no number. In practice 0 is only
        // reached when the minute wording was skipped.
        if (hours <= 1) {
            if (FindFrameworkText("Date/HourAgo", result)) {
                return true;
            }
        } else if (FindFrameworkText(hours <= 4 ? "Date/HoursAgo234" : "Date/HoursAgo", result)) {
            result = count + result;
            return true;
        }
    }
    // Today and yesterday are checked by local calendar day, not by elapsed time, so 47 hours can
    // still be "yesterday" but never "today" two days later.
    if (hours < 48) {
        const std::tm then = LocalTime(time);
        const std::tm today = LocalTime(now);
        if (then.tm_year == today.tm_year && then.tm_yday == today.tm_yday) {
            // A missing text here gives false, and FormatDate then prints the full date.
            return FindFrameworkText("Date/Today", result);
        }
        if (IsDayBefore(then, today)) {
            return FindFrameworkText("Date/Yesterday", result);
        }
    }
    return false;
}

} // namespace

std::string IntToStringWithSeparator(std::int64_t value, const std::string & separator)
{
    // The magnitude is unsigned, so the smallest value has one too.
    std::uint64_t magnitude = static_cast<std::uint64_t>(value);
    if (value < 0) {
        magnitude = 0 - magnitude;
    }
    std::string digits = std::to_string(magnitude);
    std::string result = value < 0 ? "-" : "";
    // The first group takes the leftover digits: -1000 with "." has 4 digits, so the head is "1",
    // and the result is "-1.000".
    const std::size_t head = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    result += digits.substr(0, head);
    for (std::size_t i = head; i < digits.size(); i += 3) {
        result += separator + digits.substr(i, 3);
    }
    return result;
}

std::string IntToStringWithThousandsSeparator(std::int64_t value)
{
    std::string separator;
    if (!FindFrameworkText("PointsDivider", separator)) {
        // The fallback separator is a single blank, as in "1 234".
        separator = " ";
    }
    return IntToStringWithSeparator(value, separator);
}

std::string FormatMoney(std::int64_t amount, bool withPlus)
{
    std::string text;
    if (!FindFrameworkText("Money", text)) {
        text = "${money}";
    }
    // A negative amount already gets "-" from the digit grouping; "+" is added only when withPlus
    // is set and the amount is above zero.
    const std::string number = (withPlus && amount > 0 ? "+" : "") + IntToStringWithThousandsSeparator(amount);
    ReplaceAll(text, "{money}", number);
    return text;
}

std::string FormatVersionTemplate(const std::string & text, int gameMajor, int gameMinor, int gameBuild)
{
    std::string result = text;
    ReplacePlaceholder(result, "{GameName}", [] { return GetFrameworkText("GameTitle"); });
    ReplacePlaceholder(result, "{GameMajor}", [=] { return ToString(gameMajor); });
    ReplacePlaceholder(result, "{GameMinor}", [=] { return ToString(gameMinor); });
    ReplacePlaceholder(result, "{GameBuild}", [=] { return ToString(gameBuild); });
    ReplacePlaceholder(result, "{FrameworkMajor}", [] { return ToString(c_FrameworkMajor); });
    ReplacePlaceholder(result, "{FrameworkMinor}", [] { return ToString(c_FrameworkMinor); });
    ReplacePlaceholder(result, "{FrameworkBuild}", [] { return ToString(c_FrameworkBuild); });
    ReplacePlaceholder(result, "{SystemExtension}", [] { return std::string("PC"); });
    ReplacePlaceholder(result, "{ResourceVersion}",
        [] { return ToString(static_cast<unsigned>(ResourceLoader::Instance().Data().GetResourceVersion())); });
    ReplaceAll(result, "<br>", "\n");
    ReplaceAll(result, "</br>", "");
    ReplaceAll(result, "{br}", "\n");
    return result;
}

std::string FormatDate(std::int64_t time, std::int64_t now)
{
    if (now == 0) {
        // A now of zero means the current time from the C library.
        now = static_cast<std::int64_t>(std::time(nullptr));
    }
    std::string result;
    if (FormatRecentDate(time, now, result)) {
        return result;
    }
    const std::tm date = LocalTime(time);
    // tm_year counts years from 1900, so 1900 is added to get the full year.
    return GetFrameworkText(std::string("Date/") + c_MonthNames[date.tm_mon]) + " " + ToString(date.tm_mday) + ", " +
           ToString(date.tm_year + 1900);
}

} // namespace zyn
