#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "EngineHost.h"

// Big5 literals: the build converts UTF-8 source text to code page 950.
TEST(Build, ChineseLiteralsAreBig5) {
  const char* s = "很好玩";
  ASSERT_EQ(std::strlen(s), 6u);
  EXPECT_EQ(static_cast<unsigned char>(s[0]), 0xAB);
  EXPECT_EQ(static_cast<unsigned char>(s[1]), 0xDC);
}

TEST(EngineHost, DefaultsAreHarmless) {
  EngineHost::PumpMessage();
  EngineHost::Beep(1000, 10);
  std::string path;
  EXPECT_FALSE(EngineHost::ChooseFile(true, "*.SAV", path));
  uint32_t a = EngineHost::Milliseconds();
  EXPECT_GE(EngineHost::Milliseconds() - a, 0u);
}

// Without a display (over ssh, on a console) SDL falls back to drawing off screen: each program
// says it cannot open one and ends, rather than running unseen until killed.
TEST(Programs, WithoutADisplaySaySoAndEnd) {
  char runtime[] = "/tmp/tavex-smoke-XXXXXX";  // the game's lock stays out of everyone else's
  ASSERT_NE(mkdtemp(runtime), nullptr);
  for (const std::string program : {"Tavex", "Quillan", "call"}) {
    SCOPED_TRACE(program);
    const std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "
        "XDG_RUNTIME_DIR=" +
        std::string(runtime) + " SDL_AUDIODRIVER=dummy timeout 20 ./" + program + " 2>&1";
    FILE* p = popen(command.c_str(), "r");  // tests run in the game directory
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    const int status = pclose(p);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), EXIT_FAILURE)
        << (WEXITSTATUS(status) == 124 ? "still running after 20 s" : out);
    EXPECT_NE(out.find(program + ": cannot open a display: DISPLAY is not set"), std::string::npos)
        << out;
  }
  std::filesystem::remove_all(runtime);
}
