// Our own trigonometry: close to the exact values (taken in long double here) across the
// ranges play uses, and the C library's answers at the special values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/core/Mathf.h"

namespace {
// Distance in units of the last place between two finite doubles of the same sign.
double UlpsApart(double got, long double exact) {
    double e = static_cast<double>(exact);
    // One step is measured at the exact value rounded to double, but the difference is taken in
    // long double, so fractions of a step count. Just above 1.0 a step is about 2.2e-16, so an
    // error of 4.4e-16 gives 2.
    double ulp = std::nextafter(std::fabs(e), std::numeric_limits<double>::infinity()) - std::fabs(e);
    // At the largest double or at infinity there is no finite step; such values count as 0 apart.
    if (ulp == 0 || !std::isfinite(ulp)) return 0;
    return static_cast<double>(std::fabs(static_cast<long double>(got) - exact) / ulp);
}

// Both functions get the same x, since widening a double to long double changes nothing. Plain
// function pointers are enough because the lambdas capture nothing.
struct Sweep {
    const char* name;
    double from, to;
    double (*ours)(double);
    long double (*exact)(long double);
};

TEST(MathfTrig, DoubleFormsStayWithinThreeUlpsOverASweep) {
    // Sin appears twice: a dense pass around zero and a wide one out to 1e5, which is about 15,900
    // full turns.
    const Sweep sweeps[] = {
        {"Sin", -40.0, 40.0, [](double x) { return Mathf::Sin(x); }, [](long double x) { return sinl(x); }},
        {"Cos", -40.0, 40.0, [](double x) { return Mathf::Cos(x); }, [](long double x) { return cosl(x); }},
        {"Sin", -1e5, 1e5, [](double x) { return Mathf::Sin(x); }, [](long double x) { return sinl(x); }},
        {"Asin", -1.0, 1.0, [](double x) { return Mathf::Asin(x); }, [](long double x) { return asinl(x); }},
        {"Acos", -1.0, 1.0, [](double x) { return Mathf::Acos(x); }, [](long double x) { return acosl(x); }},
        {"Atan2(x, 1)", -8.0, 8.0, [](double x) { return Mathf::Atan2(x, 1.0); }, [](long double x) { return atan2l(x, 1.0L); }},
        {"Atan2(1, x)", -8.0, 8.0, [](double x) { return Mathf::Atan2(1.0, x); }, [](long double x) { return atan2l(1.0L, x); }},
        {"Atan2(-3, x)", -100.0, 100.0, [](double x) { return Mathf::Atan2(-3.0, x); }, [](long double x) { return atan2l(-3.0L, x); }},
    };
    const int n = 200001;
    for (const Sweep& s : sweeps) {
        double worst = 0, worstAt = 0;
        for (int i = 0; i < n; ++i) {
            // The 0.37 keeps samples off the ends and off zero; with 0.5 the middle one, i =
            // 100000, would land on exactly 0.
            double x = s.from + (s.to - s.from) * (i + 0.37) / n;
            long double exact = s.exact(x);
            // Near a zero of the function the relative measure means nothing: bound it absolutely.
            double u = std::fabs(static_cast<double>(exact)) < 1e-3 ? std::fabs(s.ours(x) - static_cast<double>(exact)) / 1e-19
                                                                    : UlpsApart(s.ours(x), exact);
            if (u > worst) worst = u, worstAt = x;
        }
        // For results under 1e-3 the error was divided by 1e-19, so there this limit means 3e-19;
        // elsewhere it means three steps.
        EXPECT_LE(worst, 3.0) << s.name << " on [" << s.from << ", " << s.to << "] at " << worstAt;
    }
}

TEST(MathfTrig, FloatFormsAreTheDoubleResultRoundedOnce) {
    for (int i = 0; i < 100000; ++i) {
        float x = -1 + 2 * (i + 0.5f) / 100000;
        EXPECT_EQ(Mathf::Acos(x), static_cast<float>(Mathf::Acos(double(x))));
        float a = 20 * x;
        EXPECT_EQ(Mathf::Sin(a), static_cast<float>(Mathf::Sin(double(a))));
        // Within one float step of the C library's answer.
        EXPECT_LE(std::fabs(Mathf::Sin(a) - std::sin(a)), std::fabs(std::nextafter(std::sin(a), 2.0f) - std::sin(a)) * 1.01f);
    }
}

TEST(MathfTrig, SpecialValuesFollowTheCLibrary) {
    const double inf = std::numeric_limits<double>::infinity();
    // The pairs cover signed zeros, infinities, the subnormal 1e-310, and 1e300 with 1e-300, whose
    // quotient overflows a double.
    struct Case {
        double y, x;
    } cases[] = {{0.0, 1.0}, {-0.0, 1.0}, {0.0, -1.0}, {-0.0, -1.0}, {0.0, 0.0}, {-0.0, 0.0},
                 {0.0, -0.0}, {-0.0, -0.0}, {1.0, 0.0}, {-1.0, -0.0}, {inf, inf}, {inf, -inf},
                 {-inf, inf}, {-inf, -inf}, {1.0, inf}, {1.0, -inf}, {-1.0, -inf}, {inf, 1.0},
                 {-inf, -2.0}, {1e-310, 1.0}, {1.0, 1e-310}, {1e300, 1e-300}, {-1.0, -1.0}};
    for (const Case& c : cases) {
        double ours = Mathf::Atan2(c.y, c.x), lib = std::atan2(c.y, c.x);
        // Near pi neighbouring doubles lie about 4.4e-16 apart, so there this limit allows no
        // difference at all.
        EXPECT_NEAR(ours, lib, 4e-16) << "Atan2(" << c.y << ", " << c.x << ")";
        // 0.0 and -0.0 compare equal, so only the sign bit tells the results for (0.0, 1.0) and
        // (-0.0, 1.0) apart.
        EXPECT_EQ(std::signbit(ours), std::signbit(lib)) << "Atan2(" << c.y << ", " << c.x << ")";
    }
    EXPECT_TRUE(std::isnan(Mathf::Atan2(std::nan(""), 1.0)));
    EXPECT_TRUE(std::isnan(Mathf::Sin(inf)));
    EXPECT_TRUE(std::isnan(Mathf::Cos(-inf)));
    // Just past 1 the result is NaN, not a value clamped to 0, so a caller whose input may round
    // past 1 has to clamp it first.
    EXPECT_TRUE(std::isnan(Mathf::Acos(1.0000001)));
    EXPECT_TRUE(std::isnan(Mathf::Asin(-2.0)));
    EXPECT_EQ(Mathf::Acos(1.0), 0.0);
    EXPECT_EQ(Mathf::Acos(-1.0), std::acos(-1.0));
    EXPECT_EQ(Mathf::Asin(1.0), std::asin(1.0));
    EXPECT_TRUE(std::signbit(Mathf::Sin(-0.0)));
    EXPECT_EQ(Mathf::Cos(0.0), 1.0);
    EXPECT_EQ(Mathf::Cos(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Hypot(3.0f, 4.0f), 5.0f);
}
}  // namespace
