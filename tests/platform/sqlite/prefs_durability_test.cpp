// Durability: a child process changes the store, reporting each change over a pipe once the call
// has returned, and is killed with SIGKILL; the reopened store holds every reported change.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "platform/sqlite/sqlite_prefs.h"
#include "tests/platform/sqlite/test_folder.h"

namespace px {
namespace {

constexpr int kOps = 400;
constexpr int kKeys = 23;

std::string KeyOf(int op) { return "KEY_D" + std::to_string(op * 7 % kKeys); }

// Op i: an int, float or string set, or a delete, cycling so keys change kind over time.
void Apply(Prefs& prefs, int op) {
  const std::string key = KeyOf(op);
  switch (op % 4) {
    case 0: prefs.SetInt(key, op * 31 - 1000); break;
    case 1: prefs.SetFloat(key, static_cast<float>(op) * 0.25f); break;
    case 2: prefs.SetString(key, "v" + std::to_string(op) + std::string(op % 50, '.')); break;
    default: prefs.DeleteKey(key); break;
  }
}

bool SameState(const Prefs& stored, const MemoryPrefs& model) {
  for (int k = 0; k < kKeys; ++k) {
    const std::string key = "KEY_D" + std::to_string(k);
    auto it = model.Values().find(key);
    if (it == model.Values().end()) {
      if (stored.HasKey(key)) return false;
      continue;
    }
    const PrefValue& v = it->second;
    if (auto* i = std::get_if<int>(&v); i && stored.GetInt(key, *i + 1) != *i) return false;
    if (auto* f = std::get_if<float>(&v); f && stored.GetFloat(key, *f + 1) != *f) return false;
    if (auto* s = std::get_if<std::string>(&v); s && stored.GetString(key, "?") != *s) return false;
  }
  return true;
}

[[noreturn]] void RunChild(const std::string& dir, int ackFd) {
  Log log;
  log.SetStderrLevel(LogLevel::Error);
  auto prefs = SqlitePrefs::OpenPrefs(dir, log);
  for (int op = 0; op < kOps; ++op) {
    Apply(*prefs, op);
    const std::int32_t done = op;
    if (::write(ackFd, &done, sizeof done) != sizeof done) ::_exit(3);
  }
  for (;;) ::pause();  // it only ever ends by the kill
}

// The same changes in batches of kBatch: each batch is acknowledged once its EndBatch returned.
constexpr int kBatch = 5;
[[noreturn]] void RunBatchedChild(const std::string& dir, int ackFd) {
  Log log;
  log.SetStderrLevel(LogLevel::Error);
  auto prefs = SqlitePrefs::OpenPrefs(dir, log);
  for (int first = 0; first + kBatch <= kOps; first += kBatch) {
    {
      PrefsBatch batch(*prefs);
      for (int op = first; op < first + kBatch; ++op) Apply(*prefs, op);
    }
    const std::int32_t done = first;
    if (::write(ackFd, &done, sizeof done) != sizeof done) ::_exit(3);
  }
  for (;;) ::pause();
}

// Runs `child` in a forked process, kills it after `waitFor` acknowledgements and returns how
// many acknowledgements it sent in all.
template <class Child>
int RunAndKill(const std::string& dir, int waitFor, Child child) {
  int fds[2];
  if (::pipe(fds) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    ::close(fds[0]);
    child(dir, fds[1]);
  }
  ::close(fds[1]);
  int acked = 0;
  std::int32_t op;
  while (acked < waitFor && ::read(fds[0], &op, sizeof op) == sizeof op) ++acked;
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  while (::read(fds[0], &op, sizeof op) == sizeof op) ++acked;
  ::close(fds[0]);
  return WIFSIGNALED(status) ? acked : -1;
}

class PrefsDurabilityTest : public ::testing::TestWithParam<int> {};

TEST_P(PrefsDurabilityTest, ABatchSurvivesSigkillWholeOrNotAtAll) {
  test::TestFolder folder;
  const int batches = RunAndKill(folder.Str(), GetParam() / kBatch, RunBatchedChild);
  ASSERT_GE(batches, GetParam() / kBatch);
  Log log;
  log.SetStderrLevel(LogLevel::Error);
  auto prefs = SqlitePrefs::OpenPrefs(folder.Str(), log);
  MemoryPrefs acknowledged;
  for (int i = 0; i < batches * kBatch; ++i) Apply(acknowledged, i);
  MemoryPrefs withInFlight = acknowledged;
  for (int i = batches * kBatch; i < (batches + 1) * kBatch && i < kOps; ++i) Apply(withInFlight, i);
  EXPECT_TRUE(SameState(*prefs, acknowledged) || SameState(*prefs, withInFlight))
      << "a batch reached the file in part, after " << batches << " acknowledged batches";
}

// Param: how many acknowledgements the parent waits for before the kill (0: kill during open).
TEST_P(PrefsDurabilityTest, EveryAcknowledgedChangeSurvivesSigkill) {
  test::TestFolder folder;
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(fds[0]);
    RunChild(folder.Str(), fds[1]);
  }
  ::close(fds[1]);
  int acked = 0;
  std::int32_t op;
  while (acked < GetParam() && ::read(fds[0], &op, sizeof op) == sizeof op) ++acked;
  ::kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "child ended early with status " << status;
  // Acknowledgements still in the pipe count too: each was sent after its call returned.
  while (::read(fds[0], &op, sizeof op) == sizeof op) ++acked;
  ::close(fds[0]);
  ASSERT_GE(acked, GetParam());

  Log log;
  log.SetStderrLevel(LogLevel::Error);
  LogCapture capture(log, LogLevel::Warn);
  auto prefs = SqlitePrefs::OpenPrefs(folder.Str(), log);
  ASSERT_TRUE(prefs->IsPersistent());
  EXPECT_EQ(capture.CountAtLeast(LogLevel::Warn), 0);

  // The store holds all acknowledged ops, plus at most the one that was in flight.
  MemoryPrefs acknowledged;
  for (int i = 0; i < acked; ++i) Apply(acknowledged, i);
  MemoryPrefs withInFlight = acknowledged;
  if (acked < kOps) Apply(withInFlight, acked);
  EXPECT_TRUE(SameState(*prefs, acknowledged) || SameState(*prefs, withInFlight))
      << "after " << acked << " acknowledged changes";
}

INSTANTIATE_TEST_SUITE_P(KillPoints, PrefsDurabilityTest, ::testing::Values(0, 1, 37, 250));

}  // namespace
}  // namespace px
