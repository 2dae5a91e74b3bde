/*
 * Checks that the analytics, publisher and haptics services each turn a call into one journal
 * entry with the right fields. The three services share one EventJournal, and each case makes a
 * single call on one of them through a stored function. The test then reads the entry back and
 * compares it whole with the expected JSON, so a missing, extra or renamed field fails.
 */
#include "engine/platform/sdk.h"

#include "engine/platform/event_journal.h"
#include "engine/platform/log.h"

#include <gtest/gtest.h>

#include <functional>

namespace tc {
namespace {

struct JournalCase {
  const char* name;
  // Takes all three services so that cases for different ones fit a single table; a case ignores
  // those it does not need.
  std::function<void(JournalAnalytics&, JournalPublisher&, JournalHaptics&)> call;
  nlohmann::json expected;  // the entry without its stamp
  friend std::ostream& operator<<(std::ostream& out, const JournalCase& c) { return out << c.name; }
};

class JournalSdkTest : public testing::TestWithParam<JournalCase> {};

TEST_P(JournalSdkTest, RecordsOneEntryPerCall) {
  Logger log;
  EventJournal journal(log);
  JournalAnalytics analytics(journal);
  JournalPublisher publisher(journal);
  JournalHaptics haptics(journal);

  GetParam().call(analytics, publisher, haptics);

  // An assertion rather than an expectation, because the next line indexes the first entry and
  // must not run on an empty journal.
  ASSERT_EQ(journal.Entries().size(), 1u);
  nlohmann::json entry = journal.Entries()[0];
  // The stamp is dropped before the comparison, as it belongs to the moment of the call and not to
  // the case.
  entry.erase("time");
  entry.erase("frame");
  EXPECT_EQ(entry, GetParam().expected);
}

using J = nlohmann::json;

INSTANTIATE_TEST_SUITE_P(
    Calls, JournalSdkTest,
    testing::Values(
        JournalCase{"AnalyticsInitialize", [](auto& analytics, auto&, auto&) { analytics.Initialize(); },
                    J{{"service", "analytics"}, {"event", "initialize"}}},
        JournalCase{"AnalyticsFail",
                    [](auto& analytics, auto&, auto&) { analytics.ProgressionEvent(ProgressionStatus::Fail, "0007"); },
                    J{{"service", "analytics"}, {"event", "progression"}, {"status", "fail"}, {"progression", "0007"}}},
        JournalCase{"PublisherStart", [](auto&, auto& publisher, auto&) { publisher.LevelStarted("7", true, "", ""); },
                    J{{"service", "publisher"},
                      {"event", "levelStart"},
                      {"levelId", "7"},
                      {"measureFrameRate", true},
                      {"skin", ""},
                      {"gameType", ""}}},
        JournalCase{"PublisherLose",
                    [](auto&, auto& publisher, auto&) { publisher.LevelFinished("12", LevelResult::Lose, "", "", ""); },
                    J{{"service", "publisher"},
                      {"event", "levelFinished"},
                      {"levelId", "12"},
                      {"result", "lose"},
                      {"reason", ""},
                      {"enemy", ""},
                      {"gameType", ""}}},
        JournalCase{"HapticsFailure", [](auto&, auto&, auto& haptics) { haptics.Pulse(HapticType::Failure); },
                    J{{"service", "haptics"}, {"event", "pulse"}, {"type", "failure"}}}),
    [](const testing::TestParamInfo<JournalCase>& info) { return info.param.name; });

}  // namespace
}  // namespace tc
