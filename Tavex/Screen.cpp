/*
 * Shared base of the program's 640 x 480 screens: each keeps its host's display and sound, a
 * loaded picture that supplies its button sprites, and a button table that the mouse handlers work
 * on. A press marks the buttons under the pointer, plays a click and redraws. The release picks
 * the button still pressed under the pointer and hands it to Choose, which each screen overrides.
 * Pointer moves light buttons and set the cursor shape. GrabPage and RestorePage save the page
 * beneath a panel screen and put it back afterwards.
 */
#include "Screen.h"

#include "Display.h"
#include "TavexDlg.h"

// Called by ScreenOpened with each screen that reports itself open; while null, nothing is called.
void (*CScreen::screenOpened)(CScreen* screen) = nullptr;

void SetButton(ScreenButton& button, const CRect& rect, const CRect& hoverSrc,
               const CRect& pressedSrc) {
  // The drawn place and the hit area start equal, and every button starts idle, so a screen laid
  // out again shows no light left from before.
  button.dest = rect;
  button.hit = rect;
  button.hoverSrc = hoverSrc;
  button.pressedSrc = pressedSrc;
  button.state = BUTTON_IDLE;
}

CScreen::CScreen(UINT templateId, CTavexDlg* host_)
    : CDialog(templateId, host_),
      host(host_),
      graphics(&host_->directDraw),
      sound(&host_->directSound) {}

CScreen::~CScreen() { FreeImagePage(&picture); }

BOOL CScreen::DestroyWindow() {
  FreeImagePage(&picture);
  return CDialog::DestroyWindow();
}

// Joins the host's data path and the name as they are, with no separator added between them.
CString CScreen::MediaPath(const char* name) const { return host->dataPath + name; }

void CScreen::LoadPicture(const char* name) {
  // The loader wants a page without pixels; a failed load keeps it empty.
  FreeImagePage(&picture);
  graphics->LoadImagePage(&picture, MediaPath(name));
}

void CScreen::ScreenOpened() {
  if (screenOpened) screenOpened(this);
}

// Flip copies the whole page with the software cursor drawn over it; keepCursor then also sets the
// pointer to where it already is.
void CScreen::Present(bool keepCursor) {
  CClientDC dc(this);
  graphics->Flip(&dc);
  if (keepCursor) graphics->KeepCursor();
}

// Starts a frame from the screen's picture; in full screen the full-screen button also gets its
// mark. The page stays locked for the caller to draw on and then unlock.
void CScreen::BeginPage(ImagePage* page) {
  graphics->LockPage(page, FALSE);
  graphics->BltPage(page, 0, 0, &picture, CRect(0, 0, 640, 480), FALSE);
  if (host->fullScreen) {
    const CRect& d = titleBar[TITLE_FULLSCREEN].dest;
    graphics->BltPage(page, d.left, d.top, &picture, titleSprites->mark, TRUE);
  }
}

// Only the first lit button is drawn, and pressed buttons are not drawn, so this shows hover
// alone.
void CScreen::DrawActiveButton(ImagePage* page, const ScreenButton* buttons, int count,
                               BOOL transparent) {
  for (int i = 0; i < count; ++i) {
    const ScreenButton& b = buttons[i];
    if (b.state == BUTTON_LIT) {
      graphics->BltPage(page, b.dest.left, b.dest.top, &picture, b.hoverSrc, transparent);
      return;
    }
  }
}

void CScreen::DrawActiveItem(ImagePage* page, const ScreenButton* items, int count) {
  for (int i = 0; i < count; ++i) {
    const ScreenButton& b = items[i];
    if (b.state == BUTTON_LIT || b.state == BUTTON_PRESSED) {
      graphics->BltPage(page, b.dest.left, b.dest.top, &picture,
                        b.state == BUTTON_LIT ? b.hoverSrc : b.pressedSrc, TRUE);
      return;
    }
  }
}

void CScreen::GrabPage(ImagePage* copy) {
  ImagePage page;
  graphics->LockPage(&page, FALSE);
  // The old copy is freed first, so a second grab replaces the first.
  FreeImagePage(copy);
  graphics->GrabRect(&page, copy, CRect(0, 0, 640, 480));
  graphics->UnlockPage(FALSE);
}

void CScreen::RestorePage(ImagePage* copy) {
  ImagePage page;
  graphics->LockPage(&page, FALSE);
  graphics->BltPage(&page, 0, 0, copy, CRect(0, 0, 640, 480), FALSE);
  graphics->UnlockPage(FALSE);
  // The copy is freed once it is back, so each grab restores only once.
  FreeImagePage(copy);
}

void CScreen::PlayClickEffect() { sound->PlayEffect(&host->soundEffects[EFFECT_CLICK], FALSE); }
void CScreen::PlayHoverEffect() { sound->PlayEffect(&host->soundEffects[EFFECT_HOVER], FALSE); }

bool CScreen::LeftButtonDown() { return GetAsyncKeyState(VK_LBUTTON) != 0; }

int CScreen::ButtonAt(const ScreenButton* buttons, int count, CPoint point) {
  for (int i = 0; i < count; ++i)
    if (buttons[i].hit.PtInRect(point)) return i;
  return -1;
}

int CScreen::PressButtons(ScreenButton* buttons, int count, CPoint point, int32_t pressed) {
  // Returns the last button left with a non-zero state, or -1 when the point is in no hit area.
  int hit = -1;
  for (int i = 0; i < count; ++i) {
    buttons[i].state = buttons[i].hit.PtInRect(point) ? pressed : BUTTON_IDLE;
    if (buttons[i].state) hit = i;
  }
  return hit;
}

bool CScreen::TrackHover(ScreenButton* buttons, int count, CPoint point, bool hoverEffect) {
  bool counted = false;
  for (int i = 0; i < count; ++i) {
    ScreenButton& b = buttons[i];
    if (b.hit.PtInRect(point)) {
      // Only the change from idle to lit plays the sound, so resting over a button plays it once;
      // a pressed button under the pointer keeps its state.
      if (b.state == BUTTON_IDLE) {
        b.state = BUTTON_LIT;
        if (hoverEffect) PlayHoverEffect();
      }
      counted = true;
    } else if (b.state == BUTTON_LIT) {
      b.state = BUTTON_IDLE;
      counted = true;
    }
  }
  // True when a redraw is due: the pointer is over some button, or a light went out.
  return counted;
}

int CScreen::ReleaseButtons(ScreenButton* buttons, int count, CPoint point, int32_t pressed) {
  int chosen = -1;
  for (int i = 0; i < count; ++i) {
    // A button counts only if it holds the given pressed state and the release is still inside it,
    // so sliding off before letting go cancels; every button is reset either way.
    if (buttons[i].state == pressed && buttons[i].hit.PtInRect(point)) chosen = i;
    buttons[i].state = BUTTON_IDLE;
  }
  return chosen;
}

bool CScreen::PointCursor(const ScreenButton* buttons, int count, CPoint point) {
  const bool over = ButtonAt(buttons, count, point) != -1;
  // While the left button is held, the cursor keeps the shape the press gave it.
  if (!LeftButtonDown()) host->SelectCursor(over ? CURSOR_HOVER : CURSOR_NORMAL);
  return over;
}

void CScreen::HoverMenu(CPoint point, bool hoverEffect) {
  const ButtonTable& t = buttonTable;
  const bool overButton = ButtonAt(t.buttons, t.count, point) != -1;
  // A full redraw happens only for a changed light or a pointer over a button or item; otherwise
  // presenting alone moves the software cursor.
  if (TrackHover(t.items, t.itemCount, point, hoverEffect) || overButton) {
    if (!LeftButtonDown()) host->SelectCursor(CURSOR_HOVER);
    Draw();
  } else {
    if (!LeftButtonDown()) host->SelectCursor(CURSOR_NORMAL);
    Present(false);
  }
}

void CScreen::LayoutTitleBar(ScreenButton* buttons, const TitleBarSprites& sprites) {
  titleBar = buttons;
  titleSprites = &sprites;
  // The full-screen button's picture follows the current view, and ToggleFullScreen swaps it on
  // each change; only a pointer to the sprites is kept.
  const CRect pressed[TITLE_BUTTONS] = {host->fullScreen ? sprites.fullScreen : sprites.windowed,
                                        sprites.minimize, sprites.close};
  for (int i = 0; i < TITLE_BUTTONS; ++i) SetButton(buttons[i], kTitleBarRects[i], pressed[i]);
}

// True only for the full-screen button, where the screen stays open in a new view; minimize is
// posted, and close leaves the screen.
bool CScreen::TitleBarAction(int index) {
  switch (index) {
    case TITLE_FULLSCREEN: ToggleFullScreen(); return true;
    case TITLE_MINIMIZE: PostMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0); break;
    case TITLE_CLOSE: CloseProgram(); break;
    default: break;
  }
  return false;
}

void CScreen::ToggleFullScreen() {
  // A view the desktop switched (its full-screen request) is the one the button switches back.
  if (ViewSetByDesktop()) host->fullScreen = IsFullScreenView() ? 1 : 0;
  host->fullScreen = 1 - host->fullScreen;
  // The flag flips even when no mode fits; the next screen follows the flag.
  if (host->fullScreen) {
    titleBar[TITLE_FULLSCREEN].hoverSrc = titleSprites->fullScreen;
    graphics->ChangeDisplayMode(640, 480);
  } else {
    titleBar[TITLE_FULLSCREEN].hoverSrc = titleSprites->windowed;
    graphics->ChangeDisplayMode(graphics->desktopWidth, graphics->desktopHeight);
  }
  // CenterScreenWindow makes the window topmost only when the screen width is 640, so the
  // full-screen view stays above other windows.
  graphics->CenterScreenWindow(this, 640, 480);
}

void CScreen::CloseProgram() {
  exitRequested = 1;
  host->quitRequested = 1;
  LeaveScreen();
}

void CScreen::LeaveScreen() {
  host->TakeScreenPlace(this);
  EndDialog(0);
}

void CScreen::DragWindow(CPoint point) {
  // A posted caption press lets the system move the window as if its title bar were dragged.
  PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
}

void CScreen::Choose(int, int) {}

void CScreen::OnLButtonDown(UINT flags, CPoint point) {
  const ButtonTable& t = buttonTable;
  if (t.count > 0 || t.itemCount > 0) {
    if (t.pressedCursor) host->SelectCursor(CURSOR_PRESSED);
    const int hit = PressButtons(t.buttons, t.count, point);
    const int itemHit = PressButtons(t.items, t.itemCount, point, BUTTON_PRESSED);
    // A press that hits nothing drags the window only when the table allows it; the sound settings
    // turn this off.
    if (hit != -1 || itemHit != -1) {
      PlayClickEffect();
      Draw();
    } else if (t.dragWindow) {
      DragWindow(point);
    }
  }
  CDialog::OnLButtonDown(flags, point);
}

void CScreen::OnLButtonUp(UINT flags, CPoint point) {
  const ButtonTable& t = buttonTable;
  if (t.count > 0 || t.itemCount > 0) {
    const int button = ReleaseButtons(t.buttons, t.count, point);
    const int item = ReleaseButtons(t.items, t.itemCount, point, BUTTON_PRESSED);
    // Choose gets -1 for each list that had no release; the base Choose does nothing.
    Choose(button, item);
  }
  CDialog::OnLButtonUp(flags, point);
}

void CScreen::OnPaint() {
  CPaintDC dc(this);
  graphics->Flip(&dc);
}

// The page covers the whole client area, so skipping the erase keeps it from being cleared before
// Flip.
BOOL CScreen::OnEraseBkgnd(CDC*) { return TRUE; }

void CScreen::OnClose() {
  exitRequested = 1;
  CDialog::OnClose();
}

// The second click of a double click arrives as this message instead of a press, so it is handled
// as one.
void CScreen::OnLButtonDblClk(UINT flags, CPoint point) { OnLButtonDown(flags, point); }
