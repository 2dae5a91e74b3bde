// The program's own trigonometric functions: accurate, right at the edges, and the ones linked.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tc {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kPi = 3.14159265358979323846;

TEST(PortableMath, AgreesWithExtendedPrecisionToAboutAUnitInTheLastPlace) {
  double worst[7] = {};
  for (int i = -20000; i <= 20000; ++i) {
    double x = i * 0.00137;
    double u = i / 20000.0;
    double far = x * 1000;
    long double X = x;
    long double U = u;
    long double Far = far;
    double errors[7] = {
        static_cast<double>(std::fabs(std::sin(x) - sinl(X))),
        static_cast<double>(std::fabs(std::cos(x) - cosl(X))),
        static_cast<double>(std::fabs(std::atan(x) - atanl(X))),
        static_cast<double>(std::fabs(std::atan2(x, 0.7) - atan2l(X, 0.7L))),
        static_cast<double>(std::fabs(std::asin(u) - asinl(U))),
        static_cast<double>(std::fabs(std::acos(u) - acosl(U))),
        // Far from zero the reduction by pi / 2 must hold up too.
        static_cast<double>(std::fabs(std::sin(far) - sinl(Far))),
    };
    for (int k = 0; k < 7; ++k) worst[k] = std::max(worst[k], errors[k]);
  }
  for (double error : worst) EXPECT_LT(error, 1e-15);
}

TEST(PortableMath, EdgesFollowTheCLibrarysRules) {
  struct Case {
    const char* what;
    double got;
    double expected;
  };
  for (Case c :
       {Case{"atan2(+0, +0)", std::atan2(0.0, 0.0), 0.0}, Case{"atan2(+0, -0)", std::atan2(0.0, -0.0), kPi},
        Case{"atan2(-0, -1)", std::atan2(-0.0, -1.0), -kPi}, Case{"atan2(1, 0)", std::atan2(1.0, 0.0), kPi / 2},
        Case{"atan2(-1, 0)", std::atan2(-1.0, 0.0), -kPi / 2},
        Case{"atan2(inf, -inf)", std::atan2(kInf, -kInf), 3 * kPi / 4},
        Case{"atan2(-1, -inf)", std::atan2(-1.0, -kInf), -kPi}, Case{"atan(inf)", std::atan(kInf), kPi / 2},
        Case{"acos(1)", std::acos(1.0), 0.0}, Case{"acos(-1)", std::acos(-1.0), kPi},
        Case{"asin(-1)", std::asin(-1.0), -kPi / 2}, Case{"cos(0)", std::cos(0.0), 1.0}}) {
    EXPECT_NEAR(c.got, c.expected, 1e-15) << c.what;
  }
  EXPECT_TRUE(std::signbit(std::sin(-0.0)));
  for (double nan : {std::sin(kInf), std::cos(-kInf), std::asin(1.5), std::acos(-2.0), std::atan2(NAN, 1.0)}) {
    EXPECT_TRUE(std::isnan(nan));
  }
}

// The C library rounds these floats the other way; the program's own functions round them to the
// nearest float, which also shows that theirs are the definitions the program calls.
TEST(PortableMath, FloatsRoundOnceFromDouble) {
  // Held in volatiles so that the compiler cannot work them out itself.
  volatile float x = 0x1.1649p-1f;
  volatile float y1 = -0x1.6a4f08p+1f;
  volatile float y2 = 0x1.af8d8p-1f;
  EXPECT_EQ(std::sin(x), 0x1.08c8c8p-1f);
  EXPECT_EQ(std::atan2(y1, 1.5f), -0x1.155f84p+0f);
  EXPECT_EQ(std::atan2(y2, 1.5f), 0x1.061deap-1f);
}

}  // namespace
}  // namespace tc
