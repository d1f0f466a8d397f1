/*
 * Checks the size and place that ApplyBoundary gives to four walls around a board centred on the
 * origin, and that the editor command works from the component's own fields. Walls builds a new
 * root with four children for each case, so nothing carries over from the case before. The walls
 * are compared in local space, because the root itself is scaled in y by the cell size.
 */
#include "level/boundary.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

using namespace tessera;

namespace {

using te::Vector3;

struct Walls {
    te::Scene scene;
    // The order of these members matters: root needs scene, b needs root, and they are initialised
    // as declared.
    te::GameObject& root = scene.createObject("boundary");
    boundary& b = root.addComponent<boundary>();
    te::GameObject* piece[4];
    Walls() {
        const char* names[] = {"left", "right", "top", "bottom"};
        for (int i = 0; i < 4; ++i) piece[i] = &scene.createObject(names[i], &root.transform());
        b.leftObj = piece[0];
        b.rightObj = piece[1];
        b.topObj = piece[2];
        b.bottomObj = piece[3];
    }
};

// Walls are two cells thick, and the top and bottom ones also span both side walls. With cells of
// 0.5 an 8 x 4 board measures 4 x 2, so the sides stand at x = -2 and 2 and the top wall is 4 + 2
// * 1 = 6 wide.
TEST(boundary, WallsFitTheBoard) {
    struct Case {
        const char* name;
        float w, h, s;
        bool inner;
        Vector3 scale[4], pos[4];
    } cases[] = {
        {"12 x 16",
         12,
         16,
         1,
         false,
         {{2, 1, 16}, {2, 1, 16}, {16, 1, 2}, {16, 1, 2}},
         {{-6, 0, 0}, {6, 0, 0}, {0, 0, 8}, {0, 0, -8}}},
        {"0 x 0: no enclosure",
         0,
         0,
         1,
         false,
         {{2, 1, 0}, {2, 1, 0}, {4, 1, 2}, {4, 1, 2}},
         {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        {"cells of 0.5",
         8,
         4,
         0.5f,
         false,
         {{1, 1, 2}, {1, 1, 2}, {6, 1, 1}, {6, 1, 1}},
         {{-2, 0, 0}, {2, 0, 0}, {0, 0, 1}, {0, 0, -1}}},
        {"inner mode keeps positions",
         12,
         16,
         1,
         true,
         {{-4, 1, 16}, {-4, 1, 16}, {4, 1, -6}, {4, 1, -6}},
         {{-6, 0, 0}, {6, 0, 0}, {0, 0, 8}, {0, 0, -8}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Walls w;
        w.b.isInnerMode = c.inner;
        w.b.ApplyBoundary(c.w, c.h, c.s);
        EXPECT_EQ(w.root.transform().localScale(), Vector3(1, c.s, 1));
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(w.piece[i]->transform().localScale(), c.scale[i]);
            EXPECT_EQ(w.piece[i]->transform().localPosition(), c.pos[i]);
        }
    }
}

TEST(boundary, EditorCommandUsesItsOwnBoardAndMissingPiecesAreSkipped) {
    Walls w;
    w.b.grid_width = 4;
    w.b.grid_height = 2;
    // The right wall is detached but still exists, so its untouched scale of 1 shows that it was
    // skipped.
    w.b.rightObj = nullptr;
    w.b.ApplyBoundary_Editor();
    EXPECT_EQ(w.piece[0]->transform().localPosition(), Vector3(-2, 0, 0));
    EXPECT_EQ(w.piece[1]->transform().localScale(), Vector3(1, 1, 1));
}

}  // namespace
