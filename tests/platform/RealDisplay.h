// The window system on a real X server of the test's own, driven as a player drives it: the
// pointer moves as a mouse moves it (XTEST), never by a warp, which SDL's global state does not
// follow, and the X server is the judge of where the pointer is and what the screen shows.
#pragma once
#include <SDL.h>
#include <stdlib.h>

#include <functional>
#include <utility>
#include <vector>

#include "Display.h"
#include "TestWindows.h"
#include "XServer.h"

class RealDisplayTest : public PlatformTestBase {
 public:
  static void Click() {
    server->Button(true);
    server->Button(false);
  }

 protected:
  static inline XServer* server = nullptr;

  static void StartServer(const XServer::Options& options) {
    server = new XServer(options);
    if (!server->Running()) return;
    setenv("DISPLAY", server->Name().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
  }
  static void TearDownTestSuite() {
    PlatformTest::Reset();
    delete server;
    server = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(server && server->Running()) << "no Xvfb (Debian package xvfb) or openbox to run on";
    PlatformTestBase::SetUp();
  }

  static CPoint Physical() {
    CPoint p;
    server->Pointer(&p.x, &p.y);
    return p;
  }
  static void PutPointer(CPoint p) { server->MovePointer(p.x, p.y); }
  static CPoint Cursor() {
    CPoint p;
    GetCursorPos(&p);
    return p;
  }
  static CPoint ClientCursor(const CWnd& w) {
    CPoint p = Cursor();
    w.ScreenToClient(&p);
    return p;
  }
  // The SDL window as the X server knows it.
  static unsigned long Window() { return PlatformTest::SdlWindowXid(); }
  static XServer::Rect Geometry() { return server->Geometry(Window()); }
  using Path = std::vector<std::pair<int, int>>;
  // Where the dialog saw the left button go down and up.
  static std::vector<CPoint> ClicksAt(const TestDlg& w) {
    std::vector<CPoint> at;
    for (const Seen& s : w.seen)
      if (s.message == WM_LBUTTONDOWN || s.message == WM_LBUTTONUP) at.push_back(s.pt);
    return at;
  }
  // What every screen does after presenting.
  static void KeepCursor() {
    const CPoint p = Cursor();
    SetCursorPos(p.x, p.y);
  }
  // Messages for `ms` of real time, or until `done`; false when `done` never held.
  static bool Settle(int ms, const std::function<bool()>& done = nullptr) {
    for (int waited = 0; waited < ms; waited += 5) {
      PumpAll();
      if (done && done()) return true;
      SDL_Delay(5);
    }
    return !done;
  }
  static bool CursorComesTo(CPoint p) {
    return Settle(3000, [p] { return Cursor() == p; });
  }

  std::vector<uint16_t> page = std::vector<uint16_t>(640 * 480, 0x2222);
  void Redraw(CWnd* w) {
    PresentPage(w, page.data());
    KeepCursor();
  }
  // After a redraw the cursor is at `client` of w, and a click without a move lands there.
  void CursorAndClickAt(TestDlg& w, CPoint client) {
    Redraw(&w);
    EXPECT_EQ(ClientCursor(w), client);
    w.seen.clear();
    Click();
    ASSERT_TRUE(Settle(1000, [&] { return w.Count(WM_LBUTTONUP) == 1; }));
    EXPECT_EQ(ClicksAt(w), std::vector<CPoint>(2, client));
  }
  void Within(TestDlg& d, CRect at, const std::function<void(TestDlg&)>& body) {
    d.onInit = [&, at](TestDlg& w) {
      w.Place(at.left, at.top, at.Width(), at.Height());
      Redraw(&w);
      Settle(200);
      body(w);
      w.EndDialog(0);
    };
    d.DoModal();
  }
};
