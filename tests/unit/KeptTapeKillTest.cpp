// SIGKILL at any moment while lines are keyed: the next start restores a
// prefix of what was keyed (each line as keyed, in order, nothing torn, no
// damage), every line keyed before KeepNow last returned among them, and
// the earlier runs as they were.  Each round is a child process keying into
// the same journal until the parent kills it.  A seed drives the amounts,
// the bursts of keys, where KeepNow is called and the moment of the kill:
// SEED=n in the environment runs another sequence, or repeats one that
// failed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "KeptTape.h"
#include "Tape.h"
#include "TapeJournal.h"

namespace zumivo {
namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 100;
// A report from the child: how many lines it has keyed, with this bit set
// when KeepNow had returned after the last of them.
constexpr std::uint32_t kConfirmed = 1u << 31;

std::uint64_t Seed() {
  const char* given = std::getenv("SEED");
  return given && *given ? std::strtoull(given, nullptr, 10) : 20261218;
}

// What one round keys: its lines in bursts typed back to back, the bursts
// after which it waits for KeepNow, and after how many lines it is killed.
struct Round {
  std::vector<TapeLine> lines;
  std::vector<std::size_t> bursts;
  std::vector<bool> keptNow;
  std::size_t killAfter = 0;
};

Round PlanRound(std::mt19937_64& random) {
  static constexpr TapeMark kMarks[] = {TapeMark::Add, TapeMark::Subtract, TapeMark::Total,
                                        TapeMark::Multiply};
  Round round;
  const std::size_t total = 1 + random() % 3000;
  for (std::size_t i = 0; i < total; ++i) {
    const double amount =
        static_cast<double>(static_cast<std::int64_t>(random() % 2000001) - 1000000) / 100;
    round.lines.push_back({amount, kMarks[random() % std::size(kMarks)]});
  }
  for (std::size_t keyed = 0; keyed < total;) {
    const std::size_t burst = std::min<std::size_t>(1 + random() % 300, total - keyed);
    round.bursts.push_back(burst);
    round.keptNow.push_back(random() % 4 == 0);
    keyed += burst;
  }
  round.killAfter = 1 + random() % total;
  return round;
}

// The child: keys the round's lines as the window's calculator would,
// reporting after each burst, and waits to be killed.
[[noreturn]] void KeyRound(const std::string& folder, std::int64_t startedAt, const Round& round,
                           int report) {
  KeptTapeOptions options;
  options.startedAt = startedAt;
  // A SIGKILL loses nothing the kernel has been handed: syncing matters
  // only for a power cut, and would load the disk for nothing here.
  options.sync = false;
  KeptTape kept(folder, options);
  if (kept.Open().notKept != NotKept::No) _exit(5);
  Tape tape;
  kept.Follow(tape);
  std::uint32_t keyed = 0;
  for (std::size_t burst = 0; burst < round.bursts.size(); ++burst) {
    for (std::size_t i = 0; i < round.bursts[burst]; ++i, ++keyed)
      tape.Append(round.lines[keyed].amount, round.lines[keyed].mark);
    std::uint32_t said = keyed;
    if (round.keptNow[burst]) {
      kept.KeepNow();
      said |= kConfirmed;
    }
    if (::write(report, &said, sizeof said) != sizeof said) _exit(6);
  }
  for (;;) ::pause();
}

std::string Describe(const std::vector<TapeLine>& lines) {
  std::string out;
  for (const TapeLine& line : lines)
    out += " " + std::to_string(line.amount) + "/" + std::to_string(static_cast<int>(line.mark));
  return out;
}

bool SameLines(const std::vector<TapeLine>& a, const std::vector<TapeLine>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
    return x.amount == y.amount && x.mark == y.mark;
  });
}

TEST(KeptTapeKill, EachStartAfterSigkillRestoresAPrefixOfWhatWasKeyed) {
  const std::uint64_t seed = Seed();
  std::cout << "SEED=" << seed << "\n";
  char pattern[] = "/tmp/zumivo-kill-XXXXXX";
  const std::string root = mkdtemp(pattern);
  const std::string folder = root + "/state/zumivo";
  std::mt19937_64 random(seed);
  std::vector<KeptRun> kept;  // what every earlier round left on disk
  int cutShort = 0;           // rounds whose kill found keyed lines not yet written
  for (int number = 0; number < kRounds && !::testing::Test::HasFailure(); ++number) {
    const Round round = PlanRound(random);
    SCOPED_TRACE("SEED=" + std::to_string(seed) + " round " + std::to_string(number) + ": " +
                 std::to_string(round.lines.size()) + " lines, killed after " +
                 std::to_string(round.killAfter));
    const std::int64_t startedAt = 1000 + number;
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(report[0]);
      KeyRound(folder, startedAt, round, report[1]);
    }
    ::close(report[1]);
    // Killed as soon as it says it has keyed killAfter lines, while it
    // keys on; whatever it had confirmed before it died counts.
    std::size_t keyed = 0, confirmed = 0, keyedAtKill = 0;
    bool killed = false;
    std::uint32_t said = 0;
    while (::read(report[0], &said, sizeof said) == sizeof said) {
      keyed = said & ~kConfirmed;
      if (said & kConfirmed) confirmed = keyed;
      if (!killed && keyed >= round.killAfter) {
        ::kill(child, SIGKILL);
        killed = true;
        keyedAtKill = keyed;
      }
    }
    ::close(report[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(killed) << "the child ended before it was killed, status " << status;
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

    KeptTapeOptions options;
    options.startedAt = 5000 + number;
    options.sync = false;
    KeptTape next(folder, options);
    const RestoredTape restored = next.Open();
    ASSERT_EQ(restored.damage, "");
    ASSERT_EQ(restored.notKept, NotKept::No) << restored.error;
    ASSERT_GE(restored.runs.size(), kept.size());
    ASSERT_LE(restored.runs.size(), kept.size() + 1);
    for (std::size_t run = 0; run < kept.size(); ++run) {
      EXPECT_EQ(restored.runs[run].startedAt, kept[run].startedAt) << "run " << run;
      EXPECT_TRUE(SameLines(restored.runs[run].lines, kept[run].lines)) << "run " << run;
    }
    std::vector<TapeLine> back;
    if (restored.runs.size() > kept.size()) {
      EXPECT_EQ(restored.runs.back().startedAt, startedAt);
      back = restored.runs.back().lines;
    }
    ASSERT_LE(back.size(), round.lines.size());
    EXPECT_GE(back.size(), confirmed) << "lines confirmed kept are lost";
    const std::vector<TapeLine> prefix(round.lines.begin(), round.lines.begin() + back.size());
    EXPECT_TRUE(SameLines(back, prefix)) << "restored:" << Describe(back);
    if (back.size() < keyedAtKill) ++cutShort;
    if (!back.empty()) kept.push_back(KeptRun{startedAt, back, {}, {}});
  }
  // How often the kill came while keyed lines still waited for the writer:
  // the rounds where the prefix is shorter than what was keyed.
  std::cout << kRounds << " rounds, " << cutShort << " killed with keyed lines not yet written\n";
  fs::remove_all(root);
}

}  // namespace
}  // namespace zumivo
