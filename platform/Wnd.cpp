/*
 * Keeps WindowSystem's window list and implements CWnd's calls on it. The z-order holds two bands,
 * topmost windows first and then normal ones, with owned windows kept above their owner; it also
 * tracks the active and focus windows. Each CWnd method works through state_, which Create
 * allocates and Destroy frees, and with a null state_ most calls return FALSE, zero or nothing.
 * Showing, hiding, moving and resizing mark the window and whatever it uncovered for repainting.
 * When the active window hides or dies, activation passes to its owner or another showing window.
 * WindowProc routes messages to the On* handlers, whose defaults do nothing or fall back to
 * DefWindowProc.
 */
#include "Wnd.h"

#include <algorithm>

#include "Dc.h"
#include "WindowSystem.h"

// These three markers are only ever compared by address in SetWindowPos; they are never given a
// state.
const CWnd CWnd::wndTop;
const CWnd CWnd::wndTopMost;
const CWnd CWnd::wndNoTopMost;

namespace {
using WS = WindowSystem;
}

// An empty rectangle counts as not showing, so a window sized 0 wide is skipped by hit tests and
// repaints.
bool WindowSystem::Shows(const CWnd* w) {
  if (!Alive(w)) return false;
  const auto& s = St(w);
  return s.visible && !s.minimized && !s.rect.IsRectEmpty();
}

void WindowSystem::Create(CWnd* w, CWnd* owner, const CRect& rect) {
  w->state_ = new CWnd::State;
  w->state_->rect = rect;
  // An owner that is already destroyed is dropped, so the new window has none.
  w->state_->owner = Alive(owner) ? owner : nullptr;
  // A new window starts at the top of the normal band.
  auto firstNormal =
      std::find_if(zorder.begin(), zorder.end(), [](CWnd* x) { return !St(x).topmost; });
  zorder.insert(firstNormal, w);
  // Raise re-inserts it at the same spot and then lifts it above its owner if the owner sits
  // higher, for example when the owner is in the topmost band.
  Raise(w, false);
}

// Every reference to w is cleared before its state is freed, so nothing dereferences a dead window
// afterwards: queued messages, timers, click and press records, seenTop and the owner links of the
// windows it owned. Those owned windows lose their owner and are not destroyed. The owner is read
// before the delete because it lives in the state.
void WindowSystem::Destroy(CWnd* w) {
  if (!Alive(w)) return;
  CRect old = St(w).rect;
  bool wasVisible = Shows(w);
  zorder.erase(std::remove(zorder.begin(), zorder.end(), w), zorder.end());
  std::erase_if(queue, [w](const MSG& m) { return m.hwnd == w; });
  std::erase_if(timers, [w](const WindowTimer& t) { return t.wnd == w; });
  for (auto& c : lastClick)
    if (c.wnd == w) c.wnd = nullptr;
  for (CWnd*& p : pressedIn)
    if (p == w) p = nullptr;
  if (seenTop == w) seenTop = nullptr;
  for (CWnd* x : zorder)
    if (St(x).owner == w) St(x).owner = nullptr;
  CWnd* owner = St(w).owner;
  delete w->state_;
  w->state_ = nullptr;
  // w is already out of the z-order, so a null start invalidates every window overlapping the old
  // rectangle.
  if (wasVisible) InvalidateBelow(nullptr, old);
  if (focus == w) focus = nullptr;
  if (active == w) {
    active = nullptr;
    // Activation returns to the owner only if it shows and is enabled; otherwise nothing is
    // active.
    if (Shows(owner) && St(owner).enabled) Activate(owner);
  }
}

int WindowSystem::IndexOf(const CWnd* w) const {
  auto it = std::find(zorder.begin(), zorder.end(), w);
  // Gives -1 for a window not in the list, including nullptr.
  return it == zorder.end() ? -1 : static_cast<int>(it - zorder.begin());
}

// Index 0 is the top. After w is placed, the loop rescans from the start after each move until no
// owned window lies below its owner. For example [O, X] with X owned by O: X is at i=1 and its
// owner at oi=0, so X moves to index 0, giving [X, O].
void WindowSystem::Raise(CWnd* w, bool topmostBand) {
  St(w).topmost = topmostBand;
  zorder.erase(std::remove(zorder.begin(), zorder.end(), w), zorder.end());
  auto pos = topmostBand ? zorder.begin() : std::find_if(zorder.begin(), zorder.end(), [](CWnd* x) {
    return !St(x).topmost;
  });
  zorder.insert(pos, w);
  // Owned windows stay above their owner (and so above anything raised beneath them).
  for (bool moved = true; moved;) {
    moved = false;
    for (size_t i = 0; i < zorder.size() && !moved; ++i) {
      CWnd* x = zorder[i];
      int oi = IndexOf(St(x).owner);
      if (oi >= 0 && oi < static_cast<int>(i)) {
        zorder.erase(zorder.begin() + i);
        zorder.insert(zorder.begin() + oi, x);
        moved = true;
      }
    }
  }
}

// Focus always follows activation, and a null w clears both. Raise keeps the window in its current
// band.
void WindowSystem::Activate(CWnd* w) {
  active = w;
  focus = w;
  if (w) Raise(w, St(w).topmost);
}

// Only windows below w (greater index) are marked. A null or absent w makes IndexOf give -1, so
// the scan starts at 0. Each overlapping window gets both invalid and erase.
void WindowSystem::InvalidateBelow(const CWnd* w, const CRect& area) {
  if (area.IsRectEmpty()) return;
  int from = w ? IndexOf(w) + 1 : 0;
  for (int i = std::max(from, 0); i < static_cast<int>(zorder.size()); ++i) {
    CWnd* x = zorder[i];
    CRect overlap;
    if (Shows(x) && overlap.IntersectRect(St(x).rect, area)) {
      St(x).invalid = true;
      St(x).erase = true;
    }
  }
}

// The owner takes activation first if it shows and is enabled; otherwise the highest showing,
// enabled window other than w takes it. If there is none, nothing is active or focused.
void WindowSystem::AfterHide(CWnd* w, const CRect& oldRect) {
  InvalidateBelow(w, oldRect);
  if (active == w) {
    CWnd* owner = St(w).owner;
    CWnd* next = nullptr;
    if (Shows(owner) && St(owner).enabled) next = owner;
    for (CWnd* x : zorder)
      if (!next && x != w && Shows(x) && St(x).enabled) next = x;
    active = nullptr;
    focus = nullptr;
    if (next) Activate(next);
  }
}

// The scan runs top first, so the frontmost showing window containing the point wins.
CWnd* WindowSystem::WindowAt(CPoint pt) const {
  for (CWnd* x : zorder)
    if (Shows(x) && St(x).rect.PtInRect(pt)) return x;
  return nullptr;
}

// Focus comes first and then the active window, each only while it shows and is enabled.
CWnd* WindowSystem::KeyboardTarget() const {
  if (Shows(focus) && St(focus).enabled) return focus;
  if (Shows(active) && St(active).enabled) return active;
  return nullptr;
}

// --- CWnd -----------------------------------------------------------------------------------

CWnd::CWnd() = default;

// Destroy clears a click record's wnd but leaves its object, so the record keeps the C++ object
// until it dies. Using started instead of Get keeps a destructor from starting SDL video.
CWnd::~CWnd() {
  if (state_) WS::Get().Destroy(this);
  if (WS::started)
    for (auto& c : WS::started->lastClick)
      if (c.object == this) c.object = nullptr;
}

// The object itself serves as the HWND for as long as it has a state.
HWND CWnd::GetSafeHwnd() const { return state_ ? const_cast<CWnd*>(this) : nullptr; }

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
  if (!state_) return FALSE;
  auto& ws = WS::Get();
  State& s = *state_;
  CRect old = s.rect;
  bool wasShown = WS::Shows(this);
  CRect r = s.rect;
  // A move keeps the size, so (10,10,110,60) moved to 0,0 becomes (0,0,100,50).
  if (!(flags & SWP_NOMOVE)) r = CRect(x, y, x + r.Width(), y + r.Height());
  if (!(flags & SWP_NOSIZE))
    r = CRect(r.left, r.top, r.left + std::max(cx, 0), r.top + std::max(cy, 0));
  s.rect = r;
  // Only the three marker objects change the z-order; any other insertAfter is ignored.
  if (!(flags & SWP_NOZORDER) && insertAfter) {
    if (insertAfter == &wndTopMost)
      ws.Raise(this, true);
    else if (insertAfter == &wndNoTopMost) {
      if (s.topmost) ws.Raise(this, false);
    } else if (insertAfter == &wndTop)
      ws.Raise(this, s.topmost);
  }
  if (flags & SWP_SHOWWINDOW) s.visible = true;
  if (flags & SWP_HIDEWINDOW) s.visible = false;
  bool shown = WS::Shows(this);
  if (shown && !wasShown) s.shownAs = ++ws.showings;
  // Whatever the old rectangle covered is repainted below once the window hides or moves.
  if (wasShown && (!shown || old != r)) ws.InvalidateBelow(this, old);
  // A pure move keeps the window's picture; a new showing or a size change redraws it whole.
  if (shown && (!wasShown || old.Width() != r.Width() || old.Height() != r.Height())) {
    s.invalid = true;
    s.erase = true;
  }
  if (wasShown && !shown) ws.AfterHide(this, old);
  if (shown && !(flags & SWP_NOACTIVATE) && s.enabled) ws.Activate(this);
  // WM_SIZE goes out last, after the state is settled, and is sent even while the window is
  // hidden.
  if (!(flags & SWP_NOSIZE) && (old.Width() != r.Width() || old.Height() != r.Height()))
    SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(r.Width(), r.Height()));
  return TRUE;
}

// Returns the visible flag as it was before the call. SW_MINIMIZE and SW_RESTORE also make the
// window visible.
BOOL CWnd::ShowWindow(int cmd) {
  if (!state_) return FALSE;
  auto& ws = WS::Get();
  State& s = *state_;
  BOOL was = s.visible;
  CRect rect = s.rect;
  bool wasShown = WS::Shows(this);
  switch (cmd) {
    case SW_HIDE: s.visible = false; break;
    case SW_SHOW: s.visible = true; break;
    case SW_MINIMIZE:
      s.visible = true;
      if (s.minimized) break;
      s.minimized = true;
      SendMessage(WM_SIZE, SIZE_MINIMIZED, 0);
      // The WM_SIZE handler may destroy the window; s then refers to freed state, so the call
      // returns at once.
      if (!state_) return was;
      break;
    case SW_RESTORE:
      s.visible = true;
      if (!s.minimized) break;
      s.minimized = false;
      SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(rect.Width(), rect.Height()));
      if (!state_) return was;
      break;
    default: return was;
  }
  bool shown = WS::Shows(this);
  if (wasShown && !shown) ws.AfterHide(this, rect);
  if (shown && !wasShown) {
    s.shownAs = ++ws.showings;
    s.invalid = true;
    s.erase = true;
    // A window that newly shows takes activation only when no active window is showing.
    if (cmd != SW_HIDE && s.enabled && !WS::Shows(ws.active)) ws.Activate(this);
  }
  // A restore always activates the window when it shows and is enabled.
  if (cmd == SW_RESTORE && shown && s.enabled) ws.Activate(this);
  return was;
}

void CWnd::GetWindowRect(CRect* rect) const { *rect = state_ ? state_->rect : CRect(); }

// Windows here have no non-client area: the client rectangle is the window's own size at 0,0.
void CWnd::GetClientRect(CRect* rect) const {
  *rect = state_ ? CRect(0, 0, state_->rect.Width(), state_->rect.Height()) : CRect();
}

// A point (105,70) in a window whose top-left is (100,50) becomes (5,20).
void CWnd::ScreenToClient(CPoint* pt) const {
  if (!state_) return;
  pt->x -= state_->rect.left;
  pt->y -= state_->rect.top;
}

void CWnd::ClientToScreen(CPoint* pt) const {
  if (!state_) return;
  pt->x += state_->rect.left;
  pt->y += state_->rect.top;
}

BOOL CWnd::IsWindowVisible() const { return state_ && state_->visible; }
BOOL CWnd::IsIconic() const { return state_ && state_->minimized; }
BOOL CWnd::IsWindowEnabled() const { return state_ && state_->enabled; }

// Returns the previous disabled state. Disabling drops focus but leaves activation as it is.
BOOL CWnd::EnableWindow(BOOL enable) {
  if (!state_) return FALSE;
  BOOL wasDisabled = !state_->enabled;
  state_->enabled = enable != FALSE;
  auto& ws = WS::Get();
  if (!enable && ws.focus == this) ws.focus = nullptr;
  return wasDisabled;
}

CWnd* CWnd::GetParent() const { return state_ ? state_->owner : nullptr; }

CWnd* CWnd::SetActiveWindow() {
  auto& ws = WS::Get();
  CWnd* prev = ws.active;
  // Only the visible flag is checked, not minimised; the previous active window is returned either
  // way.
  if (state_ && state_->visible && state_->enabled) ws.Activate(this);
  return prev;
}

CWnd* CWnd::SetFocus() {
  auto& ws = WS::Get();
  CWnd* prev = ws.focus;
  if (state_ && state_->enabled) {
    // Focus is set even on a hidden window, but only a visible one is activated for it.
    if (ws.active != this && state_->visible) ws.Activate(this);
    ws.focus = this;
  }
  return prev;
}

CWnd* CWnd::GetActiveWindow() { return WS::Get().active; }
CWnd* CWnd::GetFocus() { return WS::Get().focus; }
CWnd* CWnd::WindowFromPoint(CPoint pt) { return WS::Get().WindowAt(pt); }

void CWnd::SetWindowText(const char* text) {
  if (state_) state_->text = text ? text : "";
}

HICON CWnd::SetIcon(HICON icon, BOOL) {
  if (!state_) return nullptr;
  HICON prev = state_->icon;
  state_->icon = icon;
  return prev;
}

void CWnd::Invalidate(BOOL erase) {
  if (!state_) return;
  state_->invalid = true;
  // The erase request sticks until a paint clears it; a later Invalidate(FALSE) does not drop it.
  state_->erase = state_->erase || erase;
}

// Paints synchronously, and only when invalid and showing; invalid is cleared first so the paint
// is not repeated.
void CWnd::UpdateWindow() {
  if (state_ && state_->invalid && WS::Shows(this)) {
    state_->invalid = false;
    WindowProc(WM_PAINT, 0, 0);
  }
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!state_) return FALSE;
  WS::Get().Post(this, message, wParam, lParam);
  return TRUE;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!state_) return 0;
  // An explicit paint satisfies the pending one, so no generated WM_PAINT follows.
  if (message == WM_PAINT) state_->invalid = false;
  return WindowProc(message, wParam, lParam);
}

// A non-null callback is refused with 0. Calling again with the same window and id restarts that
// timer with the new period instead of adding a second one.
UINT CWnd::SetTimer(UINT id, UINT elapseMs, void* mustBeNull) {
  if (!state_ || mustBeNull) return 0;
  auto& ws = WS::Get();
  // For example, an elapse of 0 ms runs every 10 ms.
  UINT period = std::max(elapseMs, 10u);  // the system's shortest timer
  uint32_t due = NowMs() + period;
  for (auto& t : ws.timers)
    if (t.wnd == this && t.id == id) {
      t.period = period;
      t.due = due;
      return id;
    }
  ws.timers.push_back({this, id, period, due});
  return id;
}

BOOL CWnd::KillTimer(UINT id) {
  auto& ws = WS::Get();
  auto n =
      std::erase_if(ws.timers, [&](const WindowTimer& t) { return t.wnd == this && t.id == id; });
  return n ? TRUE : FALSE;
}

BOOL CWnd::DestroyWindow() {
  if (!state_) return FALSE;
  WS::Get().Destroy(this);
  return TRUE;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // lParam packs a point as signed low and high 16-bit words; WM_CHAR, WM_KEYDOWN and WM_SIZE use
  // the same two halves as counts or sizes.
  CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
  UINT flags = static_cast<UINT>(wParam);
  switch (message) {
    case WM_MOUSEMOVE: OnMouseMove(flags, pt); return 0;
    case WM_LBUTTONDOWN: OnLButtonDown(flags, pt); return 0;
    case WM_LBUTTONUP: OnLButtonUp(flags, pt); return 0;
    case WM_LBUTTONDBLCLK: OnLButtonDblClk(flags, pt); return 0;
    case WM_RBUTTONDOWN: OnRButtonDown(flags, pt); return 0;
    case WM_RBUTTONUP: OnRButtonUp(flags, pt); return 0;
    case WM_RBUTTONDBLCLK: OnRButtonDblClk(flags, pt); return 0;
    case WM_CHAR: OnChar(flags, lParam & 0xFFFF, (lParam >> 16) & 0xFFFF); return 0;
    case WM_KEYDOWN: OnKeyDown(flags, lParam & 0xFFFF, (lParam >> 16) & 0xFFFF); return 0;
    case WM_TIMER: OnTimer(flags); return 0;
    case WM_PAINT: OnPaint(); return 0;
    case WM_SIZE: OnSize(flags, lParam & 0xFFFF, (lParam >> 16) & 0xFFFF); return 0;
    case WM_CLOSE: OnClose(); return 0;
    case WM_ERASEBKGND: return OnEraseBkgnd(reinterpret_cast<CDC*>(wParam));
    default: return DefWindowProc(message, wParam, lParam);
  }
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE: DestroyWindow(); return 0;
    // The low four bits of the command are masked off before comparing.
    case WM_SYSCOMMAND:
      // Only a request: the window counts as minimised once the display says it is, since
      // without a window manager nothing minimises it and the game must go on.
      if ((wParam & 0xFFF0) == SC_MINIMIZE) {
        if (WS::Shows(this)) RequestMinimize();
      } else if ((wParam & 0xFFF0) == SC_RESTORE)
        ShowWindow(SW_RESTORE);
      return 0;
    case WM_NCLBUTTONDOWN:
      // A press on the caption starts the move loop with the press point.
      if (wParam == HTCAPTION && state_)
        WS::Get().MoveLoop(this, CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
      return 0;
    case WM_PAINT: {
      CPaintDC dc(this);
      return 0;
    }
    case WM_ERASEBKGND: return 1;
    default: return 0;
  }
}

void CWnd::OnMouseMove(UINT, CPoint) {}
void CWnd::OnLButtonDown(UINT, CPoint) {}
void CWnd::OnLButtonUp(UINT, CPoint) {}
void CWnd::OnLButtonDblClk(UINT, CPoint) {}
void CWnd::OnRButtonDown(UINT, CPoint) {}
void CWnd::OnRButtonUp(UINT, CPoint) {}
void CWnd::OnRButtonDblClk(UINT, CPoint) {}
void CWnd::OnChar(UINT, UINT, UINT) {}
void CWnd::OnKeyDown(UINT, UINT, UINT) {}
void CWnd::OnTimer(UINT) {}
void CWnd::OnPaint() { DefWindowProc(WM_PAINT, 0, 0); }
void CWnd::OnSize(UINT, int, int) {}
void CWnd::OnClose() { DefWindowProc(WM_CLOSE, 0, 0); }

// Fills the whole client area and returns TRUE even when no DC was given.
BOOL CWnd::OnEraseBkgnd(CDC* dc) {
  // A dialog's background is the face grey.
  if (dc && state_)
    dc->FillSolidRect(CRect(0, 0, state_->rect.Width(), state_->rect.Height()), RGB(192, 192, 192));
  return TRUE;
}
