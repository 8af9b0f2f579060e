#include "XServer.h"

#include "SysInfo.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace {

Display* D(void* d) { return static_cast<Display*>(d); }
Atom A(Display* d, const char* name) { return XInternAtom(d, name, False); }

// The display number Xvfb writes once it listens; empty when it ended or said nothing in time.
std::string ReadDisplayNumber(int fd) {
  std::string number;
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 20000) <= 0) return "";
    char c;
    if (read(fd, &c, 1) != 1) return "";
    if (c == '\n') return number;
    number += c;
  }
}

// A child that ends with the test, however the test ends: one left behind would hold the test
// runner's output pipe open, and the runner would wait for it for good. `setup` runs in the
// child before the exec; 0 when there is no child.
pid_t Spawn(const std::function<void()>& setup, const std::vector<std::string>& argv,
            const std::vector<std::string>& env) {
  std::vector<char*> args, vars;  // built before the fork: the child only execs
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  for (const std::string& v : env) vars.push_back(const_cast<char*>(v.c_str()));
  args.push_back(nullptr);
  vars.push_back(nullptr);
  const pid_t parent = getpid();
  const pid_t child = fork();
  if (child == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);
    setup();
    execvpe(args[0], args.data(), vars.data());
    _exit(127);
  }
  return child < 0 ? 0 : child;
}

// Requests about a window that may be gone (closed, or its frame destroyed) fail with an X error,
// which is an answer here: Xlib's own handler would end the test. Only for our own calls, since
// the handler is the process's, SDL's connection's too.
class ErrorTrap {
 public:
  explicit ErrorTrap(Display* d) : d(d) {
    XSync(d, False);
    failed = false;
    old = XSetErrorHandler(Note);
  }
  ~ErrorTrap() {
    XSync(d, False);
    XSetErrorHandler(old);
  }
  bool Failed() const {
    XSync(d, False);
    return failed;
  }

 private:
  static int Note(Display*, XErrorEvent*) {
    failed = true;
    return 0;
  }
  static inline bool failed = false;
  Display* d;
  XErrorHandler old;
};

// A window's property of 32-bit items (windows, atoms); empty when it has none or is gone.
std::vector<unsigned long> Property(Display* d, Window w, const char* name) {
  ErrorTrap trap(d);
  Atom type;
  int format = 0;
  unsigned long n = 0, after;
  unsigned char* data = nullptr;
  std::vector<unsigned long> items;
  if (XGetWindowProperty(d, w, A(d, name), 0, 1024, False, AnyPropertyType, &type, &format, &n,
                         &after, &data) == Success &&
      data && format == 32) {
    const auto* item = reinterpret_cast<const unsigned long*>(data);  // longs, whatever the size
    items.assign(item, item + n);
  }
  if (data) XFree(data);
  return items;
}

// openbox as little as a desktop needs: one desktop, no menu, no animation, and the bindings the
// header lists.
const char* const kOpenboxConfig = R"(<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <placement><policy>Smart</policy><center>yes</center></placement>
  <theme><name>Clearlooks</name><titleLayout>NLIMC</titleLayout>
    <animateIconify>no</animateIconify></theme>
  <desktops><number>1</number><popupTime>0</popupTime></desktops>
  <menu><file>MENU</file></menu>
  <keyboard>
    <keybind key="A-F4"><action name="Close"/></keybind>
    <keybind key="A-F10"><action name="ToggleMaximize"/></keybind>
    <keybind key="A-F11"><action name="ToggleFullscreen"/></keybind>
  </keyboard>
  <mouse>
    <context name="Client">
      <mousebind button="Left" action="Press"><action name="Focus"/><action name="Raise"/></mousebind>
    </context>
    <context name="Frame">
      <mousebind button="A-Left" action="Press"><action name="Focus"/><action name="Raise"/></mousebind>
      <mousebind button="A-Left" action="Drag"><action name="Move"/></mousebind>
    </context>
    <context name="Titlebar">
      <mousebind button="Left" action="Press"><action name="Focus"/><action name="Raise"/></mousebind>
      <mousebind button="Left" action="Drag"><action name="Move"/></mousebind>
      <mousebind button="Left" action="DoubleClick"><action name="ToggleMaximize"/></mousebind>
    </context>
    <context name="Top">
      <mousebind button="Left" action="Drag"><action name="Resize"/></mousebind>
    </context>
    <context name="Bottom">
      <mousebind button="Left" action="Drag"><action name="Resize"/></mousebind>
    </context>
    <context name="Left">
      <mousebind button="Left" action="Drag"><action name="Resize"/></mousebind>
    </context>
    <context name="Right">
      <mousebind button="Left" action="Drag"><action name="Resize"/></mousebind>
    </context>
    <context name="TLCorner">
      <mousebind button="Left" action="Drag"><action name="Resize"/></mousebind>
    </context>
    <context name="TRCorner">
      <mousebind button="Left" action="Drag"><action name="Resize"/></mousebind>
    </context>
    <context name="BLCorner">
      <mousebind button="Left" action="Drag"><action name="Resize"/></mousebind>
    </context>
    <context name="BRCorner">
      <mousebind button="Left" action="Drag"><action name="Resize"/></mousebind>
    </context>
    <context name="Maximize">
      <mousebind button="Left" action="Click"><action name="ToggleMaximize"/></mousebind>
    </context>
    <context name="Close">
      <mousebind button="Left" action="Click"><action name="Close"/></mousebind>
    </context>
  </mouse>
</openbox_config>
)";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

XServer::XServer() : XServer(Options{}) {}

XServer::XServer(const Options& options) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return;
  const int out = fds[1];
  std::vector<std::string> env;
  for (char** v = environ; *v; ++v) env.emplace_back(*v);
  pid = Spawn(
      [out] {
        if (out == 3)  // where Xvfb is told to write, and not closed on exec
          fcntl(3, F_SETFD, 0);
        else
          dup2(out, 3);
      },
      {"Xvfb", "-displayfd", "3", "-screen", "0",
       std::to_string(options.width) + "x" + std::to_string(options.height) + "x24", "-wr",
       "-nolisten", "tcp"},
      env);
  close(fds[1]);
  const std::string number = pid ? ReadDisplayNumber(fds[0]) : "";
  close(fds[0]);
  if (!number.empty()) {
    name = ":" + number;
    display = XOpenDisplay(name.c_str());
  }
  if (!display) fprintf(stderr, "XServer: no Xvfb (Debian package xvfb)\n");
  if (!display || (options.windowManager && !StartWindowManager())) Stop();
}

// openbox with a home of its own (its configuration, cache and data all in a new directory), no
// session manager, and no autostart (that is openbox-session's). Its output goes to a file there,
// shown when it does not come up. It reads all it needs as it starts: the directory goes then, so
// that a test that crashes leaves nothing behind.
bool XServer::StartWindowManager() {
  const char* tmp = getenv("TMPDIR");
  std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/xserver-wm-XXXXXX";
  if (!mkdtemp(dir.data())) return false;
  std::string config = kOpenboxConfig;
  config.replace(config.find("MENU"), 4, dir + "/menu.xml");
  std::ofstream(dir + "/rc.xml") << config;
  std::ofstream(dir + "/menu.xml")
      << "<openbox_menu xmlns=\"http://openbox.org/3.4/menu\"></openbox_menu>\n";

  std::vector<std::string> env;
  for (char** v = environ; *v; ++v) {
    const std::string var = *v;
    const std::string key = var.substr(0, var.find('='));
    if (key != "DISPLAY" && key != "HOME" && key.rfind("XDG_", 0) != 0 && key != "SESSION_MANAGER")
      env.push_back(var);
  }
  const std::pair<const char*, const char*> own[] = {{"HOME", ""},
                                                     {"XDG_CONFIG_HOME", "/config"},
                                                     {"XDG_CONFIG_DIRS", "/config"},
                                                     {"XDG_CACHE_HOME", "/cache"},
                                                     {"XDG_DATA_HOME", "/data"}};
  for (const auto& [key, under] : own) env.push_back(std::string(key) + "=" + dir + under);
  env.push_back("DISPLAY=" + name);
  const int log = open((dir + "/openbox.log").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  wmPid = Spawn(
      [log] {
        dup2(log, 1);
        dup2(log, 2);
      },
      {"openbox", "--sm-disable", "--config-file", dir + "/rc.xml"}, env);
  close(log);

  // openbox names its check window before its event loop runs, and what reaches it meanwhile
  // can wait there until something else comes: a window mapped then stays unmapped. So it
  // manages once it has also answered a request of ours, for the frame extents of a window it
  // does not manage, sent again until answered. The window stays, for the answers still to come.
  Display* d = D(display);
  probe = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  const uint32_t start = MonotonicMs();
  bool ended = wmPid == 0;
  const auto answered = [&] {
    ended = ended || waitpid(wmPid, nullptr, WNOHANG) == wmPid;
    if (ended || !Managed()) return ended;
    if (!Property(d, probe, "_NET_FRAME_EXTENTS").empty()) return true;
    Send(probe, "_NET_REQUEST_FRAME_EXTENTS", {});
    return false;
  };
  const bool managed = WaitFor(answered, 20000) && !ended;
  if (ended) wmPid = 0;
  if (!managed)
    fprintf(stderr, "XServer: openbox %s after %u ms (Debian package openbox)\n%s",
            ended ? "ended" : "did not manage", MonotonicMs() - start,
            ReadFile(dir + "/openbox.log").c_str());
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  return managed;
}

XServer::~XServer() { Stop(); }

void XServer::Stop() {
  KillWindowManager();
  if (display) XCloseDisplay(D(display));
  display = nullptr;
  if (pid > 0) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
  pid = 0;
}

void XServer::KillWindowManager() {
  if (wmPid <= 0) return;
  kill(wmPid, SIGKILL);
  waitpid(wmPid, nullptr, 0);
  wmPid = 0;
  // The server closes its connection in its own time: done once the check window is gone, its
  // windows given back to the root with it.
  if (display) WaitFor([&] { return !Managed(); }, 5000);
}

bool XServer::WaitFor(const std::function<bool()>& done, int ms) {
  const uint32_t end = MonotonicMs() + ms;
  for (;;) {
    if (done()) return true;
    if (static_cast<int32_t>(MonotonicMs() - end) >= 0) return false;
    usleep(5000);
  }
}

void XServer::Pointer(int* x, int* y) const {
  Window root, child;
  int wx, wy;
  unsigned mask;
  *x = *y = -1;
  XQueryPointer(D(display), DefaultRootWindow(D(display)), &root, &child, x, y, &wx, &wy, &mask);
}

void XServer::MovePointer(int x, int y) const {
  XTestFakeMotionEvent(D(display), -1, x, y, CurrentTime);
  XSync(D(display), False);
}

void XServer::Button(bool down, int button) const {
  XTestFakeButtonEvent(D(display), button, down ? True : False, CurrentTime);
  XSync(D(display), False);
}

void XServer::Keys(const std::vector<std::string>& chord) const {
  Display* d = D(display);
  std::vector<KeyCode> codes;
  for (const std::string& key : chord) {
    const KeyCode code = XKeysymToKeycode(d, XStringToKeysym(key.c_str()));
    if (!code) {
      fprintf(stderr, "XServer: no key for %s\n", key.c_str());
      return;
    }
    codes.push_back(code);
  }
  for (const KeyCode code : codes) XTestFakeKeyEvent(d, code, True, CurrentTime);
  for (auto c = codes.rbegin(); c != codes.rend(); ++c)
    XTestFakeKeyEvent(d, *c, False, CurrentTime);
  XSync(d, False);
}

namespace {
// The top viewable child of the root (the top of the stack comes last); None when none shows.
Window TopWindow(Display* d) {
  Window root, parent, *children = nullptr, top = None;
  unsigned n = 0;
  if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n)) return None;
  for (unsigned i = n; i-- > 0 && top == None;) {
    XWindowAttributes a;
    if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable) top = children[i];
  }
  if (children) XFree(children);
  return top;
}
}  // namespace

void XServer::MoveTopWindow(int x, int y) const {
  Display* d = D(display);
  if (const Window top = TopWindow(d)) XMoveWindow(d, top, x, y);
  XSync(d, False);
}

bool XServer::CloseTopClient() const {
  Display* d = D(display);
  const Window top = TopWindow(d);
  if (top != None) XKillClient(d, top);
  XSync(d, False);
  return top != None;
}

bool XServer::GrabPointer() const {
  Display* d = D(display);
  return XGrabPointer(d, DefaultRootWindow(d), False, 0, GrabModeAsync, GrabModeAsync, None, None,
                      CurrentTime) == GrabSuccess;
}

void XServer::UngrabPointer() const {
  XUngrabPointer(D(display), CurrentTime);
  XSync(D(display), False);
}

// Through XInput 2: a window whose owner takes XI2 motion (SDL does) gets no core motion
// events to anyone else.
void XServer::WatchPointer() const {
  Display* d = D(display);
  int major = 2, minor = 0;
  XIQueryVersion(d, &major, &minor);
  unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
  XISetMask(bits, XI_Motion);
  XIEventMask mask{XIAllMasterDevices, sizeof bits, bits};
  const Window top = DefaultRootWindow(d);
  XISelectEvents(d, top, &mask, 1);
  Window root, parent, *children = nullptr;
  unsigned n = 0;
  if (XQueryTree(d, top, &root, &parent, &children, &n)) {
    for (unsigned i = 0; i < n; ++i) XISelectEvents(d, children[i], &mask, 1);
    if (children) XFree(children);
  }
  XSync(d, True);
}

std::vector<std::pair<int, int>> XServer::Path() const {
  Display* d = D(display);
  XSync(d, False);
  std::vector<std::pair<int, int>> path;
  while (XPending(d)) {
    XEvent e;
    XNextEvent(d, &e);
    if (e.type != GenericEvent || !XGetEventData(d, &e.xcookie)) continue;
    if (e.xcookie.evtype == XI_Motion) {
      const auto* m = static_cast<const XIDeviceEvent*>(e.xcookie.data);
      const std::pair<int, int> at(static_cast<int>(m->root_x), static_cast<int>(m->root_y));
      if (at != lastAt) path.push_back(at);  // a warp to where it is moves nothing
      lastAt = at;
    }
    XFreeEventData(d, &e.xcookie);
  }
  return path;
}

XServer::Shape XServer::PointerShape() const {
  XFixesCursorImage* image = XFixesGetCursorImage(D(display));
  if (!image) return {};
  Shape shape{image->width, image->height, false};
  for (int i = 0; i < image->width * image->height; ++i)
    shape.visible = shape.visible || ((image->pixels[i] >> 24) & 0xff) != 0;  // ARGB in a long
  XFree(image);
  return shape;
}

std::vector<uint32_t> XServer::Pixels(const Rect& r) const {
  Display* d = D(display);
  ErrorTrap trap(d);
  XImage* image =
      XGetImage(d, DefaultRootWindow(d), r.x, r.y, r.width, r.height, AllPlanes, ZPixmap);
  std::vector<uint32_t> pixels;
  if (!image) return pixels;
  for (int y = 0; y < r.height; ++y)
    for (int x = 0; x < r.width; ++x)
      pixels.push_back(static_cast<uint32_t>(XGetPixel(image, x, y) & 0xffffff));
  XDestroyImage(image);
  return pixels;
}

// Translated rather than read from the window's own geometry, which a frame makes relative to
// the frame.
XServer::Rect XServer::Geometry(unsigned long window) const {
  Display* d = D(display);
  ErrorTrap trap(d);
  XWindowAttributes a;
  Window child;
  int x, y;
  if (!XGetWindowAttributes(d, window, &a) ||
      !XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &x, &y, &child))
    return {};
  return {x, y, a.width, a.height};
}

XServer::Rect XServer::Frame(unsigned long window) const {
  Display* d = D(display);
  ErrorTrap trap(d);
  Window top = window, root, parent, *children = nullptr;
  unsigned n;
  while (XQueryTree(d, top, &root, &parent, &children, &n)) {
    if (children) XFree(children);
    if (parent == root) break;
    top = parent;
  }
  XWindowAttributes a;
  if (trap.Failed() || !XGetWindowAttributes(d, top, &a)) return {};
  return {a.x, a.y, a.width + 2 * a.border_width, a.height + 2 * a.border_width};
}

bool XServer::Viewable(unsigned long window) const {
  ErrorTrap trap(D(display));
  XWindowAttributes a;
  return XGetWindowAttributes(D(display), window, &a) && a.map_state == IsViewable;
}

std::vector<std::string> XServer::State(unsigned long window) const {
  std::vector<std::string> names;
  for (const unsigned long atom : Property(D(display), window, "_NET_WM_STATE")) {
    char* n = XGetAtomName(D(display), atom);
    names.emplace_back(n ? n : "");
    if (n) XFree(n);
  }
  return names;
}

bool XServer::HasState(unsigned long window, const std::string& state) const {
  for (const std::string& s : State(window))
    if (s == state) return true;
  return false;
}

bool XServer::Managed() const {
  Display* d = D(display);
  const Window root = DefaultRootWindow(d);
  const std::vector<unsigned long> check = Property(d, root, "_NET_SUPPORTING_WM_CHECK");
  return check.size() == 1 && Property(d, check[0], "_NET_SUPPORTING_WM_CHECK") == check &&
         !Property(d, root, "_NET_SUPPORTED").empty();
}

void XServer::LengthenSupported(int count) const {
  Display* d = D(display);
  const Window root = DefaultRootWindow(d);
  std::vector<unsigned long> atoms;
  for (int i = 0; i < count; ++i)
    atoms.push_back(A(d, ("_TEST_SUPPORTED_" + std::to_string(i)).c_str()));
  for (unsigned long a : Property(d, root, "_NET_SUPPORTED")) atoms.push_back(a);
  XChangeProperty(d, root, A(d, "_NET_SUPPORTED"), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(atoms.data()),
                  static_cast<int>(atoms.size()));
  XSync(d, False);
}

bool XServer::ManagerCaughtUp() const {
  Display* d = D(display);
  XDeleteProperty(d, probe, A(d, "_NET_FRAME_EXTENTS"));
  Send(probe, "_NET_REQUEST_FRAME_EXTENTS", {});
  return WaitFor([&] { return !Property(d, probe, "_NET_FRAME_EXTENTS").empty(); });
}

unsigned long XServer::CheckWindow() const {
  const std::vector<unsigned long> check =
      Property(D(display), DefaultRootWindow(D(display)), "_NET_SUPPORTING_WM_CHECK");
  return check.empty() ? 0 : check[0];
}

void XServer::Send(unsigned long window, const char* type, const std::vector<long>& data) const {
  Display* d = D(display);
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = A(d, type);
  e.xclient.format = 32;
  for (size_t i = 0; i < data.size() && i < 5; ++i) e.xclient.data.l[i] = data[i];
  XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  XSync(d, False);
}

void XServer::RequestState(unsigned long window, Change change, const std::string& state,
                           const std::string& second, int source) const {
  Display* d = D(display);
  Send(window, "_NET_WM_STATE",
       {static_cast<long>(change), static_cast<long>(A(d, state.c_str())),
        second.empty() ? 0L : static_cast<long>(A(d, second.c_str())), source});
}

void XServer::RequestMoveResize(unsigned long window, const Rect& to, int source) const {
  // The window's own gravity (0), and x, y, width and height all given (bits 8 to 11).
  Send(window, "_NET_MOVERESIZE_WINDOW",
       {0xf00L | static_cast<long>(source) << 12, to.x, to.y, to.width, to.height});
}

void XServer::RequestClose(unsigned long window) const {
  Send(window, "_NET_CLOSE_WINDOW", {CurrentTime, 2});
}
