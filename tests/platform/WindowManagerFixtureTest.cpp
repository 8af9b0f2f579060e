// The X server fixture with openbox on an 800 x 600 screen, against a plain Xlib window: what it
// reports of a managed window is what the server shows, and a desktop's requests and key
// bindings reach the manager.
#include <gtest/gtest.h>
// After GoogleTest: Xlib's macros (None, Bool, Status) would clash with it.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "XServer.h"

namespace {

constexpr uint32_t kColour = 0x3366cc;

// A program's window, on a connection of its own, 300 x 200 and filled with kColour; it hears
// the manager's request to close and the buttons pressed over it.
class PlainWindow {
 public:
  explicit PlainWindow(const XServer& server) : d(XOpenDisplay(server.Name().c_str())) {
    w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 300, 200, 0, 0, kColour);
    closeAtom = XInternAtom(d, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(d, w, &closeAtom, 1);
    XSelectInput(d, w, ButtonPressMask);
    XMapWindow(d, w);
    XSync(d, False);
  }
  ~PlainWindow() { XCloseDisplay(d); }
  unsigned long Id() const { return w; }
  // A window of its own whose cursor is blank, as SDL's is when it hides the system cursor.
  void BlankCursor() {
    char bits = 0;
    Pixmap empty = XCreateBitmapFromData(d, w, &bits, 1, 1);
    XColor black{};
    XDefineCursor(d, w, XCreatePixmapCursor(d, empty, empty, &black, &black, 0, 0));
    XSync(d, False);
  }
  // What the program heard so far: the manager's requests to close, the buttons pressed.
  int closes = 0;
  std::vector<int> buttons;
  void Hear() {
    while (XPending(d)) {
      XEvent e;
      XNextEvent(d, &e);
      if (e.type == ClientMessage && static_cast<Atom>(e.xclient.data.l[0]) == closeAtom) ++closes;
      if (e.type == ButtonPress) buttons.push_back(static_cast<int>(e.xbutton.button));
    }
  }

 private:
  Display* d;
  Window w;
  Atom closeAtom;
};

class WindowManagerFixtureTest : public testing::Test {
 protected:
  XServer server{{.width = 800, .height = 600, .windowManager = true}};
  std::unique_ptr<PlainWindow> window;
  unsigned long id = 0;

  void SetUp() override {
    ASSERT_TRUE(server.Running());
    ASSERT_TRUE(server.Managed());
    window = std::make_unique<PlainWindow>(server);
    id = window->Id();
    // Shown once managed, and framed: a title bar above the inside.
    ASSERT_TRUE(server.WaitFor(
        [&] { return server.Viewable(id) && server.Geometry(id).y > server.Frame(id).y; }));
  }
  std::set<std::string> States() const {
    const std::vector<std::string> s = server.State(id);
    return {s.begin(), s.end()};
  }
};

TEST_F(WindowManagerFixtureTest, AManagedWindowIsSeenWhereItIsAndAsItLooks) {
  server.RequestMoveResize(id, {100, 80, 240, 160});
  XServer::Rect inside, frame;
  ASSERT_TRUE(server.WaitFor([&] {
    inside = server.Geometry(id);
    frame = server.Frame(id);
    return frame.x == 100 && frame.y == 80 && inside.width == 240 && inside.height == 160;
  }));
  EXPECT_GT(inside.x, frame.x);
  EXPECT_GT(inside.y, frame.y + 10) << "below the title bar";
  ASSERT_TRUE(server.WaitFor(
      [&] { return server.Pixels(inside) == std::vector<uint32_t>(240 * 160, kColour); }));
  EXPECT_NE(server.Pixels({inside.x, inside.y - 1, 1, 1}), std::vector<uint32_t>{kColour});
  EXPECT_EQ(server.Pixels({0, 599, 2, 1}), std::vector<uint32_t>(2, 0xffffff)) << "the root";
  EXPECT_TRUE(server.Pixels({790, 590, 20, 20}).empty()) << "off the screen";

  server.MovePointer(5, 5);
  const XServer::Shape arrow = server.PointerShape();
  EXPECT_TRUE(arrow.visible);
  EXPECT_GT(arrow.width * arrow.height, 1);
  window->BlankCursor();
  server.MovePointer(inside.x + 10, inside.y + 10);
  const XServer::Shape blank = server.PointerShape();
  EXPECT_FALSE(blank.visible);
  EXPECT_EQ(blank.width * blank.height, 1);

  server.Button(true, 3);
  server.Button(false, 3);
  ASSERT_TRUE(server.WaitFor([&] {
    window->Hear();
    return !window->buttons.empty();
  }));
  EXPECT_EQ(window->buttons, std::vector<int>{3});
}

// One after the other, each from the state the one before left.
TEST_F(WindowManagerFixtureTest, ADesktopsRequestsAndKeyBindingsReachTheManager) {
  const std::string kFull = "_NET_WM_STATE_FULLSCREEN", kVert = "_NET_WM_STATE_MAXIMIZED_VERT",
                    kHorz = "_NET_WM_STATE_MAXIMIZED_HORZ";
  using C = XServer::Change;
  const auto request = [this](C change, const std::string& state, const std::string& second = "") {
    return [=, this] { server.RequestState(id, change, state, second); };
  };
  const auto alt = [this](const char* key) { return [=, this] { server.Keys({"Alt_L", key}); }; };
  const struct {
    const char* what;
    std::function<void()> send;
    std::set<std::string> states;
  } steps[] = {
      {"full screen", request(C::Add, kFull), {kFull}},
      {"windowed", request(C::Remove, kFull), {}},
      {"maximized", request(C::Add, kVert, kHorz), {kVert, kHorz}},
      {"toggled back", request(C::Toggle, kVert, kHorz), {}},
      {"Alt+F10", alt("F10"), {kVert, kHorz}},
      {"Alt+F10 again", alt("F10"), {}},
      {"Alt+F11", alt("F11"), {kFull}},
  };
  for (const auto& step : steps) {
    step.send();
    EXPECT_TRUE(server.WaitFor([&] { return States() == step.states; })) << step.what;
  }
  EXPECT_TRUE(server.WaitFor([&] {
    return server.Geometry(id) == XServer::Rect{0, 0, 800, 600};
  })) << "the whole screen";

  server.RequestClose(id);
  EXPECT_TRUE(server.WaitFor([&] {
    window->Hear();
    return window->closes == 1;
  }));
}

// As after a crash: the root still names the check window, which is gone, and the window is the
// root's own again, where it was.
TEST_F(WindowManagerFixtureTest, AKilledManagerLeavesItsCheckWindowNamed) {
  const unsigned long check = server.CheckWindow();
  const XServer::Rect inside = server.Geometry(id);
  server.KillWindowManager();
  EXPECT_FALSE(server.Managed());
  EXPECT_EQ(server.CheckWindow(), check);
  EXPECT_EQ(server.Geometry(check), XServer::Rect{});
  EXPECT_EQ(server.Geometry(id), inside);
  EXPECT_EQ(server.Frame(id), inside);
}

}  // namespace
