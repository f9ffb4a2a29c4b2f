// One game per data folder: the second taker is refused and told who holds the folder; the lock
// ends with its holder and is not passed on to programs the game starts.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>

#include "platform/desktop/data_folder_lock.h"
#include "tests/platform/desktop/temp_folder.h"

extern char** environ;

namespace px {
namespace {

using State = DataFolderLock::State;

TEST(DataFolderLock, ASecondTakerIsRefusedUntilTheFirstLetsGo) {
  test::TempFolder folder;
  std::optional<DataFolderLock> first = DataFolderLock::Acquire(folder.str());
  ASSERT_EQ(first->state(), State::Held);

  DataFolderLock second = DataFolderLock::Acquire(folder.str());
  EXPECT_EQ(second.state(), State::TakenByOther);
  EXPECT_EQ(second.holder(), static_cast<long>(::getpid()));
  EXPECT_NE(second.message().find("already running with the data folder " + folder.str()), std::string::npos)
      << second.message();
  EXPECT_NE(second.message().find("(process " + std::to_string(::getpid()) + ")"), std::string::npos);
  EXPECT_EQ(DataFolderLock::Acquire(folder.str()).state(), State::TakenByOther) << "refusals change nothing";

  first.reset();
  EXPECT_EQ(DataFolderLock::Acquire(folder.str()).state(), State::Held);
  // Another folder is another lock.
  const std::filesystem::path other = folder.path() / "other";
  std::filesystem::create_directory(other);
  DataFolderLock again = DataFolderLock::Acquire(folder.str());
  EXPECT_EQ(DataFolderLock::Acquire(other.native()).state(), State::Held);
}

TEST(DataFolderLock, AProgramStartedByTheGameDoesNotKeepTheLock) {
  test::TempFolder folder;
  std::optional<DataFolderLock> lock = DataFolderLock::Acquire(folder.str());
  ASSERT_EQ(lock->state(), State::Held);
  pid_t child = 0;
  char sleepPath[] = "/bin/sleep";
  char seconds[] = "60";
  char* argv[] = {sleepPath, seconds, nullptr};
  ASSERT_EQ(::posix_spawn(&child, sleepPath, nullptr, nullptr, argv, environ), 0);
  lock.reset();
  EXPECT_EQ(DataFolderLock::Acquire(folder.str()).state(), State::Held);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
}

TEST(DataFolderLock, AFolderWithoutALockFileThatCannotTakeOneIsUnavailable) {
  test::TempFolder folder;
  const std::string below = folder.str() + "/file";
  test::WriteFile(below, "x");  // a path below a regular file is no folder, even for root
  DataFolderLock lock = DataFolderLock::Acquire(below + "/sub");
  EXPECT_EQ(lock.state(), State::Unavailable);
  EXPECT_NE(lock.message().find("cannot be locked"), std::string::npos) << lock.message();
}

}  // namespace
}  // namespace px
