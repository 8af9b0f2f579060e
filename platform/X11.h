// What the platform asks of the X server directly, where SDL has no call for it. Every call is
// for the SDL window; on another video driver each answers false and does nothing.
#pragma once
#include <SDL.h>

#include "WinTypes.h"

namespace X11 {

bool Shows(SDL_Window* win);  // the window is on an X server
// Where the pointer is on the desktop and whether the left button is down.
bool QueryPointer(SDL_Window* win, CPoint* desktop, bool* leftDown);
// A window manager runs that takes full-screen requests (it says so on the root window).
bool Managed(SDL_Window* win);
// The window manager has the window in its full-screen state.
bool FullScreen(SDL_Window* win);
// Asks the window manager to put the window into its full-screen state or out of it.
void RequestFullScreen(SDL_Window* win, bool on);
// Moves and sizes the window in one request, so no half-made place is ever shown.
void MoveResize(SDL_Window* win, const CRect& to);

}  // namespace X11
