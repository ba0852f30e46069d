#include "Mathf.h"

#include <limits>

namespace {
// pi/2 in three parts: the first two have 33 significant bits, so n times either is exact
// for the quadrant counts the reduction below handles.
constexpr double kHalfPi1 = 0x1.921fb54400000p+0;
constexpr double kHalfPi2 = 0x1.0b4611a600000p-34;
constexpr double kHalfPi3 = 0x1.3198a2e037073p-69;
constexpr double kTwoOverPi = 0.6366197723675814;
constexpr double kPiHi = 3.141592653589793, kPiLo = 1.2246467991473532e-16;
constexpr double kHalfPiHi = 1.5707963267948966, kHalfPiLo = 6.123233995736766e-17;
// Beyond this the three-part reduction loses exactness; such angles never come from play.
constexpr double kReduceLimit = 1048576.0 * kHalfPi1;

// sin and cos on [-pi/4, pi/4]: Taylor series far past double precision there.
double SinKernel(double r) {
    double z = r * r;
    double p = -1.0 / 6 +
               z * (1.0 / 120 +
                    z * (-1.0 / 5040 +
                         z * (1.0 / 362880 +
                              z * (-1.0 / 39916800 +
                                   z * (1.0 / 6227020800 +
                                        z * (-1.0 / 1307674368000 +
                                             z * (1.0 / 355687428096000 +
                                                  z * (-1.0 / 121645100408832000 +
                                                       z * (1.0 / 51090942171709440000.0)))))))));
    return r + r * z * p;
}

double CosKernel(double r) {
    double z = r * r;
    double p = 1.0 / 24 +
               z * (-1.0 / 720 +
                    z * (1.0 / 40320 +
                         z * (-1.0 / 3628800 +
                              z * (1.0 / 479001600 +
                                   z * (-1.0 / 87178291200 +
                                        z * (1.0 / 20922789888000 +
                                             z * (-1.0 / 6402373705728000 +
                                                  z * (1.0 / 2432902008176640000.0))))))));
    return 1.0 - (0.5 * z - z * z * p);
}

// x = n pi/2 + r with |r| <= about pi/4; returns n mod 4.
int ReduceHalfPi(double x, double& r) {
    if (std::fabs(x) > kReduceLimit) x = std::fmod(x, 4 * kHalfPi1);  // exact, if coarse
    double n = std::nearbyint(x * kTwoOverPi);
    r = ((x - n * kHalfPi1) - n * kHalfPi2) - n * kHalfPi3;
    return static_cast<int>(static_cast<long long>(n) & 3);
}

// atan(k/16), k = 0..16.
constexpr double kAtanSixteenths[17] = {
    0.0,
    0.06241880999595735,
    0.12435499454676144,
    0.18534794999569476,
    0.24497866312686414,
    0.3028848683749714,
    0.35877067027057225,
    0.4124104415973873,
    0.4636476090008061,
    0.5123894603107377,
    0.5585993153435624,
    0.6022873461349642,
    0.6435011087932844,
    0.6823165548747481,
    0.7188299996216245,
    0.7531512809621944,
    0.7853981633974483,
};

// atan(t) for t in [0, 1]: from the nearest sixteenth a, atan(t) = atan(a) + atan(u) with
// u = (t - a) / (1 + t a), |u| < 1/32, where seven terms of the series suffice.
double AtanUnit(double t) {
    int k = static_cast<int>(t * 16 + 0.5);
    double a = k / 16.0;
    double u = (t - a) / (1 + t * a);
    double z = u * u;
    double p = 1.0 / 3 - z * (1.0 / 5 - z * (1.0 / 7 - z * (1.0 / 9 - z * (1.0 / 11 - z * (1.0 / 13)))));
    return kAtanSixteenths[k] + (u - u * z * p);
}
}  // namespace

namespace Mathf {
double Sin(double x) {
    if (!std::isfinite(x)) return x - x;
    if (x == 0) return x;  // keeps the sign of a zero
    if (std::fabs(x) <= 0.7853981633974483) return SinKernel(x);
    double r;
    switch (ReduceHalfPi(x, r)) {
        case 0: return SinKernel(r);
        case 1: return CosKernel(r);
        case 2: return -SinKernel(r);
        default: return -CosKernel(r);
    }
}

double Cos(double x) {
    if (!std::isfinite(x)) return x - x;
    if (std::fabs(x) <= 0.7853981633974483) return CosKernel(x);
    double r;
    switch (ReduceHalfPi(x, r)) {
        case 0: return CosKernel(r);
        case 1: return -SinKernel(r);
        case 2: return -CosKernel(r);
        default: return SinKernel(r);
    }
}

double Atan2(double y, double x) {
    if (std::isnan(x) || std::isnan(y)) return x + y;
    double ax = std::fabs(x), ay = std::fabs(y);
    bool left = std::signbit(x);
    double r;
    if (ay == 0) {
        r = left ? kPiHi : 0.0;
    } else if (ax == 0) {
        r = kHalfPiHi;
    } else if (std::isinf(ax)) {
        r = std::isinf(ay) ? (left ? 3 * kPiHi / 4 : kPiHi / 4) : (left ? kPiHi : 0.0);
    } else if (std::isinf(ay)) {
        r = kHalfPiHi;
    } else {
        double a = ay <= ax ? AtanUnit(ay / ax) : (kHalfPiHi - AtanUnit(ax / ay)) + kHalfPiLo;
        r = left ? (kPiHi - a) + kPiLo : a;
    }
    return std::copysign(r, y);
}

double Asin(double x) {
    if (!(std::fabs(x) <= 1)) return std::numeric_limits<double>::quiet_NaN();
    return Atan2(x, std::sqrt((1 - x) * (1 + x)));
}

double Acos(double x) {
    if (!(std::fabs(x) <= 1)) return std::numeric_limits<double>::quiet_NaN();
    return Atan2(std::sqrt((1 - x) * (1 + x)), x);
}
}  // namespace Mathf
