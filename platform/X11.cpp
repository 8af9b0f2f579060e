/*
 * Works on the X server behind an SDL window: it finds the window's display and id, reads window
 * properties, asks the window manager for full screen, moves and resizes the window directly, and
 * waits for the server's answer. Each public call starts with Of(win) and does nothing, or returns
 * false or an empty value, when the window is not on X11. RequestFullScreen and MoveResize record
 * their request serial in lastRequest. AwaitConfigure uses that serial to accept only a
 * ConfigureNotify produced by the server after that request, so it belongs after one of those two
 * calls. AwaitFullScreen instead polls the window's _NET_WM_STATE.
 */
#include "X11.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <vector>

namespace X11 {
namespace {

struct Target {
  Display* display = nullptr;
  Window window = 0;
};

Target Of(SDL_Window* win) {
  SDL_SysWMinfo info;
  // SDL_GetWindowWMInfo needs the version filled in before the call.
  SDL_VERSION(&info.version);
  if (!win || !SDL_GetWindowWMInfo(win, &info) || info.subsystem != SDL_SYSWM_X11) return {};
  return {info.info.x11.display, info.info.x11.window};
}

Atom Intern(Display* d, const char* name) { return XInternAtom(d, name, False); }

// A property of `w` of 32-bit items of `type`, whole however long; empty when it is not there.
std::vector<unsigned long> Property(Display* d, Window w, const char* name, Atom type) {
  std::vector<unsigned long> items;
  Atom actual;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  // The length is counted in 32-bit units. Xlib hands format-32 data back as an array of C longs,
  // which is why it is read as unsigned long.
  if (XGetWindowProperty(d, w, Intern(d, name), 0, 0x100000, False, type, &actual, &format, &count,
                         &after, &data) == Success &&
      data && format == 32)
    items.assign(reinterpret_cast<const unsigned long*>(data),
                 reinterpret_cast<const unsigned long*>(data) + count);
  if (data) XFree(data);
  return items;
}

// The same of a window another client owns, which may be gone by the time we ask: the X error
// that brings is noted, not fatal, and the answer is empty.
bool failed = false;
int NoteError(Display*, XErrorEvent*) {
  failed = true;
  return 0;
}
std::vector<unsigned long> ForeignProperty(Display* d, Window w, const char* name, Atom type) {
  // This first sync delivers errors from earlier requests before failed is reset, so only the read
  // itself can set it. The second sync makes any error from the read arrive while NoteError is
  // still installed.
  XSync(d, False);
  failed = false;
  const auto previous = XSetErrorHandler(NoteError);
  std::vector<unsigned long> items = Property(d, w, name, type);
  XSync(d, False);
  XSetErrorHandler(previous);
  if (failed) items.clear();
  return items;
}

bool Holds(const std::vector<unsigned long>& items, unsigned long wanted) {
  for (unsigned long i : items)
    if (i == wanted) return true;
  return false;
}

}  // namespace

bool Shows(SDL_Window* win) { return Of(win).display != nullptr; }
unsigned long Id(SDL_Window* win) { return Of(win).window; }

bool QueryPointer(SDL_Window* win, CPoint* desktop, bool* leftDown) {
  const Target t = Of(win);
  if (!t.display) return false;
  Window root, child;
  int x, y, wx, wy;
  unsigned mask;
  if (!XQueryPointer(t.display, DefaultRootWindow(t.display), &root, &child, &x, &y, &wx, &wy,
                     &mask))
    return false;
  *desktop = CPoint(x, y);
  *leftDown = (mask & Button1Mask) != 0;
  return true;
}

bool Managed(SDL_Window* win) {
  const Target t = Of(win);
  if (!t.display) return false;
  Display* d = t.display;
  const Window root = DefaultRootWindow(d);
  // Under the EWMH convention the root names a check window, and that window must name itself; an
  // id left behind by a window manager that has quit fails this test.
  const auto check = Property(d, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
  if (check.size() != 1 ||
      ForeignProperty(d, check[0], "_NET_SUPPORTING_WM_CHECK", XA_WINDOW) != check)
    return false;
  return Holds(Property(d, root, "_NET_SUPPORTED", XA_ATOM),
               Intern(d, "_NET_WM_STATE_FULLSCREEN"));
}

States StatesOf(SDL_Window* win) {
  const Target t = Of(win);
  States s;
  if (!t.display) return s;
  const auto states = Property(t.display, t.window, "_NET_WM_STATE", XA_ATOM);
  s.fullScreen = Holds(states, Intern(t.display, "_NET_WM_STATE_FULLSCREEN"));
  // Maximised in either direction counts.
  s.maximized = Holds(states, Intern(t.display, "_NET_WM_STATE_MAXIMIZED_VERT")) ||
                Holds(states, Intern(t.display, "_NET_WM_STATE_MAXIMIZED_HORZ"));
  return s;
}

namespace {
unsigned long lastRequest = 0;  // the serial of the request whose configure is awaited
}

void RequestFullScreen(SDL_Window* win, bool on) {
  const Target t = Of(win);
  if (!t.display) return;
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = t.window;
  e.xclient.message_type = Intern(t.display, "_NET_WM_STATE");
  e.xclient.format = 32;
  // data.l[2] stays 0 because no second state is changed.
  e.xclient.data.l[0] = on ? 1 : 0;  // _NET_WM_STATE_ADD or _REMOVE
  e.xclient.data.l[1] = static_cast<long>(Intern(t.display, "_NET_WM_STATE_FULLSCREEN"));
  e.xclient.data.l[3] = 1;  // from an application
  lastRequest = NextRequest(t.display);
  // Client messages meant for the window manager go to the root window with these masks.
  XSendEvent(t.display, DefaultRootWindow(t.display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &e);
  XFlush(t.display);
}

void MoveResize(SDL_Window* win, const CRect& to) {
  const Target t = Of(win);
  if (!t.display) return;
  lastRequest = NextRequest(t.display);
  XMoveResizeWindow(t.display, t.window, to.left, to.top, static_cast<unsigned>(to.Width()),
                    static_cast<unsigned>(to.Height()));
  XFlush(t.display);
}

namespace {
struct Awaited {
  Window window;
  unsigned long after;
  bool seen;
};
// Looks at each queued event and takes none.
Bool SeeConfigure(Display*, XEvent* e, XPointer arg) {
  auto* a = reinterpret_cast<Awaited*>(arg);
  if (e->type == ConfigureNotify && e->xconfigure.window == a->window &&
      static_cast<long>(e->xany.serial - a->after) >= 0)
    a->seen = true;
  // Returning False makes XCheckIfEvent look at every queued event and remove none, so SDL still
  // gets them.
  return False;
}
}  // namespace

// Each round first syncs to pull the server's pending events into the queue, then scans it, then
// sleeps 1 ms. A limit of 0 still makes one check. The signed tick difference survives a wrap of
// SDL_GetTicks.
bool AwaitConfigure(SDL_Window* win, uint32_t ms) {
  const Target t = Of(win);
  if (!t.display) return false;
  Awaited a{t.window, lastRequest, false};
  const uint32_t until = SDL_GetTicks() + ms;
  for (;;) {
    XSync(t.display, False);
    XEvent unused;
    XCheckIfEvent(t.display, &unused, SeeConfigure, reinterpret_cast<XPointer>(&a));
    if (a.seen) return true;
    if (static_cast<int32_t>(SDL_GetTicks() - until) >= 0) return false;
    SDL_Delay(1);
  }
}

bool AwaitFullScreen(SDL_Window* win, bool on, uint32_t ms) {
  const uint32_t until = SDL_GetTicks() + ms;
  for (;;) {
    // Returns true at once when the window is already in the wanted state.
    if (StatesOf(win).fullScreen == on) return true;
    if (static_cast<int32_t>(SDL_GetTicks() - until) >= 0) return false;
    SDL_Delay(1);
  }
}

void SetMinimumSize(SDL_Window* win, CSize size) {
  const Target t = Of(win);
  if (!t.display) return;
  XSizeHints* hints = XAllocSizeHints();
  if (!hints) return;
  long supplied = 0;
  // The existing hints are read first so that only the minimum size is replaced.
  XGetWMNormalHints(t.display, t.window, hints, &supplied);
  hints->min_width = size.cx;
  hints->min_height = size.cy;
  hints->flags |= PMinSize;
  XSetWMNormalHints(t.display, t.window, hints);
  XFree(hints);
  XFlush(t.display);
}

}  // namespace X11
