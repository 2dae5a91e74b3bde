// Text timers, the counting number and short number texts, with a pinned decimal separator.
#include <limits>

#include "engine/ui/ui_text.h"
#include "game/tween/number_format.h"
#include "tween_fixture.h"

namespace tc {
namespace {

// Adds labels to write on and a way to swap the whole engine for one with a chosen decimal
// separator. Tests that don't swap it use the runner built by the base fixture.
class TimersAndNumbers : public TweenFixture {
 protected:
  UiText& NewText() { return NewObject("Label").AddComponent<UiText>(); }
  // The separator comes from the services the engine was handed; tests pin it.
  void UseSeparator(const char* separator) {
    RunnerOptions options;
    options.frameSeconds = kFrame;
    options.decimalSeparator = separator;
    // Replacing the runner destroys the old engine with its objects, so call this before making
    // labels or starting routines. The host pointer has to be renewed at once, and the extra step
    // repeats the base fixture's warm-up frame.
    runner = std::make_unique<HeadlessRunner>(options);
    host = &GetEngine().CreateObject("Host").AddComponent<RoutineHost>();
    runner->Step();
  }
};

TEST_F(TimersAndNumbers, ReloadingTimerCountsDownInTenthsAndKeepsItsLastValue) {
  UiText& text = NewText();
  RoutineHandle handle = Start(VexaLibrary::ReloadingTimer(text, 1.0f));
  // Written inside Start, so the full time is visible before the first frame passes.
  EXPECT_EQ(text.Text(), "1.0");
  Step(7);
  // 1 − 7/64 = 0.890625.
  EXPECT_EQ(text.Text(), "0.9");
  Step(56);
  // The 64th step shows 1 − 63/64 = 0.015625; then the time is used up.
  EXPECT_EQ(text.Text(), "0.0");
  Step();
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_EQ(text.Text(), "0.0");
}

TEST_F(TimersAndNumbers, TimersUseThePlayersDecimalSeparator) {
  UseSeparator(",");
  UiText& first = NewText();
  UiText& second = NewText();
  // The empty third reference has to be passed over without ending the routine or disturbing the
  // other two labels.
  Start(VexaLibrary::ReloadingTimers({first, second, Ref<UiText>()}, 2.5f));
  EXPECT_EQ(first.Text(), "2,5");
  EXPECT_EQ(second.Text(), "2,5");
  // Takes the separator as an argument instead of asking the engine: 12345 / 1000 = 12.345, cut to
  // one decimal.
  EXPECT_EQ(VexaLibrary::NumberToExponent(12345, ","), "12,3K");
}

TEST_F(TimersAndNumbers, ReloadingTimersEndWhenNoTextIsLeft) {
  UiText& only = NewText();
  RoutineHandle handle = Start(VexaLibrary::ReloadingTimers({only}, 5));
  Destroy(only.GetGameObject());
  // The label goes at the end of the first frame, so the routine can find it gone only in the
  // second.
  Step(2);
  EXPECT_FALSE(handle.IsRunning());
}

TEST_F(TimersAndNumbers, TimeToTextShowsMinutesAndSeconds) {
  struct Case {
    float seconds;
    const char* shown;
  };
  // 59.9996 carries into the minute while 59.4 stays at 59. 3725 s is 1 h 2 min 5 s: hours are
  // dropped, not added to the minutes.
  const Case cases[] = {{125, "02:05"}, {59.9996f, "01:00"}, {59.4f, "00:59"}, {3599, "59:59"}, {3725, "02:05"}};
  for (const Case& c : cases) {
    UiText& text = NewText();
    Start(VexaLibrary::TimeToText(text, c.seconds));
    EXPECT_EQ(text.Text(), c.shown) << c.seconds;
  }
  EXPECT_EQ(FormatClock(-65), "-01:05");
}

TEST_F(TimersAndNumbers, ChangeNumberSmoothCountsTheExactSequence) {
  GameObject& label = NewObject("Money");
  UiText& text = label.AddComponent<UiText>();
  std::vector<std::string> shown;
  RoutineHandle handle = Start(VexaLibrary::ChangeNumberSmooth(label, 0, 100, 10, "$"));
  shown.push_back(text.Text());
  while (handle.IsRunning()) {
    Step();
    // Only changes are recorded, so this pins the order of the values, not how many frames each
    // one stays.
    if (text.Text() != shown.back()) shown.push_back(text.Text());
  }
  // ASSERT stops the test on a wrong count, before the indexing below could run past the end.
  ASSERT_EQ(shown.size(), 22u);
  // The values fit adding a tenth of the remaining distance plus 1, keeping the fraction and
  // showing the whole part: 11, 20.9, 29.81, 37.83, 45.05. Near the end 97.96 would lead to 99.17,
  // but 100 is shown instead.
  EXPECT_EQ(shown[0], "11$");
  EXPECT_EQ(shown[1], "20$");
  EXPECT_EQ(shown[2], "29$");
  EXPECT_EQ(shown[3], "37$");
  EXPECT_EQ(shown[4], "45$");
  EXPECT_EQ(shown[19], "96$");
  EXPECT_EQ(shown[20], "97$");
  EXPECT_EQ(shown[21], "100$");
}

TEST_F(TimersAndNumbers, ChangeNumberSmoothEdgeCases) {
  GameObject& label = NewObject("Money");
  UiText& text = label.AddComponent<UiText>();
  text.SetText("kept");
  // Equal ends write nothing.
  EXPECT_FALSE(Start(VexaLibrary::ChangeNumberSmooth(label, 5, 5, 10, "")).IsRunning());
  EXPECT_EQ(text.Text(), "kept");
  // Counting down lands on the end too.
  RoutineHandle down = Start(VexaLibrary::ChangeNumberSmooth(label, 100, -3, 4, ""));
  while (down.IsRunning()) Step();
  EXPECT_EQ(text.Text(), "-3");
  // A divisor below 1 counts as 1: the first step goes all the way.
  for (int del : {0, -5}) {
    Start(VexaLibrary::ChangeNumberSmooth(label, 0, 1000, del, " coins"));
    EXPECT_EQ(text.Text(), "1000 coins");
  }
}

TEST_F(TimersAndNumbers, NumberToExponentTable) {
  struct Case {
    float i;
    const char* text;
  };
  // Shortening starts above 1000, so 1000 itself stays whole, and negative numbers are left long.
  // The suffix is picked before rounding, which is why 999990 gives 1000.0K and not 1.0M. Past Q
  // the division by thousands goes on without a suffix: 5e18 shows 5.0.
  const Case cases[] = {
      {999, "999"},     {1000, "1000"},  {1001, "1.0K"}, {12345, "12.3K"}, {1234567, "1.2M"},
      {2.5e9f, "2.5B"}, {3e15f, "3.0Q"}, {5e18f, "5.0"}, {-5000, "-5000"}, {999990, "1000.0K"},
      {999.5f, "1000"}, {0.4f, "0"},     {-0.4f, "0"},   {1250, "1.3K"},
  };
  for (const Case& c : cases) EXPECT_EQ(VexaLibrary::NumberToExponent(c.i, "."), c.text) << c.i;
  EXPECT_EQ(VexaLibrary::NumberToExponent(std::numeric_limits<float>::infinity(), "."), "Infinity");
  EXPECT_EQ(VexaLibrary::NumberToExponent(std::numeric_limits<float>::quiet_NaN(), "."), "NaN");
  EXPECT_EQ(VexaLibrary::NumberToExponent(std::numeric_limits<float>::max(), "."), "340.3");
}

TEST(NumberFormat, FixedDecimalsRoundHalvesAwayFromZero) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  };
  // 0.25 and 2.5 are exact in binary, so they are true halves. A negative value that rounds to
  // zero loses its sign, and 1e20 is beyond a 64-bit integer yet keeps all its digits.
  const Case cases[] = {{0.25, 1, "0.3"}, {-0.25, 1, "-0.3"}, {2.5, 0, "3"},
                        {0.04, 1, "0.0"}, {-0.04, 1, "0.0"},  {1e20, 0, "100000000000000000000"},
                        {7, 1, "7.0"}};
  for (const Case& c : cases) EXPECT_EQ(FormatFixed(c.value, c.decimals, "."), c.text) << c.value;
  // The separator may be longer than one byte. The expected literal is split because a hex escape
  // takes in every hex digit after it, so a 1 right behind \xAB would become part of the escape.
  EXPECT_EQ(FormatFixed(3.14159, 1, "\xD9\xAB"),
            "3\xD9\xAB"
            "1");
}

}  // namespace
}  // namespace tc
