// What the platform asks of the X server directly, where SDL has no call for it. Every call is
// for the SDL window; on another video driver each answers false and does nothing.
#pragma once
#include <SDL.h>

#include "WinTypes.h"

namespace X11 {

bool Shows(SDL_Window* win);  // the window is on an X server
unsigned long Id(SDL_Window* win);  // its id there, 0 when it is not
// Where the pointer is on the desktop and whether the left button is down.
bool QueryPointer(SDL_Window* win, CPoint* desktop, bool* leftDown);
// A window manager runs that takes full-screen requests: its check window is alive and names
// itself (one that ended may leave its id behind), and it lists the full-screen state.
bool Managed(SDL_Window* win);
// The window manager's states of the window.
struct States {
  bool fullScreen = false;
  bool maximized = false;  // either way
};
States StatesOf(SDL_Window* win);
// Asks the window manager to put the window into its full-screen state or out of it.
void RequestFullScreen(SDL_Window* win, bool on);
// Moves and sizes the window in one request, so no half-made place is ever shown. SDL learns
// the new place from the server's answer, as it learns any other: what it believes is always
// what the server said, also where a window manager refuses the request.
void MoveResize(SDL_Window* win, const CRect& to);
// Until the server reports a change of the window's place or size caused by the request made
// last (where a window manager refuses a request, it says so with an unchanged place), or `ms`
// have passed; false then. Events stay queued for SDL.
bool AwaitConfigure(SDL_Window* win, uint32_t ms);
// Until the window manager has the window in its full-screen state (`on`) or out of it, or
// `ms` have passed; false then.
bool AwaitFullScreen(SDL_Window* win, bool on, uint32_t ms);
// The smallest size a window manager may give the window.
void SetMinimumSize(SDL_Window* win, CSize size);

}  // namespace X11
