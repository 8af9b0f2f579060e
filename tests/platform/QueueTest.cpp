// The queue: timers, where input goes, the synthetic mouse move, clicks and characters, key
// polling, dragging by the background, minimising.
#include <memory>
#include <SDL.h>

#include "TestWindows.h"

namespace {

class QueueTest : public PlatformTestBase {};

// A click as a mouse makes it where the pointer is, with no look at the screen first.
void RawClick(CPoint at) {
  PlatformTest::MouseMove(at.x, at.y);
  for (const bool down : {true, false}) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
  }
}

// Runs body inside the OnInitDialog of a shown 640 x 480 dialog, the way the game loops run.
template <typename Body>
void Within(TestDlg& d, Body body, int x = 192, int y = 144) {
  d.onInit = [&, x, y](TestDlg& w) {
    w.Place(x, y);
    PumpAll();  // the first paint
    w.seen.clear();
    body(w);
    w.EndDialog(0);
  };
  d.DoModal();
}

TEST_F(QueueTest, TimersFireInDueOrderOnceEachAndStopWhenKilled) {
  PlatformTest::UseManualClock(true);
  TestDlg d;
  Within(d, [](TestDlg& w) {
    w.SetTimer(1, 100);
    w.SetTimer(2, 30);
    PlatformTest::AdvanceClock(29);
    EXPECT_EQ(PumpAll(), 0);
    PlatformTest::AdvanceClock(1);
    PumpAll();
    PlatformTest::AdvanceClock(500);  // long overdue: one tick each, earliest due first, no pile-up
    PumpAll();
    std::vector<WPARAM> ids;
    for (const auto& s : w.seen) ids.push_back(s.wParam);
    EXPECT_EQ(ids, (std::vector<WPARAM>{2, 2, 1}));

    // A killed timer's due tick is gone.
    w.seen.clear();
    PlatformTest::AdvanceClock(200);
    EXPECT_TRUE(w.KillTimer(1));
    EXPECT_FALSE(w.KillTimer(1));
    PumpAll();
    EXPECT_EQ(w.Messages(), (std::vector<UINT>{WM_TIMER}));
    EXPECT_EQ(w.seen[0].wParam, 2u);
    w.KillTimer(2);
  });
  // A destroyed window's timers go with it.
  PlatformTest::AdvanceClock(1000);
  EXPECT_EQ(PumpAll(), 0);
}

TEST_F(QueueTest, PostedAndInputComeBeforePaintAndTimers) {
  PlatformTest::UseManualClock(true);
  TestDlg d;
  Within(d, [](TestDlg& w) {
    w.SetTimer(7, 10);
    PlatformTest::AdvanceClock(10);
    w.Invalidate();
    w.PostMessage(WM_USER + 3);
    PlatformTest::MouseMove(5, 5);
    PumpAll();
    EXPECT_EQ(w.Messages(), (std::vector<UINT>{WM_USER + 3, WM_MOUSEMOVE, WM_PAINT, WM_TIMER}));
    w.KillTimer(7);
  });
}

TEST_F(QueueTest, MouseGoesToTheTopWindowInItsClientCoordinates) {
  TestDlg screen, panel(&screen);
  Within(screen, [&](TestDlg& s) {
    // Moves are coalesced; the press lands where the pointer is.
    PlatformTest::MouseMove(1, 1);
    PlatformTest::MouseMove(10, 20);
    PlatformTest::MouseButton(VK_LBUTTON, true, 10, 20);
    PlatformTest::MouseButton(VK_LBUTTON, false, 10, 20);
    PumpAll();
    EXPECT_EQ(s.Messages(), (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}));
    EXPECT_EQ(s.seen[0].pt, CPoint(10, 20));
    EXPECT_EQ(s.seen[1].wParam, UINT{MK_LBUTTON});
    EXPECT_EQ(s.seen[2].wParam, 0u);
    s.seen.clear();

    // A top-most panel over the screen takes the input; a press on its empty part is its own.
    Within(panel, [&](TestDlg& p) {
      p.SetWindowPos(&CWnd::wndTopMost, 192, 144, 640, 480, SWP_SHOWWINDOW);
      PlatformTest::Click(300, 400);
      PumpAll();
      EXPECT_EQ(p.Count(WM_LBUTTONDOWN), 1u);
      EXPECT_EQ(p.Count(WM_LBUTTONUP), 1u);
      EXPECT_EQ(s.Count(WM_LBUTTONDOWN), 0u);
      // The screen below is disabled by the panel's run: it gets nothing even when uncovered.
      p.ShowWindow(SW_HIDE);
      PlatformTest::Click(300, 400);
      PumpAll();
      EXPECT_EQ(s.Count(WM_LBUTTONDOWN), 0u);
    });
    // After the panel, the screen has the input again.
    PlatformTest::MouseButton(VK_RBUTTON, true, 3, 4);
    PumpAll();
    EXPECT_EQ(s.Count(WM_RBUTTONDOWN), 1u);
    EXPECT_EQ(s.seen.back().pt, CPoint(3, 4));
    EXPECT_EQ(s.seen.back().wParam, UINT{MK_RBUTTON});
    PlatformTest::MouseButton(VK_RBUTTON, false, 3, 4);
    PumpAll();
  });
}

// Presses are timed when they were made: here the program takes them all a second after the
// last, as when it was busy.
TEST_F(QueueTest, DoubleClickIsTheSecondQuickPressNearTheFirst) {
  PlatformTest::UseManualClock(true);
  TestDlg d;
  Within(d, [](TestDlg& w) {
    auto press = [](int x, int y, uint32_t after) {
      PlatformTest::AdvanceClock(after);
      PlatformTest::Click(x, y);
    };
    press(50, 50, 1000);
    press(52, 48, 500);  // within 500 ms and 2 px: double click
    press(52, 48, 100);  // a third press starts over
    press(60, 48, 100);  // too far
    press(60, 48, 501);  // too late
    PlatformTest::AdvanceClock(1000);
    PumpAll();
    std::vector<UINT> downs;
    for (UINT m : w.Messages())
      if (m == WM_LBUTTONDOWN || m == WM_LBUTTONDBLCLK) downs.push_back(m);
    EXPECT_EQ(downs, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN,
                                        WM_LBUTTONDOWN, WM_LBUTTONDOWN}));
  });
}

// A press ends with its release wherever that is: off the window, the window that took the
// press gets it (and its item goes back to idle), as a desktop program holds the mouse.
TEST_F(QueueTest, AReleaseOffTheWindowReachesTheWindowThatTookThePress) {
  TestDlg d;
  Within(d, [](TestDlg& w) {
    PlatformTest::MouseButton(VK_LBUTTON, true, 10, 20);
    PlatformTest::MouseButton(VK_LBUTTON, false, 10, -40);
    PumpAll();
    ASSERT_EQ(w.Count(WM_LBUTTONUP), 1u);
    EXPECT_EQ(w.seen.back().pt, CPoint(10, -40));
  });
}

// A click belongs to the screen the player saw when it was made. A click's release opens a panel
// there; another click made before the panel was drawn is not the panel's, wherever it is, nor
// is one at a double-click's place and pace made after. (Two presses on one window stay a
// double-click.) A click through PlatformTest comes after a look at the panel, which takes
// longer than a double-click: that one is the panel's.
TEST_F(QueueTest, AClickMadeBeforeAPanelWasSeenIsNotThePanels) {
  const struct {
    const char* what;
    bool drawnFirst;
    CPoint second;
    bool looked;  // through PlatformTest, else as the mouse makes it
  } cases[] = {{"before the panel was drawn, elsewhere", false, {300, 300}, false},
               {"after the panel was drawn, a double-click", true, {51, 61}, false},
               {"after the panel was drawn, at that place after a look", true, {51, 61}, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestDlg screen, panel(&screen);
    panel.onInit = [&](TestDlg& p) {
      p.Place(192, 144);
      if (c.drawnFirst) PumpAll();
      c.looked ? PlatformTest::Click(c.second.x, c.second.y) : RawClick(c.second);
      PumpAll();
      EXPECT_EQ(p.Count(WM_LBUTTONDOWN) + p.Count(WM_LBUTTONDBLCLK), c.looked ? 1u : 0u);
      EXPECT_EQ(p.Count(WM_LBUTTONUP), c.looked ? 1u : 0u);
      p.EndDialog(0);
    };
    Within(screen, [&](TestDlg& s) {
      s.onMessage = [&](TestDlg&, const Seen& m) {
        if (m.message == WM_LBUTTONUP && !panel.GetSafeHwnd()) panel.DoModal();
      };
      PlatformTest::Click(50, 60);
      PumpAll();
      s.onMessage = nullptr;
      EXPECT_EQ(s.Count(WM_LBUTTONDOWN), 1u);
    });
  }
}

// The second press of a quick double-click goes nowhere only on a window shown since the first
// while the first's window is still there (a panel over its screen, or the next screen after the
// first ended); a window that replaced one that went (the next message box after one was
// answered) or one that was there before takes it as a single press.
TEST_F(QueueTest, ADoubleClicksSecondPressIsDroppedOnlyOnAWindowTheFirstOpened) {
  enum End { Hidden, Ended, Gone };  // gone: the window's object went with it
  const struct {
    const char* what;
    End first;
    bool nextOpened;  // else the second press lands on the window under the first
    bool taken;
  } cases[] = {{"the next box after one was answered", Gone, true, true},
               {"the next screen after one ended", Ended, true, false},
               {"a window shown while the first is hidden", Hidden, true, false},
               {"the window that was under the first", Hidden, false, true}};
  PlatformTest::UseManualClock(true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestDlg screen, next;
    auto first = std::make_unique<TestDlg>();
    const auto secondPress = [&](TestDlg& on) {
      PumpAll();  // seen
      RawClick(CPoint(151, 149));
      PumpAll();
      EXPECT_EQ(on.Count(WM_LBUTTONDOWN), c.taken ? 1u : 0u);  // a single press, not a double
      EXPECT_EQ(on.Count(WM_LBUTTONDBLCLK), 0u);
      EXPECT_EQ(on.Count(WM_LBUTTONUP), c.taken ? 1u : 0u);
    };
    next.onInit = [&](TestDlg& n) {
      n.SetWindowPos(nullptr, 292, 244, 200, 100, SWP_NOZORDER);
      n.ShowWindow(SW_SHOW);
      secondPress(n);
      n.EndDialog(0);
    };
    Within(screen, [&](TestDlg& s) {
      const auto then = [&] { c.nextOpened ? void(next.DoModal()) : secondPress(s); };
      first->onInit = [&](TestDlg& f) {
        f.Place(292, 244, 200, 100);  // over the screen, which stays enabled
        PumpAll();
        PlatformTest::Click(150, 150);
        PumpAll();
        f.ShowWindow(SW_HIDE);
        if (c.first == Hidden) then();
        f.EndDialog(0);
      };
      first->DoModal();
      if (c.first == Gone) first.reset();
      if (c.first != Hidden) then();
    });
  }
}

// The release of a press whose window was destroyed or hidden meanwhile goes nowhere, not to the
// window now under the pointer.
TEST_F(QueueTest, AReleaseGoesNowhereOnceTheWindowThatTookThePressWent) {
  for (const bool destroyed : {false, true}) {
    SCOPED_TRACE(destroyed ? "destroyed" : "hidden");
    TestDlg screen, box;
    Within(screen, [&](TestDlg& s) {
      const auto release = [&] {
        PlatformTest::MouseButton(VK_LBUTTON, false, 150, 150);
        PumpAll();
      };
      box.onInit = [&](TestDlg& b) {
        b.Place(292, 244, 200, 100);
        PumpAll();
        PlatformTest::MouseButton(VK_LBUTTON, true, 150, 150);
        PumpAll();
        EXPECT_EQ(b.Count(WM_LBUTTONDOWN), 1u);
        b.ShowWindow(SW_HIDE);
        if (!destroyed) release();
        b.EndDialog(0);
      };
      box.DoModal();
      if (destroyed) release();
      EXPECT_EQ(box.Count(WM_LBUTTONUP), 0u);
      EXPECT_EQ(s.Count(WM_LBUTTONUP), 0u);
    });
  }
}

// Tests on the real clock move it on as well; it never goes back, not even for the next test.
TEST_F(QueueTest, TheRealClockMovesOnWithTheTestsClock) {
  const DWORD start = timeGetTime();
  TestDlg d;
  Within(d, [](TestDlg& w) {
    w.SetTimer(1, 1000);
    PlatformTest::AdvanceClock(1000);
    PumpAll();
    EXPECT_EQ(w.Count(WM_TIMER), 1u);
    w.KillTimer(1);
  });
  PlatformTest::Reset();
  EXPECT_GE(timeGetTime() - start, 1000u);
}

TEST_F(QueueTest, SettingTheCursorWhereItIsGivesPacedMouseMoves) {
  PlatformTest::UseManualClock(true);
  TestDlg d;
  Within(d, [](TestDlg& w) {
    PlatformTest::MouseMove(100, 200);
    PumpAll();
    w.seen.clear();
    CPoint p;
    GetCursorPos(&p);
    EXPECT_EQ(p, CPoint(192 + 100, 144 + 200));
    SetCursorPos(p.x, p.y);
    EXPECT_EQ(PumpAll(), 1);
    ASSERT_EQ(w.Messages(), (std::vector<UINT>{WM_MOUSEMOVE}));
    EXPECT_EQ(w.seen[0].pt, CPoint(100, 200));
    // Asking again at once: nothing before 10 ms have passed, and one move however often asked.
    PictureChangesAt(timeGetTime());
    SetCursorPos(p.x, p.y);
    SetCursorPos(p.x, p.y);
    EXPECT_EQ(PumpAll(), 0);
    PlatformTest::AdvanceClock(9);
    EXPECT_EQ(PumpAll(), 0);
    PlatformTest::AdvanceClock(1);
    EXPECT_EQ(PumpAll(), 1);
    EXPECT_EQ(PumpAll(), 0);
    // At rest the next move waits for the earliest change announced since, and without one for
    // input.
    SetCursorPos(p.x, p.y);
    PlatformTest::AdvanceClock(1000);
    EXPECT_EQ(PumpAll(), 0);
    PictureChangesAt(timeGetTime() + 50);
    PictureChangesAt(timeGetTime() + 80);
    PlatformTest::AdvanceClock(49);
    EXPECT_EQ(PumpAll(), 0);
    PlatformTest::AdvanceClock(1);
    EXPECT_EQ(PumpAll(), 1);
    SetCursorPos(p.x, p.y);
    PlatformTest::AdvanceClock(100);
    EXPECT_EQ(PumpAll(), 0) << "an announcement serves one move";
    PlatformTest::MouseMove(101, 200);
    EXPECT_EQ(PumpAll(), 2) << "input ends the rest: its move, then the one asked for";
    // Nothing while the pointer is outside the game's windows.
    PlatformTest::MouseLeave();
    PlatformTest::AdvanceClock(20);
    SetCursorPos(p.x, p.y);
    EXPECT_EQ(PumpAll(), 0);
  });
}

// On the real clock a loop that waits for messages wakes for what falls due, not at the end of
// its longest wait: a timer, and the animated cursor's move at the picture's next change.
TEST_F(QueueTest, WaitingForAMessageEndsWhenTheNextOneFallsDue) {
  const struct {
    const char* what;
    UINT due;
    std::function<void(TestDlg&)> ask;
  } cases[] = {
      {"a timer", WM_TIMER, [](TestDlg& w) { w.SetTimer(1, 50); }},
      {"the resting cursor's move at the next frame", WM_MOUSEMOVE,
       [](TestDlg&) {
         PlatformTest::MouseMove(100, 200);
         PumpAll();
         CPoint p;
         GetCursorPos(&p);
         SetCursorPos(p.x, p.y);
         PumpAll();  // the first move comes at once; at rest the next waits for the frame
         SetCursorPos(p.x, p.y);
         PictureChangesAt(timeGetTime() + 50);
       }},
  };
  for (const auto& c : cases) {
    TestDlg d;
    Within(d, [&](TestDlg& w) {
      c.ask(w);
      w.seen.clear();
      const DWORD start = timeGetTime();
      while (w.Count(c.due) == 0 && timeGetTime() - start < 5000)
        if (PumpAll() == 0) WaitForMessage(3000);
      EXPECT_LT(timeGetTime() - start, 1000u) << c.what;
      EXPECT_EQ(w.Count(c.due), 1u) << c.what;
    });
  }
}

TEST_F(QueueTest, TypedTextBecomesBig5Characters) {
  TestDlg d;
  Within(d, [](TestDlg& w) {
    PlatformTest::TypeText(reinterpret_cast<const char*>(u8"a中"));
    PlatformTest::Key(VK_BACK, true);
    PumpAll();
    std::vector<WPARAM> chars;
    for (const auto& s : w.seen)
      if (s.message == WM_CHAR) chars.push_back(s.wParam);
    EXPECT_EQ(chars, (std::vector<WPARAM>{'a', 0xA4, 0xA4, 8}));
    EXPECT_EQ(w.Count(WM_KEYDOWN), 1u);
  });
}

TEST_F(QueueTest, AsyncKeyStateSeesPressesWithoutDispatching) {
  TestDlg d;
  Within(d, [](TestDlg& w) {
    EXPECT_EQ(GetAsyncKeyState('Y'), 0);
    PlatformTest::Key('Y', true);
    EXPECT_EQ(GetAsyncKeyState('Y') & 0x8001, 0x8001);
    EXPECT_EQ(GetAsyncKeyState('Y') & 0xFFFF, 0x8000) << "the press counts once";
    PlatformTest::Key('Y', false);
    EXPECT_EQ(GetAsyncKeyState('Y'), 0);
    // A quick press and release between two polls is still seen.
    PlatformTest::Key('N', true);
    PlatformTest::Key('N', false);
    EXPECT_EQ(GetAsyncKeyState('N'), 1);
    PlatformTest::MouseButton(VK_LBUTTON, true, 5, 5);
    EXPECT_NE(GetAsyncKeyState(VK_LBUTTON), 0);
    PlatformTest::MouseButton(VK_LBUTTON, false, 5, 5);
    GetAsyncKeyState(VK_LBUTTON);
    EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON), 0);
    EXPECT_EQ(w.seen.size(), 0u) << "polling dispatches nothing";
    PumpAll();
  });
}

TEST_F(QueueTest, PressOnTheBackgroundDragsTheWindowAndEatsTheRelease) {
  TestDlg d;
  Within(d, [](TestDlg& w) {
    PlatformTest::MouseButton(VK_LBUTTON, true, 300, 300);
    PumpAll();
    w.PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(300, 300));
    PlatformTest::MouseMove(330, 280);
    PlatformTest::MouseButton(VK_LBUTTON, false, 330, 280);
    PumpAll();
    CRect r;
    w.GetWindowRect(&r);
    EXPECT_EQ(r, CRect(222, 124, 862, 604));
    EXPECT_EQ(w.Count(WM_LBUTTONUP), 0u);
    EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON) & 0x8000, 0);
  });
}

TEST_F(QueueTest, MinimisedOnlyWhenTheDisplaySaysSo) {
  TestDlg d;
  Within(d, [](TestDlg& w) {
    // Nothing minimises the window here (as without a window manager): it stays in play.
    w.PostMessage(WM_SYSCOMMAND, SC_MINIMIZE);
    PumpAll();
    EXPECT_FALSE(w.IsIconic());
    PlatformTest::Click(5, 5);
    PumpAll();
    EXPECT_EQ(w.Count(WM_LBUTTONUP), 1u);

    PlatformTest::Minimized();
    PumpAll();
    EXPECT_TRUE(w.IsIconic());
    ASSERT_GE(w.Count(WM_SIZE), 1u);
    EXPECT_EQ(w.seen.back().message, WM_SIZE);
    EXPECT_EQ(w.seen.back().wParam, UINT{SIZE_MINIMIZED});
    PlatformTest::Exposed();
    PumpAll();
    EXPECT_FALSE(w.IsIconic());
    EXPECT_EQ(w.seen.back().message, WM_PAINT) << "restored windows repaint";
  });
}

TEST_F(QueueTest, CursorCounter) {
  EXPECT_EQ(ShowCursor(FALSE), -1);
  EXPECT_EQ(ShowCursor(FALSE), -2);
  EXPECT_EQ(ShowCursor(TRUE), -1);
  EXPECT_EQ(ShowCursor(TRUE), 0);
}

}  // namespace
