// VexaLibrary: count-down texts, the minutes:seconds clock, the counting number and short numbers.
#include <cmath>

#include "engine/core/engine.h"
#include "engine/ui/ui_text.h"
#include "game/tween/number_format.h"
#include "game/tween/vexa_library.h"

namespace tc {

namespace {

const std::string& DecimalSeparator(const Behaviour& owner) { return owner.GetEngine().GetServices().decimalSeparator; }

}  // namespace

Routine VexaLibrary::ReloadingTimer(Ref<UiText> s, float time) {
  Behaviour& owner = co_await CurrentBehaviour{};
  const Time& clock = owner.GetEngine().GetTime();
  // The text keeps the last positive value it showed.
  while (time > 0) {
    UiText* text = s.Get();
    if (!text) co_return;
    text->SetText(FormatFixed(time, 1, DecimalSeparator(owner)));
    time -= clock.deltaTime;
    co_await NextFrame{};
  }
}

Routine VexaLibrary::ReloadingTimers(std::vector<Ref<UiText>> s, float time) {
  Behaviour& owner = co_await CurrentBehaviour{};
  const Time& clock = owner.GetEngine().GetTime();
  while (time > 0) {
    std::string shown = FormatFixed(time, 1, DecimalSeparator(owner));
    // The texts still there go on counting; with none left there is nothing to do.
    bool anyLeft = false;
    for (const Ref<UiText>& entry : s) {
      UiText* text = entry.Get();
      if (!text) continue;
      text->SetText(shown);
      anyLeft = true;
    }
    if (!anyLeft) co_return;
    time -= clock.deltaTime;
    co_await NextFrame{};
  }
}

Routine VexaLibrary::TimeToText(Ref<UiText> s, float time) {
  Behaviour& owner = co_await CurrentBehaviour{};
  const Time& clock = owner.GetEngine().GetTime();
  while (time > 0) {
    UiText* text = s.Get();
    if (!text) co_return;
    text->SetText(FormatClock(time));
    time -= clock.deltaTime;
    co_await NextFrame{};
  }
}

Routine VexaLibrary::ChangeNumberSmooth(Ref<GameObject> t, float from, float to, int del, std::string add) {
  // A divisor below 1 would never land (or divide by zero); it counts as 1.
  float divisor = static_cast<float>(del < 1 ? 1 : del);
  UiText* text = t ? t->GetComponent<UiText>() : nullptr;
  Ref<UiText> target = text;
  // Each frame covers 1/del of the remaining distance plus one unit, and lands exactly on `to`.
  while (from != to) {
    UiText* live = target.Get();
    if (!live) co_return;
    float step = std::abs(to - from) / divisor;
    from = from > to ? from - step - 1 : from + step + 1;
    if (std::abs(to - from) < 2) from = to;
    live->SetText(FormatFixed(std::trunc(from), 0, "") + add);
    co_await NextFrame{};
  }
}

std::string VexaLibrary::NumberToExponent(float i, std::string_view decimalSeparator) {
  // Not a number or endless: there is no exponent to take.
  if (i <= 1000 || !std::isfinite(i)) return FormatFixed(i, 0, decimalSeparator);
  double value = i;
  int e = static_cast<int>(std::floor(std::log10(std::abs(value))));
  double mantissa = value / std::pow(10.0, e - e % 3);
  std::string text = FormatFixed(mantissa, 1, decimalSeparator);
  static constexpr const char* kSuffixes[] = {"K", "M", "B", "T", "Q"};
  int k = (e - 3) / 3;
  if (k < 5) text += kSuffixes[k];
  return text;
}

}  // namespace tc
