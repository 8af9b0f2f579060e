#include "X11.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace X11 {
namespace {

struct Target {
  Display* display = nullptr;
  Window window = 0;
};

Target Of(SDL_Window* win) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!win || !SDL_GetWindowWMInfo(win, &info) || info.subsystem != SDL_SYSWM_X11) return {};
  return {info.info.x11.display, info.info.x11.window};
}

Atom Intern(Display* d, const char* name) { return XInternAtom(d, name, False); }

// Whether a property of `w` that holds a list of atoms holds `wanted`.
bool HasAtom(Display* d, Window w, const char* property, Atom wanted) {
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d, w, Intern(d, property), 0, 64, False, XA_ATOM, &type, &format, &count,
                         &after, &data) != Success || !data)
    return false;
  bool found = false;
  const auto* atoms = reinterpret_cast<const Atom*>(data);
  for (unsigned long i = 0; i < count && format == 32; ++i) found = found || atoms[i] == wanted;
  XFree(data);
  return found;
}

}  // namespace

bool Shows(SDL_Window* win) { return Of(win).display != nullptr; }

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
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  const Window root = DefaultRootWindow(t.display);
  const bool checked =
      XGetWindowProperty(t.display, root, Intern(t.display, "_NET_SUPPORTING_WM_CHECK"), 0, 1,
                         False, XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
      data && count == 1;
  if (data) XFree(data);
  return checked &&
         HasAtom(t.display, root, "_NET_SUPPORTED", Intern(t.display, "_NET_WM_STATE_FULLSCREEN"));
}

bool FullScreen(SDL_Window* win) {
  const Target t = Of(win);
  return t.display && HasAtom(t.display, t.window, "_NET_WM_STATE",
                              Intern(t.display, "_NET_WM_STATE_FULLSCREEN"));
}

void RequestFullScreen(SDL_Window* win, bool on) {
  const Target t = Of(win);
  if (!t.display) return;
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = t.window;
  e.xclient.message_type = Intern(t.display, "_NET_WM_STATE");
  e.xclient.format = 32;
  e.xclient.data.l[0] = on ? 1 : 0;  // _NET_WM_STATE_ADD or _REMOVE
  e.xclient.data.l[1] = static_cast<long>(Intern(t.display, "_NET_WM_STATE_FULLSCREEN"));
  e.xclient.data.l[3] = 1;  // from an application
  XSendEvent(t.display, DefaultRootWindow(t.display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &e);
  XFlush(t.display);
}

void MoveResize(SDL_Window* win, const CRect& to) {
  const Target t = Of(win);
  if (!t.display) return;
  XMoveResizeWindow(t.display, t.window, to.left, to.top, static_cast<unsigned>(to.Width()),
                    static_cast<unsigned>(to.Height()));
  XFlush(t.display);
}

}  // namespace X11
