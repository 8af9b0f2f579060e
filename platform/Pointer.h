// The pointer: the one place that knows where it is.
//
// The pointer lives on the desktop, where the X server has it. The program sees the page: the
// windows' own co-ordinates, which the SDL window's place offsets and the full-screen view
// scales. `Placement` is that mapping as a plain value; `Pointer` holds the desktop point and
// the placement in force, stamps every mouse event with its page point as the event enters
// SDL's queue, and asks the X server whenever the window's place or size changed, whoever
// changed it (a window manager moving the window holds the pointer, so no motion tells).
#pragma once
#include <SDL.h>

#include "Wnd.h"

// Where the SDL window stands on the desktop and where the page sits in it.
struct Placement {
  CPoint origin;  // the SDL window's top-left on the desktop
  CSize window;   // the SDL window's size
  CRect page;     // what the window shows, in the program's co-ordinates

  // Where the page shows in the window: it fills the window, its aspect kept, centred; a page
  // smaller than a screen (640 x 480) grows no more than a screen would.
  CRect View() const;
  // The page point over a desktop point (outside the page where the window has bars).
  CPoint PageOf(CPoint desktop) const;
  // The desktop point over the middle of a page point's pixel.
  CPoint DesktopOf(CPoint page) const;
  // Whether a desktop point lies on the page (not on a bar, not beside the window).
  bool OnPage(CPoint desktop) const;
  bool operator==(const Placement&) const = default;
};

namespace Pointer {

// The display applied a placement (or found the window where someone else put it).
void Placed(const Placement& p);
const Placement& Placing();

// In the event watch, as a mouse or window event enters SDL's queue (it only records: what the
// pointer's new place shows is the display's next sync): mouse events carry the
// point of the page under the pointer from then on (the held point during a switch of the view),
// relative to the page's corner; Unstamp gives the program's point of it when it is taken.
void Stamp(SDL_Event* e);
CPoint Unstamp(Sint32 x, Sint32 y);

// Where the pointer is, in page co-ordinates; away from the window the X server is asked.
CPoint Page();
// The last point Page answered, without asking anyone: for messages made without input.
CPoint Known();
// The pointer goes to a page point (on a real display it is moved there).
void MoveTo(CPoint page);
// On a real display: the pointer's desktop point and whether the left button is down, as the
// X server has them (elsewhere only the events tell).
CPoint Desktop(bool* leftDown = nullptr);
// The pointer is over the SDL window.
bool Inside();
// The window is on a real display, whose pointer the player moves.
bool Real();

// The system's arrow shows while the program's cursor counter says so, and wherever the
// pointer is off the page (over the bars beside the scaled page), where the program draws none.
void ShowSystemCursor();

// A switch of the view holds the pointer over the page point of `top` it is over, until it is
// put there once the screen has its place in the new view; mouse moves meanwhile are old news.
void Hold(CWnd* top);
bool Held(CPoint* page);
void PutAtHold();  // in one move, then lets go
// A hold ends when another window is shown; it is put there once the screen has `settled`.
void Follow(CWnd* top, bool settled);
void LetGo();

void Reset();

}  // namespace Pointer
