/*
 * Implements self-painted modal dialogs: a message box, a one-line name entry and a file open/save
 * dialog, all built on CStdDialog. CStdDialog draws its own frame, caption bar and close box, and
 * passes presses, releases, characters and keys to the DrawClient and Client* hooks that each
 * dialog overrides. CEdit is a single-line Big5 field that each of these dialogs owns and forwards
 * input to; it joins a lead byte and a trail byte from two successive OnChar calls into one
 * character. The file dialog reads directories with opendir, shows UTF-8 names in Big5, and turns
 * typed Big5 back into UTF-8 before resolving the path.
 */
#include "StdDialogs.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>

#include "Big5.h"
#include "BitFont.h"
#include "Dc.h"
#include "Display.h"
#include "WinFile.h"
#include "WindowSystem.h"

namespace {

// Palette for the bevelled look: face fill, the shadow and light edges, black outlines, and the
// caption and selection blue.
constexpr COLORREF kFace = RGB(192, 192, 192);
constexpr COLORREF kShadow = RGB(128, 128, 128);
constexpr COLORREF kLight = RGB(255, 255, 255);
constexpr COLORREF kDark = RGB(0, 0, 0);
constexpr COLORREF kCaptionBar = RGB(0, 0, 128);
constexpr COLORREF kHighlight = RGB(0, 0, 128);
// File-list geometry: 18 pixels per row and 10 rows visible, so the list is 10*18 + 4 = 184 pixels
// tall, leaving 2 pixels of sunken frame above and below.
constexpr int kRowHeight = 18;
constexpr int kListRows = 10;

// A transparent background mode lets the already-painted fill show behind the glyphs.
void Text(CDC& dc, int x, int y, std::string_view s, COLORREF colour) {
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(colour);
  dc.TextOut(x, y, std::string(s).c_str());
}

// Text clipped to a rectangle, from its left edge (or centred).
void TextIn(CDC& dc, CRect r, std::string_view s, COLORREF colour, UINT format = DT_LEFT) {
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(colour);
  dc.DrawText(std::string(s).c_str(), -1, &r, format);
}

// Draws a one-pixel border with the top and left edges in one colour and the bottom and right in
// another; light over dark looks raised, shadow over light looks sunken.
void Frame(CDC& dc, const CRect& r, COLORREF topLeft, COLORREF bottomRight) {
  dc.FillSolidRect(CRect(r.left, r.top, r.right, r.top + 1), topLeft);
  dc.FillSolidRect(CRect(r.left, r.top, r.left + 1, r.bottom), topLeft);
  dc.FillSolidRect(CRect(r.left, r.bottom - 1, r.right, r.bottom), bottomRight);
  dc.FillSolidRect(CRect(r.right - 1, r.top, r.right, r.bottom), bottomRight);
}

// Shrinks a rectangle on every side, e.g. (0,0,10,10) with d=1 gives (1,1,9,9).
CRect Deflate(CRect r, int d) { return {r.left + d, r.top + d, r.right - d, r.bottom - d}; }

// An empty path means the current directory; stat follows symbolic links, so a link to a directory
// counts as one.
bool IsDirectory(const std::string& path) {
  struct stat st;
  return ::stat(path.empty() ? "." : path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Checks byte shapes only: the lead byte sets the length (0xxxxxxx 1, 110xxxxx 2, 1110xxxx 3,
// 11110xxx 4) and each following byte must be 10xxxxxx; e.g. 0xE4 gives 0xE4>>4 == 14, so three
// bytes. A sequence cut off at the end fails.
bool IsUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    uint8_t c = static_cast<uint8_t>(s[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<uint8_t>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

// Linux file names are UTF-8; the dialogs show and take Big5.
std::string NameToBig5(const std::string& name) { return IsUtf8(name) ? Utf8ToBig5(name) : name; }

// Splits Big5 text at a single-byte separator, never at a trail byte.
std::vector<std::string> SplitBig5(std::string_view s, char sep) {
  // Starting with one empty part means text without a separator gives one part and empty text
  // gives {""}; "a|b|" gives {"a","b",""}.
  std::vector<std::string> parts(1);
  for (size_t i = 0; i < s.size();) {
    size_t n = Big5CharSize(s, i);
    if (n == 1 && s[i] == sep)
      parts.emplace_back();
    else
      parts.back().append(s.substr(i, n));
    i += n;
  }
  return parts;
}

// Shows the system cursor for as long as it lives, then puts the counter back.
class CursorShown {
 public:
  // ShowCursor returns the display counter, and the cursor is visible while it is at least 0.
  // Starting from -2, two calls raise it to -1 and then 0, so added_ ends at 2 and the destructor
  // makes two matching calls back down to -2.
  CursorShown() {
    do ++added_;
    while (ShowCursor(TRUE) < 0);
  }
  ~CursorShown() {
    while (added_-- > 0) ShowCursor(FALSE);
  }

 private:
  int added_ = 0;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// CEdit

void CEdit::SetWindowText(const char* big5) {
  // A null pointer counts as empty; the text is cut to at most limit_ bytes without splitting a
  // character, and the caret goes to the end with nothing selected.
  std::string_view s = big5 ? big5 : "";
  text_.assign(s.substr(0, Big5FitLength(s, limit_)));
  caret_ = anchor_ = text_.size();
  // Clearing a held lead byte keeps it from pairing with the first byte typed after the text is
  // replaced.
  pendingLead_ = -1;
  scroll_ = 0;
  KeepCaretVisible();
}

void CEdit::SetLimitText(UINT maxBytes) {
  limit_ = maxBytes ? maxBytes : kDefaultLimit;
  // The copy is needed because SetWindowText assigns into text_ from the pointer it gets.
  // Shortening also moves the caret to the end.
  if (text_.size() > limit_) SetWindowText(std::string(text_).c_str());
}

void CEdit::SetSel(int start, int end) {
  // A negative position means the end of the text, and positions past the end are clamped, so
  // SetSel(0, -1) selects everything with the caret at the end.
  auto snap = [&](int pos) {
    size_t p = pos < 0 ? text_.size() : std::min<size_t>(static_cast<size_t>(pos), text_.size());
    return Big5FitLength(text_, p);  // back to the start of the character holding p
  };
  anchor_ = snap(start);
  caret_ = snap(end);
  KeepCaretVisible();
}

void CEdit::GetSel(int& start, int& end) const {
  // Reports the ordered edges SelStart and SelEnd, not the anchor and caret, so the start never
  // exceeds the end whichever way the selection was made.
  start = static_cast<int>(SelStart());
  end = static_cast<int>(SelEnd());
}

void CEdit::DeleteSelection() {
  // An empty selection erases nothing; either way the caret and anchor collapse to the start.
  text_.erase(SelStart(), SelEnd() - SelStart());
  caret_ = anchor_ = SelStart();
}

void CEdit::Insert(std::string_view bytes) {
  // Checks the length after replacing the selection, e.g. limit 10, 10 bytes with 2 selected, and
  // a 2-byte character inserted gives 10, which is allowed. When over, the selection stays as it
  // was.
  if (text_.size() - (SelEnd() - SelStart()) + bytes.size() > limit_)
    return;  // full: nothing changes
  DeleteSelection();
  text_.insert(caret_, bytes);
  caret_ = anchor_ = caret_ + bytes.size();
}

bool CEdit::OnChar(UINT ch) {
  std::string before = text_;
  size_t caret = caret_, anchor = anchor_;
  // A Big5 character arrives as two separate calls; the lead byte waits in pendingLead_ and is
  // inserted only together with a valid trail byte.
  if (pendingLead_ >= 0) {
    int lead = pendingLead_;
    pendingLead_ = -1;
    if (ch <= 0xFF && IsBig5Trail(static_cast<uint8_t>(ch))) {
      char pair[2] = {static_cast<char>(lead), static_cast<char>(ch)};
      Insert(std::string_view(pair, 2));
      KeepCaretVisible();
      return text_ != before || caret_ != caret;
    }
    // A lead byte without its trail is dropped; the byte after it counts on its own.
  }
  // Code 8 is backspace: with no selection the anchor moves back one whole character so that a
  // two-byte character is removed at once; at position 0 nothing happens.
  if (ch == 8) {
    if (SelStart() == SelEnd() && caret_ > 0) anchor_ = Big5PrevChar(text_, caret_);
    DeleteSelection();
  } else if (ch <= 0xFF && IsBig5Lead(static_cast<uint8_t>(ch))) {
    // Holding a lead byte changes nothing visible, so this path returns false and the caller skips
    // the redraw.
    pendingLead_ = static_cast<int>(ch);
  } else if (ch >= 0x20 && ch < 0x7F) {
    char c = static_cast<char>(ch);
    Insert(std::string_view(&c, 1));
  }
  KeepCaretVisible();
  return text_ != before || caret_ != caret || anchor_ != anchor;
}

bool CEdit::OnKeyDown(UINT vk) {
  size_t caret = caret_, anchor = anchor_;
  std::string before = text_;
  bool selection = SelStart() != SelEnd();
  // Left and Right collapse an existing selection to its edge, otherwise they move by one whole
  // character; Delete with no selection takes the character after the caret. Other keys return
  // false so the caller can use them, as the file dialog does for Up and Down.
  switch (vk) {
    case VK_LEFT:
      caret_ = selection ? SelStart() : Big5PrevChar(text_, caret_);
      anchor_ = caret_;
      break;
    case VK_RIGHT:
      caret_ = selection ? SelEnd() : caret_ + Big5CharSize(text_, caret_);
      anchor_ = caret_;
      break;
    case VK_HOME: caret_ = anchor_ = 0; break;
    case VK_END: caret_ = anchor_ = text_.size(); break;
    case VK_DELETE:
      if (!selection) anchor_ = caret_ + Big5CharSize(text_, caret_);
      DeleteSelection();
      break;
    default: return false;
  }
  pendingLead_ = -1;
  KeepCaretVisible();
  return caret_ != caret || anchor_ != anchor || text_ != before;
}

bool CEdit::Click(CPoint pt) {
  if (!rect_.PtInRect(pt)) return false;
  // Hit-testing assumes 8 pixels per byte from 3 pixels inside the left edge, counted from
  // scroll_. With scroll 0 and "ab", 'a' spans 3..11, so x=6 puts the caret before it and x=8
  // after it.
  int x = rect_.left + 3;
  size_t pos = scroll_;
  while (pos < text_.size()) {
    int w = 8 * static_cast<int>(Big5CharSize(text_, pos));
    if (pt.x < x + w / 2) break;
    x += w;
    pos += Big5CharSize(text_, pos);
  }
  caret_ = anchor_ = pos;
  pendingLead_ = -1;
  KeepCaretVisible();
  return true;
}

void CEdit::KeepCaretVisible() {
  // The number of byte columns that fit inside the 3-pixel margins, at least 1; a 130-pixel field
  // holds (130-6)/8 = 15 bytes. Scrolling moves by whole characters until the caret is in view.
  size_t visible = static_cast<size_t>(std::max(1, (rect_.Width() - 6) / 8));
  if (text_.size() <= visible) scroll_ = 0;
  if (caret_ < scroll_) scroll_ = caret_;
  while (caret_ - scroll_ > visible && scroll_ < caret_) scroll_ += Big5CharSize(text_, scroll_);
}

void CEdit::Draw(CDC& dc, bool focused) const {
  dc.FillSolidRect(rect_, kLight);
  Frame(dc, rect_, kShadow, kLight);
  Frame(dc, Deflate(rect_, 1), kDark, kFace);
  CRect inner(rect_.left + 3, rect_.top + 2, rect_.right - 3, rect_.bottom - 2);
  // Centres one line of the bitmap font vertically in the field.
  int y = rect_.top + (rect_.Height() - BitFont::kHeight) / 2;
  // Without focus both edges collapse to scroll_, so the whole visible text draws as one dark
  // segment; otherwise selection edges left of scroll_ are clamped to it.
  size_t selStart = focused ? std::max(SelStart(), scroll_) : scroll_;
  size_t selEnd = focused ? std::max(SelEnd(), scroll_) : scroll_;
  auto xOf = [&](size_t pos) { return inner.left + 8 * static_cast<int>(pos - scroll_); };
  // Each segment is drawn from its start to the field's right edge and clipped there, so a later
  // segment paints over the end of an earlier one.
  auto segment = [&](size_t from, size_t to, COLORREF colour) {
    if (to <= from) return;
    CRect r(xOf(from), y, inner.right, y + BitFont::kHeight);
    r.IntersectRect(r, inner);
    TextIn(dc, r, std::string_view(text_).substr(from, to - from), colour);
  };
  segment(scroll_, selStart, kDark);
  if (selEnd > selStart) {
    CRect band(xOf(selStart), y, xOf(selEnd), y + BitFont::kHeight);
    if (band.IntersectRect(band, inner)) dc.FillSolidRect(band, kHighlight);
    segment(selStart, selEnd, kLight);
  }
  segment(selEnd, text_.size(), kDark);
  // The 1-pixel caret is drawn only with focus and when it has not scrolled out to the left.
  if (focused && caret_ >= scroll_) {
    CRect bar(xOf(caret_), y, xOf(caret_) + 1, y + BitFont::kHeight);
    if (bar.IntersectRect(bar, inner)) dc.FillSolidRect(bar, kDark);
  }
}

// ---------------------------------------------------------------------------------------------
// CStdDialog

CStdDialog::CStdDialog(UINT templateId, CWnd* parent, const char* caption, CSize clientSize)
    : CDialog(templateId, parent), caption_(caption), clientSize_(clientSize) {}

int CStdDialog::DoModal() {
  // The hook is called only when set, with the top of CurrentFrame(); the cursor stays shown until
  // the modal loop returns.
  if (SystemCursorTakesOver) SystemCursorTakesOver(CurrentFrame().top);
  CursorShown cursor;
  closePressed_ = false;
  return CDialog::DoModal();
}

BOOL CStdDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  // Window size is the client area plus a border on each side and the caption bar.
  int w = clientSize_.cx + 2 * kBorder, h = clientSize_.cy + 2 * kBorder + kCaption;
  CRect screen(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  CRect over = screen;
  // Centres over the parent, else the active window, else the screen, using the first that is
  // visible, not minimised and not empty. The position is then clamped to the screen: on a
  // 640-pixel screen a 300-wide dialog centred at x=450 is moved to 340.
  for (CWnd* w2 : {GetParent(), CWnd::GetActiveWindow()}) {
    CRect r;
    if (w2 && w2 != this && w2->GetSafeHwnd() && w2->IsWindowVisible() && !w2->IsIconic()) {
      w2->GetWindowRect(&r);
      if (!r.IsRectEmpty()) {
        over = r;
        break;
      }
    }
  }
  int x = over.left + (over.Width() - w) / 2, y = over.top + (over.Height() - h) / 2;
  x = std::max(screen.left, std::min(x, screen.right - w));
  y = std::max(screen.top, std::min(y, screen.bottom - h));
  SetWindowText(caption_);
  SetWindowPos(&wndTop, x, y, w, h, SWP_SHOWWINDOW);
  SetActiveWindow();
  SetFocus();
  Redraw();
  return TRUE;
}

// A 16-pixel box at the right end of the caption bar, inset 2 pixels, in the same coordinates that
// OnPaint uses.
CRect CStdDialog::CloseBox() const {
  int right = clientSize_.cx + kBorder;
  return {right - 18, kBorder + 2, right - 2, kBorder + kCaption - 2};
}

void CStdDialog::DrawButton(CDC& dc, const Button& b, bool isDefault) {
  CRect r = b.rect;
  dc.FillSolidRect(r, kFace);
  // The default button gets an extra black outline, and its bevel is drawn one pixel inside it.
  if (isDefault) {
    Frame(dc, r, kDark, kDark);
    r = Deflate(r, 1);
  }
  if (b.pressed) {
    Frame(dc, r, kShadow, kShadow);
  } else {
    Frame(dc, r, kLight, kDark);
    Frame(dc, Deflate(r, 1), kFace, kShadow);
  }
  // A pressed button draws a flat shadow frame and moves its label one pixel right and down.
  int shift = b.pressed ? 1 : 0;
  CRect t(r.left + shift, r.top + (r.Height() - BitFont::kHeight) / 2 + shift, r.right + shift,
          r.bottom);
  TextIn(dc, t, b.text, kDark, DT_CENTER);
}

void CStdDialog::DrawSunken(CDC& dc, const CRect& r, COLORREF inside) {
  dc.FillSolidRect(r, inside);
  Frame(dc, r, kShadow, kLight);
  Frame(dc, Deflate(r, 1), kDark, kFace);
}

void CStdDialog::OnPaint() {
  // Paints the whole window itself, border and caption included; OnEraseBkgnd skips the background
  // erase so the window does not flash between erase and paint.
  CPaintDC dc(this);
  CRect all(0, 0, clientSize_.cx + 2 * kBorder, clientSize_.cy + 2 * kBorder + kCaption);
  dc.FillSolidRect(all, kFace);
  Frame(dc, all, kFace, kDark);
  Frame(dc, Deflate(all, 1), kLight, kShadow);
  CRect bar(kBorder, kBorder, all.right - kBorder, kBorder + kCaption);
  dc.FillSolidRect(bar, kCaptionBar);
  TextIn(dc, CRect(bar.left + 4, bar.top + 2, CloseBox().left - 2, bar.bottom), caption_.str(),
         kLight);
  Button close{CloseBox(), "x", closePressed_};
  DrawButton(dc, close, false);
  DrawClient(dc);
}

BOOL CStdDialog::OnEraseBkgnd(CDC*) { return TRUE; }

// A press in the close box only arms it. A press elsewhere in the caption is posted as a
// non-client caption press so the window system drags the window. All other presses go to the
// client hook.
void CStdDialog::OnLButtonDown(UINT, CPoint point) {
  if (CloseBox().PtInRect(point)) {
    closePressed_ = true;
    Redraw();
  } else if (point.y < kBorder + kCaption) {
    PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
  } else {
    ClientPress(point, false);
  }
}

void CStdDialog::OnLButtonDblClk(UINT, CPoint point) {
  // Double clicks on the caption are ignored.
  if (point.y >= kBorder + kCaption) ClientPress(point, true);
}

void CStdDialog::OnLButtonUp(UINT, CPoint point) {
  // The close box acts like a button: it closes only if the release is still inside it, and the
  // release never reaches ClientRelease.
  if (closePressed_) {
    closePressed_ = false;
    Redraw();
    if (CloseBox().PtInRect(point)) OnCancel();
    return;
  }
  ClientRelease(point);
}

// Pointer movement is ignored, so a pressed button does not follow the pointer; releasing outside
// it simply cancels.
void CStdDialog::OnMouseMove(UINT, CPoint) {}
void CStdDialog::OnChar(UINT ch, UINT, UINT) { ClientChar(ch); }
void CStdDialog::OnKeyDown(UINT vk, UINT, UINT) { ClientKey(vk); }

// ---------------------------------------------------------------------------------------------
// Message box

namespace {

class MessageBoxDialog : public CStdDialog {
 public:
  MessageBoxDialog(CWnd* owner, const char* text, const char* caption)
      : CStdDialog(0, owner, caption, CSize()), lines_(SplitBig5(text ? text : "", '\n')) {
    int width = std::max(BitFont::Width(caption_.str()) + 40, 160);
    for (std::string& line : lines_) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      width = std::max(width, BitFont::Width(line) + 48);
    }
    int textHeight = BitFont::kHeight * static_cast<int>(lines_.size());
    // 14 pixels above the text, and the 26-pixel button at textHeight+28 with 10 pixels below it,
    // give textHeight+64.
    clientSize_ = CSize(width, textHeight + 64);
    ok_.rect = At((width - 80) / 2, textHeight + 28, (width + 80) / 2, textHeight + 54);
    ok_.text = "確定";
  }

 protected:
  void DrawClient(CDC& dc) override {
    for (size_t i = 0; i < lines_.size(); ++i)
      Text(dc, Origin().x + 24, Origin().y + 14 + BitFont::kHeight * static_cast<int>(i), lines_[i],
           kDark);
    DrawButton(dc, ok_, true);
  }
  void ClientPress(CPoint pt, bool) override {
    // The button counts as pressed only when the press lands inside it; the release then has to
    // land inside it as well.
    ok_.pressed = ok_.rect.PtInRect(pt);
    Redraw();
  }
  void ClientRelease(CPoint pt) override {
    bool hit = ok_.pressed && ok_.rect.PtInRect(pt);
    ok_.pressed = false;
    Redraw();
    if (hit) OnOK();
  }
  void ClientChar(UINT ch) override {
    if (ch == ' ') OnOK();
  }

 private:
  std::vector<std::string> lines_;
  Button ok_;
};

const char* AppName() {
  CWinApp* app = AfxGetApp();
  // An empty string when there is no application object or it has no name.
  return app && app->m_pszAppName ? app->m_pszAppName : "";
}

}  // namespace

int MessageBox(CWnd* owner, const char* big5Text, const char* caption, UINT) {
  // The type flags are not used; the box has a single button, and IDOK is returned however it was
  // closed.
  MessageBoxDialog box(owner, big5Text, caption ? caption : AppName());
  box.DoModal();
  return IDOK;
}

int AfxMessageBox(const char* big5Text, UINT type) {
  return MessageBox(AfxGetMainWnd(), big5Text, AppName(), type);
}

// ---------------------------------------------------------------------------------------------
// Name entry

CInputDialog::CInputDialog(UINT templateId, CWnd* parent, const char* caption,
                           const char* buttonText)
    : CStdDialog(templateId, parent, caption, CSize(230, 28)) {
  // A 230x28 client area: the edit fills the left 130 pixels and the button the right 100.
  edit_.SetRect(At(0, 0, 130, 28));
  ok_.rect = At(130, 0, 230, 28);
  ok_.text = buttonText ? buttonText : "";
}

BOOL CInputDialog::OnInitDialog() {
  CStdDialog::OnInitDialog();
  // As the dialog manager does when it gives the edit the focus: all of its text selected.
  // Derived dialogs set the text after this, so the selection is made when input begins.
  selectAllPending_ = true;
  return TRUE;
}

void CInputDialog::ApplyInitialSelection() {
  // Runs once, at whichever comes first of the first paint and the first input, so it sees the
  // text set by the derived dialog.
  if (!selectAllPending_) return;
  selectAllPending_ = false;
  edit_.SetSel(0, -1);
}

void CInputDialog::DrawClient(CDC& dc) {
  ApplyInitialSelection();
  edit_.Draw(dc, true);
  DrawButton(dc, ok_, true);
}

void CInputDialog::ClientPress(CPoint pt, bool) {
  ApplyInitialSelection();
  // Click ignores points outside the edit, so pressing the button leaves the caret where it was.
  edit_.Click(pt);
  ok_.pressed = ok_.rect.PtInRect(pt);
  Redraw();
}

void CInputDialog::ClientRelease(CPoint pt) {
  bool hit = ok_.pressed && ok_.rect.PtInRect(pt);
  ok_.pressed = false;
  Redraw();
  if (hit) OnOK();
}

void CInputDialog::ClientChar(UINT ch) {
  ApplyInitialSelection();
  if (edit_.OnChar(ch)) Redraw();
}

void CInputDialog::ClientKey(UINT vk) {
  ApplyInitialSelection();
  if (edit_.OnKeyDown(vk)) Redraw();
}

// ---------------------------------------------------------------------------------------------
// File dialog

namespace {
// The list box: 364 pixels wide, with the scroll buttons taking its right 20 pixels.
const CRect kList = CStdDialog::At(8, 26, 372, 26 + kListRows * kRowHeight + 4);
}  // namespace

CFileDialog::CFileDialog(BOOL openFileDialog, const char*, const char* fileName, DWORD,
                         const char* filter, CWnd* parent)
    : CStdDialog(0, parent, openFileDialog ? "開啟" : "另存新檔", CSize(400, 272)),
      open_(openFileDialog),
      defaultName_(fileName ? fileName : "") {
  // The filter is read as description|pattern;pattern; further '|' parts are ignored.
  // "Saves|*.sav;*.bak" gives the description "Saves" and two patterns, and no patterns gives "*".
  std::vector<std::string> parts = SplitBig5(filter ? filter : "", '|');
  description_ = parts[0];
  if (parts.size() > 1)
    for (std::string& p : SplitBig5(parts[1], ';'))
      if (!p.empty()) patterns_.push_back(p);
  if (patterns_.empty()) patterns_.push_back("*");
  name_.SetRect(At(88, 216, 304, 240));
  ok_ = {At(312, 216, 392, 240), open_ ? "開啟" : "儲存"};
  cancel_ = {At(312, 244, 392, 268), "取消"};
  up_ = {At(372, 26, 392, 46), "▲"};
  // kList is stored in window coordinates, so Origin().y is taken off to place the down button's
  // bottom at the list's bottom.
  down_ = {At(372, kList.bottom - Origin().y - 20, 392, kList.bottom - Origin().y), "▼"};
}

BOOL CFileDialog::OnInitDialog() {
  CStdDialog::OnInitDialog();
  // Every run starts in the current directory; an empty dir_ stands for "." and otherwise ends
  // with '/', so dir_ + name forms a path.
  dir_.clear();
  path_.clear();
  name_.SetWindowText(defaultName_.c_str());
  Refresh();
  return TRUE;
}

void CFileDialog::Refresh() {
  entries_.clear();
  selected_ = -1;
  top_ = 0;
  // ".." always comes first, then directories, then files that match a pattern case-insensitively;
  // names starting with '.' are skipped, and directories are listed whatever the patterns.
  entries_.push_back({"..", "[..]", true});
  std::vector<Entry> dirs, files;
  if (DIR* d = ::opendir(dir_.empty() ? "." : dir_.c_str())) {
    while (dirent* e = ::readdir(d)) {
      std::string name = e->d_name;
      if (name.empty() || name[0] == '.') continue;
      if (IsDirectory(dir_ + name)) {
        dirs.push_back({name, "[" + NameToBig5(name) + "]", true});
      } else if (std::any_of(patterns_.begin(), patterns_.end(), [&](const std::string& p) {
                   return ::fnmatch(p.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
                 })) {
        files.push_back({name, NameToBig5(name), false});
      }
    }
    ::closedir(d);
  }
  // Compares lower-cased Big5 display forms and breaks ties on the raw name, so "A.sav" and
  // "a.sav" still sort in a fixed order.
  auto byName = [](const Entry& a, const Entry& b) {
    std::string la = Big5ToLower(NameToBig5(a.name)), lb = Big5ToLower(NameToBig5(b.name));
    return la != lb ? la < lb : a.name < b.name;
  };
  std::sort(dirs.begin(), dirs.end(), byName);
  std::sort(files.begin(), files.end(), byName);
  entries_.insert(entries_.end(), dirs.begin(), dirs.end());
  entries_.insert(entries_.end(), files.begin(), files.end());
  Redraw();
}

void CFileDialog::Select(int index) {
  if (entries_.empty()) return;
  // The index is clamped and the view scrolled to include it: selecting 12 with top_ 0 makes top_
  // 3, showing rows 3 to 12. Only files copy their display name into the edit.
  selected_ = std::clamp(index, 0, static_cast<int>(entries_.size()) - 1);
  if (selected_ < top_) top_ = selected_;
  if (selected_ >= top_ + kListRows) top_ = selected_ - kListRows + 1;
  if (!entries_[selected_].directory) name_.SetWindowText(entries_[selected_].display.c_str());
  Redraw();
}

void CFileDialog::Enter(const std::string& dirName) {
  if (dirName == "..") {
    // Up one level: drop the last component unless there is none to drop.
    std::string d = dir_;
    // Examples: "" becomes "../", "a/b/" becomes "a/", "a/" becomes "", "../" becomes "../../"
    // because its last part is "..", and "/usr/" becomes "/".
    if (!d.empty() && d.back() == '/') d.pop_back();
    size_t slash = d.find_last_of('/');
    std::string last = slash == std::string::npos ? d : d.substr(slash + 1);
    if (d.empty() || last == "..")
      dir_ += "../";
    else if (slash == std::string::npos)
      dir_.clear();
    else
      dir_ = d.substr(0, slash + 1);
  } else {
    // An absolute name replaces dir_, a relative one is appended, and a trailing '/' is added
    // either way.
    dir_ = dirName.front() == '/' ? dirName : dir_ + dirName;
    if (dir_.back() != '/') dir_ += '/';
  }
  name_.SetWindowText("");
  Refresh();
}

void CFileDialog::Activate(int index) {
  if (index < 0 || index >= static_cast<int>(entries_.size())) return;
  // A double click enters a directory, or selects a file and confirms it at once.
  if (entries_[index].directory) {
    Enter(entries_[index].name);
  } else {
    Select(index);
    OnOK();
  }
}

void CFileDialog::OnOK() {
  const std::string& typed = name_.Text();
  // With an empty edit, confirming enters the selected directory; with nothing selected it does
  // nothing.
  if (typed.empty()) {
    if (selected_ >= 0 && entries_[selected_].directory) Enter(entries_[selected_].name);
    return;
  }
  std::string native;
  // When the edit still holds the selected file's display name, the name from the listing is used,
  // so the name is not rebuilt through a Big5-to-UTF-8 conversion; typed names are converted and
  // backslashes become slashes.
  if (selected_ >= 0 && !entries_[selected_].directory && entries_[selected_].display == typed) {
    native = entries_[selected_].name;
  } else {
    native = Big5ToUtf8(typed);
    std::replace(native.begin(), native.end(), '\\', '/');
  }
  if (native == ".." || native == "../") {
    Enter("..");
    return;
  }
  // "A:\..." names a certificate drive wherever the dialog stands.
  const bool onDrive =
      native.size() >= 2 && native[1] == ':' && std::isalpha(static_cast<unsigned char>(native[0]));
  // Absolute and drive names are kept as typed, and all others are taken relative to dir_.
  std::string full = native.front() == '/' || onDrive ? native : dir_ + native;
  std::string resolved = NativePath(full);  // a typed directory opens in any case
  // When NativePath gives an empty result, a message box names the upper-cased first character as
  // the unusable drive and the dialog stays open.
  if (resolved.empty()) {
    const char drive = static_cast<char>(std::toupper(static_cast<unsigned char>(native[0])));
    MessageBox(this, (std::string("磁碟機 ") + drive + ": 無法使用。").c_str());
    return;
  }
  if (onDrive) full = resolved;
  // A trailing slash or an existing directory moves the listing there instead of closing;
  // otherwise the path is stored and the base class ends the dialog with IDOK.
  if (full.back() == '/' || IsDirectory(resolved)) {
    dir_ = resolved.back() == '/' ? resolved : resolved + '/';
    name_.SetWindowText("");
    Refresh();
    return;
  }
  path_ = full;
  CDialog::OnOK();
}

int CFileDialog::RowAt(CPoint pt) const {
  // The rows exclude the 2-pixel frame and the scroll-button column. With top_ 5, a point 40
  // pixels below the first row gives 5 + 40/18 = 7; points below the last entry give -1.
  CRect rows(kList.left + 2, kList.top + 2, up_.rect.left, kList.bottom - 2);
  if (!rows.PtInRect(pt)) return -1;
  int row = top_ + (pt.y - rows.top) / kRowHeight;
  return row < static_cast<int>(entries_.size()) ? row : -1;
}

void CFileDialog::DrawClient(CDC& dc) {
  Text(dc, Origin().x + 8, Origin().y + 6, "搜尋位置:", kDark);
  TextIn(dc, At(88, 6, 392, 22), NameToBig5(dir_.empty() ? "./" : dir_), kDark);
  DrawSunken(dc, kList, kLight);
  for (int i = 0; i < kListRows && top_ + i < static_cast<int>(entries_.size()); ++i) {
    CRect row(kList.left + 2, kList.top + 2 + i * kRowHeight, up_.rect.left,
              kList.top + 2 + (i + 1) * kRowHeight);
    bool sel = top_ + i == selected_;
    if (sel) dc.FillSolidRect(row, kHighlight);
    TextIn(dc, CRect(row.left + 4, row.top + 1, row.right - 2, row.bottom),
           entries_[top_ + i].display, sel ? kLight : kDark);
  }
  // Fills the gap between the two arrow buttons as the scroll track.
  dc.FillSolidRect(CRect(up_.rect.left, up_.rect.bottom, up_.rect.right, down_.rect.top), kFace);
  DrawButton(dc, up_, false);
  DrawButton(dc, down_, false);
  Text(dc, Origin().x + 8, name_.Rect().top + 4, "檔案名稱:", kDark);
  name_.Draw(dc, true);
  Text(dc, Origin().x + 8, cancel_.rect.top + 4, "存檔類型:", kDark);
  TextIn(dc,
         CRect(Origin().x + 88, cancel_.rect.top + 4, cancel_.rect.left - 4, cancel_.rect.bottom),
         description_, kDark);
  DrawButton(dc, ok_, true);
  DrawButton(dc, cancel_, false);
}

void CFileDialog::ClientPress(CPoint pt, bool doubleClick) {
  for (Button* b : {&ok_, &cancel_, &up_, &down_}) b->pressed = b->rect.PtInRect(pt);
  // Arrow buttons scroll one row per press, between 0 and entries minus 10, e.g. 15 for 25
  // entries.
  int maxTop = std::max(0, static_cast<int>(entries_.size()) - kListRows);
  if (up_.pressed) top_ = std::max(0, top_ - 1);
  if (down_.pressed) top_ = std::min(maxTop, top_ + 1);
  int row = RowAt(pt);
  if (row >= 0) {
    // The first click of a double click has already arrived as a plain press and selected the row;
    // the second press activates it.
    if (doubleClick)
      Activate(row);
    else
      Select(row);
  }
  // The edit ignores points outside itself, so every press can be passed on.
  name_.Click(pt);
  Redraw();
}

void CFileDialog::ClientRelease(CPoint pt) {
  // OK or Cancel fires only when the button was pressed and the release is still inside it.
  bool okHit = ok_.pressed && ok_.rect.PtInRect(pt);
  bool cancelHit = cancel_.pressed && cancel_.rect.PtInRect(pt);
  for (Button* b : {&ok_, &cancel_, &up_, &down_}) b->pressed = false;
  Redraw();
  if (okHit)
    OnOK();
  else if (cancelHit)
    OnCancel();
}

void CFileDialog::ClientChar(UINT ch) {
  if (name_.OnChar(ch)) Redraw();
}

void CFileDialog::ClientKey(UINT vk) {
  // Up and Down always move the list selection, even while typing; from no selection both select
  // row 0, and Select clamps at the ends.
  if (vk == VK_UP)
    Select(selected_ < 0 ? 0 : selected_ - 1);
  else if (vk == VK_DOWN)
    Select(selected_ + 1);
  else if (name_.OnKeyDown(vk))
    Redraw();
}

bool ChooseGameFile(bool forOpen, const char* filter, std::string& path) {
  // Only the mode, filter and parent affect the dialog; the default name and flags passed here are
  // ignored by the constructor.
  CFileDialog dialog(forOpen, nullptr, nullptr, OFN_HIDEREADONLY | OFN_NOCHANGEDIR, filter,
                     CWnd::GetActiveWindow());
  // Cancel and the close box both return false and leave path untouched.
  if (dialog.DoModal() != IDOK) return false;
  path = dialog.GetPathName().str();
  return true;
}
