// Trace lines stay valid JSON whatever text the game logs.
#include <gtest/gtest.h>

#include "app/lib/Trace.h"

TEST(TraceTest, StringsAreEscapedAndInvalidUtf8IsReplaced) {
    struct Case {
        std::string in, out;
    };
    // Each byte that cannot be part of valid UTF-8 becomes its own U+FFFD (EF BF BD), so the three
    // bytes ED A0 80 of the surrogate give three of them. The control-character case passes its
    // length, 4, because a plain literal would end at the \0.
    const Case cases[] = {
        {"plain", "\"plain\""},
        {"quote \" backslash \\", "\"quote \\\" backslash \\\\\""},
        {"tab\tline\nnul", "\"tab\\tline\\nnul\""},
        {std::string("a\0b\x1f", 4), "\"a\\u0000b\\u001f\""},
        {"caf\xC3\xA9 \xE2\x9C\x93 \xF0\x9F\x99\x82", "\"caf\xC3\xA9 \xE2\x9C\x93 \xF0\x9F\x99\x82\""},
        {"bad \xFF end", "\"bad \xEF\xBF\xBD end\""},
        {"cut \xE2\x9C", "\"cut \xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"overlong \xC0\xAF", "\"overlong \xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"surrogate \xED\xA0\x80", "\"surrogate \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
    };
    for (const Case& c : cases) {
        std::string out;
        Trace::AppendString(out, c.in);
        EXPECT_EQ(out, c.out) << c.in;
    }
}
