// The simulator's command line: defaults, every option, and one-line reasons for bad ones.
#include <gtest/gtest.h>

#include "app/lib/SimOptions.h"

// Feeds argument lists to ParseSimArguments and checks the SimArguments that come back: ok with
// filled options, or not ok with an exact error text. The accepted lists are an empty one for the
// defaults, a long one that mixes the "--name value" and "--name=value" forms, and a refresh rate
// with a zero denominator. Rejected lists sit in a table with their whole messages, so a change of
// wording in the parser has to be made here too. No simulator is run.
TEST(SimOptionsTest, DefaultsAndEveryOption) {
    SimArguments none = ParseSimArguments({});
    ASSERT_TRUE(none.ok);
    const SimOptions& d = none.options;
    // These four stay unset rather than getting a default value, so a caller can tell that they
    // were not given.
    EXPECT_FALSE(d.dataFolder || d.assetsFolder || d.script || d.trace);
    EXPECT_EQ(d.frames, 600);
    EXPECT_DOUBLE_EQ(d.dt, 1.0 / 60.0);
    EXPECT_EQ(d.screenWidth, 1080);
    EXPECT_EQ(d.screenHeight, 1920);
    EXPECT_EQ(d.refresh.numerator, 60u);
    EXPECT_EQ(d.refresh.denominator, 1u);
    EXPECT_EQ(d.seed, 1u);

    // In "--set=music=-1" the first equals sign ends the option's name and the second splits the
    // key from its number, giving {"music", -1}. The seed is 2^64 - 1, the largest value 64
    // unsigned bits hold, so parsing it through a signed type would fail here.
    SimArguments all = ParseSimArguments({"--data", "d", "--assets=a", "--frames", "5", "--dt", "0.25", "--screen",
                                          "720x1280", "--refresh", "120000/1001", "--seed", "18446744073709551615",
                                          "--set", "level=3", "--set=music=-1", "--script", "s.json", "--trace", "-"});
    ASSERT_TRUE(all.ok) << all.error;
    const SimOptions& o = all.options;
    EXPECT_EQ(*o.dataFolder, "d");
    EXPECT_EQ(*o.assetsFolder, "a");
    EXPECT_EQ(o.frames, 5);
    EXPECT_EQ(o.dt, 0.25);
    EXPECT_EQ(o.screenWidth, 720);
    EXPECT_EQ(o.screenHeight, 1280);
    // The rate is kept as the two integers given: 120000/1001 is about 119.88 Hz, which a single
    // whole number could not hold.
    EXPECT_EQ(o.refresh.numerator, 120000u);
    EXPECT_EQ(o.refresh.denominator, 1001u);
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    // Settings are compared as a list, so the order in which they were given counts as well.
    EXPECT_EQ(o.settings, (std::vector<std::pair<std::string, int>>{{"level", 3}, {"music", -1}}));
    EXPECT_EQ(*o.script, "s.json");
    EXPECT_EQ(*o.trace, "-");

    // A denominator of 0 is handed on as it is.
    EXPECT_EQ(ParseSimArguments({"--refresh", "60/0"}).options.refresh.denominator, 0u);
}

TEST(SimOptionsTest, BadArgumentsGiveOneLineReasons) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // Most rows sit at an edge: 0 is just below the least frame count, 99999999999 does not fit a
    // 32-bit int, 0.2501 is just over the longest step, and "12x" starts with a valid number but
    // has text left over. "nan" needs its own row because every ordered comparison with it is
    // false, so a check written as "too small or too large" would let it through.
    const Case cases[] = {
        {{"--frames", "0"}, "--frames needs a whole number of at least 1, not \"0\""},
        {{"--frames", "12x"}, "--frames needs a whole number of at least 1, not \"12x\""},
        {{"--frames", "99999999999"}, "--frames needs a whole number of at least 1, not \"99999999999\""},
        {{"--dt", "0"}, "--dt needs seconds above 0 and at most 0.25, not \"0\""},
        {{"--dt", "0.2501"}, "--dt needs seconds above 0 and at most 0.25, not \"0.2501\""},
        {{"--dt", "nan"}, "--dt needs seconds above 0 and at most 0.25, not \"nan\""},
        {{"--screen", "1080"}, "--screen needs WIDTHxHEIGHT in pixels, not \"1080\""},
        {{"--screen", "0x100"}, "--screen needs WIDTHxHEIGHT in pixels, not \"0x100\""},
        {{"--refresh", "60"}, "--refresh needs NUMERATOR/DENOMINATOR, not \"60\""},
        {{"--refresh", "-60/1"}, "--refresh needs NUMERATOR/DENOMINATOR, not \"-60/1\""},
        {{"--seed", "-1"}, "--seed needs a whole number, not \"-1\""},
        {{"--set", "level"}, "--set needs KEY=INTEGER, not \"level\""},
        {{"--set", "=3"}, "--set needs KEY=INTEGER, not \"=3\""},
        {{"--set", "level=1.5"}, "--set needs KEY=INTEGER, not \"level=1.5\""},
        {{"--trace"}, "--trace needs a value"},
        {{"--data", ""}, "--data needs a folder"},
        {{"--replay", ""}, "--replay needs a recording"},
        {{"--replay", "r.jsonl", "--frames", "5"}, "--frames cannot be given with --replay: the recording says it"},
        {{"--script=s.json", "--replay", "r.jsonl"}, "--script cannot be given with --replay: the recording says it"},
        {{"--frame", "3"}, "unknown argument \"--frame\" (try --help)"},
        {{"600"}, "unknown argument \"600\" (try --help)"},
        // A reason stays one line whatever the argument holds.
        {{"--frames", "1\n2"}, "--frames needs a whole number of at least 1, not \"1\\x0a2\""},
        {{"--screen", "a\"b\\c\t"}, "--screen needs WIDTHxHEIGHT in pixels, not \"a\\\"b\\\\c\\x09\""},
    };
    for (const Case& c : cases) {
        SimArguments r = ParseSimArguments(c.args);
        EXPECT_FALSE(r.ok) << c.error;
        // The rejected value is quoted in escaped form: a quote or backslash gets a backslash
        // before it, and a tab becomes \x09.
        EXPECT_EQ(r.error, c.error);
    }
}
