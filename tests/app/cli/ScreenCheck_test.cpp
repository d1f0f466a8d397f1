// The layout faults of a screen, on tables of rectangles: which overlaps count and which are
// containment, and which texts do not fit.
#include "app/cli/ScreenCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using tessera::ScreenCheck;
using tessera::ScreenElement;
using Kind = ScreenElement::Kind;

namespace {

// Takes a position and a size but stores two corners: box(150, 20, 200, 50) spans (150, 20) to
// (350, 70). Read the tables below as x, y, width, height.
te::UiRect box(float x, float y, float w, float h) {
    return {{x, y}, {x + w, y + h}};
}

// container is the index, within the same screen vector, of the element that holds this one, and
// -1 means nothing does. Adding a row in the middle of a table therefore shifts the indices of the
// rows after it. Only texts carry text, which is why a text shows up twice in an expected message,
// as in text Coins "Coins".
ScreenElement el(Kind k, const char* name, te::UiRect r, int container = -1, bool fits = true) {
    ScreenElement e;
    e.kind = k;
    e.name = name;
    e.text = k == Kind::Text ? name : "";
    e.rect = e.ink = r;
    e.container = container;
    e.fits = fits;
    return e;
}

// The flag separates a dialog's window from a full-screen one: a text held by a panel may lie over
// the board, while a text with no container may not.
ScreenElement panel(const char* name, te::UiRect r) {
    ScreenElement e = el(Kind::Window, name, r);
    e.panel = true;
    return e;
}

// Keeps the box and the letters apart. 振動 has a box 220 wide but ink only 68 wide, and a
// strike-through is measured against the ink.
ScreenElement label(const char* text, te::UiRect r, te::UiRect ink) {
    ScreenElement e = el(Kind::Text, text, r);
    e.ink = ink;
    return e;
}

// labelIndex points at the struck text in the same vector. It is separate from container, which
// stays -1 here.
ScreenElement strike(const char* name, te::UiRect r, int labelIndex) {
    ScreenElement e = el(Kind::Line, name, r);
    e.label = labelIndex;
    return e;
}

}  // namespace

// The depth of the overlap decides. Boxes sharing x from 9 to 10 do not count, while the sliver
// sharing x from 8 to 10 over the full height does, so the limit lies between one and two pixels.
TEST(ScreenCheck, OverlapNeedsMoreThanTouchingEdges) {
    struct Case {
        const char* name;
        te::UiRect a, b;
        bool overlap;
    } cases[] = {
        {"apart", box(0, 0, 10, 10), box(20, 0, 10, 10), false},
        {"edges touch", box(0, 0, 10, 10), box(10, 0, 10, 10), false},
        {"one pixel in is rounding", box(0, 0, 10, 10), box(9, 0, 10, 10), false},
        {"crossing", box(0, 0, 10, 10), box(5, 5, 10, 10), true},
        {"one inside the other", box(0, 0, 100, 100), box(40, 40, 10, 10), true},
        {"a thin sliver each way", box(0, 0, 10, 10), box(8, -5, 10, 20), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ScreenCheck::overlap(c.a, c.b), c.overlap);
        // The answer must not depend on which rectangle comes first, so each pair is also tried
        // swapped.
        EXPECT_EQ(ScreenCheck::overlap(c.b, c.a), c.overlap);
    }
}

TEST(ScreenCheck, NamesEachFaultOnceAndNothingOnACleanScreen) {
    struct Case {
        const char* name;
        // Rows refer to each other by position, counted from 0. In the strike-through case both
        // lines name row 0, whose ink runs from x 80 to 148: the line from 77 to 151 passes, while
        // the one from 77 to 243 is reported although it stays inside the label's box.
        std::vector<ScreenElement> screen;
        // One element can earn several faults: the long label ends at x 270, past its button's
        // edge at 200 and into the neighbour that starts at 220, so both are expected.
        std::vector<std::string> faults;
    } cases[] = {
        {"a window with a card, a button and its label, a title",
         {el(Kind::Window, "W", box(0, 0, 540, 960)), el(Kind::Card, "card", box(40, 300, 460, 400), 0),
          el(Kind::Button, "ok", box(170, 600, 200, 80), 1), el(Kind::Text, "OK", box(180, 610, 180, 60), 2),
          el(Kind::Text, "Title", box(60, 320, 420, 60), 1)},
         {}},
        {"two labels on one another",
         {el(Kind::Text, "Level 1", box(0, 0, 200, 50)), el(Kind::Text, "Coins", box(150, 20, 200, 50))},
         {"texts overlap: text Level 1 \"Level 1\" / text Coins \"Coins\""}},
        {"two buttons side by side too close",
         {el(Kind::Button, "a", box(0, 0, 200, 80)), el(Kind::Button, "b", box(190, 0, 200, 80))},
         {"overlap: button a / button b"}},
        {"a label out of its button over a neighbour",
         {el(Kind::Button, "a", box(0, 0, 200, 80)), el(Kind::Text, "Long text", box(10, 10, 260, 60), 0),
          el(Kind::Button, "b", box(220, 0, 200, 80))},
         {"sticks out of its button a: text Long text \"Long text\"",
          "overlap: text Long text \"Long text\" / button b"}},
        {"a text too big for its box",
         {el(Kind::Text, "Einstellungen", box(0, 0, 100, 40), -1, false)},
         {"does not fit its box: text Einstellungen \"Einstellungen\""}},
        {"windows stack over one another",
         {el(Kind::Window, "A", box(0, 0, 540, 960)), el(Kind::Window, "B", box(0, 0, 540, 960))},
         {}},
        {"loose texts and buttons keep off the board; cards and what they carry may cover it",
         {el(Kind::Board, "board", box(60, 370, 420, 230)), el(Kind::Text, "HOLD", box(20, 560, 500, 50)),
          el(Kind::Button, "gift", box(340, 320, 120, 120)), el(Kind::Text, "1", box(350, 330, 30, 30), 2),
          el(Kind::Card, "card", box(40, 450, 460, 100)), el(Kind::Text, "NEXT", box(100, 460, 200, 40), 4)},
         {"over the board: text HOLD \"HOLD\"", "over the board: button gift"}},
        {"a dialog's panel carries its texts over the board",
         {el(Kind::Board, "board", box(60, 370, 420, 230)), panel("Alert", box(100, 400, 340, 150)),
          el(Kind::Text, "Sorry", box(120, 410, 300, 40), 1)},
         {}},
        {"a strike-through as long as its label's letters, and one left at its English length",
         {label("振動", box(80, 430, 220, 60), box(80, 443, 68, 34)),
          strike("OffLine", box(77, 458, 74, 4), 0), strike("OffLine2", box(77, 470, 166, 4), 0)},
         {"strike-through does not span its label: line OffLine2 / text 振動 \"振動\""}},
        {"cards of two windows that overlap",
         {el(Kind::Window, "A", box(0, 0, 540, 960)), el(Kind::Card, "a", box(0, 0, 300, 300), 0),
          el(Kind::Window, "B", box(0, 0, 540, 960)), el(Kind::Card, "b", box(200, 200, 300, 300), 2)},
         {"overlap: card a / card b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> got = ScreenCheck::violations(c.screen);
        // Sorting both sides leaves the order of the faults open. The comparison still covers the
        // number of entries, so a fault reported twice fails the case.
        std::sort(got.begin(), got.end());
        std::vector<std::string> want = c.faults;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want);
    }
}
