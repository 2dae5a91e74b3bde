// The trigonometric functions, written once for every build. The C libraries of the desktop and
// of the browser build round sines, cosines, arc tangents and the rest differently in the last
// bit for about one argument in a hundred, and a game that reads a finger on whole pixels turns
// such a bit, once in a long while, into a different move: the same seed would then play another
// game in the browser. Defining these functions here makes every caller in the program, the
// libraries we link included, get the same bits on every platform. They use only IEEE-exact
// operations (add, multiply, divide, square root), in double precision; the float versions round
// the double result once. Accuracy is about one unit in the last place of a double for the
// arguments a game meets (angles up to about a million radians).
//
// The names are the C library's own, so the linker takes these in place of the library's; this
// file includes no maths header, so that nothing here is rewritten into a call of itself.

namespace {

constexpr double kPi = 3.14159265358979311600e+00;
constexpr double kHalfPi = 1.57079632679489655800e+00;
constexpr double kSixthPi = 5.23598775598298815659e-01;
constexpr double kTwoOverPi = 6.36619772367581382433e-01;
constexpr double kSqrt3 = 1.73205080756887719318e+00;
// tan(pi / 12) = 2 - sqrt(3).
constexpr double kTanTwelfthPi = 2.67949192431122695816e-01;
// Pi / 2 in three parts of 33 bits, so that k times each part is exact for the k met here.
constexpr double kHalfPi1 = 1.57079632673412561417e+00;
constexpr double kHalfPi2 = 6.07710050630396597660e-11;
constexpr double kHalfPi3 = 2.02226624871116645580e-21;

bool IsNan(double x) { return x != x; }
bool IsInfinite(double x) { return x - x != x - x && !IsNan(x); }
double Abs(double x) { return __builtin_fabs(x); }
double CopySign(double magnitude, double sign) { return __builtin_copysign(magnitude, sign); }
double SquareRoot(double x) { return __builtin_sqrt(x); }

// sin(y) for |y| <= pi / 4: odd polynomial of degree 13.
double SinKernel(double y) {
  double z = y * y;
  double r =
      8.33333333332248946124e-03 +
      z * (-1.98412698298579493134e-04 +
           z * (2.75573137070700676789e-06 + z * (-2.50507602534068634195e-08 + z * 1.58969099521155010221e-10)));
  return y + y * z * (-1.66666666666666324348e-01 + z * r);
}

// cos(y) for |y| <= pi / 4: even polynomial of degree 14, summed so that 1 - y*y/2 loses nothing.
double CosKernel(double y) {
  double z = y * y;
  double r = z * (4.16666666666666019037e-02 +
                  z * (-1.38888888888741095749e-03 +
                       z * (2.48015872894767294178e-05 +
                            z * (-2.75573143513906633035e-07 +
                                 z * (2.08757232129817482790e-09 + z * -1.13596475577881948265e-11)))));
  double half = 0.5 * z;
  double w = 1.0 - half;
  return w + (((1.0 - w) - half) + z * r);
}

// x as k * pi / 2 + y with |y| <= pi / 4 (about); returns k mod 4.
int ReduceByHalfPi(double x, double& y) {
  double scaled = x * kTwoOverPi;
  double k = static_cast<double>(static_cast<long long>(scaled + (scaled >= 0 ? 0.5 : -0.5)));
  y = ((x - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
  return static_cast<int>(static_cast<long long>(k) & 3);
}

// sin and cos of x together, from one reduction.
void SinCos(double x, double& sine, double& cosine) {
  if (IsNan(x) || IsInfinite(x)) {
    sine = cosine = x - x;
    return;
  }
  double y = 0;
  int quadrant = ReduceByHalfPi(x, y);
  double s = SinKernel(y);
  double c = CosKernel(y);
  switch (quadrant) {
    case 0:
      sine = s, cosine = c;
      break;
    case 1:
      sine = c, cosine = -s;
      break;
    case 2:
      sine = -s, cosine = -c;
      break;
    default:
      sine = -c, cosine = s;
      break;
  }
}

// atan(t) for |t| <= tan(pi / 12): the odd series to t^31, far below a double's last place there.
double AtanSeries(double t) {
  double z = t * t;
  double sum = 0;
  for (int n = 15; n >= 1; --n) sum = z * (((n % 2) ? -1.0 : 1.0) / (2 * n + 1) + sum);
  return t + t * sum;
}

double Atan(double x) {
  if (IsNan(x)) return x;
  double a = Abs(x);
  bool inverted = a > 1;
  if (inverted) a = 1 / a;
  double angle = a > kTanTwelfthPi ? kSixthPi + AtanSeries((a * kSqrt3 - 1) / (kSqrt3 + a)) : AtanSeries(a);
  if (inverted) angle = kHalfPi - angle;
  return CopySign(angle, x);
}

double Atan2(double y, double x) {
  if (IsNan(x) || IsNan(y)) return x + y;
  if (y == 0) return (x > 0 || (x == 0 && !__builtin_signbit(x))) ? y : CopySign(kPi, y);
  if (x == 0) return CopySign(kHalfPi, y);
  if (IsInfinite(x)) {
    if (IsInfinite(y)) return CopySign(x > 0 ? kPi / 4 : 3 * kPi / 4, y);
    return CopySign(x > 0 ? 0.0 : kPi, y);
  }
  if (IsInfinite(y)) return CopySign(kHalfPi, y);
  double angle = Atan(Abs(y / x));
  if (x < 0) angle = kPi - angle;
  return CopySign(angle, y);
}

double Asin(double x) {
  if (!(Abs(x) <= 1)) return (x - x) / (x - x);
  return Atan2(x, SquareRoot((1 - x) * (1 + x)));
}

double Acos(double x) {
  if (!(Abs(x) <= 1)) return (x - x) / (x - x);
  return Atan2(SquareRoot((1 - x) * (1 + x)), x);
}

double Sin(double x) {
  double s = 0, c = 0;
  SinCos(x, s, c);
  return s;
}

double Cos(double x) {
  double s = 0, c = 0;
  SinCos(x, s, c);
  return c;
}

double Tan(double x) {
  double s = 0, c = 0;
  SinCos(x, s, c);
  return s / c;
}

}  // namespace

// Each one calls the helpers above, never another of these names: a compiler may turn
// `(float)sin(double)` into `sinf`, which would then call itself.
extern "C" {

double sin(double x) { return Sin(x); }
double cos(double x) { return Cos(x); }
double tan(double x) { return Tan(x); }
void sincos(double x, double* s, double* c) { SinCos(x, *s, *c); }
double atan(double x) { return Atan(x); }
double atan2(double y, double x) { return Atan2(y, x); }
double asin(double x) { return Asin(x); }
double acos(double x) { return Acos(x); }

float sinf(float x) { return static_cast<float>(Sin(x)); }
float cosf(float x) { return static_cast<float>(Cos(x)); }
float tanf(float x) { return static_cast<float>(Tan(x)); }
void sincosf(float x, float* s, float* c) {
  double sine = 0, cosine = 0;
  SinCos(x, sine, cosine);
  *s = static_cast<float>(sine);
  *c = static_cast<float>(cosine);
}
float atanf(float x) { return static_cast<float>(Atan(x)); }
float atan2f(float y, float x) { return static_cast<float>(Atan2(y, x)); }
float asinf(float x) { return static_cast<float>(Asin(x)); }
float acosf(float x) { return static_cast<float>(Acos(x)); }

}  // extern "C"
