// Where the page shows in the window and which page point lies under a desktop point: the one
// mapping every click, the cursor and the presented picture go through.
#include "Pointer.h"
#include "TestWindows.h"

namespace {

inline void PrintTo(const CRect& r, std::ostream* os) {
  *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

struct Case {
  const char* what;
  Placement placing;
  CRect view;  // where the page shows in the window
};

const Case kCases[] = {
    {"windowed", {{192, 144}, {640, 480}, {192, 144, 832, 624}}, {0, 0, 640, 480}},
    {"the view on 1024 x 768", {{0, 0}, {1024, 768}, {0, 0, 640, 480}}, {0, 0, 1024, 768}},
    {"the view on 1920 x 1080: bars left and right",
     {{0, 0}, {1920, 1080}, {0, 0, 640, 480}},
     {240, 0, 1680, 1080}},
    {"a window sized by someone else, on a second screen: bars above and below",
     {{1024, 0}, {1000, 900}, {0, 0, 640, 480}},
     {0, 75, 1000, 825}},
    {"a small dialog's frame", {{395, 358}, {232, 50}, {395, 358, 627, 408}}, {0, 0, 232, 50}},
    {"a small dialog in a maximized window: as a screen is scaled there",
     {{0, 0}, {1024, 768}, {396, 359, 628, 409}},
     {326, 344, 697, 424}},
    {"a small dialog in a window a little bigger: unscaled",
     {{0, 0}, {400, 300}, {396, 359, 628, 409}},
     {84, 125, 316, 175}},
};

// The page fills the window it has, its aspect kept; every page point comes back from the
// desktop point over it, and the desktop points on the bars are off the page.
TEST(PlacementTest, ThePageFillsTheWindowAndEveryPointComesBack) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const Placement& p = c.placing;
    EXPECT_EQ(p.View(), c.view);
    const CRect& page = p.page;
    for (int y = page.top; y < page.bottom; y += 7)
      for (int x = page.left; x < page.right; x += 3) {
        const CPoint d = p.DesktopOf(CPoint(x, y));
        ASSERT_EQ(p.PageOf(d), CPoint(x, y)) << "page point " << x << "," << y;
        ASSERT_TRUE(p.OnPage(d));
      }
    CRect v = c.view;
    v.OffsetRect(p.origin.x, p.origin.y);
    EXPECT_EQ(p.PageOf(v.TopLeft()), page.TopLeft()) << "the view's corner";
    EXPECT_EQ(p.PageOf(CPoint(v.right - 1, v.bottom - 1)),
              CPoint(page.right - 1, page.bottom - 1));
    EXPECT_FALSE(p.OnPage(CPoint(v.left - 1, v.top)));
    EXPECT_FALSE(p.OnPage(CPoint(v.right, v.bottom - 1)));
    EXPECT_FALSE(p.OnPage(CPoint(v.left, v.bottom)));
  }
}

}  // namespace
