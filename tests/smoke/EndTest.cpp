// The built game on an X server of the test's own, ended the ways a desktop ends it: the sound
// switches the player set are on the disk whatever the end.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "../common/GameDirFixture.h"
#include "../platform/XServer.h"

namespace {

namespace fs = std::filesystem;

// The window opens in the middle of the 1024 x 768 screen: page point (x, y) is at
// (192 + x, 144 + y).
struct PagePoint {
  int x, y;
};
constexpr PagePoint kSpeaker{606, 464};   // the menu's sound button; on the panel, its frame
constexpr PagePoint kMusicOff{551, 434};  // the panel's switch; on the menu, bare wood
// The lower halves of the panel's music-on and effects-on switches, both lit, are one picture;
// no other screen shows the same varied picture at both places.
constexpr PagePoint kMusicOnLit{535, 384}, kEffectsOnLit{587, 384};

class EndTest : public ::testing::Test {
 protected:
  XServer server;
  std::string gameDir, dir;
  pid_t game = -1;

  void SetUp() override {
    ASSERT_TRUE(server.Running()) << "no Xvfb to run on (Debian package xvfb)";
    ASSERT_NO_FATAL_FAILURE(MakeTestDir("end", gameDir, dir));
  }
  void TearDown() override {
    if (game > 0) {
      kill(game, SIGKILL);
      waitpid(game, nullptr, 0);
    }
    if (!dir.empty()) fs::remove_all(dir);
  }

  // A fresh game directory: the data linked in, nothing the game writes. The game runs there
  // with its output in "out.txt".
  void Start() {
    const fs::path home = fs::path(dir) / "game";
    fs::remove_all(home);
    fs::create_directories(home / "save");
    ASSERT_NO_FATAL_FAILURE(LinkEntries(gameDir, home, [](const std::string& name) {
      return name == "Sound.cfg" || name == "top10.dat" || name == "save";
    }));
    const std::string program = gameDir + "/Tavex";
    const std::string out = home / "out.txt";
    const pid_t parent = getpid();
    game = fork();
    if (game == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (getppid() != parent || chdir(home.c_str()) != 0 || !freopen(out.c_str(), "w", stdout))
        _exit(127);
      dup2(1, 2);
      setenv("DISPLAY", server.Name().c_str(), 1);
      setenv("XDG_RUNTIME_DIR", home.c_str(), 1);
      setenv("SDL_VIDEODRIVER", "x11", 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      unsetenv("WAYLAND_DISPLAY");
      execl(program.c_str(), "Tavex", static_cast<char*>(nullptr));
      _exit(127);
    }
  }

  void Click(PagePoint p) const {
    server.MovePointer(192 + p.x, 144 + p.y);
    server.Button(true);
    server.Button(false);
  }

  // Clicks at `p` until `done`, a second apart: a click the screen was not ready for is
  // lost, and one more is harmless where the clicks go.
  bool ClickUntil(PagePoint p, const std::function<bool()>& done) const {
    return XServer::WaitFor(
        [&] {
          Click(p);
          return XServer::WaitFor(done, 1000);
        },
        60000);
  }

  // The exit status, or -1 when the game still runs after `ms`.
  int Ended(int ms) {
    int status = -1;
    XServer::WaitFor([&] { return waitpid(game, &status, WNOHANG) == game; }, ms);
    if (status != -1) game = -1;
    return status;
  }

  std::string Output() const {
    std::ifstream f(fs::path(dir) / "game" / "out.txt");
    return std::string(std::istreambuf_iterator<char>(f), {});
  }

};

TEST_F(EndTest, MusicSwitchedOffStaysOffWhenTheDesktopEndsTheGame) {
  auto panelOpen = [&] {
    const std::vector<uint32_t> music =
        server.Pixels({192 + kMusicOnLit.x, 144 + kMusicOnLit.y, 32, 16});
    return !music.empty() && music != std::vector<uint32_t>(music.size(), music[0]) &&
           music == server.Pixels({192 + kEffectsOnLit.x, 144 + kEffectsOnLit.y, 32, 16});
  };
  struct Case {
    const char* how;
    std::function<void()> end;
    bool signalled;  // else it exits, with a failure
  };
  const Case cases[] = {
      {"SIGTERM, as at a logout", [&] { kill(game, SIGTERM); }, true},
      {"the X connection gone", [&] { ASSERT_TRUE(server.CloseTopClient()); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    Start();
    // The title gives way to the menu at a click, and the menu's sound button opens the panel.
    ASSERT_TRUE(ClickUntil(kSpeaker, panelOpen)) << "no sound panel\n" << Output();
    ASSERT_TRUE(ClickUntil(kMusicOff, [&] { return !panelOpen(); })) << Output();
    c.end();
    const int status = Ended(20000);
    ASSERT_NE(status, -1) << "still running 20 s after the end\n" << Output();
    if (c.signalled) {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    } else {
      // Xlib's own handler ends it: destructors run then beside SDL's threads, and no
      // sanitizer may find anything amiss.
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == EXIT_FAILURE) << status;
      EXPECT_EQ(Output().find("Sanitizer"), std::string::npos) << Output();
    }
    EXPECT_EQ(ReadBytes(dir + "/game/Sound.cfg"), (std::vector<uint8_t>{1, 0, 0, 0, 0, 0, 0, 0}))
        << "effects on, music off";
  }
}

}  // namespace
