// The window system with a window manager between it and the screen, as nearly every player has
// it: openbox on the test's own X server. The manager has the last word on the window's place and
// size; the page fills whatever window it gives, and a click lands on the page point drawn under
// it. The pointer moves and clicks as a mouse does (XTEST); a desktop's requests are sent as a
// pager or a key binding sends them.
#include <cmath>
#include <string>
#include <thread>

#include "RealDisplay.h"
#include "WindowSystem.h"
#include "X11.h"

namespace {

using Rect = XServer::Rect;
constexpr const char* kFullScreen = "_NET_WM_STATE_FULLSCREEN";
constexpr const char* kMaxVert = "_NET_WM_STATE_MAXIMIZED_VERT";
constexpr const char* kMaxHorz = "_NET_WM_STATE_MAXIMIZED_HORZ";
const CRect kScreen(192, 144, 832, 624);  // a screen centred on the 1024 x 768 desktop

template <int Width, int Height>
class ManagedDesktop : public RealDisplayTest {
 protected:
  static void SetUpTestSuite() { StartServer({.width = Width, .height = Height, .windowManager = true}); }

  // The page in four colours, a quarter each, so that a picture at the wrong scale or place
  // shows the wrong colour somewhere.
  void SetUp() override {
    RealDisplayTest::SetUp();
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        page[y * 640 + x] = y < 240 ? (x < 320 ? 0x7C00 : 0x03E0) : (x < 320 ? 0x001F : 0x7FFF);
  }

  // The desktop pixel over page point `p` where the window at `g` shows the page: it fills the
  // window, its aspect kept, centred.
  static CPoint On(const Rect& g, CPoint p) {
    const double scale = std::min(g.width / 640.0, g.height / 480.0);
    const int w = static_cast<int>(640 * scale), h = static_cast<int>(480 * scale);
    return CPoint(g.x + (g.width - w) / 2 + static_cast<int>(std::floor((p.x + 0.5) * w / 640)),
                  g.y + (g.height - h) / 2 + static_cast<int>(std::floor((p.y + 0.5) * h / 480)));
  }
  // The screen shows the whole page, scaled into the window at `g`.
  static void ExpectPageIn(const Rect& g) {
    const struct {
      CPoint at;
      uint32_t rgb;
    } quarters[] = {{{100, 60}, 0xFF0000}, {{540, 60}, 0x00FF00},
                    {{100, 420}, 0x0000FF}, {{540, 420}, 0xFFFFFF}};
    for (const auto& q : quarters) {
      const CPoint d = On(g, q.at);
      EXPECT_EQ(server->Pixels({d.x, d.y, 1, 1}), std::vector<uint32_t>{q.rgb})
          << "page point " << q.at.x << "," << q.at.y << " at " << d.x << "," << d.y;
    }
  }
  static bool Full() { return server->HasState(Window(), kFullScreen); }
  static bool Maximized() { return server->HasState(Window(), kMaxVert); }

  // The screen's full-screen button: the view switches, and the screen centres itself in it.
  void EnterView(TestDlg& w) {
    ASSERT_TRUE(ApplyDisplayMode(640, 480, 16));
    w.SetWindowPos(&CWnd::wndTopMost, 0, 0, 640, 480, SWP_SHOWWINDOW);
    Redraw(&w);
  }
  void LeaveView(TestDlg& w) {
    DisplayMode desk;
    ASSERT_TRUE(EnumDisplayModes(0, &desk));
    ASSERT_TRUE(ApplyDisplayMode(desk.width, desk.height, desk.bitsPerPixel));
    w.SetWindowPos(&CWnd::wndNoTopMost, kScreen.left, kScreen.top, 640, 480, SWP_SHOWWINDOW);
    Redraw(&w);
  }
  // Once the screen has its place, the pointer is moved back over the page point it was over.
  void Rest(TestDlg& w) {
    Settle(300);
    Redraw(&w);
    Settle(100);
  }
};
using WindowManagerTest = ManagedDesktop<1024, 768>;
using WideDesktopTest = ManagedDesktop<1920, 1080>;

// The full-screen button takes the manager's full-screen state, and leaving it gives the window
// back as it was, maximized too, at the screen's place. Through the view and back, the cursor
// stays over the page point it was over, a click lands on the point drawn under it, and the page
// fills the window, whatever its size.
TEST_F(WindowManagerTest, TheFullScreenButtonTakesTheManagersStateAndGivesTheWindowBack) {
  const struct {
    const char* name;
    std::function<void()> before;
    Rect first, windowed;  // where the window is before the view, and after it
  } cases[] = {
      {"as the program placed it", [] {}, {192, 144, 640, 480}, {192, 144, 640, 480}},
      {"moved by the player first",
       [] { server->RequestMoveResize(Window(), {100, 60, 640, 480}); }, {100, 60, 640, 480},
       {192, 144, 640, 480}},
      {"maximized by the desktop",
       [] { server->RequestState(Window(), XServer::Change::Add, kMaxVert, kMaxHorz); },
       {0, 0, 1024, 768}, {0, 0, 1024, 768}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestDlg d;
    Within(d, kScreen, [&](TestDlg& w) {
      c.before();
      ASSERT_TRUE(Settle(3000, [&] { return Geometry() == c.first; }));
      Redraw(&w);
      const bool maximized = Maximized();
      PutPointer(On(Geometry(), CPoint(583, 11)));
      ASSERT_TRUE(Settle(2000, [&] { return ClientCursor(w) == CPoint(583, 11); }));

      EnterView(w);
      EXPECT_TRUE(Full());
      EXPECT_EQ(Geometry(), (Rect{0, 0, 1024, 768}));
      Rest(w);
      EXPECT_EQ(Physical(), CPoint(933, 18)) << "over page point (583, 11), scaled by 1.6";
      CursorAndClickAt(w, CPoint(583, 11));
      ExpectPageIn(Geometry());

      LeaveView(w);
      EXPECT_EQ(Geometry(), c.windowed) << "straight to the windowed place";
      EXPECT_FALSE(Full());
      EXPECT_EQ(Maximized(), maximized);
      Rest(w);
      EXPECT_EQ(Physical(), On(c.windowed, CPoint(583, 11)));
      CursorAndClickAt(w, CPoint(583, 11));
      ExpectPageIn(Geometry());
    });
  }
}

// The desktop's own full-screen request (a pager's, a key binding's) is the full-screen view, and
// its way back ends where the button's does: the screen centred, not above the rest.
TEST_F(WindowManagerTest, TheDesktopsFullScreenRequestIsTheViewAndItsWayBackTheButtons) {
  TestDlg d;
  Within(d, kScreen, [&](TestDlg& w) {
    server->RequestState(Window(), XServer::Change::Add, kFullScreen);
    ASSERT_TRUE(Settle(3000, [] { return IsFullScreenView(); }));
    EXPECT_TRUE(ViewSetByDesktop());
    EXPECT_EQ(PlatformTest::ShownRect(), CRect(0, 0, 640, 480));
    Redraw(&w);
    Settle(100);
    ExpectPageIn(Geometry());
    PutPointer(On(Geometry(), CPoint(320, 240)));
    ASSERT_TRUE(CursorComesTo(CPoint(320, 240)));
    CursorAndClickAt(w, CPoint(320, 240));

    server->RequestState(Window(), XServer::Change::Remove, kFullScreen);
    ASSERT_TRUE(Settle(3000, [] { return !IsFullScreenView(); }));
    Redraw(&w);
    Settle(100);
    EXPECT_EQ(PlatformTest::ShownRect(), kScreen);
    EXPECT_EQ(Geometry(), (Rect{192, 144, 640, 480}));
    EXPECT_FALSE(server->HasState(Window(), "_NET_WM_STATE_ABOVE"));
    ExpectPageIn(Geometry());
  });
}

// The player resizes the window through the manager, or shrinks it as far as it goes: the page
// is scaled into it and a click lands on the point drawn under it; the size outlives the view.
TEST_F(WindowManagerTest, AWindowTheManagerSizedShowsThePageScaledAndKeepsItsSize) {
  TestDlg entry;  // a small dialog first, the name entry between two screens
  Within(entry, CRect(396, 359, 628, 409), [](TestDlg&) {});
  TestDlg d;
  Within(d, kScreen, [&](TestDlg& w) {
    server->RequestMoveResize(Window(), {100, 50, 800, 600});
    ASSERT_TRUE(Settle(3000, [] { return Geometry() == Rect{100, 50, 800, 600}; }));
    Redraw(&w);
    Settle(100);
    ExpectPageIn(Geometry());
    PutPointer(On(Geometry(), CPoint(400, 300)));
    ASSERT_TRUE(Settle(2000, [&] { return ClientCursor(w) == CPoint(400, 300); }));
    CursorAndClickAt(w, CPoint(400, 300));

    EnterView(w);
    Rest(w);
    LeaveView(w);
    Rest(w);
    EXPECT_EQ(Geometry(), (Rect{112, 84, 800, 600})) << "its size, centred on the screen";
    ExpectPageIn(Geometry());

    server->RequestMoveResize(Window(), {100, 50, 90, 20});
    Settle(3000, [] { return Geometry().width != 800; });
    Settle(100);
    EXPECT_EQ(Geometry(), (Rect{100, 50, 320, 240})) << "no smaller than half the page";
    Redraw(&w);
    Settle(100);
    ExpectPageIn(Geometry());
  });
}

// A manager that ended leaves its check window's id on the root: the view is then our own move
// and resize. A manager that lists the full-screen state late in a long list still has it.
TEST_F(WindowManagerTest, TheViewIsTheManagersOnlyWhereALiveManagerOffersIt) {
  const struct {
    const char* name;
    std::function<void()> before;
    bool managed;
  } cases[] = {
      {"a long list of what it supports", [] { server->LengthenSupported(100); }, true},
      {"ended, as by a crash", [] { server->KillWindowManager(); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestDlg d;
    Within(d, kScreen, [&](TestDlg& w) {
      c.before();
      EXPECT_EQ(X11::Managed(SdlWindow()), c.managed);
      EnterView(w);
      EXPECT_EQ(Geometry(), (Rect{0, 0, 1024, 768}));
      EXPECT_EQ(Full(), c.managed);
      Rest(w);
      ExpectPageIn(Geometry());
      LeaveView(w);
      EXPECT_EQ(Geometry(), (Rect{192, 144, 640, 480}));
      Rest(w);
      ExpectPageIn(Geometry());
    });
  }
}

// The left button as the X server has it, where only the server can tell: a slider held while
// the pointer is off the window, and the window's own drag.
TEST_F(WindowManagerTest, TheLeftButtonIsTheOneTheServerSaysIsDown) {
  TestDlg d;
  Within(d, kScreen, [&](TestDlg& w) {
    PutPointer(CPoint(500, 300));
    ASSERT_TRUE(CursorComesTo(CPoint(500, 300)));
    server->Button(true);
    PutPointer(CPoint(40, 40));
    Settle(100);
    EXPECT_TRUE(GetAsyncKeyState(VK_LBUTTON) & 0x8000) << "held off the window";
    server->Button(false);
    Settle(100);
    EXPECT_FALSE(GetAsyncKeyState(VK_LBUTTON) & 0x8000);

    PutPointer(CPoint(500, 300));
    ASSERT_TRUE(CursorComesTo(CPoint(500, 300)));
    server->Button(true);
    Settle(50);
    std::thread player([] {
      SDL_Delay(100);
      for (int step = 1; step <= 6; ++step) {
        server->MovePointer(500 + 10 * step, 300 + 7 * step);
        SDL_Delay(20);
      }
      server->Button(false);
    });
    w.PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(308, 156));
    PumpAll();  // the drag, until the button is let go
    player.join();
    Settle(100);
    EXPECT_EQ(PlatformTest::ShownRect(), CRect(252, 186, 892, 666));
    EXPECT_EQ(Geometry(), (Rect{252, 186, 640, 480}));
  });
}

// A click the player made as a panel opened over the screen, still waiting in the X server's
// queue when the panel is first drawn, is not the panel's.
TEST_F(WindowManagerTest, AClickStillInTheServersQueueWhenAPanelOpensIsNotThePanels) {
  TestDlg screen;
  Within(screen, kScreen, [&](TestDlg& s) {
    PutPointer(CPoint(500, 300));
    ASSERT_TRUE(CursorComesTo(CPoint(500, 300)));
    s.seen.clear();
    Click();
    ASSERT_TRUE(server->ManagerCaughtUp());  // the press the manager held has been let through
    TestDlg panel;  // drawn at once, as the game's panels are
    panel.onInit = [&](TestDlg& p) {
      p.Place(kScreen.left, kScreen.top);
      p.UpdateWindow();
      Redraw(&p);
      Settle(200);
      EXPECT_EQ(p.Count(WM_LBUTTONDOWN), 0u);
      p.EndDialog(0);
    };
    panel.DoModal();
    EXPECT_EQ(s.Count(WM_LBUTTONDOWN), 0u);
  });
}

// On a display wider than the page, the view has black bars beside it; the system arrow shows
// over them, and the program's own cursor gives way to it there, also after a standard dialog.
TEST_F(WideDesktopTest, TheBarsBesideTheViewAreBlackAndTheSystemArrowShowsOverThem) {
  static int takeovers = 0;
  SystemCursorTakesOver = [](CWnd*) { ++takeovers; };
  ShowCursor(FALSE);  // the program draws its own
  TestDlg d;
  Within(d, CRect(640, 300, 1280, 780), [&](TestDlg& w) {
    EnterView(w);
    Rest(w);
    ASSERT_EQ(Geometry(), (Rect{0, 0, 1920, 1080}));
    // Whatever the window held before (here magenta), the picture covers all of it.
    SDL_Renderer* renderer = SDL_GetRenderer(SdlWindow());
    for (int i = 0; i < 2; ++i) {
      SDL_SetRenderDrawColor(renderer, 255, 0, 255, 255);
      SDL_RenderClear(renderer);
      SDL_RenderPresent(renderer);
    }
    PlatformTest::Exposed();
    Settle(100);
    ExpectPageIn(Geometry());
    for (const int x : {0, 239, 1680, 1919})
      EXPECT_EQ(server->Pixels({x, 0, 1, 1080}), std::vector<uint32_t>(1080, 0)) << "column " << x;

    PutPointer(CPoint(960, 540));
    ASSERT_TRUE(CursorComesTo(CPoint(320, 240)));
    EXPECT_FALSE(server->PointerShape().visible) << "the program's own cursor on the page";
    takeovers = 0;
    PutPointer(CPoint(100, 540));
    Settle(100);
    EXPECT_TRUE(server->PointerShape().visible) << "over a bar";
    EXPECT_EQ(takeovers, 1) << "what lies under the drawn cursor is put back";

    PutPointer(CPoint(960, 540));
    Settle(100);
    ShowCursor(TRUE);  // a standard dialog opens, and closes
    Settle(50);
    EXPECT_TRUE(server->PointerShape().visible);
    ShowCursor(FALSE);
    Settle(50);
    EXPECT_FALSE(server->PointerShape().visible) << "after the dialog, on the page";
    PutPointer(CPoint(1800, 100));
    Settle(100);
    EXPECT_TRUE(server->PointerShape().visible) << "after the dialog, over a bar";
  });
  SystemCursorTakesOver = nullptr;
}

}  // namespace
