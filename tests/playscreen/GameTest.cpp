// Whole games on the play screen, driven by clicks and keys through the window system.
#include "PlayTestUtil.h"

namespace {

using S = CDlgChessAc;

class PlayGameTest : public PlayTest {};

// Clicks the given cells in turn, each once the one before it stands on the board.
struct CellClicker {
  std::vector<CPoint> cells;
  // The highest index already clicked. Next never clicks the same index twice, so a round that
  // comes before the stone lands does nothing.
  int posted = -1;
  bool Next(CDlgChessAc& s, int moveIndex) {
    // Clicks only while the game is running, undecided and not busy, so a click never lands during
    // a think or an open question.
    if (s.running != 1 || s.result != -1 || s.busy) return false;
    // cells[k] belongs to move index baseIndex + k.
    const int k = moveIndex - baseIndex;
    // Outside the list, or already clicked while the move index has not moved on: nothing to do.
    if (k < 0 || k >= int(cells.size()) || k <= posted) return false;
    posted = k;
    Click(cells[size_t(k)]);
    return true;
  }
  int baseIndex = 0;
};

// A human's weak move: the first empty cell from the top left.
int FirstEmpty(const CChessData& data) {
  // Scans row by row, then column by column, over the 15 × 15 playing area. Returns -1 on a full
  // board.
  for (int r = 0; r < 15; ++r)
    for (int c = 0; c < 15; ++c)
      if (data.board[CellAt(r, c)] == CELL_EMPTY) return CellAt(r, c);
  return -1;
}

// Black builds row 7 from column 3; white answers on row 0, never in line.
const std::vector<CPoint> kRowFiveGame = {CellPoint(7, 3), CellPoint(0, 0), CellPoint(7, 4),
                                          CellPoint(0, 2), CellPoint(7, 5), CellPoint(0, 4),
                                          CellPoint(7, 6), CellPoint(0, 6), CellPoint(7, 7)};

TEST_F(PlayGameTest, TwoPeopleClickAGameToAFiveAndBlackWins) {
  PlayHost host;
  CellClicker clicks;
  clicks.cells = kRowFiveGame;
  const CChessData& d = host.chessData;
  // Used as the waiting action of the steps below. Each call clicks the next cell once its move
  // index comes up.
  auto next = [&](S& s) { clicks.Next(s, d.moveIndex); };
  // After black's first stone, the action clicks (7, 3) again on white's turn. The step with no
  // condition gives that press a round to be handled before black's five is driven home.
  Steps({PressStart(),
         // A press on an occupied cell is no move: white tries black's stone first.
         {"black's first stone", [&](S& s) { return d.moveIndex == 1 && s.running; },
          [](S&) { Click(CellPoint(7, 3)); }, next},
         {"the press on the occupied cell handled", nullptr, nullptr},
         {"black's five", [](S& s) { return s.result != -1; }, nullptr, next},
         Finish()});
  Run(host);
  // In finalResult, 0 is black's win. The tests below use 1 for white's win, 2 for a draw and -1
  // for no result.
  EXPECT_EQ(host.finalResult, 0);
  EXPECT_EQ(host.chessData.moveIndex, 0) << "leaving clears the record";
  EXPECT_EQ(gameStones, 0);
}

TEST_F(PlayGameTest, PersonAgainstComputerEndsWithAResultUnderBothRuleSets) {
  // The same game is played under each rule set. SCOPED_TRACE labels any failure with the rule
  // value.
  for (int rules : {RULES_FREESTYLE, RULES_RENJU}) {
    SCOPED_TRACE(rules);
    PlayHost host;
    host.rules = rules;
    // The computer plays black, so the person (white) never meets a foul question.
    PlayerRecord computer = ComputerSide(1);
    host.black = &computer;
    int postedAt = -1;
    // The fixture's flags are reset on each pass, so the second game starts clean.
    gameOverClicked = leavePosted = false;
    int stonesAtEnd = -1;
    CChessData& d = host.chessData;
    Steps(
        {PressStart(),
         {"a result, the person playing the first empty cell", [](S& s) { return s.result != -1; },
          [&](S&) {
            // The stone count is taken when the result appears, before leaving clears the record.
            stonesAtEnd = d.moveIndex;
            EXPECT_TRUE(EngineInStep(d));
          },
          [&](S& s) {
            // The person is white and moves at odd indices. postedAt limits the first-empty click
            // to one per move.
            if (s.running && !s.busy && (d.moveIndex & 1) == 1 && postedAt < d.moveIndex) {
              postedAt = d.moveIndex;
              Click(CellPoint(FirstEmpty(d)));
            }
          }},
         Finish()});
    Run(host);
    EXPECT_NE(host.finalResult, -1);
    EXPECT_GE(stonesAtEnd, 9) << "a five takes at least nine stones";
  }
}

TEST_F(PlayGameTest, ComputerAgainstComputerSetByTheKindButtonsPlaysToTheEnd) {
  PlayHost host;
  std::vector<int> cells;
  CChessData& d = host.chessData;
  Steps({{"the screen to open", nullptr,
          [](S&) {  // human -> roster opponent -> computer, for both sides
            // Each kind button steps human → roster opponent → computer, so two presses on each
            // make both sides computers.
            for (int i = 0; i < 2; ++i) Click(kKindBlack), Click(kKindWhite);
          }},
         {"both sides COMPUTER after two presses on each kind button",
          [&](S&) {
            return d.sides[0].kind == PLAYER_COMPUTER && d.sides[1].kind == PLAYER_COMPUTER;
          },
          [&](S&) {
            // A computer side is named COMPUTER and starts at level 0.
            EXPECT_STREQ(d.sides[0].name, "COMPUTER");
            EXPECT_EQ(d.sides[1].level, 0);
            Click(kStart);
          }},
         {"the computers' game to end", [](S& s) { return s.result != -1; },
          [&](S&) {
            // Collects the cells in play order before leaving clears the record.
            for (int i = 0; i < d.moveIndex; ++i) cells.push_back(d.moves[i].cell);
            EXPECT_TRUE(EngineInStep(d));
          }},
         Finish()});
  Run(host);
  ASSERT_NE(host.finalResult, -1);
  // Every stone stood on its own empty cell of the playing area.
  std::vector<bool> seen(BOARD_BYTES);
  for (int c : cells) {
    // Cells decode as 128 + 32 × row + column, as the arithmetic in the hidden-phrase test shows.
    // Each cell must lie in rows and columns 0–14, and the seen vector catches any cell played
    // twice.
    ASSERT_TRUE(c >= 128 && c < 128 + 15 * 32 && (c & 31) < 15) << c;
    EXPECT_FALSE(seen[size_t(c)]);
    seen[size_t(c)] = true;
  }
}

// Black's (7, 7) makes two open threes: row 7 and column 7.
const std::vector<CPoint> kDoubleThreeGame = {CellPoint(7, 5),  CellPoint(0, 0),   CellPoint(7, 6),
                                              CellPoint(14, 0), CellPoint(5, 7),   CellPoint(0, 14),
                                              CellPoint(6, 7),  CellPoint(14, 14), CellPoint(7, 7)};

TEST_F(PlayGameTest, RenjuDoubleThreeAnsweredNoTakesTheStoneBackAndTheGameGoesOn) {
  PlayHost host;
  host.rules = RULES_RENJU;
  bool answered = false;
  int stepsStopped = 0;
  CellClicker clicks;
  clicks.cells = kDoubleThreeGame;
  CString question;
  CChessData& d = host.chessData;
  auto next = [&](S& s) { clicks.Next(s, d.moveIndex); };
  // An open foul question shows as a busy screen with status text.
  auto asked = [](S& s) { return s.busy && s.statusText.GetLength() > 0; };
  Steps({PressStart(),
         // Stop, then take back: the question holds the record, so take back does nothing.
         {"the double-three question", asked,
          [](S&) {
            Click(kStart);
            Click(kTakeBack);
          },
          next},
         // Some steps for the take back press to arrive and be turned away.
         {"the game stopped under the question",
          [&](S& s) { return asked(s) && !s.running && ++stepsStopped >= 20; },
          [&](S& s) {
            question = s.statusText;
            // While the question waits, all nine stones are on record, the foul one included.
            EXPECT_EQ(d.moveIndex, 9);
            answered = true;
            // N refuses the foul stone, so it must come off the board with the game left stopped.
            PlatformTest::Key('N', true);
            PlatformTest::Key('N', false);
          }},
         {"the foul stone taken back after N",
          [&](S& s) { return d.moveIndex == 8 && s.running == 0 && !s.busy; },
          [&](S& s) {
            EXPECT_EQ(d.board[CellAt(7, 7)], CELL_EMPTY);
            EXPECT_TRUE(EngineInStep(d));
            EXPECT_EQ(s.result, -1);
            // The game goes on: start again and play elsewhere.
            Click(kStart);
            // Replaces the foul move with (3, 3), and setting posted to 7 lets Next click index 8
            // again.
            clicks.cells[8] = CellPoint(3, 3);
            clicks.posted = 7;
          }},
         {"black's stone on 3,3",
          [&](S&) { return d.moveIndex == 9 && d.board[CellAt(3, 3)] == CELL_BLACK; },
          [&](S&) {
            EXPECT_TRUE(EngineInStep(d));
            Click(kStart);
          },
          next},
         {"the game stopped", [](S& s) { return !s.running; }, [this](S&) { LeaveOnce(); }}});
  Run(host);
  // The question's text is compared exactly as the status line holds it.
  EXPECT_EQ(question, CString("[雙活三] 違反連珠規則,確定要下該子嗎？(Y/N)"));
  EXPECT_TRUE(answered);
  // -1: the game was left undecided.
  EXPECT_EQ(host.finalResult, -1);
}

TEST_F(PlayGameTest, RenjuDoubleThreeAnsweredYesLosesTheGameForBlack) {
  PlayHost host;
  host.rules = RULES_RENJU;
  bool answered = false;
  CellClicker clicks;
  clicks.cells = kDoubleThreeGame;
  Steps({PressStart(),
         {"the double-three question", [](S& s) { return s.busy && s.statusText.GetLength() > 0; },
          [&](S&) {
            answered = true;
            // Y keeps the foul stone, which under renju must lose the game for black.
            PlatformTest::Key('Y', true);
            PlatformTest::Key('Y', false);
          },
          [&](S& s) { clicks.Next(s, host.chessData.moveIndex); }},
         Finish("the game lost for black after Y")});
  Run(host);
  EXPECT_TRUE(answered);
  EXPECT_EQ(host.finalResult, 1) << "white wins";
}

TEST_F(PlayGameTest, StopDuringAThinkPlacesNoStoneAndEditingWaitsForTheThinkToEnd) {
  // Each beep now sleeps 400 ms. Presses queued during the search therefore arrive while white is
  // still thinking.
  EngineHost::Beep = [](unsigned, unsigned) { usleep(400000); };
  PlayHost host;
  PlayerRecord strong = ComputerSide(8);
  host.white = &strong;
  CChessData& d = host.chessData;
  Steps({PressStart(),
         // The stone, then stop and new game: both arrive while white thinks.
         // Off the centre, so that white searches instead of answering from the opening rules.
         // The right press beeps inside the search, long enough for the next timer tick.
         {"the game running", [](S& s) { return s.running != 0; },
          [](S&) {
            Click(CellPoint(5, 5));
            Click(kStart);
            Click(kNewGame);
            // The right press lands on the neutral point, off the board and the buttons.
            PlatformTest::MouseButton(VK_RBUTTON, true, kNeutral.x, kNeutral.y);
            PlatformTest::MouseButton(VK_RBUTTON, false, kNeutral.x, kNeutral.y);
          }},
         {"white's think stopped", [](S& s) { return !s.running && !s.busy; },
          [&](S&) {
            EXPECT_EQ(d.moveIndex, 1) << "no white stone, and the new game was not taken";
            EXPECT_EQ(d.board[CellAt(5, 5)], CELL_BLACK);
            EXPECT_EQ(StonesOnBoard(d), 1);
            EXPECT_TRUE(EngineInStep(d));
            // Now stopped and idle, new game works.
            Click(kNewGame);
          }},
         {"the new game", [&](S&) { return d.moveIndex == 0; },
          [&](S&) {
            EXPECT_TRUE(EngineInStep(d));
            LeaveOnce();
          }}});
  Run(host);
  // Restores the silent beep so that later tests are not slowed.
  EngineHost::Beep = [](unsigned, unsigned) {};
  EXPECT_TRUE(steps.Finished());
  EXPECT_EQ(debugClicks, 1u);
}

TEST_F(PlayGameTest, TakeBackAndForwardKeepTheEngineInStep) {
  PlayHost host;
  CellClicker clicks;
  clicks.cells = {CellPoint(7, 7), CellPoint(7, 8), CellPoint(8, 7), CellPoint(8, 8),
                  CellPoint(9, 9)};
  CChessData& d = host.chessData;
  auto stopped = [](S& s) { return !s.running; };
  Steps({PressStart(),
         {"five stones", [&](S&) { return d.moveIndex == 5; }, [](S&) { Click(kStart); },
          [&](S& s) { clicks.Next(s, d.moveIndex); }},
         {"the game stopped", stopped,
          [](S&) {
            // Two take-backs remove the last two stones, black's (9, 9) and white's (8, 8),
            // leaving index 3.
            Click(kTakeBack);
            Click(kTakeBack);
          }},
         {"two stones taken back", [&](S&) { return d.moveIndex == 3; },
          [&](S&) {
            EXPECT_EQ(d.board[CellAt(9, 9)], CELL_EMPTY);
            EXPECT_EQ(d.board[CellAt(8, 8)], CELL_EMPTY);
            EXPECT_TRUE(EngineInStep(d));
            // Forward replays recorded move 3, white's (8, 8), from the kept record.
            Click(kForward);
          }},
         {"one stone forward", [&](S&) { return d.moveIndex == 4; },
          [&](S&) {
            EXPECT_EQ(d.board[CellAt(8, 8)], CELL_WHITE);
            EXPECT_TRUE(EngineInStep(d));
            EXPECT_TRUE(d.moves[4].used) << "the taken-back stone is still recorded";
            // Start drops the record after the position.
            Click(kStart);
          }},
         {"the game running again", [](S& s) { return s.running != 0; },
          [&](S&) {
            // moves[4], the (9, 9) stone past the position, is dropped once play resumes.
            EXPECT_FALSE(d.moves[4].used);
            Click(kStart);
          }},
         {"the game stopped again", stopped, [this](S&) { LeaveOnce(); }}});
  Run(host);
  EXPECT_TRUE(steps.Finished());
}

// A threat's note speaks of the stone that made it: taking that stone back or starting anew
// clears it.
TEST_F(PlayGameTest, TakeBackAndNewGameClearTheThreatNote) {
  // Plays the same opening twice, ending once with take back and once with new game. leavePosted
  // and the platform layer are reset between passes.
  for (const CPoint button : {kTakeBack, kNewGame}) {
    leavePosted = false;
    PlayHost host;
    CellClicker clicks;
    clicks.cells = {CellPoint(7, 3), CellPoint(0, 0), CellPoint(7, 4), CellPoint(0, 2),
                    CellPoint(7, 5)};
    const CChessData& d = host.chessData;
    Steps({PressStart(),
           {"the open three", [&](S&) { return d.moveIndex == 5; },
            [](S& s) {
              // Black's three in row 7 (columns 3–5) puts up the threat note.
              EXPECT_STREQ(s.statusText, "[活三]");
              Click(kStart);  // stop
            },
            [&](S& s) { clicks.Next(s, d.moveIndex); }},
           {"the game stopped", [](S& s) { return !s.running; }, [button](S&) { Click(button); }},
           {"a stone gone", [&](S&) { return d.moveIndex < 5; },
            [this](S& s) {
              EXPECT_STREQ(s.statusText, "");
              LeaveOnce();
            }}});
    Run(host);
    EXPECT_TRUE(steps.Finished());
    // Resets the platform test layer before the second pass.
    PlatformTest::Reset();
  }
}

TEST_F(PlayGameTest, TakeBackAfterAWonGameClearsTheResultAndTheGameCanGoOn) {
  PlayHost host;
  CellClicker clicks;
  clicks.cells = kRowFiveGame;
  CChessData& d = host.chessData;
  Steps({PressStart(),
         {"black's five", [](S& s) { return s.result == 0; },
          [this](S&) {
            gameOverClicked = true;
            Click(kNeutral);
          },
          [&](S& s) { clicks.Next(s, d.moveIndex); }},
         {"a wait after the game-over display", nullptr, [](S&) { Click(kTakeBack); }},
         {"the result cleared by take back", [](S& s) { return s.result == -1; },
          [&](S&) {
            // Take back removed black's ninth stone at (7, 7). Black is to move, with four in a
            // row at row 7, columns 3–6.
            EXPECT_EQ(d.moveIndex, 8);
            EXPECT_TRUE(EngineInStep(d));
            Click(kStart);  // the start button takes a finished game back up
          }},
         {"the game running again", [](S& s) { return s.running != 0; },
          [](S&) { Click(CellPoint(7, 2)); }},  // black wins at the other end
         Finish("black's five at the other end")});
  Run(host);
  // (7, 2) next to columns 3–6 makes five again, so black wins.
  EXPECT_EQ(host.finalResult, 0);
}

TEST_F(PlayGameTest, ClocksChargeOnlyTheSideToMove) {
  // Switches to the hand-driven clock, so the clocks below move only when AdvanceClock moves them.
  PlatformTest::UseManualClock(true, 100000);
  PlayHost host;
  CChessData& d = host.chessData;
  auto running = [](S& s) { return s.running != 0; };
  auto stopped = [](S& s) { return !s.running; };
  Steps({{"the screen to open", nullptr,
          [](S&) {
            PlatformTest::AdvanceClock(5000);  // before the start nothing is charged
            Click(kStart);
          }},
         {"the game running", running,
          [&](S&) {
            // The 5 s before the start were not charged.
            EXPECT_EQ(d.sides[0].clock, 0);
            PlatformTest::AdvanceClock(1500);
          }},
         {"a wait after 1.5 s", nullptr,
          [&](S&) {
            // Black, the side to move, is charged the 1.5 s, and white nothing.
            EXPECT_EQ(d.sides[0].clock, 1500);
            EXPECT_EQ(d.sides[1].clock, 0);
            Click(CellPoint(7, 7));
          }},
         {"black's stone", [&](S&) { return d.moveIndex == 1; },
          [&](S&) {
            EXPECT_EQ(d.moves[0].clock, 1500) << "the mover's clock goes into the record";
            PlatformTest::AdvanceClock(2500);
          }},
         {"a wait after 2.5 s", nullptr,
          [&](S&) {
            EXPECT_EQ(d.sides[0].clock, 1500);
            // After black's stone, white is charged the 2.5 s and black's total stays.
            EXPECT_EQ(d.sides[1].clock, 2500);
            // Less than a second is not charged yet.
            PlatformTest::AdvanceClock(900);
          }},
         {"a wait after 0.9 s", nullptr,
          [&](S&) {
            // 900 ms more leaves white at 2500: less than a second is not charged yet.
            EXPECT_EQ(d.sides[1].clock, 2500);
            Click(kStart);  // stop
          }},
         {"the game stopped", stopped,
          [](S&) { PlatformTest::AdvanceClock(10000); }},  // a stopped game keeps both clocks
         {"a wait after 10 s stopped", nullptr,
          [&](S&) {
            // Ten seconds while stopped changed nothing.
            EXPECT_EQ(d.sides[1].clock, 2500);
            // A clock loaded from a record can stand just below the top: it stops there.
            d.sides[1].clock = INT32_MAX - 500;
            Click(kStart);
          }},
         {"the game running again", running, [](S&) { PlatformTest::AdvanceClock(1500); }},
         {"a wait after 1.5 s more", nullptr,
          [&](S&) {
            // INT32_MAX − 500 + 1500 would pass INT32_MAX, so the clock stops at INT32_MAX
            // instead.
            EXPECT_EQ(d.sides[1].clock, INT32_MAX);
            Click(kStart);  // stop
          }},
         {"the game stopped again", stopped, [this](S&) { LeaveOnce(); }}});
  // Wraps the per-round script so that each round first sets lastBlinkTick to now, which keeps the
  // blink from ever coming due.
  auto run = script;
  script = [run](S& s) {
    s.lastBlinkTick = timeGetTime();  // no blinking under the hand-driven clock
    run(s);
  };
  Run(host);
  EXPECT_TRUE(steps.Finished());
}

// The blink's loop only presents, but the pointer's moves are answered there and a press ends
// it: under the hand-driven clock the dark phase lasts until the clock moves, so each answer
// comes within it.
TEST_F(PlayGameTest, DuringTheBlinkTheCursorAndTheLightsFollowThePointerAndAPressEndsIt) {
  PlatformTest::UseManualClock(true, 100000);
  PlayHost host;
  const CChessData& d = host.chessData;
  // The shape is read from which cursor page the display points at.
  auto shape = [&](CursorShape c) { return host.directDraw.cursorPage == &host.cursorPages[c]; };
  // During the blink black's stone is off the record: the move index is 0 while moves[0] is still
  // in use.
  auto dark = [&](S& s) { return s.running && d.moveIndex == 0 && d.moves[0].used; };
  int waits = 0;
  uint32_t blinkTick = 0;
  Steps({PressStart(),
         {"the game running", [](S& s) { return s.running != 0; },
          [](S&) { Click(CellPoint(7, 7)); }},
         {"black's stone", [&](S&) { return d.moveIndex == 1; },
          [](S&) { PlatformTest::MouseMove(kNeutral.x, kNeutral.y); }},
         {"the arrow off the board", [&](S&) { return shape(CURSOR_NORMAL); },
          [](S&) { PlatformTest::AdvanceClock(5000); }},
         {"the blink's dark phase", dark,
          [&](S& s) {
            const CPoint cell = CellPoint(3, 3);
            PlatformTest::MouseMove(cell.x, cell.y);
            // The think's tick blinks too: answered inside the blink, it would blink again.
            blinkTick = s.lastBlinkTick;
            // A 10 ms board timer, due after the 10 ms advance. If it were answered inside the
            // blink, lastBlinkTick would move.
            s.SetTimer(BOARD_TIMER_ID, 10);
            PlatformTest::AdvanceClock(10);
          }},
         {"the hand over the board", [&](S&) { return shape(CURSOR_HOVER) || ++waits > 20; },
          [&](S& s) {
            EXPECT_TRUE(shape(CURSOR_HOVER)) << "the pointer's move waits for the blink's end";
            EXPECT_TRUE(dark(s));
            EXPECT_EQ(s.lastBlinkTick, blinkTick) << "a timer was answered inside the blink";
            s.KillTimer(BOARD_TIMER_ID);
            waits = 0;
            // Moves the pointer onto the start button to see whether the panel lights during the
            // blink.
            PlatformTest::MouseMove(kStart.x, kStart.y);
          }},
         {"the start button lit",
          [&](S& s) { return s.panelButtons[PANEL_START].state == BUTTON_LIT || ++waits > 20; },
          [&](S& s) {
            EXPECT_EQ(s.panelButtons[PANEL_START].state, BUTTON_LIT);
            EXPECT_TRUE(dark(s));
            waits = 0;
            // A press whose report a move's handler has read still ends the blink.
            Click(CellPoint(3, 4));
            // Reads the left button's press report, as a move handler would, while the blink is
            // still on.
            GetAsyncKeyState(VK_LBUTTON);
          }},
         {"white's stone", [&](S&) { return d.moveIndex == 2 || ++waits > 20; },
          [&](S&) {
            EXPECT_EQ(d.moveIndex, 2) << "the press waits for the blink's end";
            Click(kStart);
          }},
         {"the game stopped", [](S& s) { return !s.running; }, [this](S&) { LeaveOnce(); }}});
  Run(host);
  EXPECT_TRUE(steps.Finished());
}

TEST_F(PlayGameTest, SavedGameLoadsAndReplaysWithTheEngineInStep) {
  // The file the save is expected to write; its size is checked after the run.
  const std::string path = dir + "/game.SAV";
  EngineHost::ChooseFile = [](bool forOpen, const char*, std::string& p) {
    p = forOpen ? "game.SAV" : "game";  // the ".SAV" is added on save
    return true;
  };
  PlayHost host;
  CellClicker clicks;
  clicks.cells = {CellPoint(7, 7), CellPoint(6, 8), CellPoint(8, 6), CellPoint(5, 9)};
  std::vector<uint8_t> boardBefore;
  CChessData& d = host.chessData;
  Steps({PressStart(),
         {"four stones", [&](S&) { return d.moveIndex == 4; }, [](S&) { Click(kStart); },
          [&](S& s) { clicks.Next(s, d.moveIndex); }},
         {"the game stopped", [](S& s) { return !s.running; },
          [&](S&) {
            // Snapshot of the whole board array, border included, to compare after loading.
            boardBefore.assign(d.board, d.board + BOARD_BYTES);
            Click(kSave);
            Click(kNewGame);
          }},
         {"the board cleared", [&](S&) { return d.moveIndex == 0; },
          [&](S&) {
            EXPECT_EQ(StonesOnBoard(d), 0);
            Click(kLoad);
          }},
         {"the saved game loaded", [&](S&) { return d.moveIndex == 4; },
          [&](S&) {
            EXPECT_EQ(std::vector<uint8_t>(d.board, d.board + BOARD_BYTES), boardBefore);
            EXPECT_TRUE(EngineInStep(d));
            LeaveOnce();
          }}});
  Run(host);
  EXPECT_TRUE(steps.Finished());
  std::ifstream f(path, std::ios::binary | std::ios::ate);
  // The saved file is exactly SAVE_FILE_BYTES long.
  EXPECT_EQ(int(f.tellg()), SAVE_FILE_BYTES);
}

// Builds a save file with the records at the front and zeros after them, up to SAVE_FILE_BYTES.
void WriteSave(const std::string& path, const std::vector<MoveRecord>& records) {
  std::vector<uint8_t> bytes(SAVE_FILE_BYTES, 0);
  std::memcpy(bytes.data(), records.data(), records.size() * sizeof(MoveRecord));
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

TEST_F(PlayGameTest, DamagedSaveFilesNeverCorruptTheBoard) {
  // static so that the ChooseFile lambda, which captures nothing, can read the name each load step
  // sets.
  static std::string chosen;
  EngineHost::ChooseFile = [](bool, const char*, std::string& p) {
    p = chosen;
    return true;
  };
  // Each file has three good stones before its fault.
  const std::vector<MoveRecord> good = {
      {1, 100, CellAt(7, 7)}, {1, 200, CellAt(7, 8)}, {1, 300, CellAt(8, 8)}};
  std::vector<std::vector<MoveRecord>> files;
  // The faults: cell 0, a cell far outside the board, column 15 just past the playing area, a
  // negative cell, and a repeat of the occupied (7, 7). A further legal stone follows each fault.
  for (int bad : {0, 9999, CellAt(3, 15), -5, CellAt(7, 7)}) {
    files.push_back(good);
    files.back().push_back({1, 400, bad});
    files.back().push_back({1, 500, CellAt(1, 1)});
  }
  for (size_t i = 0; i < files.size(); ++i)
    WriteSave(dir + "/bad" + std::to_string(i) + ".SAV", files[i]);
  // A short file after a longer game: only its own stones.
  WriteSave(dir + "/short.SAV", {good[0]});

  PlayHost host;
  std::vector<int> replayed;
  CChessData& d = host.chessData;
  auto empty = [&](S&) { return d.moveIndex == 0; };
  std::vector<PlayStep> list;
  for (size_t i = 0; i <= files.size(); ++i) {
    const std::string name = i < files.size() ? "bad" + std::to_string(i) + ".SAV" : "short.SAV";
    // From an empty board, names this file for the dialog and presses load.
    list.push_back({"an empty board", empty, [=](S&) {
                      chosen = name;
                      Click(kLoad);
                    }});
    // The load ran in the step that dispatched its release.
    list.push_back({name + " loaded", [&](S& s) { return !s.busy && d.moveIndex != 0; },
                    [&](S&) {
                      replayed.push_back(d.moveIndex);
                      EXPECT_TRUE(EngineInStep(d));
                      // The board and the record must agree, and every cell outside the 15 × 15
                      // area must still hold the border code.
                      EXPECT_EQ(StonesOnBoard(d), d.moveIndex);
                      for (int k = 0; k < BOARD_BYTES; ++k) {
                        const bool playing = k >= 128 && k < 128 + 15 * 32 && (k & 31) < 15;
                        if (!playing) {
                          EXPECT_EQ(d.board[k], CELL_BORDER) << k;
                        }
                      }
                      // New game clears the board for the next file.
                      Click(kNewGame);
                    }});
  }
  list.push_back({"an empty board at the end", empty, [this](S&) { LeaveOnce(); }});
  Steps(std::move(list));
  Run(host);
  // Each damaged file stops at its fault after three stones, so the stone past the fault is never
  // placed. The short file gives 1.
  EXPECT_EQ(replayed, (std::vector<int>{3, 3, 3, 3, 3, 1}));
}

TEST_F(PlayGameTest, KindsPortraitsAndSlidersFollowThePanel) {
  PlayHost host;
  CChessData& d = host.chessData;
  Steps({{"the screen to open", nullptr,
          [](S&) { Click(kKindBlack); }},  // human -> roster opponent 0
         {"black a roster opponent", [&](S&) { return d.sides[0].kind == PLAYER_ROSTER; },
          [&](S&) {
            EXPECT_EQ(d.sides[0].rosterId, 0);
            EXPECT_STREQ(d.sides[0].name, host.roster[0].name);
            EXPECT_EQ(d.sides[0].stoneCode, CELL_BLACK);
            Click(kPortraitBlack);  // the next in the stepping order is 3
          }},
         {"roster opponent 3 on black", [&](S&) { return d.sides[0].rosterId == 3; },
          [&](S&) {
            EXPECT_EQ(d.sides[0].level, host.roster[3].level);
            EXPECT_EQ(d.sides[0].style, host.roster[3].style);
            // A slider press on a roster side moves nothing.
            Click(CPoint(160, 76));
          }},
         {"a wait after the slider press", nullptr,
          [&](S&) {
            EXPECT_EQ(d.sides[0].style, host.roster[3].style);
            Click(kKindBlack);  // -> computer, level 0, style 0
          }},
         {"black the computer", [&](S&) { return d.sides[0].kind == PLAYER_COMPUTER; },
          [&](S&) {
            EXPECT_EQ(d.sides[0].level, 0);
            EXPECT_EQ(d.sides[0].style, 0);
            // A click on the track sets the value; beyond the track it clamps to 8.
            Click(CPoint(94 + 40, 123));
          }},
         {"the level set by the track click", [&](S&) { return d.sides[0].level == 40 * 8 / 65; },
          [](S& s) {
            // The level track starts at x = 94 and spans 65 pixels for values 0–8. A click 40
            // pixels in gives 40 × 8 / 65 = 4, and the knob sits at 94 + 4 × 65 / 8 = 126.
            EXPECT_EQ(s.sliders[1].dest.left, 94 + (40 * 8 / 65) * 65 / 8);
            // Presses on the style slider at y = 76 and holds the button, starting a drag.
            PlatformTest::MouseButton(VK_LBUTTON, true, 100, 76);
          }},
         // Inside the drag: the pointer runs past the end of the track, then lets go.
         {"the style slider dragged", [](S& s) { return s.sliders[0].state == 1; },
          [](S&) { PlatformTest::MouseMove(300, 76); }},
         {"the slider at the end of its track",
          [](S& s) { return s.sliders[0].dest.left == 94 + 65; },
          [](S&) { PlatformTest::MouseButton(VK_LBUTTON, false, 300, 76); }},
         {"style 8", [&](S&) { return d.sides[0].style == 8; }, [](S&) { Click(kSwap); }},
         {"the computer on white after the swap",
          [&](S&) { return d.sides[1].kind == PLAYER_COMPUTER; },
          [&](S&) {
            EXPECT_EQ(d.sides[1].style, 8) << "the settings travel with the side";
            EXPECT_EQ(d.sides[1].stoneCode, CELL_WHITE);
            // The swap leaves black a human named PLAYER 1.
            EXPECT_STREQ(d.sides[0].name, "PLAYER 1");
            EXPECT_EQ(d.sides[0].kind, PLAYER_HUMAN);
            Click(kKindBlack);
          }},
         {"black a roster opponent again", [&](S&) { return d.sides[0].kind == PLAYER_ROSTER; },
          [this](S&) { LeaveOnce(); }}});
  Run(host);
  EXPECT_TRUE(steps.Finished());
  // The roster stepping order has 30 entries, and the one after opponent 25 wraps round to
  // opponent 0.
  EXPECT_EQ(CDlgChessAc::RosterOrderAt((CDlgChessAc::RosterOrderIndex(25) + 1) % 30), 0);
  // An id not in the order maps to index 0.
  EXPECT_EQ(CDlgChessAc::RosterOrderIndex(99), 0);
}

TEST_F(PlayGameTest, EditingButtonsDoNothingOutsideTheFreeGame) {
  PlayHost host;
  // Ladder mode instead of the free game.
  host.mode = GAME_LADDER;
  PlayerRecord opponent{};
  CChessData& d = host.chessData;
  Steps({{"the screen to open", nullptr,
          [&](S&) {
            // Copies white's record so that its name can be checked after the presses.
            opponent = d.sides[1];
            Click(kKindBlack);
            Click(kSwap);
          }},
         {"the presses handled", nullptr, nullptr},
         {"a wait after the presses", nullptr, [&](S&) {
            // Neither the kind button nor swap changed either side.
            EXPECT_EQ(d.sides[0].kind, PLAYER_HUMAN);
            EXPECT_STREQ(d.sides[1].name, opponent.name);
            LeaveOnce();
          }}});
  Run(host);
  // The game was never started, so there is no result.
  EXPECT_EQ(host.finalResult, -1);
}

TEST_F(PlayGameTest, HiddenPhraseMakesTheComputerPlayRandomCells) {
  PlayHost host;
  PlayerRecord strong = ComputerSide(8);
  host.white = &strong;
  CellClicker clicks;
  // Black's cells sit at even indices. The empty CPoint() entries stand for white's turns, which
  // the computer plays.
  clicks.cells = {CellPoint(0, 0), CPoint(), CellPoint(0, 1), CPoint(), CellPoint(1, 0)};
  std::vector<int> answers;
  CChessData& d = host.chessData;
  Steps({{"the screen to open", nullptr,
          [](S&) {
            PlatformTest::TypeText("xx");  // off a block boundary the phrase is not seen
            PlatformTest::TypeText("Blue Kite Up");
          }},
         {"the phrase off the boundary typed", nullptr,
          [](S& s) {
            // The first phrase, two characters off the boundary, must not switch the mode on.
            if (s.HiddenMode) ADD_FAILURE() << "phrase off the boundary counted";
            PlatformTest::TypeText("0123456789");  // completes the block
            PlatformTest::TypeText("Blue Kite Up");
          }},
         {"the hidden mode", [](S& s) { return s.HiddenMode != 0; }, [](S&) { Click(kStart); }},
         {"six stones", [&](S&) { return d.moveIndex >= 6; }, [](S&) { Click(kStart); },
          [&](S& s) { clicks.Next(s, d.moveIndex); }},
         {"the game stopped", [](S& s) { return !s.running; },
          [&](S&) {
            EXPECT_TRUE(EngineInStep(d));
            // White's three answers, at move indices 1, 3 and 5.
            for (int i = 1; i < 6; i += 2) answers.push_back(d.moves[i].cell);
            LeaveOnce();
          }}});
  Run(host);
  EXPECT_TRUE(steps.Finished());
  ASSERT_EQ(answers.size(), 3u);
  // A search answers next to the stones in the corner; random cells do not stay there.
  int far = 0;
  for (int cell : answers) {
    // Cell to row and column: cell = 128 + 32 × row + column.
    const int r = (cell - 128) / 32, c = (cell - 128) % 32;
    // A search keeps near black's stones in rows and columns 0–3. At least one answer outside that
    // area shows random play.
    if (r > 3 || c > 3) ++far;
  }
  EXPECT_GT(far, 0);
}

TEST_F(PlayGameTest, StartOnAFullBoardIsADraw) {
  // Stripes two wide in every direction: no five anywhere, 113 black and 112 white stones.
  std::vector<int> blacks, whites;
  for (int r = 0; r < 15; ++r)
    for (int c = 0; c < 15; ++c) ((c + 2 * r) % 4 < 2 ? blacks : whites).push_back(CellAt(r, c));
  // 225 cells split into 113 black and 112 white, matching the alternating records: even indices
  // take blacks[i / 2], odd ones whites[i / 2].
  ASSERT_EQ(blacks.size(), 113u);
  std::vector<MoveRecord> records;
  for (size_t i = 0; i < 225; ++i)
    records.push_back({1, int32_t(i * 10), i % 2 == 0 ? blacks[i / 2] : whites[i / 2]});
  std::vector<uint8_t> bytes(SAVE_FILE_BYTES);
  std::memcpy(bytes.data(), records.data(), bytes.size());
  std::ofstream("full.SAV", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), SAVE_FILE_BYTES);
  EngineHost::ChooseFile = [](bool, const char*, std::string& p) {
    p = "full.SAV";
    return true;
  };
  PlayHost host;
  // After 225 moves the next index is odd, so white, the computer, is to move on a full board.
  PlayerRecord computer = ComputerSide(0);
  host.white = &computer;
  CChessData& d = host.chessData;
  Steps({{"the screen to open", nullptr, [](S&) { Click(kLoad); }},
         {"the full board loaded", [&](S&) { return d.moveIndex == 225; },
          [&](S&) {
            EXPECT_TRUE(EngineInStep(d));
            Click(kStart);
          }},
         {"a result", [](S& s) { return s.result != -1; },
          [&](S& s) {
            // Start on the full board gives result 2, a draw, without placing a stone.
            EXPECT_EQ(s.result, 2);
            EXPECT_EQ(s.running, 0);
            EXPECT_EQ(d.moveIndex, 225);
            LeaveOnce();
          }}});
  Run(host);
  EXPECT_EQ(host.finalResult, 2);
}

}  // namespace
