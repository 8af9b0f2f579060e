// Whether the program's windows can be seen at all.
#pragma once
#include <cstdio>

// Without a display to open (over ssh without one, on a text console) SDL starts its off-screen
// driver instead, and a program would run unseen until killed. A stand-in driver asked for by
// name, as the tests ask for "dummy", is the caller's choice and is kept; so is any real one
// (X11, Wayland, KMS/DRM).
// `driver`: SDL_GetCurrentVideoDriver() once video started; `asked`: SDL's SDL_VIDEODRIVER hint,
// null or empty when none. True when the windows could not be seen, after saying so on `out`
// as "program: cannot open a display: ...", naming DISPLAY.
bool NoDisplayReported(const char* program, const char* driver, const char* asked,
                       FILE* out = stderr);
