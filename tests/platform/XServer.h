// An Xvfb of the test's own, the X server's word on where the pointer is and what the screen
// shows, a mouse and keyboard driven through it, and on request openbox managing the windows,
// with a desktop's requests (a pager's, a task bar's) sent to it.
// Xlib stays in XServer.cpp: its macros clash with GoogleTest.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class XServer {
 public:
  struct Options {
    int width = 1024, height = 768;
    // openbox on the screen, with a configuration of our own: the user's files never count.
    // Its bindings: Alt+F4 closes the focused window, Alt+F10 toggles its maximized state,
    // Alt+F11 its full-screen state; a drag of the title bar or an Alt+drag moves a window, a
    // drag of an edge resizes it, a press focuses and raises it.
    bool windowManager = false;
  };
  XServer();  // Xvfb picks a free display itself: tests side by side never share one
  explicit XServer(const Options& options);
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  // The server, and the manager when one was asked for, ready; when not, the reason went to
  // standard error.
  bool Running() const { return display != nullptr; }
  const std::string& Name() const { return name; }  // ":N"

  // ---- the pointer and the keyboard -------------------------------------------------------------
  void Pointer(int* x, int* y) const;  // where the X server has it
  // As a mouse does, through XTEST: device motion, which every client sees as such.
  void MovePointer(int x, int y) const;
  void Button(bool down, int button = 1) const;  // 1 left, 2 middle, 3 right
  // Keys by keysym name ("Alt_L", "F4", "Return"), pressed in order and let go in reverse: a
  // chord such as {"Alt_L", "F10"}.
  void Keys(const std::vector<std::string>& chord) const;
  // The top window moved from outside, as a window manager or `xdotool windowmove` does.
  void MoveTopWindow(int x, int y) const;
  // The X server closes the connection of the client that owns the top window, as it closes
  // every connection when it goes away; false when no window is shown.
  bool CloseTopClient() const;
  // The pointer held, as a window manager holds it while it moves a window: no other client
  // hears of the pointer until it lets go.
  bool GrabPointer() const;
  void UngrabPointer() const;
  // From now on, every place the pointer goes to (moves and warps alike), in screen pixels;
  // Path gives those since the last call.
  void WatchPointer() const;
  std::vector<std::pair<int, int>> Path() const;

  // ---- what the screen shows --------------------------------------------------------------------
  struct Shape {
    int width = 0, height = 0;
    bool visible = false;  // any pixel not fully transparent: not the blank cursor of a hidden one
  };
  Shape PointerShape() const;  // the cursor the server shows where the pointer is
  struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
  };
  // A rectangle of the screen, row by row, as 0xRRGGBB; empty when it is not all on the screen.
  // Where no window covers it the screen is white: black there is a program's.
  std::vector<uint32_t> Pixels(const Rect& r) const;

  // ---- windows, as the X server has them (`window` is a client's own window id) -----------------
  // Where on the screen the window's inside is, however deep a manager's frame holds it, and its
  // size; empty when the window is gone.
  Rect Geometry(unsigned long window) const;
  // The window's frame: its ancestor at the top, or the window itself when nothing holds it.
  Rect Frame(unsigned long window) const;
  bool Viewable(unsigned long window) const;  // mapped, and so is all that holds it
  std::vector<std::string> State(unsigned long window) const;  // _NET_WM_STATE, atom names
  bool HasState(unsigned long window, const std::string& state) const;
  // `done` (which may pump the program's own events) asked every 5 ms until it holds; false
  // when it did not hold within `ms`.
  static bool WaitFor(const std::function<bool()>& done, int ms = 3000);

  // ---- the window manager -----------------------------------------------------------------------
  // A manager runs, as a program tells: the root names a live check window (one naming itself),
  // and what the manager supports. (The constructor waits for more: that openbox answers.)
  bool Managed() const;
  unsigned long CheckWindow() const;  // the id the root names, 0 when none
  // Once the manager has dealt with everything that reached it so far (a press it holds to
  // focus the window it lands on before letting it through, say); false when it did not answer.
  bool ManagerCaughtUp() const;
  // The manager's list of what it supports gets `count` made-up names first, as the long lists
  // of the big desktops have.
  void LengthenSupported(int count) const;
  // Ended as by a crash (SIGKILL), once the server has let go of it: its check window and frames
  // are gone, its windows the root's own where they were, and the root still names the window.
  void KillWindowManager();

  // Requests as a pager or a desktop's key binding sends them (source 2; 1 is an application's
  // own), to the root; each returns once the X server has it, not once the manager acted.
  enum class Change { Remove = 0, Add = 1, Toggle = 2 };
  // States by atom name: "_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_MAXIMIZED_VERT", ...
  void RequestState(unsigned long window, Change change, const std::string& state,
                    const std::string& second = "", int source = 2) const;
  // Where the window (its frame, by its gravity) goes, and its inside's size.
  void RequestMoveResize(unsigned long window, const Rect& to, int source = 2) const;
  void RequestClose(unsigned long window) const;

 private:
  void* display = nullptr;
  std::string name;
  int pid = 0;
  int wmPid = 0;
  unsigned long probe = 0;  // a window of ours the manager does not manage, for its answers
  mutable std::pair<int, int> lastAt{-1, -1};
  bool StartWindowManager();
  void Send(unsigned long window, const char* type, const std::vector<long>& data) const;
  void Stop();
};
