/*
 * Pins how lxsdk::utils converts between UTF-8 and wide text, and how it formats text and times.
 * The strict conversions must throw std::range_error on malformed input, while the lenient ones
 * must put U+FFFD in its place and go on. Most tests walk a table whose rows carry a label that is
 * printed on failure, so one bad row does not hide the rest. Expected wide text is written as
 * UTF-16 literals and passed through one helper, and the tests share no state, so their order does
 * not matter.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "lxsdk/base/text.h"

using lxsdk::utils::format_text;
using lxsdk::utils::string_view;
using lxsdk::utils::to_utf8;
using lxsdk::utils::to_utf8_lenient;
using lxsdk::utils::to_wstring;
using lxsdk::utils::to_wstring_lenient;
using lxsdk::utils::wide_string;

namespace {

// Copies unit by unit with no conversion of its own, so a lone surrogate such as 0xD800 reaches
// the function under test unchanged.
wide_string w(std::u16string const& text) {
    return wide_string(text.begin(), text.end());
}

// Both spellings serve as input and as expected result, so a row must hold the same text in each.
struct round_trip_case {
    char const* why;
    std::string utf8;
    std::u16string utf16;
};

TEST(TextConversion, ValidTextConvertsBothWays) {
    round_trip_case const cases[] = {
        {"empty", "", u""},
        {"ascii", "abc", u"abc"},
        {"two-byte form", "\xC3\xA9", u"\u00E9"},
        {"three-byte form", "\xE2\x82\xAC", u"\u20AC"},
        {"largest three-byte value", "\xEF\xBF\xBF", u"\uFFFF"},
        {"four bytes become a surrogate pair", "\xF0\x9F\x98\x80", u"\U0001F600"},
        {"largest code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(to_wstring(c.utf8), w(c.utf16)) << c.why;
        EXPECT_EQ(to_utf8(w(c.utf16)), c.utf8) << c.why;
    }
}

TEST(TextConversion, MalformedUtf8IsRefused) {
    // Each row breaks one rule of UTF-8. For example, C0 AF carries the bits of 0x2F, a slash that
    // fits in one byte, ED A0 80 spells 0xD800, and F4 90 80 80 spells 0x110000, one past the last
    // code point.
    struct {
        char const* why;
        std::string bytes;
    } const cases[] = {
        {"lone 0xFF", "\xFF"},
        {"stray continuation byte", "a\x80"},
        {"overlong slash", "\xC0\xAF"},
        {"overlong three-byte", "\xE0\x80\xAF"},
        {"overlong four-byte", "\xF0\x80\x80\xAF"},
        {"encoded high surrogate", "\xED\xA0\x80"},
        {"encoded low surrogate", "\xED\xBF\xBF"},
        {"above U+10FFFF", "\xF4\x90\x80\x80"},
        {"truncated sequence at the end", "ab\xE2\x82"},
        {"lead byte followed by ascii", "\xC3(x"},
    };
    for (auto const& c : cases) {
        // Catching by hand lets the message be checked along with the type. An exception of
        // another type leaves the loop and fails the test.
        try {
            to_wstring(c.bytes);
            ADD_FAILURE() << c.why << ": accepted";
        } catch (std::range_error const& e) {
            EXPECT_STREQ(e.what(), "bad conversion") << c.why;
        }
    }
}

TEST(TextConversion, LoneSurrogatesAreRefused) {
    std::u16string const cases[] = {u"\xD800", u"a\xDC00", std::u16string(u"\xD800") + u"x"};
    for (auto const& c : cases)
        EXPECT_THROW(to_utf8(w(c)), std::range_error);
}

TEST(Surrogates, EachUnitIsHighLowOrNeitherByItsRange) {
    struct row {
        char const* why;
        char32_t unit;
        bool high, low;
    };
    row const rows[] = {
        {"just below the surrogates", 0xD7FF, false, false},
        {"the first high", 0xD800, true, false},
        {"the last high", 0xDBFF, true, false},
        {"the first low", 0xDC00, false, true},
        {"the last low", 0xDFFF, false, true},
        {"just above the surrogates", 0xE000, false, false},
        {"a code point above U+FFFF is no unit of a pair", 0x1F600, false, false},
    };
    for (row const& r : rows) {
        EXPECT_EQ(lxsdk::utils::is_high_surrogate(r.unit), r.high) << r.why;
        EXPECT_EQ(lxsdk::utils::is_low_surrogate(r.unit), r.low) << r.why;
        EXPECT_EQ(lxsdk::utils::is_surrogate(r.unit), r.high || r.low) << r.why;
    }
    // A wide character converts without sign: the units of a pair stay in range.
    wide_string const pair = w(u"\U0001F600");
    // U+1F600 is the pair D83D DE00. Widened with sign from 16 bits, D83D would become FFFFD83D
    // and fall outside the range.
    EXPECT_TRUE(lxsdk::utils::is_high_surrogate(pair[0]));
    EXPECT_TRUE(lxsdk::utils::is_low_surrogate(pair[1]));
}

TEST(TextConversion, LenientConversionsReplaceWhatIsMalformed) {
    // The literal with "b" is split because b is a hex digit and would otherwise be read as part
    // of the \x80 escape.
    struct {
        char const* why;
        std::string bytes;
        std::u16string utf16;
    } const from_utf8[] = {
        {"well formed text is unchanged", "a\xC3\xA9\xF0\x9F\x98\x80", u"a\u00E9\U0001F600"},
        {"each bad byte is one replacement",
         "a\xFF\x80"
         "b",
         u"a\uFFFD\uFFFDb"},
        {"a truncated sequence: its bytes one by one", "ab\xE2\x82", u"ab\uFFFD\uFFFD"},
        {"an encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"the text ends at its first zero byte", std::string("a\0\xFF", 3), u"a"},
    };
    for (auto const& c : from_utf8)
        EXPECT_EQ(to_wstring_lenient(string_view(c.bytes)), w(c.utf16)) << c.why;

    // EF BF BD is U+FFFD in UTF-8, so each lone half costs three bytes in the result.
    struct {
        char const* why;
        std::u16string utf16;
        std::string utf8;
    } const from_utf16[] = {
        {"a pair is kept", u"\U0001F600", "\xF0\x9F\x98\x80"},
        {"a lone high half", std::u16string(u"\xD800") + u"x", "\xEF\xBF\xBDx"},
        {"a lone low half", u"a\xDC00", "a\xEF\xBF\xBD"},
        {"a high half at the end", u"\xD800", "\xEF\xBF\xBD"},
    };
    for (auto const& c : from_utf16)
        EXPECT_EQ(to_utf8_lenient(w(c.utf16)), c.utf8) << c.why;
}

TEST(TextConversion, StringKeepsZeroBytesButViewStopsAtTheFirst) {
    // The explicit length of 5 keeps the zero and what follows it; built from the bare literal,
    // the string would end at "ab".
    std::string const with_zero("ab\0cd", 5);
    EXPECT_EQ(to_wstring(with_zero), w(std::u16string(u"ab\0cd", 5)));
    EXPECT_EQ(to_wstring(string_view(with_zero)), w(u"ab"));
}

TEST(TextConversion, ViewNeverReadsPastItsEnd) {
    // The three bytes "abc" carry no zero: the conversion ends with the view. The byte
    // after it is malformed and would throw if it were read.
    char const text[] = {'a', 'b', 'c', '\xFF', 0};
    EXPECT_EQ(to_wstring(string_view(text, 3)), w(u"abc"));
    EXPECT_EQ(to_wstring(string_view()), wide_string());
}

TEST(FormatText, FormatsLikePrintf) {
    EXPECT_EQ(format_text("%s exception", "Quorvel"), "Quorvel exception");
    EXPECT_EQ(format_text("%d-%03d", 7, 5), "7-005");
    // Only the format up to its first zero byte counts.
    EXPECT_EQ(format_text(string_view("ab\0cd", 5)), "ab");
}

TEST(FormatText, LongResultsAreCutAtACharacterBoundary) {
    // 600 is well past the limit: at most 511 bytes of a result are kept.
    std::string const ascii(600, 'x');
    EXPECT_EQ(format_text("%s", ascii.c_str()), std::string(511, 'x'));

    // 510 x then a two-byte character: its second byte would be the 512th.
    std::string const split = std::string(510, 'x') + "\xC3\xA9" + "tail";
    // The full text is 516 bytes. A plain cut at 511 would keep C3 without its A9, so the whole
    // character has to go and 510 bytes remain.
    std::string const cut = format_text("%s", split.c_str());
    EXPECT_EQ(cut, std::string(510, 'x'));
    // The strict conversion throws on half a character, so it confirms that the cut text is still
    // valid UTF-8.
    EXPECT_NO_THROW(to_wstring(cut));
}

TEST(TimeString, IsZeroPaddedLocalTime) {
    std::tm local{};
    local.tm_year = 2015 - 1900;
    // Months count from zero, so 5 is June.
    local.tm_mon = 5;
    local.tm_mday = 30;
    local.tm_hour = 17;
    local.tm_min = 5;
    local.tm_sec = 9;
    // A negative value leaves it to mktime to work out whether daylight saving time applies, so
    // the hour stays 17 in zones with and without it.
    local.tm_isdst = -1;
    EXPECT_EQ(lxsdk::utils::get_time_string(std::mktime(&local)), "2015-06-30_17.05.09");
    // The current time is not predictable, so only the length is checked: 10 for the date, 1 for
    // the underscore and 8 for the time.
    EXPECT_EQ(lxsdk::utils::get_time_string().size(), 19u);
}

} // namespace
