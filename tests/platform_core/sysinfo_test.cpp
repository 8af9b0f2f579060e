/*
 * Tests the single-instance lock, the host-name, drive and disk-space functions, locale time
 * formatting, the millisecond clock and the no-display check against the real system.
 * InstanceLockTest points XDG_RUNTIME_DIR at a fresh temporary directory before each test, so lock
 * files land there unless a test moves the variable. DriveTest clears both drive variables before
 * each test and removes any disk-stat hook afterwards. Several tests change environment variables
 * of the whole process. DISPLAY is put back, but LC_ALL stays set, so later tests in the same
 * process see that change.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "NoDisplay.h"
#include "SysInfo.h"
#include "TempDir.h"

namespace {

namespace fs = std::filesystem;

class InstanceLockTest : public ::testing::Test {
 protected:
  // Each test gets its own runtime directory, so lock files from earlier tests or other runs
  // cannot get in the way.
  void SetUp() override { setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1); }
  TempDir runtime;
  // The name mixes non-ASCII text and punctuation. The first test checks only that the path starts
  // with the runtime directory and the name's leading ASCII part up to the dash.
  const char* name = "Tavex-很好玩!";
};

TEST_F(InstanceLockTest, ASecondHolderIsRefusedUntilTheFirstLets) {
  // rfind(prefix, 0) == 0 is a starts-with test, so the lock file must sit directly under
  // XDG_RUNTIME_DIR.
  EXPECT_EQ(InstanceLockPath(name).rfind(runtime.path() + "/Tavex-", 0), 0u)
      << InstanceLockPath(name);
  // All three objects live in one process: a second holder of the same name is refused even there,
  // while a different name is independent.
  InstanceLock first, second, other;
  ASSERT_TRUE(first.Acquire(name));
  EXPECT_FALSE(second.Acquire(name));
  EXPECT_FALSE(second.Held());
  EXPECT_TRUE(other.Acquire("Tavex-another"));
  // Release frees the name at once, without waiting for the object to be destroyed.
  first.Release();
  EXPECT_TRUE(second.Acquire(name));
}

TEST_F(InstanceLockTest, TheLockDiesWithItsProcess) {
  // toParent carries the child's acquire result back. toChild keeps the child alive until the
  // parent has tried the lock from outside.
  int toParent[2], toChild[2];
  ASSERT_EQ(pipe(toParent), 0);
  ASSERT_EQ(pipe(toChild), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Never releases: the lock must go away when the process ends.
    auto* lock = new InstanceLock;
    char ok = lock->Acquire(name) ? 'y' : 'n';
    (void)!write(toParent[1], &ok, 1);
    char c;
    (void)!read(toChild[0], &c, 1);
    // _exit skips atexit handlers and static destructors in the forked copy of the test process,
    // so only the process ending can free the lock.
    _exit(0);
  }
  char ok = 0;
  ASSERT_EQ(read(toParent[0], &ok, 1), 1);
  ASSERT_EQ(ok, 'y');
  InstanceLock mine;
  // The child holds the name, so a holder in this process is refused.
  EXPECT_FALSE(mine.Acquire(name));
  // A lock file left behind must not block a start on its own.
  EXPECT_EQ(access(InstanceLockPath(name).c_str(), F_OK), 0);
  // Lets the child exit. waitpid makes sure it is gone before the retry.
  ASSERT_EQ(write(toChild[1], "x", 1), 1);
  int status = 0;
  waitpid(pid, &status, 0);
  // The holder is dead but its file was never removed, and the name is free again. The lock
  // therefore rests on the living process, not on whether the file exists.
  EXPECT_TRUE(mine.Acquire(name));
}

TEST_F(InstanceLockTest, FallsBackToTmpWithoutARuntimeDirectory) {
  unsetenv("XDG_RUNTIME_DIR");
  // The name is escaped into one file name: the space becomes %20 and the slash %2F. The user id
  // is appended, so users sharing /tmp get separate files.
  std::string path = InstanceLockPath("x y/z");
  EXPECT_EQ(path, "/tmp/x%20y%2Fz-" + std::to_string(getuid()) + ".lock");
  // A runtime directory that does not exist gives the same /tmp path as an unset variable.
  setenv("XDG_RUNTIME_DIR", "/nonexistent/dir", 1);
  EXPECT_EQ(InstanceLockPath("x y/z"), path);
}

TEST_F(InstanceLockTest, AnUnwritableRuntimeDirectoryFallsBackToTmpButNeverThroughAPlantedName) {
  setenv("XDG_RUNTIME_DIR", "/proc/self", 1);  // a directory nobody can create files in
  // The pid keeps this name apart from other runs that share /tmp.
  const std::string own = "TavexLockTest-" + std::to_string(getpid());
  // The /tmp path the fallback uses, kept so the test can remove it and plant entries at it.
  const std::string tmpLock = TmpInstanceLockPath(own.c_str());
  {
    InstanceLock first, second;
    // Failure() is streamed so that a failed assertion shows why Acquire refused.
    ASSERT_TRUE(first.Acquire(own.c_str())) << first.Failure();
    EXPECT_FALSE(second.Acquire(own.c_str()));
    EXPECT_EQ(second.Failure(), "") << "a running copy is no failure";
  }
  // Removes the file the two locks above left, so that the entries planted below can take its
  // name.
  unlink(tmpLock.c_str());
  // A link or someone else's file in /tmp is refused, and the user is told why.
  const std::string target = runtime.path() + "/target";
  // Two planted entries: a symbolic link pointing into the runtime directory, and, only when
  // running as root, a regular file owned by user and group 65534.
  for (bool link : {true, false}) {
    if (link) {
      ASSERT_EQ(symlink(target.c_str(), tmpLock.c_str()), 0);
    } else {
      if (geteuid() != 0) continue;  // only root can hand a file to another user
      std::ofstream(tmpLock.c_str()) << "";
      ASSERT_EQ(chown(tmpLock.c_str(), 65534, 65534), 0);
    }
    InstanceLock lock;
    // Either entry makes Acquire fail, and the failure text must contain the lock's path so the
    // user can find it.
    EXPECT_FALSE(lock.Acquire(own.c_str())) << link;
    EXPECT_NE(lock.Failure().find(tmpLock), std::string::npos) << lock.Failure();
    // Opening the lock must not create the link's target by following the link.
    EXPECT_NE(access(target.c_str(), F_OK), 0) << "created through the link";
    // Clears this case's entry before the next case plants its own.
    unlink(tmpLock.c_str());
  }
}

TEST(ComputerName, IsTheHostNameUpToTheFirstDot) {
  char host[256] = {};
  // The buffer starts zeroed and gethostname gets one byte less than its size, so the name stays
  // terminated even if cut short.
  ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
  // Expected: everything before the first dot, or the whole name if it has no dot.
  std::string expect(host, strcspn(host, "."));
  char buf[256];
  // size goes in as the buffer's capacity and comes back as the name's length without its
  // terminator.
  DWORD size = sizeof buf;
  ASSERT_TRUE(GetComputerNameA(buf, &size));
  EXPECT_EQ(std::string(buf), expect);
  EXPECT_EQ(size, expect.size());
  // Two bytes cannot hold a name of two or more characters plus its terminator. The call then
  // fails but still leaves an empty string in the buffer.
  char tiny[2] = {'z', 'z'};
  DWORD small = sizeof tiny;
  if (expect.size() >= 2) {
    EXPECT_FALSE(GetComputerNameA(tiny, &small));
    EXPECT_EQ(tiny[0], '\0');
  }
  // A capacity of zero fails even though buf itself is large enough.
  DWORD zero = 0;
  EXPECT_FALSE(GetComputerNameA(buf, &zero));
}

// Disk-stat hook reporting 2847 free units of 512 bytes out of 2847, the same geometry the
// diskette view reports.
bool EmptyDiskette(const std::string&, uint64_t& fragment, uint64_t& total, uint64_t& free) {
  fragment = 512, total = 2847, free = 2847;
  return true;
}

// Less room than a diskette has: 300 blocks of 4 KB.
bool NearlyFullDisk(const std::string&, uint64_t& fragment, uint64_t& total, uint64_t& free) {
  // 300 × 4096 = 1,228,800 free bytes, which is 2400 units of 512, fewer than the 2847 a diskette
  // has.
  fragment = 4096, total = 1000000, free = 300;
  return true;
}

class DriveTest : public ::testing::Test {
 protected:
  // Starts each test with no drive mapped, whatever the environment held before.
  void SetUp() override {
    unsetenv("TAVEX_DRIVE_A");
    unsetenv("TAVEX_DRIVE_B");
  }
  // Removes any installed hook so later tests see the real file system again.
  void TearDown() override { SetDiskStatHookForTests(nullptr); }
  TempDir dir;
};

TEST_F(DriveTest, ADriveIsRemovableWhenItsDirectoryExists) {
  // With no mapping, a drive has no root directory.
  EXPECT_EQ(GetDriveTypeA("A:\\"), DRIVE_NO_ROOT_DIR);
  setenv("TAVEX_DRIVE_A", dir.path().c_str(), 1);
  setenv("TAVEX_DRIVE_B", (dir / "missing").c_str(), 1);
  EXPECT_EQ(GetDriveTypeA("A:\\"), DRIVE_REMOVABLE);
  // A lower-case letter and a root without its backslash both name the same drive.
  EXPECT_EQ(GetDriveTypeA("a:"), DRIVE_REMOVABLE);
  // B points at a path that does not exist, so it counts as unmapped.
  EXPECT_EQ(GetDriveTypeA("B:\\"), DRIVE_NO_ROOT_DIR);
  EXPECT_EQ(GetDriveTypeA("C:\\"), DRIVE_NO_ROOT_DIR);
  // Only the drive's root is accepted. A path below it is refused, and so is a null root.
  EXPECT_EQ(GetDriveTypeA("A:\\sub"), DRIVE_NO_ROOT_DIR);
  EXPECT_EQ(GetDriveTypeA(nullptr), DRIVE_NO_ROOT_DIR);
  std::ofstream(dir / "file") << "x";
  // A regular file is not a directory, so it does not map a drive either.
  setenv("TAVEX_DRIVE_B", (dir / "file").c_str(), 1);
  EXPECT_EQ(GetDriveTypeA("B:\\"), DRIVE_NO_ROOT_DIR);
}

// A directory is a 1.44 MB diskette whose free clusters are what its contents leave.
TEST_F(DriveTest, ADirectoryIsADisketteLessWhatItHolds) {
  setenv("TAVEX_DRIVE_A", dir.path().c_str(), 1);
  DWORD spc = 0, bps = 0, freeClusters = 0, total = 0;
  // Queries drive A and checks the fixed geometry each time: one 512-byte sector per cluster and
  // 2847 clusters in all. Only the free count changes.
  auto freeNow = [&] {
    EXPECT_TRUE(GetDiskFreeSpaceA("A:\\", &spc, &bps, &freeClusters, &total));
    EXPECT_EQ(spc, 1u);
    EXPECT_EQ(bps, 512u);
    EXPECT_EQ(total, 2847u);
    return freeClusters;
  };
  EXPECT_EQ(freeNow(), 2847u) << "an empty directory is an empty diskette";
  // An empty file takes no cluster.
  std::ofstream(dir / "empty");
  EXPECT_EQ(freeNow(), 2847u);
  // 513 bytes round up to two 512-byte clusters: 2847 − 2 = 2845.
  std::ofstream(dir / "Quillan.exe") << std::string(513, 'q');
  EXPECT_EQ(freeNow(), 2845u);
  // sub and deeper take one cluster each, and the one-byte file takes one more: 2845 − 3 = 2842.
  fs::create_directories(dir / "sub/deeper");
  std::ofstream(dir / "sub/deeper/x") << "x";
  EXPECT_EQ(freeNow(), 2842u) << "two directories and a file in them";
  // The link counts as its own entry of one cluster, not as the 513-byte file it points to.
  ASSERT_EQ(symlink("Quillan.exe", (dir / "link").c_str()), 0);
  EXPECT_EQ(freeNow(), 2841u);
  std::ofstream(dir / "big");
  // 2 << 20 bytes is 2 MiB, or 4096 clusters. That is more than the 2847 the diskette holds, so
  // the free count is 0.
  fs::resize_file(dir / "big", 2u << 20);
  EXPECT_EQ(freeNow(), 0u);
  // B is not mapped in this test, so the query fails.
  EXPECT_FALSE(GetDiskFreeSpaceA("B:\\", &spc, &bps, &freeClusters, &total));
}

TEST_F(DriveTest, AnEmptyDisketteReportsWhatTheCertificateCheckWants) {
  setenv("TAVEX_DRIVE_B", dir.path().c_str(), 1);
  // The hook reports exactly one diskette of free space, so the full 2847 clusters show as free.
  SetDiskStatHookForTests(EmptyDiskette);
  DWORD spc = 0, bps = 0, freeClusters = 0, total = 0;
  ASSERT_TRUE(GetDiskFreeSpaceA("B:\\", &spc, &bps, &freeClusters, &total));
  EXPECT_EQ(spc, 1u);
  EXPECT_EQ(bps, 512u);
  EXPECT_EQ(freeClusters, 2847u);
  EXPECT_EQ(total, 2847u);
  // The hook's 2400 free 512-byte units are fewer than a diskette's 2847, so the smaller figure is
  // reported while the total stays at 2847.
  SetDiskStatHookForTests(NearlyFullDisk);
  ASSERT_TRUE(GetDiskFreeSpaceA("B:\\", &spc, &bps, &freeClusters, &total));
  EXPECT_EQ(freeClusters, 2400u) << "never more than the file system has free";
  EXPECT_EQ(total, 2847u);
  // The hook never makes an unmapped drive appear.
  EXPECT_FALSE(GetDiskFreeSpaceA("A:\\", &spc, &bps, &freeClusters, &total));
}

// A time of day with every other field zero, enough for the formatting tests below.
struct tm At(int h, int m, int s) {
  struct tm t = {};
  t.tm_hour = h, t.tm_min = m, t.tm_sec = s;
  return t;
}

TEST(TimeFormat, ReadsTheLocalePatterns) {
  // The arguments are the locale's time pattern, its 12-hour pattern and its two marker texts. %H
  // gives a 24-hour clock with leading zeros and ':' between fields.
  TimeFormat c = ParseTimeFormat("%H:%M:%S", "%I:%M:%S %p", "AM", "PM");  // C / POSIX
  EXPECT_FALSE(c.hour12);
  EXPECT_TRUE(c.leadingZero);
  EXPECT_EQ(c.separator, ":");
  EXPECT_EQ(FormatLongTime(c, At(13, 0, 0)), "13:00:00");

  // %r stands for the 12-hour pattern, so the second argument decides the format. Hour 13 becomes
  // 01, with the marker after the seconds.
  TimeFormat us = ParseTimeFormat("%r", "%I:%M:%S %p", "AM", "PM");  // en_US
  EXPECT_TRUE(us.hour12);
  EXPECT_TRUE(us.leadingZero);
  EXPECT_FALSE(us.markerFirst);
  EXPECT_EQ(FormatLongTime(us, At(13, 0, 0)), "01:00:00 PM");

  TimeFormat tw =
      ParseTimeFormat("%H時%M分%S秒", "%p %I時%M分%S秒", "上午", "下午");  // zh_TW, 24-hour
  EXPECT_FALSE(tw.hour12);
  EXPECT_EQ(tw.separator, "時");

  // %p in front sets markerFirst, and %l, the space-padded 12-hour field, turns leading zeros off.
  // With empty marker texts, lowercase am and pm are printed.
  TimeFormat lead = ParseTimeFormat("%p %l.%M.%S", "", "", "");
  EXPECT_TRUE(lead.hour12);
  EXPECT_FALSE(lead.leadingZero);
  EXPECT_TRUE(lead.markerFirst);
  EXPECT_EQ(lead.separator, ".");
  // Hour 0 prints as 12 with am, and noon as 12 with pm. Minutes and seconds keep two digits.
  EXPECT_EQ(FormatLongTime(lead, At(0, 5, 9)), "am 12.05.09");
  EXPECT_EQ(FormatLongTime(lead, At(12, 0, 0)), "pm 12.00.00");

  // The %-I form, which drops padding, also turns leading zeros off.
  EXPECT_FALSE(ParseTimeFormat("%-I:%M:%S %p", "", "a", "p").leadingZero);
  // With no text after any field to take as a separator, ':' is used.
  EXPECT_EQ(ParseTimeFormat("%M", "", "", "").separator, ":");
}

TEST(TimeFormat, OnlyTheMarkerFirstTwelveHourFormatGivesTheReminderTexts) {
  // Marker first, 12-hour hours padded to two digits: 13 gives PM 01, 9 gives AM 09, 23:59:59
  // gives PM 11:59:59, and midnight gives AM 12.
  TimeFormat f = ParseTimeFormat("%p %I:%M:%S", "", "AM", "PM");
  EXPECT_EQ(FormatLongTime(f, At(13, 0, 0)), "PM 01:00:00");
  EXPECT_EQ(FormatLongTime(f, At(9, 0, 0)), "AM 09:00:00");
  EXPECT_EQ(FormatLongTime(f, At(23, 59, 59)), "PM 11:59:59");
  EXPECT_EQ(FormatLongTime(f, At(0, 0, 0)), "AM 12:00:00");
}

TEST(TimeFormat, TheEnvironmentOverridesTheLocale) {
  // TAVEX_TIME_FORMAT replaces the locale's pattern, and the AM and PM variables supply the marker
  // texts.
  setenv("TAVEX_TIME_FORMAT", "%p %I:%M:%S", 1);
  setenv("TAVEX_TIME_AM", "AM", 1);
  setenv("TAVEX_TIME_PM", "PM", 1);
  TimeFormat f = UserTimeFormat();
  EXPECT_EQ(FormatLongTime(f, At(15, 0, 0)), "PM 03:00:00");
  unsetenv("TAVEX_TIME_AM");
  unsetenv("TAVEX_TIME_PM");
  // Without the marker variables, the lowercase defaults am and pm apply.
  EXPECT_EQ(FormatLongTime(UserTimeFormat(), At(15, 0, 0)), "pm 03:00:00");
  unsetenv("TAVEX_TIME_FORMAT");
  // With the override removed the locale decides, and LC_ALL=C gives 24-hour time. LC_ALL stays
  // set afterwards.
  setenv("LC_ALL", "C", 1);
  EXPECT_EQ(FormatLongTime(UserTimeFormat(), At(15, 0, 0)), "15:00:00");
}

TEST(Clock, MonotonicMillisecondsAdvance) {
  uint32_t a = MonotonicMs();
  // Sleeps 20 ms. The lower bound allows 1 ms of rounding, and the upper bound only catches a
  // clock that jumps badly.
  usleep(20000);
  // The difference is taken in uint32_t, so it stays right even if the counter wraps between the
  // two reads.
  uint32_t elapsed = MonotonicMs() - a;
  EXPECT_GE(elapsed, 19u);
  EXPECT_LT(elapsed, 5000u);
}

// Only where SDL fell back to drawing off screen unasked are the windows refused: a driver asked
// for by name and every real one are kept, Wayland without DISPLAY included.
TEST(NoDisplay, OnlyAStandInDriverNobodyAskedForIsRefused) {
  // DISPLAY is saved here and put back at the end, because the cases below unset it and then set
  // it.
  const char* was = getenv("DISPLAY");
  const std::string saved = was ? was : "";
  // Runs the check with its message written into a memory stream. It returns the message only when
  // the check refuses, and an empty string when the driver is kept.
  auto report = [](const char* driver, const char* asked) {
    char* text = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    const bool refused = NoDisplayReported("Tavex", driver, asked, out);
    fclose(out);
    const std::string said = refused ? text : "";
    free(text);
    return said;
  };
  // Without DISPLAY, real drivers such as wayland and KMSDRM must still be kept.
  unsetenv("DISPLAY");
  // offscreen and dummy are refused only when SDL_VIDEODRIVER is unset or empty. Naming them,
  // alone or inside a comma list, keeps them.
  const struct {
    const char* driver;
    const char* asked;  // SDL_VIDEODRIVER
    bool refused;
  } cases[] = {
      {"offscreen", nullptr, true},
      {"offscreen", "", true},
      {"dummy", nullptr, true},
      {"dummy", "dummy", false},
      {"offscreen", "x11,offscreen", false},
      {"wayland", nullptr, false},
      {"KMSDRM", nullptr, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(!report(c.driver, c.asked).empty(), c.refused)
        << c.driver << " asked: " << (c.asked ? c.asked : "none");
  // With DISPLAY unset, the message names the program and says the variable is missing.
  EXPECT_EQ(report("offscreen", nullptr), "Tavex: cannot open a display: DISPLAY is not set\n");
  setenv("DISPLAY", ":7", 1);
  // With DISPLAY set, the message quotes its value instead.
  EXPECT_EQ(report("offscreen", nullptr),
            "Tavex: cannot open a display: none answers at DISPLAY=:7\n");
  if (was)
    setenv("DISPLAY", saved.c_str(), 1);
  else
    unsetenv("DISPLAY");
}

}  // namespace
