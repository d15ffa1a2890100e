/*
 * Checks that a named mutex exists exactly as long as its holder does, within one process and
 * across a fork. The name is turned into a lock file inside the simulation folder; creating takes
 * the lock, while opening just asks whether someone holds it. The lock ends with its handle or
 * with the holding process, and a file name encoding keeps names from leaving the folder.
 */
#include "platform/named_object/named_mutex.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/sim/desktop.h"
#include "support/expected_matchers.h"
#include "support/temp_dir.h"

namespace tw::platform {
namespace {

using tw::testing::IsErr;
using tw::testing::IsOk;

constexpr std::string_view kName = "Tracewhirl::single-instance";

// Gives each test its own folder, so locks from other tests cannot be seen. dir is declared before
// sim and therefore outlives it.
struct NamedMutexTest : ::testing::Test {
  NamedMutexTest() { sim.set_simulation_folder(dir.path()); }
  tw::testing::TempDir dir;
  sim::Desktop sim;
};

TEST_F(NamedMutexTest, ExistsWhileAHandleLivesInThisProcess) {
  EXPECT_THAT(open_named_mutex(kName), IsErr(SystemError{kErrorFileNotFound}));
  {
    auto held = create_named_mutex(kName);
    ASSERT_THAT(held, IsOk());
    EXPECT_THAT(create_named_mutex(kName), IsErr(SystemError{kErrorAlreadyExists}));
    EXPECT_THAT(open_named_mutex(kName), IsOk());
    // Probing does not take the mutex away from its holder.
    EXPECT_THAT(create_named_mutex(kName), IsErr(SystemError{kErrorAlreadyExists}));
    EXPECT_THAT(open_named_mutex("other"), IsErr(SystemError{kErrorFileNotFound}));
  }
  // The handle was closed at the end of the block, and the name is free again.
  EXPECT_THAT(open_named_mutex(kName), IsErr(SystemError{kErrorFileNotFound}));
  EXPECT_THAT(create_named_mutex(kName), IsOk());
}

TEST_F(NamedMutexTest, AnotherProcessSeesTheMutexUntilItsHolderEnds) {
  // One pipe in each direction: the child reports that it has tried to take the mutex, then holds
  // it until the parent lets it go on.
  int to_parent[2];
  int to_child[2];
  ASSERT_EQ(::pipe(to_parent), 0);
  ASSERT_EQ(::pipe(to_child), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto held = create_named_mutex(kName);
    const char ok = held ? 'y' : 'n';
    (void)!::write(to_parent[1], &ok, 1);
    char go = 0;
    (void)!::read(to_child[0], &go, 1);
    // The handle is never closed: the lock must go with the process.
    if (held) std::move(*held).keep_until_exit();
    ::_exit(0);
  }
  char ok = 0;
  // Blocks until the child has answered, so the checks below cannot run too early.
  ASSERT_EQ(::read(to_parent[0], &ok, 1), 1);
  ASSERT_EQ(ok, 'y');
  EXPECT_THAT(create_named_mutex(kName), IsErr(SystemError{kErrorAlreadyExists}));
  EXPECT_THAT(open_named_mutex(kName), IsOk());
  ASSERT_EQ(::write(to_child[1], "g", 1), 1);
  int status = 0;
  // Waiting for the child's end matters: before it, the lock could still be held and the next
  // check would be a race.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_THAT(open_named_mutex(kName), IsErr(SystemError{kErrorFileNotFound}));
  EXPECT_THAT(create_named_mutex(kName), IsOk());
  for (int fd : {to_parent[0], to_parent[1], to_child[0], to_child[1]}) ::close(fd);
}

TEST_F(NamedMutexTest, LockFolderThatCannotBeMadeFailsCreation) {
  tw::testing::write_bytes(dir / "plain-file", "x");
  // Points the folder at a plain file, so no lock file can be made below it.
  sim.set_simulation_folder(dir / "plain-file");
  auto made = create_named_mutex(kName);
  ASSERT_FALSE(made.has_value());
  EXPECT_EQ(made.error().code, kErrorPathNotFound);
  // Opening in the same state simply reports that no such mutex exists, while creating reports the
  // bad path.
  EXPECT_THAT(open_named_mutex(kName), IsErr(SystemError{kErrorFileNotFound}));
}

TEST(NamedObjectFileName, KeepsEveryNameInsideTheFolder) {
  EXPECT_EQ(named_object_file_name("Tracewhirl::single-instance"),
            "Tracewhirl%3A%3Asingle-instance.lock");
  // The slashes and the leading dot are escaped, so the result is a single file name that cannot
  // climb out of the folder.
  EXPECT_EQ(named_object_file_name("../x/y"), "%2E.%2Fx%2Fy.lock");
  EXPECT_EQ(named_object_file_name(""), ".lock");
  // The percent sign has to be escaped too. Otherwise both names would become a%2Fb.lock and share
  // one lock.
  EXPECT_NE(named_object_file_name("a/b"), named_object_file_name("a%2Fb"));
}

}  // namespace
}  // namespace tw::platform
