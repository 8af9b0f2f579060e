// The one SDL window: it shows the top visible window (and anything drawn over it), follows its
// place, goes full screen for the 640 x 480 view, and presents what window DCs wrote.
#include "Display.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Big5.h"
#include "Dialog.h"
#include "Pointer.h"
#include "WinFile.h"
#include "WindowSystem.h"
#include "X11.h"

struct IconImage {
  explicit IconImage(SDL_Surface* p) : picture(p) {}
  IconImage(const IconImage&) = delete;
  IconImage& operator=(const IconImage&) = delete;
  ~IconImage() { SDL_FreeSurface(picture); }
  SDL_Surface* picture;
};

namespace {

using WS = WindowSystem;

constexpr uint32_t kPresentGap = 8;  // ms between presents outside idle time
constexpr DisplayMode kViewMode{640, 480, 16};

struct Screen {
  SDL_Window* win = nullptr;
  SDL_Renderer* ren = nullptr;
  SDL_Texture* tex = nullptr;
  int texW = 0, texH = 0;
  bool shown = false;
  bool minimized = false;
  bool fullApplied = false;
  // Leaving the full-screen view waits for the screen to take its windowed place (or for the
  // program to wait), so the window goes straight there: where the screen stood when asked.
  std::optional<CRect> leavingFrom;
  bool byDesktop = false;  // the view as it is was the desktop's doing, not the program's
  bool managerView = false;  // the view is the window manager's full-screen state
  CSize presentedIn;       // the window's size when the picture was last presented
  CRect placed;            // the frame the windowed SDL window was placed for last
  bool placeAgain = false;  // ... and it is to be placed for the frame again (the view left)
  CSize asked;              // the size the windowed SDL window was last given
  CSize windowed;           // ... and the size it had, windowed, when last seen
  bool topmost = false;
  std::string title;
  HICON icon = nullptr;
  std::vector<uint16_t> frame;  // what the SDL window shows, RGB555
  int frameW = 0, frameH = 0;
  bool everShown = false;
  bool dirty = false;
  uint32_t lastPresent = 0;
  bool fullView = false;  // asked for
  // What the texture holds and the window last showed; stale once the window may have lost it.
  std::vector<uint16_t> shownFrame;
  bool stale = true;
  unsigned presents = 0;
} scr;

// The SDL window as it stands, showing `page`.
Placement Measure(const CRect& page) {
  Placement p;
  p.page = page;
  p.origin = page.TopLeft();
  if (scr.win) {
    SDL_GetWindowPosition(scr.win, &p.origin.x, &p.origin.y);
    SDL_GetWindowSize(scr.win, &p.window.cx, &p.window.cy);
  }
  return p;
}

void Present();

// The window has a size the picture was not presented at: it may show the old picture beside
// its background.
bool SizeUnpresented() {
  CSize now;
  SDL_GetWindowSize(scr.win, &now.cx, &now.cy);
  return now != scr.presentedIn;
}

// A window of a new size shows `page` as it belongs there at once, not the old picture beside
// its background (a frame not yet drawn at the page's size waits for its own drawing).
void PresentAtNewSize(const CRect& page) {
  if (!SizeUnpresented()) return;
  scr.stale = true;
  if (scr.shown && !scr.minimized && page.Width() == scr.frameW && page.Height() == scr.frameH)
    Present();
}

CRect WindowRect() {
  CRect r;
  SDL_GetWindowPosition(scr.win, &r.left, &r.top);
  SDL_GetWindowSize(scr.win, &r.right, &r.bottom);
  r.right += r.left;
  r.bottom += r.top;
  return r;
}

// The windowed SDL window shows `frame` centred in it. Its size is the frame's, unless someone
// else sized the window (the player, through the window manager): frames of the size it was
// sized for keep that size.
CRect WindowPlaceFor(const CRect& frame) {
  CSize size(frame.Width(), frame.Height());
  if (scr.windowed != scr.asked && size == CSize(scr.placed.Width(), scr.placed.Height()))
    size = scr.windowed;
  const CPoint at(frame.left + (frame.Width() - size.cx) / 2,
                  frame.top + (frame.Height() - size.cy) / 2);
  return CRect(at.x, at.y, at.x + size.cx, at.y + size.cy);
}

// A window manager may shrink the window showing `frame` no further than half the page, so the
// page stays readable (a smaller frame, the name entry, no further than its own size).
void SetMinimumSize(const CRect& frame) {
  const CSize least(std::min(frame.Width(), 320), std::min(frame.Height(), 240));
  if (X11::Shows(scr.win))
    X11::SetMinimumSize(scr.win, least);  // SDL's call would also move and raise the window
  else
    SDL_SetWindowMinimumSize(scr.win, least.cx, least.cy);
}

// Every change of the SDL window's place or size goes through here, and the pointer learns of
// it. Mouse events carry points relative to where the window stood when they happened: those
// from before the change are taken before it, those it causes (the pointer leaving or entering
// the window) right after it, each with the window where it then stood.
template <typename Change>
void ChangeSdlWindow(const CRect& page, Change change) {
  SDL_PumpEvents();
  change();
  Pointer::Placed(Measure(page));
  SDL_PumpEvents();
  PresentAtNewSize(page);
}

// The windowed SDL window is placed to show `frame`. A window the manager holds maximized
// stays as it is: the page fills it wherever the program's windows stand.
void PlaceWindow(const CRect& frame) {
  if (frame.Width() != scr.placed.Width() || frame.Height() != scr.placed.Height())
    SetMinimumSize(frame);
  const CRect to = WindowPlaceFor(frame);
  scr.placed = frame;
  scr.placeAgain = false;
  const bool x11 = X11::Shows(scr.win);
  if (x11 && X11::StatesOf(scr.win).maximized) return;
  scr.asked = CSize(to.Width(), to.Height());
  const CRect now = WindowRect();
  if (x11) {
    // SDL's own calls would take a refused request as done; this way SDL believes the server.
    if (to != now)
      ChangeSdlWindow(frame, [&] {
        X11::MoveResize(scr.win, to);
        X11::AwaitConfigure(scr.win, 300);
      });
  } else {
    if (to.Width() != now.Width() || to.Height() != now.Height())
      ChangeSdlWindow(frame, [&] { SDL_SetWindowSize(scr.win, to.Width(), to.Height()); });
    ChangeSdlWindow(frame, [&] { SDL_SetWindowPosition(scr.win, to.left, to.top); });
  }
  const CRect at = WindowRect();
  scr.windowed = CSize(at.Width(), at.Height());
}

// Every window shown inside the frame moves by (dx, dy), as the frame's contents.
void ShiftFrame(const CRect& frame, int dx, int dy) {
  if (dx == 0 && dy == 0) return;
  for (CWnd* w : std::vector<CWnd*>(WS::Get().zorder)) {
    if (!WS::Shows(w)) continue;
    const CRect r = WS::St(w).rect;
    CRect inside;
    if (!inside.IntersectRect(r, frame) || inside != r) continue;
    w->SetWindowPos(nullptr, r.left + dx, r.top + dy, 0, 0,
                    SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

// a minus b, as up to four rectangles.
void Subtract(const CRect& a, const CRect& b, std::vector<CRect>& out) {
  CRect i;
  if (!i.IntersectRect(a, b)) {
    out.push_back(a);
    return;
  }
  if (a.top < i.top) out.emplace_back(a.left, a.top, a.right, i.top);
  if (i.bottom < a.bottom) out.emplace_back(a.left, i.bottom, a.right, a.bottom);
  if (a.left < i.left) out.emplace_back(a.left, i.top, i.left, i.bottom);
  if (i.right < a.right) out.emplace_back(i.right, i.top, a.right, i.bottom);
}

// The rows and columns where the frame differs from what the window shows; empty when none.
CRect ChangedPart() {
  const int w = scr.frameW;
  if (scr.shownFrame.size() != scr.frame.size()) return CRect(0, 0, w, scr.frameH);
  CRect r(w, scr.frameH, 0, 0);
  for (int y = 0; y < scr.frameH; ++y) {
    const uint16_t* a = scr.frame.data() + static_cast<size_t>(y) * w;
    const uint16_t* b = scr.shownFrame.data() + static_cast<size_t>(y) * w;
    if (std::memcmp(a, b, static_cast<size_t>(w) * 2) == 0) continue;
    int left = 0, right = w;
    while (a[left] == b[left]) ++left;
    while (a[right - 1] == b[right - 1]) --right;
    r.left = std::min(r.left, left);
    r.right = std::max(r.right, right);
    r.top = std::min(r.top, y);
    r.bottom = y + 1;
  }
  return r.left < r.right ? r : CRect();
}

// Only a picture that changed is uploaded and presented: a screen at rest presents the same
// page many times a second, and each real present costs a software renderer milliseconds.
void Present() {
  if (scr.frame.empty()) return;
  if (scr.ren && (!scr.tex || scr.texW != scr.frameW || scr.texH != scr.frameH)) {
    if (scr.tex) SDL_DestroyTexture(scr.tex);
    scr.tex = SDL_CreateTexture(scr.ren, SDL_PIXELFORMAT_RGB555, SDL_TEXTUREACCESS_STREAMING,
                                scr.frameW, scr.frameH);
    scr.texW = scr.frameW;
    scr.texH = scr.frameH;
    scr.stale = true;
  }
  // A window that may have lost its picture gets all of it again.
  const CRect changed = scr.stale ? CRect(0, 0, scr.frameW, scr.frameH) : ChangedPart();
  if (changed.IsRectEmpty()) return;
  // shownFrame takes exactly what the texture takes below, so it is what the window holds.
  if (scr.shownFrame.size() != scr.frame.size()) {
    scr.shownFrame = scr.frame;  // a new size is always uploaded whole
  } else {
    for (int y = changed.top; y < changed.bottom; ++y) {
      const size_t row = static_cast<size_t>(y) * scr.frameW;
      std::copy(scr.frame.begin() + row + changed.left, scr.frame.begin() + row + changed.right,
                scr.shownFrame.begin() + row + changed.left);
    }
  }
  scr.stale = false;
  ++scr.presents;
  if (!scr.tex) return;
  const SDL_Rect part{changed.left, changed.top, changed.Width(), changed.Height()};
  const size_t at = static_cast<size_t>(changed.top) * scr.frameW + changed.left;
  SDL_UpdateTexture(scr.tex, &part, scr.frame.data() + at, scr.frameW * 2);
  // The page fills the window it has, its aspect kept, with black bars beside it where the
  // window's shape differs.
  const Placement shown = Measure(CRect(0, 0, scr.frameW, scr.frameH));
  scr.presentedIn = shown.window;
  const CRect v = shown.View();
  if (v.left > 0 || v.top > 0) {
    SDL_SetRenderDrawColor(scr.ren, 0, 0, 0, 255);
    SDL_RenderClear(scr.ren);
  }
  const SDL_Rect view{v.left, v.top, v.Width(), v.Height()};
  SDL_RenderCopy(scr.ren, scr.tex, nullptr, &view);
  SDL_RenderPresent(scr.ren);
}

// In UTF-8, as SDL takes it; window texts are Big5.
std::string TitleFor(CWnd* top) {
  if (WS::Alive(top) && !WS::St(top).text.empty()) return Big5ToUtf8(WS::St(top).text);
  CWnd* main = AfxGetMainWnd();
  if (WS::Alive(main) && !WS::St(main).text.empty()) return Big5ToUtf8(WS::St(main).text);
  CWinApp* app = AfxGetApp();
  return app ? Big5ToUtf8(app->m_pszAppName) : "";
}

HICON IconFor(CWnd* top) {
  if (WS::Alive(top) && WS::St(top).icon) return WS::St(top).icon;
  CWnd* main = AfxGetMainWnd();
  return WS::Alive(main) ? WS::St(main).icon : nullptr;
}

void PushEvent(SDL_Event& e) {
  WS::Get();
  SDL_PushEvent(&e);
}

uint32_t WindowId() { return scr.win ? SDL_GetWindowID(scr.win) : 0; }

}  // namespace

FrameInfo CurrentFrame() {
  auto& ws = WS::Get();
  FrameInfo f;
  auto it = std::find_if(ws.zorder.begin(), ws.zorder.end(), [](CWnd* w) {
    const auto& s = WS::St(w);
    return s.visible && !s.rect.IsRectEmpty();
  });
  if (it == ws.zorder.end()) return f;
  f.top = *it;
  f.rect = WS::St(f.top).rect;
  if (WS::St(f.top).minimized) return f;
  // A window drawn over a bigger one (a message box over a screen) shows inside that one.
  auto area = [](const CRect& r) { return static_cast<long>(r.Width()) * r.Height(); };
  for (++it; it != ws.zorder.end(); ++it) {
    if (!WS::Shows(*it)) continue;
    const CRect& r = WS::St(*it).rect;
    CRect i;
    if (i.IntersectRect(r, f.rect) && i == f.rect && area(r) > area(f.rect)) f.rect = r;
  }
  return f;
}

std::vector<CRect> VisibleParts(const CWnd* w, CRect* frameRect) {
  std::vector<CRect> parts;
  if (!WS::Shows(w)) return parts;
  FrameInfo f = CurrentFrame();
  if (!f.top || WS::St(f.top).minimized) return parts;
  CRect r;
  if (!r.IntersectRect(WS::St(w).rect, f.rect)) return parts;
  parts.push_back(r);
  auto& ws = WS::Get();
  for (CWnd* x : ws.zorder) {
    if (x == w) break;
    if (!WS::Shows(x)) continue;
    std::vector<CRect> next;
    for (const CRect& p : parts) Subtract(p, WS::St(x).rect, next);
    parts.swap(next);
  }
  for (CRect& p : parts) p.OffsetRect(-f.rect.left, -f.rect.top);
  if (frameRect) *frameRect = f.rect;
  return parts;
}

uint16_t* FrameBuffer(int* width, int* height) {
  FrameInfo f = CurrentFrame();
  if (f.top && (f.rect.Width() != scr.frameW || f.rect.Height() != scr.frameH)) {
    scr.frameW = f.rect.Width();
    scr.frameH = f.rect.Height();
    scr.frame.assign(static_cast<size_t>(scr.frameW) * scr.frameH, 0);
  }
  *width = scr.frameW;
  *height = scr.frameH;
  return scr.frame.data();
}

unsigned FramePresents() { return scr.presents; }

void FramePresented() {
  scr.dirty = true;
  scr.everShown = true;
  SyncDisplay(false);
}

void DisplayExposed() {
  scr.stale = true;
  if (scr.everShown) scr.dirty = true;
}

bool SdlDisplayReal() {
  const char* d = SDL_GetCurrentVideoDriver();
  return d && std::strcmp(d, "dummy") != 0 && std::strcmp(d, "offscreen") != 0;
}

SDL_Window* SdlWindow() { return scr.win; }

void SyncDisplay(bool idle) {
  // A window drawing while the window changes (the pointer crossing the window's edge) waits
  // for the change to be done.
  static bool changing = false;
  if (changing) return;
  struct Changing {
    Changing() { changing = true; }
    ~Changing() { changing = false; }
  } during;
  FrameInfo f = CurrentFrame();
  if (!f.top) {
    // Hidden only once the program waits: screens change places without the window blinking.
    if (idle && scr.win && scr.shown) {
      SDL_HideWindow(scr.win);
      scr.shown = false;
    }
    return;
  }
  if (!scr.win) {
    // Resizable, so that a window manager's full-screen state can give it the display's size.
    scr.win = SDL_CreateWindow(TitleFor(f.top).c_str(), f.rect.left, f.rect.top,
                               std::max(f.rect.Width(), 1), std::max(f.rect.Height(), 1),
                               SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (!scr.win) return;
    scr.ren = SDL_CreateRenderer(scr.win, -1, 0);
    SetMinimumSize(f.rect);
    scr.placed = f.rect;
    scr.asked = scr.windowed = CSize(f.rect.Width(), f.rect.Height());
    scr.fullApplied = false;
    scr.icon = nullptr;
    scr.stale = true;
  }
  if (WS::St(f.top).minimized) {
    if (!scr.minimized && scr.shown) SDL_MinimizeWindow(scr.win);
    scr.minimized = true;
    return;
  }
  if (scr.minimized) {
    if (scr.shown) SDL_RestoreWindow(scr.win);
    scr.minimized = false;
    scr.stale = true;
  }
  if (scr.fullView || !scr.fullApplied) {
    scr.leavingFrom.reset();
  } else if (!scr.leavingFrom) {
    scr.leavingFrom = f.rect;
  }
  const bool leaveLater = scr.leavingFrom && *scr.leavingFrom == f.rect && !idle;
  if (scr.fullView != scr.fullApplied && !leaveLater) {
    SDL_PumpEvents();  // what came before the switch is taken with the view it came in
    Pointer::Hold(f.top);
    SDL_Rect b{0, 0, f.rect.Width(), f.rect.Height()};
    SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(scr.win), &b);
    if (X11::Shows(scr.win)) {
      // One change of the window, so nothing half-made is ever shown: the window manager's
      // full-screen state where one runs and takes it, else one move and resize of our own.
      // Leaving the state, the manager gives the window back what it had before (maximized
      // too); our own way back goes straight to the windowed place.
      ChangeSdlWindow(f.rect, [&] {
        if ((scr.fullView || scr.managerView) && X11::Managed(scr.win)) {
          X11::RequestFullScreen(scr.win, scr.fullView);
          // Back where it was before the view, the manager says; where the screen is now, we
          // say right behind it, unless it was maximized there.
          if (!scr.fullView && !X11::StatesOf(scr.win).maximized)
            X11::MoveResize(scr.win, WindowPlaceFor(f.rect));
          if (X11::AwaitFullScreen(scr.win, scr.fullView, 300)) {
            // The new place follows the state at once, where the window has a new one.
            X11::AwaitConfigure(scr.win, 50);
            scr.managerView = scr.fullView;
            return;
          }
        }
        scr.managerView = false;
        X11::MoveResize(scr.win, scr.fullView ? CRect(b.x, b.y, b.x + b.w, b.y + b.h)
                                              : WindowPlaceFor(f.rect));
        X11::AwaitConfigure(scr.win, 300);
      });
    } else {
      // Elsewhere SDL's own full-screen request, with the display covered first in case
      // nobody takes the request.
      if (scr.fullView) {
        ChangeSdlWindow(f.rect, [&] { SDL_SetWindowPosition(scr.win, b.x, b.y); });
        ChangeSdlWindow(f.rect, [&] { SDL_SetWindowSize(scr.win, b.w, b.h); });
      }
      ChangeSdlWindow(f.rect, [&] {
        SDL_SetWindowFullscreen(scr.win, scr.fullView ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
      });
    }
    // The view's place on the screen is known now.
    if (scr.fullView) Pointer::PutAtHold();
    scr.fullApplied = scr.fullView;
    scr.byDesktop = false;
    scr.leavingFrom.reset();
    scr.placeAgain = true;  // the windowed window goes where the screen is
  }
  if (!scr.fullApplied && (f.rect != scr.placed || scr.placeAgain)) PlaceWindow(f.rect);
  if (const Placement now = Measure(f.rect); !(now == Pointer::Placing())) Pointer::Placed(now);
  // The player sees a new top window once its first paint is done. Clicks made before then,
  // still waiting to be taken, belong to what was seen before.
  auto& ws = WS::Get();
  if (f.top != ws.seenTop && !WS::St(f.top).invalid) {
    SDL_PumpEvents();
    ws.seenTop = f.top;
    ++ws.seenSerial;
  }
  bool topmost = WS::St(f.top).topmost;
  if (topmost != scr.topmost) {
    SDL_SetWindowAlwaysOnTop(scr.win, topmost ? SDL_TRUE : SDL_FALSE);
    scr.topmost = topmost;
  }
  HICON icon = IconFor(f.top);
  if (icon && icon != scr.icon) {
    SDL_SetWindowIcon(scr.win, icon->picture);
    scr.icon = icon;
  }
  std::string title = TitleFor(f.top);
  if (title != scr.title) {
    SDL_SetWindowTitle(scr.win, title.c_str());
    scr.title = title;
  }
  // The system arrow where the pointer went (off the page, say): what that puts back under the
  // drawn cursor is presented below.
  Pointer::ShowSystemCursor();
  uint32_t now = NowMs();
  bool show = !scr.shown && (scr.everShown || idle);
  if (scr.dirty && (idle || show || now - scr.lastPresent >= kPresentGap)) {
    int w, h;
    FrameBuffer(&w, &h);
    Present();
    scr.dirty = false;
    scr.lastPresent = now;
  }
  if (show) {
    SDL_ShowWindow(scr.win);
    // Without a window manager nobody else gives the new window the keyboard.
    SDL_RaiseWindow(scr.win);
    SDL_SetWindowInputFocus(scr.win);
    scr.shown = true;
    scr.stale = true;
    Present();
  }
  // Once the program waits, the screen has its place in the new view.
  Pointer::Follow(f.top, idle && scr.shown && !scr.minimized);
}

void RequestMinimize() {
  if (scr.win && scr.shown) SDL_MinimizeWindow(scr.win);
}

namespace {

// Someone else moved the SDL window or changed its size (the player through the window
// manager): the windows it shows are where it is now, centred in it as the program centres
// them, so that the program's idea of the screen stays the real one (a drag starts from there,
// the next screen centres from there).
void FollowWindow() {
  if (!scr.win || !scr.shown || scr.minimized || scr.fullView || scr.fullApplied ||
      scr.placeAgain)
    return;
  const FrameInfo f = CurrentFrame();
  if (!f.top || f.rect != scr.placed) return;  // a placement of ours is still to come
  const CRect at = WindowRect();
  const int dx = at.left - (f.rect.Width() - at.Width()) / 2 - f.rect.left;
  const int dy = at.top - (f.rect.Height() - at.Height()) / 2 - f.rect.top;
  ShiftFrame(f.rect, dx, dy);
  scr.placed.OffsetRect(dx, dy);
  scr.windowed = CSize(at.Width(), at.Height());
  Pointer::Placed(Measure(scr.placed));
}

// The desktop switched the view (its full-screen request or its way back): the screen stands
// where the program's own button puts it, centred on the screen the program sees now, above
// the rest only in the full-screen view.
void CentreFrame() {
  const FrameInfo f = CurrentFrame();
  if (!f.top) return;
  const int dx = std::max((GetSystemMetrics(SM_CXSCREEN) - f.rect.Width()) / 2, 0) - f.rect.left;
  const int dy = std::max((GetSystemMetrics(SM_CYSCREEN) - f.rect.Height()) / 2, 0) - f.rect.top;
  ShiftFrame(f.rect, dx, dy);
  CRect frame = f.rect;
  frame.OffsetRect(dx, dy);
  for (CWnd* w : std::vector<CWnd*>(WS::Get().zorder))
    if (WS::Shows(w) && WS::St(w).rect == frame)
      w->SetWindowPos(scr.fullView ? &CWnd::wndTopMost : &CWnd::wndNoTopMost, 0, 0, 0, 0,
                      SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

}  // namespace

// The window has a new place, size or state, whoever gave it: the page is shown again at a new
// size, and the window manager's full-screen state, asked for or left by the desktop, switches
// the full-screen view.
void DisplayChanged() {
  if (!scr.win) return;
  if (SizeUnpresented()) {
    scr.stale = true;
    if (scr.everShown) scr.dirty = true;
  }
  if (scr.fullView == scr.fullApplied) {
    const bool full = X11::StatesOf(scr.win).fullScreen;
    if (full != scr.fullApplied && X11::Managed(scr.win)) {
      scr.fullView = scr.fullApplied = scr.managerView = full;
      scr.byDesktop = true;
      scr.placeAgain = true;
      CentreFrame();
      return;
    }
  }
  FollowWindow();
}

bool ViewSetByDesktop() { return scr.byDesktop; }

void DisplayReset() {
  scr.fullView = scr.byDesktop = false;
  Pointer::LetGo();
  if (scr.win && scr.shown) {
    SDL_HideWindow(scr.win);
    scr.shown = false;
  }
  if (scr.win && scr.fullApplied) {
    if (!X11::Shows(scr.win))
      SDL_SetWindowFullscreen(scr.win, 0);
    else if (scr.managerView && X11::Managed(scr.win))
      X11::RequestFullScreen(scr.win, false);
    scr.fullApplied = scr.managerView = false;
  }
  scr.placeAgain = true;
  scr.frame.clear();
  scr.frameW = scr.frameH = 0;
  scr.everShown = false;
  scr.dirty = false;
  scr.shownFrame.clear();
  scr.stale = true;
  scr.presents = 0;
}

void DisplayShutdown() {
  if (scr.tex) SDL_DestroyTexture(scr.tex);
  if (scr.ren) SDL_DestroyRenderer(scr.ren);
  if (scr.win) SDL_DestroyWindow(scr.win);
  scr.tex = nullptr;
  scr.ren = nullptr;
  scr.win = nullptr;
  scr.shown = false;
}

namespace {

// Through CFile's careful open, so a FIFO or device in the icon's place is refused, not waited on.
SDL_Surface* ReadIconPicture(const char* path) {
  CFile file;
  std::vector<uint8_t> bytes;
  if (!file.Open(path, CFile::modeRead) || !ReadWholeFile(file, bytes, 16u << 20) || bytes.empty())
    return nullptr;
  return SDL_LoadBMP_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
}

}  // namespace

HICON LoadIconFromFile(const char* path) {
  WS::Get();
  SDL_Surface* picture = path ? ReadIconPicture(path) : nullptr;
  if (!picture) return nullptr;
  SDL_SetColorKey(picture, SDL_TRUE, SDL_MapRGB(picture->format, 0, 255, 0));
  static std::vector<std::unique_ptr<IconImage>> icons;
  icons.push_back(std::make_unique<IconImage>(picture));
  return icons.back().get();
}

// --- Display modes ---------------------------------------------------------------------------

CSize DesktopSize() {
  WS::Get();
  SDL_DisplayMode m;
  if (SDL_GetDesktopDisplayMode(0, &m) != 0) return CSize(640, 480);
  return CSize(m.w, m.h);
}

static DisplayMode DesktopMode() {
  WS::Get();
  SDL_DisplayMode m;
  if (SDL_GetDesktopDisplayMode(0, &m) != 0) return kViewMode;
  int bytes = SDL_BYTESPERPIXEL(m.format);
  return DisplayMode{m.w, m.h, bytes >= 4 ? 32 : static_cast<int>(SDL_BITSPERPIXEL(m.format))};
}

bool EnumDisplayModes(int index, DisplayMode* out) {
  DisplayMode desk = DesktopMode();
  bool viewDistinct = !(desk.width == kViewMode.width && desk.height == kViewMode.height);
  if (index == 0)
    *out = desk;
  else if (index == 1 && viewDistinct)
    *out = kViewMode;
  else
    return false;
  return true;
}

bool TestDisplayMode(int width, int height, int bpp) {
  DisplayMode m;
  for (int i = 0; EnumDisplayModes(i, &m); ++i)
    if (m == DisplayMode{width, height, bpp}) return true;
  return false;
}

bool ApplyDisplayMode(int width, int height, int bpp) {
  if (!TestDisplayMode(width, height, bpp)) return false;
  scr.fullView = DisplayMode{width, height, bpp} == kViewMode;
  scr.byDesktop = false;
  SyncDisplay(false);
  return true;
}

bool IsFullScreenView() { return scr.fullView; }

// --- Tests ------------------------------------------------------------------------------------

namespace PlatformTest {

unsigned PresentCount() { return FramePresents(); }

const uint16_t* PresentedPixels(int* width, int* height) {
  if (width) *width = scr.frameW;
  if (height) *height = scr.frameH;
  return scr.everShown ? scr.frame.data() : nullptr;
}

uint16_t PresentedPixel(int x, int y) {
  if (!scr.everShown || x < 0 || y < 0 || x >= scr.frameW || y >= scr.frameH) return 0;
  return scr.frame[static_cast<size_t>(y) * scr.frameW + x];
}

const uint16_t* UploadedPixels() {
  return scr.shownFrame.empty() ? nullptr : scr.shownFrame.data();
}

CWnd* ShownWindow() { return CurrentFrame().top; }
CRect ShownRect() { return CurrentFrame().rect; }
bool SdlWindowShown() { return scr.win && scr.shown; }
CPoint SdlWindowPosition() {
  CPoint p;
  if (scr.win) SDL_GetWindowPosition(scr.win, &p.x, &p.y);
  return p;
}
bool SdlWindowFullScreen() {
  return scr.win && (SDL_GetWindowFlags(scr.win) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                        SDL_WINDOW_FULLSCREEN_DESKTOP;
}

HICON SdlWindowIcon() { return scr.icon; }
unsigned long SdlWindowXid() { return X11::Id(scr.win); }

void MouseMove(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = WindowId();
  e.motion.x = x;
  e.motion.y = y;
  PushEvent(e);
}

void MouseButton(int vkButton, bool down, int x, int y) {
  if (CWnd* top = CurrentFrame().top; top && down) {
    top->UpdateWindow();
    SyncDisplay(false);
    // Looking at a window other than the one that took the last press takes a player longer
    // than a double-click: the clock passes that time (where it has not yet), so this press
    // cannot be the second of one.
    const auto& last = WS::Get().lastClick[vkButton == VK_RBUTTON ? 1 : 0];
    if (last.wnd != top && NowMs() - last.time <= WS::kDoubleClickTime)
      AdvanceClock(WS::kDoubleClickTime + 1);
  }
  MouseMove(x, y);
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.windowID = WindowId();
  e.button.button = vkButton == VK_RBUTTON ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = x;
  e.button.y = y;
  PushEvent(e);
}

void Click(int x, int y) {
  MouseButton(VK_LBUTTON, true, x, y);
  MouseButton(VK_LBUTTON, false, x, y);
}

void TypeText(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  e.text.windowID = WindowId();
  std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
  PushEvent(e);
}

void Key(int vk, bool down) {
  SDL_Keycode k = SDLK_UNKNOWN;
  if (vk >= 'A' && vk <= 'Z')
    k = SDLK_a + (vk - 'A');
  else if (vk >= '0' && vk <= '9')
    k = SDLK_0 + (vk - '0');
  else
    switch (vk) {
      case VK_RETURN: k = SDLK_RETURN; break;
      case VK_ESCAPE: k = SDLK_ESCAPE; break;
      case VK_BACK: k = SDLK_BACKSPACE; break;
      case VK_TAB: k = SDLK_TAB; break;
      case VK_SPACE: k = SDLK_SPACE; break;
      case VK_LEFT: k = SDLK_LEFT; break;
      case VK_RIGHT: k = SDLK_RIGHT; break;
      case VK_UP: k = SDLK_UP; break;
      case VK_DOWN: k = SDLK_DOWN; break;
      default: break;
    }
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.windowID = WindowId();
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = k;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(k);
  PushEvent(e);
}

static void PushWindowEvent(uint8_t which) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = WindowId();
  e.window.event = which;
  PushEvent(e);
}

void CloseRequest() { PushWindowEvent(SDL_WINDOWEVENT_CLOSE); }
void MouseLeave() { PushWindowEvent(SDL_WINDOWEVENT_LEAVE); }
void Minimized() { PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED); }
void Exposed() { PushWindowEvent(SDL_WINDOWEVENT_EXPOSED); }

void UseManualClock(bool on, uint32_t startMs) {
  auto& ws = WS::Get();
  ws.manualClock = on;
  ws.manualNow = startMs;
}

void AdvanceClock(uint32_t ms) {
  auto& ws = WS::Get();
  (ws.manualClock ? ws.manualNow : ws.realAhead) += ms;
}

void Reset() {
  WS::Get().ResetAll();
  DisplayReset();
}

}  // namespace PlatformTest
