// The pointer's one owner: its desktop point, the placement that maps it onto the page, and the
// hold during a switch of the view.
#include "Pointer.h"

#include <algorithm>
#include <cmath>

#include "Display.h"
#include "WindowSystem.h"
#include "X11.h"

CRect Placement::View() const {
  const int pw = page.Width(), ph = page.Height();
  if (pw <= 0 || ph <= 0 || window.cx <= 0 || window.cy <= 0 ||
      (window.cx == pw && window.cy == ph))
    return CRect(0, 0, std::max(pw, 0), std::max(ph, 0));
  // A frame smaller than a screen (the name entry in a maximized window, or in the full-screen
  // view) takes the scale a screen takes there, or none, not one that blows it up.
  const double screen = std::min(window.cx / 640.0, window.cy / 480.0);
  const double scale = std::min({static_cast<double>(window.cx) / pw,
                                 static_cast<double>(window.cy) / ph, std::max(screen, 1.0)});
  const int w = static_cast<int>(pw * scale), h = static_cast<int>(ph * scale);
  const int x = (window.cx - w) / 2, y = (window.cy - h) / 2;
  return CRect(x, y, x + w, y + h);
}

CPoint Placement::PageOf(CPoint desktop) const {
  const CRect v = View();
  const int x = desktop.x - origin.x - v.left, y = desktop.y - origin.y - v.top;
  if (v.Width() == page.Width() && v.Height() == page.Height())
    return CPoint(page.left + x, page.top + y);
  // The page pixel under the desktop pixel's middle.
  return CPoint(page.left + static_cast<int>(std::floor((x + 0.5) * page.Width() / v.Width())),
                page.top + static_cast<int>(std::floor((y + 0.5) * page.Height() / v.Height())));
}

CPoint Placement::DesktopOf(CPoint pt) const {
  const CRect v = View();
  int x = pt.x - page.left, y = pt.y - page.top;
  if (v.Width() != page.Width() || v.Height() != page.Height()) {
    x = static_cast<int>(std::floor((x + 0.5) * v.Width() / page.Width()));
    y = static_cast<int>(std::floor((y + 0.5) * v.Height() / page.Height()));
  }
  return CPoint(origin.x + v.left + x, origin.y + v.top + y);
}

bool Placement::OnPage(CPoint desktop) const {
  CRect v = View();
  v.OffsetRect(origin.x, origin.y);
  return v.PtInRect(desktop);
}

void (*SystemCursorTakesOver)(CWnd* shown) = nullptr;

namespace Pointer {
namespace {

struct State {
  Placement placing;
  CPoint desktop;  // where the pointer is
  bool leftDown = false;
  CPoint known;         // the page point last answered
  bool inside = false;  // without a server: as the events tell
  int systemCursor = -1;  // what SDL was last told: shown 1, hidden 0, -1 not yet
  // The page point held during a switch of the view: `client` in `wnd`, the window shown when
  // the switch began.
  struct {
    CWnd* wnd = nullptr;
    CPoint client;
  } hold;
};
State st;

// The window shows the page at the size it was last given; where the page stands in the
// program's co-ordinates follows its windows at once (a screen centring itself in the view).
// Before there is a window the desktop and the page are one.
void FollowPage() {
  const CRect& now = CurrentFrame().rect;
  if (now.IsRectEmpty()) return;
  Placement& p = st.placing;
  if (p.window == CSize()) {
    p.origin = now.TopLeft();
    p.page = now;
  }
  p.page.OffsetRect(now.left - p.page.left, now.top - p.page.top);
}

bool OurWindow(uint32_t id) {
  SDL_Window* w = SdlWindow();
  return id == 0 || (w && SDL_GetWindowID(w) == id);
}

// The X server's word, where there is one: nothing else knows where the pointer went while a
// window manager held it.
void AskServer() {
  if (!Real()) return;
  if (!X11::QueryPointer(SdlWindow(), &st.desktop, &st.leftDown)) {
    const uint32_t buttons = SDL_GetGlobalMouseState(&st.desktop.x, &st.desktop.y);
    st.leftDown = (buttons & SDL_BUTTON_LMASK) != 0;
  }
}

CPoint PagePoint() {
  CPoint held;
  if (Held(&held)) return st.known = held;
  FollowPage();
  if (Real() && !Inside()) AskServer();
  return st.known = st.placing.PageOf(st.desktop);
}

// An event keeps its point relative to the page: the page may stand elsewhere by the time the
// event is taken from the queue (a screen centring itself in a new view), the point on it not.
void StampPoint(Sint32* x, Sint32* y) {
  const CPoint at = PagePoint();
  *x = at.x - st.placing.page.left;
  *y = at.y - st.placing.page.top;
}

void Warp(CPoint page) {
  FollowPage();
  st.desktop = st.placing.DesktopOf(page);
  st.known = page;
  SDL_Window* win = SdlWindow();
  if (!Real() || !win) return;
  const uint32_t flags = SDL_GetWindowFlags(win);
  if ((flags & SDL_WINDOW_SHOWN) && !(flags & SDL_WINDOW_MINIMIZED))
    // Relative to the window, so that SDL takes the move that follows as the pointer's place.
    SDL_WarpMouseInWindow(win, st.desktop.x - st.placing.origin.x,
                          st.desktop.y - st.placing.origin.y);
  else
    SDL_WarpMouseGlobal(st.desktop.x, st.desktop.y);
}

}  // namespace

void Placed(const Placement& p) {
  st.placing = p;
  ShowSystemCursor();
}
const Placement& Placing() { return st.placing; }

bool Real() { return WindowSystem::Get().realDisplay; }

bool Inside() {
  if (!Real()) return st.inside;
  SDL_Window* win = SdlWindow();
  return win && SDL_GetMouseFocus() == win;
}

void Stamp(SDL_Event* e) {
  FollowPage();
  switch (e->type) {
    case SDL_MOUSEMOTION:
      if (!OurWindow(e->motion.windowID)) return;
      st.inside = true;
      st.desktop = CPoint(st.placing.origin.x + e->motion.x, st.placing.origin.y + e->motion.y);
      StampPoint(&e->motion.x, &e->motion.y);
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (!OurWindow(e->button.windowID)) return;
      // SDL gives a button the place of the last move, which goes stale when the window moves
      // or changes size under a resting pointer: a click is where the pointer is.
      StampPoint(&e->button.x, &e->button.y);
      return;
    }
    case SDL_WINDOWEVENT:
      if (!OurWindow(e->window.windowID)) return;
      switch (e->window.event) {
        case SDL_WINDOWEVENT_MOVED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          // As SDL has the window now: an event's own numbers may be older than SDL's.
          if (SDL_Window* win = SdlWindow()) {
            SDL_GetWindowPosition(win, &st.placing.origin.x, &st.placing.origin.y);
            SDL_GetWindowSize(win, &st.placing.window.cx, &st.placing.window.cy);
          }
          AskServer();
          break;
        case SDL_WINDOWEVENT_ENTER:
          st.inside = true;
          AskServer();
          break;
        case SDL_WINDOWEVENT_LEAVE: st.inside = false; break;
        default: break;
      }
      return;
    default: return;
  }
}

CPoint Page() {
  const CPoint at = PagePoint();
  ShowSystemCursor();
  return at;
}

CPoint Known() { return st.known; }

CPoint Unstamp(Sint32 x, Sint32 y) {
  const CPoint page = CurrentFrame().rect.TopLeft();
  return CPoint(page.x + x, page.y + y);
}

void MoveTo(CPoint page) {
  LetGo();
  Warp(page);
}

CPoint Desktop(bool* leftDown) {
  AskServer();
  ShowSystemCursor();
  if (leftDown) *leftDown = st.leftDown;
  return st.desktop;
}

void Hold(CWnd* top) {
  st.hold = {};
  if (!Real() || !Inside() || !WindowSystem::Alive(top)) return;
  const CPoint at = Page();
  const CRect& r = WindowSystem::St(top).rect;
  st.hold.wnd = top;
  st.hold.client = CPoint(at.x - r.left, at.y - r.top);
}

bool Held(CPoint* page) {
  if (!st.hold.wnd) return false;
  if (!WindowSystem::Alive(st.hold.wnd)) {
    st.hold = {};
    return false;
  }
  const CRect& r = WindowSystem::St(st.hold.wnd).rect;
  *page = CPoint(r.left + st.hold.client.x, r.top + st.hold.client.y);
  return true;
}

// Everything the X server sent before the warp (a click in the gap, SDL's own warp, the pointer
// leaving the resized window) is taken while the hold still holds; then it lets go.
void PutAtHold() {
  CPoint target;
  if (!Held(&target)) return;
  Warp(target);
  SDL_PumpEvents();
  SDL_FlushEvent(SDL_MOUSEMOTION);
  LetGo();
}

void ShowSystemCursor() {
  // (While the view switches, the pointer is held over the page whatever the window's place.)
  const bool counted = WindowSystem::Get().cursorCount >= 0;
  const int show = counted || (!st.hold.wnd && !st.placing.OnPage(st.desktop));
  if (show == st.systemCursor) return;
  SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
  st.systemCursor = show;
  if (show && !counted && SystemCursorTakesOver) SystemCursorTakesOver(CurrentFrame().top);
}

void Follow(CWnd* top, bool settled) {
  if (!st.hold.wnd) return;
  if (top != st.hold.wnd)
    LetGo();
  else if (settled)
    PutAtHold();
}

void LetGo() { st.hold = {}; }

void Reset() {
  const Placement keep = st.placing;
  const int cursor = st.systemCursor;
  st = State{};
  st.placing = keep;
  st.systemCursor = cursor;
}

}  // namespace Pointer
