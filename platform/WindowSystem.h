// Inside the window system: the state the window, queue, dialog, DC and display parts share.
#pragma once
#include <SDL.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "Wnd.h"

struct CWnd::State {
  CRect rect;
  CWnd* owner = nullptr;
  bool visible = false;
  bool minimized = false;
  bool topmost = false;
  bool enabled = true;
  bool invalid = false;
  bool erase = false;
  std::string text;
  HICON icon = nullptr;
  uint32_t shownAs = 0;  // the showing (WindowSystem::showings) that last made it show
};

struct WindowTimer {
  CWnd* wnd;
  UINT id;
  UINT period;
  uint32_t due;
};

struct WindowSystem {
  static WindowSystem& Get();  // starts SDL video on first use
  static inline WindowSystem* started = nullptr;  // once it has

  // Windows, top of the z-order first.
  std::vector<CWnd*> zorder;
  CWnd* active = nullptr;
  CWnd* focus = nullptr;

  std::deque<MSG> queue;
  std::vector<WindowTimer> timers;

  // The pointer is Pointer's (Pointer.h). The mouse move SetCursorPos asks for:
  bool synthPending = false;
  uint32_t lastSynth = 0;
  // At rest (no input since the last synthetic move, no new picture since it was asked for)
  // the next one waits for the earliest moment the picture is known to change by itself.
  bool inputSinceSynth = false;
  unsigned presentsAtRequest = 0;
  bool changeDueSet = false;
  uint32_t changeDue = 0;
  int cursorCount = 0;
  // Keys and buttons as the input has reported them so far.
  bool keyDown[256] = {};
  bool keyLatch[256] = {};
  bool realDisplay = false;  // a display the player sees, not the tests' dummy driver

  // Buttons in the order the queue has taken them (index 0 left, 1 right): the window that
  // took each press gets its release, wherever that is; a press taken by nobody, nor its release.
  bool buttonDown[2] = {};
  CWnd* pressedIn[2] = {};
  bool pressDropped[2] = {};
  std::optional<CPoint> lastMoveAt;  // the point of the last mouse move the queue made

  // The top window the player has seen drawn, and the serial of that sight: each click carries
  // the serial it was made under, and only the screen seen then takes it.
  CWnd* seenTop = nullptr;
  uint32_t seenSerial = 0;

  // Windows made to show so far, counted: which came after a click tells what it opened.
  uint32_t showings = 0;

  // Clicks, for double-click detection (index 0 left, 1 right): the last press taken, timed
  // when it was made.
  static constexpr uint32_t kDoubleClickTime = 500;  // ms
  struct LastClick {
    CWnd* wnd = nullptr;  // none once it is destroyed
    uint32_t time = 0;
    CPoint pt;
    bool wasDouble = false;
    uint32_t showings = 0;  // as the press was taken
    // The window's object, while it lasts: a screen that ended keeps it, a message box answered
    // goes with it.
    const CWnd* object = nullptr;
  } lastClick[2];

  // The clock (NowMs): the tests' manual one, or the system's moved on by what the tests skip.
  bool manualClock = false;
  uint32_t manualNow = 0;
  uint32_t realAhead = 0;  // never taken back, so the clock never goes back

  static bool Alive(const CWnd* w) { return w && w->state_; }
  static CWnd::State& St(const CWnd* w) { return *w->state_; }
  static bool Shows(const CWnd* w);  // alive, visible, not minimised, not empty

  void Create(CWnd* w, CWnd* owner, const CRect& rect);
  void Destroy(CWnd* w);
  int IndexOf(const CWnd* w) const;
  void Raise(CWnd* w, bool topmostBand);  // to the top of a band, then owned windows above it
  void Activate(CWnd* w);
  void AfterHide(CWnd* w, const CRect& oldRect);
  void InvalidateBelow(const CWnd* w, const CRect& area);
  CWnd* WindowAt(CPoint screenPt) const;
  CWnd* KeyboardTarget() const;

  // Input passes its screen point, and a mouse move then replaces one queued just before it.
  void Post(CWnd* w, UINT message, WPARAM wp, LPARAM lp, const CPoint* inputPt = nullptr);
  UINT ButtonFlags() const;
  void PumpSdl();
  void TranslateSdlEvent(const SDL_Event& e);
  // The next generated message (paint, timer, synthetic move) in the filter, if any.
  bool Generated(MSG* msg, HWND hwnd, UINT min, UINT max, bool remove, bool withSynthetic);
  uint32_t NextDeadline(uint32_t now) const;  // ms until something may be generated
  bool Resting() const;
  // ms until the synthetic move is due; `never` when it waits for input.
  uint32_t SyntheticWait(uint32_t now, uint32_t never) const;
  void MoveLoop(CWnd* w, CPoint clientPt);
  void ResetAll();
};

uint32_t NowMs();

// Display side (Display.cpp).
struct FrameInfo {
  CWnd* top = nullptr;  // the window the SDL window shows
  CRect rect;           // what the SDL window covers, in screen co-ordinates
};
FrameInfo CurrentFrame();
// Visible parts of w inside the frame, in frame co-ordinates; empty when nothing shows.
std::vector<CRect> VisibleParts(const CWnd* w, CRect* frameRect);
uint16_t* FrameBuffer(int* width, int* height);  // sized to the current frame
void FramePresented();                           // a window DC wrote into the frame
unsigned FramePresents();                        // pictures that reached the window so far
void DisplayExposed();                           // the SDL window needs its picture again
void SyncDisplay(bool idle);                     // apply window state, present when due
void RequestMinimize();                          // asks the display to minimise the SDL window
void DisplayChanged();  // the SDL window has a new place, size or state, whoever gave it
bool SdlDisplayReal();
void DisplayShutdown();
void DisplayReset();
SDL_Window* SdlWindow();
