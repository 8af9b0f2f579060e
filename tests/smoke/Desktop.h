// A look at the test X server's screen from a connection of the test's own, and the end of
// another client's connection there. Xlib stays in Desktop.cpp: its macros clash with GoogleTest.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class Desktop {
 public:
  explicit Desktop(const std::string& name);  // ":N"
  ~Desktop();
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;

  bool Open() const { return display != nullptr; }
  // The screen's pixels in a w x h square at (x, y), as shown now.
  std::vector<uint32_t> Area(int x, int y, int w = 32, int h = 16) const;
  // The X server closes the connection of the client that owns the top window, as it closes
  // every connection when it goes away; false when no window is shown.
  bool CloseTopClient() const;

 private:
  void* display = nullptr;
};
