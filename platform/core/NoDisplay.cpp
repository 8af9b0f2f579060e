/*
 * Reports whether SDL fell back on its own to its off-screen or dummy driver, and if so prints
 * which part of DISPLAY kept a display from opening.
 */
#include "NoDisplay.h"

#include <cstdlib>
#include <cstring>

bool NoDisplayReported(const char* program, const char* driver, const char* asked, FILE* out) {
  // A driver named in the hint is kept and not reported.
  if (asked && *asked) return false;
  if (!driver || (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0))
    return false;
  const char* display = std::getenv("DISPLAY");
  // An empty DISPLAY counts as unset.
  if (!display || !*display)
    std::fprintf(out, "%s: cannot open a display: DISPLAY is not set\n", program);
  else
    std::fprintf(out, "%s: cannot open a display: none answers at DISPLAY=%s\n", program, display);
  return true;
}
