// The pointer on a real X server, 1024 x 768, so the full-screen view is scaled by 1.6: where
// the player puts it is where the program sees it and takes a click, and the program never
// moves it elsewhere. The X server is the judge of where the pointer is; SDL's own idea of it
// goes stale when the window moves or changes size under a resting pointer. The pointer moves
// as a mouse moves it (XTEST), never by a warp, which SDL's global state does not follow.
#include "RealDisplay.h"

// SDL's X11 start-up opens a D-Bus connection that lives as long as the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

class RealPointerTest : public RealDisplayTest {
 protected:
  static void SetUpTestSuite() { StartServer({}); }
};

// The player clicks again at once (a double-click on the full-screen button): the X server takes
// the second click when the window has grown to the display, before the pointer is moved over
// the button's scaled place.
int ClickWhenTheWindowCoversTheDisplay(void* clicked, SDL_Event* e) {
  if (e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_SIZE_CHANGED &&
      e->window.data1 == 1024 && !*static_cast<bool*>(clicked)) {
    *static_cast<bool*>(clicked) = true;
    RealDisplayTest::Click();
  }
  return 0;
}

// The full-screen button as a screen has it: the view switches, the screen centres itself,
// redraws and keeps the cursor moving. The pointer goes straight to the button's place in the
// new view, both ways, and a click meanwhile lands on the button.
TEST_F(RealPointerTest, SwitchingTheViewKeepsThePointerOverTheSamePointOfThePage) {
  DisplayMode desk;
  ASSERT_TRUE(EnumDisplayModes(0, &desk));
  ASSERT_TRUE(desk.width == 1024 && desk.height == 768);
  TestDlg d;
  Within(d, CRect(192, 144, 832, 624), [&](TestDlg& w) {
    PutPointer(CPoint(775, 155));
    ASSERT_TRUE(CursorComesTo(CPoint(775, 155)));
    server->WatchPointer();

    bool clicked = false;
    SDL_AddEventWatch(ClickWhenTheWindowCoversTheDisplay, &clicked);
    ASSERT_TRUE(ApplyDisplayMode(640, 480, 16));
    SDL_DelEventWatch(ClickWhenTheWindowCoversTheDisplay, &clicked);
    ASSERT_TRUE(clicked);
    w.SetWindowPos(&CWnd::wndTopMost, 0, 0, 640, 480, SWP_SHOWWINDOW);
    Redraw(&w);
    EXPECT_EQ(Cursor(), CPoint(583, 11)) << "the first picture of the view";
    Settle(300);
    KeepCursor();
    Settle(100);
    EXPECT_EQ(Physical(), CPoint(933, 18)) << "over page point (583, 11), scaled by 1.6";
    EXPECT_EQ(Cursor(), CPoint(583, 11));
    EXPECT_EQ(server->Path(), Path({{933, 18}}));
    EXPECT_EQ(ClicksAt(w), std::vector<CPoint>(2, CPoint(583, 11)))
        << "the click between the switch and the pointer's move";

    // Moved by the player, the pointer is seen at the view point under its pixel's middle (the
    // pixel drawn there), and stays put.
    const struct {
      CPoint put, seen;
    } rests[] = {{{701, 499}, {438, 312}}, {{0, 0}, {0, 0}}, {{1023, 767}, {639, 479}}};
    for (const auto& r : rests) {
      PutPointer(r.put);
      EXPECT_TRUE(CursorComesTo(r.seen)) << r.put.x << "," << r.put.y;
      for (int i = 0; i < 5; ++i) {
        Redraw(&w);
        Settle(20);
      }
      EXPECT_EQ(Physical(), r.put);
    }

    PutPointer(CPoint(933, 18));
    ASSERT_TRUE(CursorComesTo(CPoint(583, 11)));
    server->Path();
    ASSERT_TRUE(ApplyDisplayMode(desk.width, desk.height, desk.bitsPerPixel));
    w.SetWindowPos(&CWnd::wndNoTopMost, 192, 144, 640, 480, SWP_SHOWWINDOW);
    Redraw(&w);
    Settle(300);
    KeepCursor();
    Settle(100);
    EXPECT_EQ(Physical(), CPoint(775, 155));
    EXPECT_EQ(Cursor(), CPoint(775, 155));
    EXPECT_EQ(server->Path(), Path({{775, 155}})) << "not first over the page point unscaled";
  });
}

// A small dialog takes the window's place and leaves it again (the name entry between two
// screens), the pointer resting over it or beside it: the pointer never moved, so neither may the
// program's idea of it.
TEST_F(RealPointerTest, APointerAtRestIsSeenWhereItIsAfterTheWindowMovedUnderIt) {
  for (const CPoint rest : {CPoint(512, 400), CPoint(662, 444)}) {
    SCOPED_TRACE(testing::Message() << "resting at " << rest.x << "," << rest.y);
    TestDlg screen;
    Within(screen, CRect(192, 144, 832, 624), [&](TestDlg& s) {
      PutPointer(rest);
      ASSERT_TRUE(CursorComesTo(rest));
      s.ShowWindow(SW_HIDE);
      TestDlg box;
      Within(box, CRect(395, 358, 627, 408), [&](TestDlg& b) {
        EXPECT_EQ(PlatformTest::ShownWindow(), &b);
        EXPECT_EQ(Cursor(), rest) << "over the dialog";
      });
      s.ShowWindow(SW_SHOW);
      Redraw(&s);
      EXPECT_EQ(Cursor(), rest) << "the first picture of the screen";
      Settle(200);
      EXPECT_EQ(Cursor(), rest);
      EXPECT_EQ(Physical(), rest);
    });
  }
}

// The window manager moves the window under a resting pointer: the cursor and the next click are
// at the page point the pointer is now over, and the window stays where it was put until the
// program places it again.
TEST_F(RealPointerTest, AWindowMovedFromOutsideTakesTheNextClickWhereThePointerIs) {
  TestDlg d;
  Within(d, CRect(192, 144, 832, 624), [&](TestDlg& w) {
    PutPointer(CPoint(550, 507));
    ASSERT_TRUE(CursorComesTo(CPoint(550, 507)));
    server->MoveTopWindow(240, 168);
    Settle(100);
    CursorAndClickAt(w, CPoint(310, 339));
    EXPECT_EQ(PlatformTest::SdlWindowPosition(), CPoint(240, 168));
    EXPECT_EQ(Physical(), CPoint(550, 507));

    w.SetWindowPos(nullptr, 192, 144, 640, 480, SWP_NOZORDER);  // the next screen's opening
    Redraw(&w);
    EXPECT_EQ(PlatformTest::SdlWindowPosition(), CPoint(192, 144)) << "centred again";
    EXPECT_EQ(ClientCursor(w), CPoint(358, 363));
  });
}

// The player drags the window with the window manager (Alt+drag): the manager holds the pointer
// meanwhile, so the program hears of no move, and the pointer ends over the same point of the
// window. The cursor and the next click are where the pointer went, not where it was.
TEST_F(RealPointerTest, AWindowDraggedByTheWindowManagerTakesTheNextClickWhereThePointerIs) {
  TestDlg d;
  Within(d, CRect(192, 144, 832, 624), [&](TestDlg& w) {
    PutPointer(CPoint(670, 459));
    ASSERT_TRUE(CursorComesTo(CPoint(670, 459)));
    ASSERT_TRUE(server->GrabPointer());
    for (int step = 1; step <= 5; ++step) {
      PutPointer(CPoint(670 + 10 * step, 459 - 6 * step));
      server->MoveTopWindow(192 + 10 * step, 144 - 6 * step);
    }
    server->UngrabPointer();
    Settle(100);
    CursorAndClickAt(w, CPoint(478, 315));
    EXPECT_EQ(Physical(), CPoint(720, 429));
  });
}

}  // namespace
