/*
 * Reads pixels off an X server's screen and ends another client there, through one Xlib connection
 * opened at construction and closed at destruction. The connection is held as void* and cast back
 * by D, so the header carries no Xlib types.
 */
#include "Desktop.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {
Display* D(void* d) { return static_cast<Display*>(d); }
}  // namespace

Desktop::Desktop(const std::string& name) : display(XOpenDisplay(name.c_str())) {}

Desktop::~Desktop() {
  if (display) XCloseDisplay(D(display));
}

std::vector<uint32_t> Desktop::Area(int x, int y, int w, int h) const {
  Display* d = D(display);
  std::vector<uint32_t> pixels;
  XImage* image = XGetImage(d, DefaultRootWindow(d), x, y, w, h, AllPlanes, ZPixmap);
  if (!image) return pixels;
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) pixels.push_back(static_cast<uint32_t>(XGetPixel(image, i, j)));
  XDestroyImage(image);
  return pixels;
}

bool Desktop::CloseTopClient() const {
  Display* d = D(display);
  Window root, parent, *children = nullptr;
  unsigned n = 0;
  if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n)) return false;
  Window top = None;
  // XQueryTree lists children bottom to top, so counting down from n finds the topmost viewable
  // window first.
  for (unsigned i = n; i-- > 0 && top == None;) {  // the top of the stack last
    XWindowAttributes a;
    if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable) top = children[i];
  }
  if (children) XFree(children);
  if (top != None) XKillClient(d, top);
  // XSync sends the kill to the server before the call returns.
  XSync(d, False);
  return top != None;
}
