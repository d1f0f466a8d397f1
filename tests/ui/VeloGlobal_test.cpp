/*
 * Covers the static helpers of VeloGlobal: number and colour text, colour arithmetic, shuffling
 * and safe handling of scene objects. The text helpers run over tables whose rows give an input
 * and the exact result expected. The shuffle test needs a live scene for its random generator, and
 * the object test needs a runner, because destruction takes effect only when a frame ends.
 */
#include "ui/VeloGlobal.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/SceneRunner.h"

using namespace tessera;

namespace {

// One input with the text expected from both formatters: the first keeps two decimals once a
// suffix is used, the second drops trailing zeros, so 1.50k becomes 1.5k and 1.00k becomes 1k.
struct FormatCase {
    double value;
    const char* twoDecimals;
    const char* trimmed;
};

TEST(VeloGlobal, FormatNumberTable) {
    // The suffix follows the power of 1000. Power 13 (5e39) is the first with two letters, aa, and
    // 14 gives ab. After 26 of these the first letter moves on, so power 13 + 26 = 39 gives ba.
    // Values below 1 all read 0, negative ones included.
    const FormatCase cases[] = {
        {0.5, "0", "0"},
        {-20, "0", "0"},
        {1, "1", "1"},
        {999, "999", "999"},
        {999.4, "999", "999"},
        {1000, "1.00k", "1k"},
        {1500, "1.50k", "1.5k"},
        {2000, "2.00k", "2k"},
        {2125, "2.12k", "2.12k"},  // a half hundredth goes to the even neighbour
        {2375, "2.38k", "2.38k"},  // and here upwards
        {1234567, "1.23m", "1.23m"},
        {1e6, "1.00m", "1m"},  // exact powers of 1000 take their own suffix
        {1e9, "1.00b", "1b"},
        {3.5e36, "3.50u", "3.5u"},
        {5e39, "5.00aa", "5aa"},
        {2e42, "2.00ab", "2ab"},
        {3e117, "3.00ba", "3ba"},  // k = 39: second run of letters
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(VeloGlobal::FormatNumber(c.value), c.twoDecimals);
        EXPECT_EQ(VeloGlobal::FormatNumber_Without_Decimal_Zero(c.value), c.trimmed);
    }
}

TEST(VeloGlobal, FormatNumberOfNonFiniteIsZero) {
    // Dividing infinity by 1000 leaves it infinite, and NaN fails every ordered comparison, so
    // neither could settle on a suffix.
    EXPECT_EQ(VeloGlobal::FormatNumber(std::numeric_limits<double>::quiet_NaN()), "0");
    EXPECT_EQ(VeloGlobal::FormatNumber(std::numeric_limits<double>::infinity()), "0");
}

TEST(VeloGlobal, HexToColor) {
    // Six digits mean an opaque colour, and eight carry alpha in the last pair. Both letter cases
    // are accepted. In the second row hex 78 is 120, which checks the division by 255 against
    // plain arithmetic.
    struct Case {
        const char* hex;
        te::Color want;
    } cases[] = {
        {"5b5b5b", te::Color::FromBytes(0x5b, 0x5b, 0x5b, 255)},
        {"787878FF", te::Color(120 / 255.0f, 120 / 255.0f, 120 / 255.0f, 1)},
        {"D5A763FF", te::Color::FromBytes(0xD5, 0xA7, 0x63, 0xFF)},
        {"e8e8e880", te::Color::FromBytes(0xE8, 0xE8, 0xE8, 0x80)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hex);
        EXPECT_EQ(VeloGlobal::HexToColor(c.hex), c.want);
        // The round trip compares colours and not text, as one colour can be spelt with or without
        // alpha and in either letter case.
        EXPECT_EQ(VeloGlobal::HexToColor(VeloGlobal::ColorToHex(c.want)), c.want);
    }
}

TEST(VeloGlobal, ColourArithmetic) {
    const te::Color c(0.5f, 0.9f, 0.0f, 0.3f);
    // Each channel is multiplied by 1.2: 0.5 gives 0.6, while 0.9 would give 1.08 and stops at 1.
    const te::Color bright = VeloGlobal::Color_DarkenLight(c, 1.2f);
    EXPECT_FLOAT_EQ(bright.r, 0.6f);
    EXPECT_FLOAT_EQ(bright.g, 1.0f);  // capped
    EXPECT_FLOAT_EQ(bright.b, 0.0f);
    EXPECT_FLOAT_EQ(bright.a, 0.3f);  // alpha untouched
    EXPECT_EQ(VeloGlobal::Color_ChangeAlpha(c, 1.0f), te::Color(0.5f, 0.9f, 0.0f, 1.0f));
}

TEST(VeloGlobal, ShuffleKeepsItemsAndShortLists) {
    te::Scene scene;
    // Shuffle is given only the list and takes its numbers from this scene's generator, so the
    // scene must exist first. The fixed seed makes each run repeat the same order.
    scene.random().initState(7);
    std::vector<int> none, one{42};
    EXPECT_TRUE(VeloGlobal::Shuffle(none).empty());
    EXPECT_EQ(VeloGlobal::Shuffle(one), std::vector<int>{42});

    std::vector<int> list{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const auto before = scene.random().state();
    std::vector<int>& out = VeloGlobal::Shuffle(list);
    // The list is shuffled in place and the same object is returned, so the caller's own order is
    // lost.
    EXPECT_EQ(&out, &list);
    EXPECT_NE(scene.random().state(), before);  // draws from the shared generator
    std::vector<int> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_NE(list, sorted);  // ten items left in order by a shuffle: 1 in 3.6 million
}

TEST(VeloGlobal, CustomActiveAndDestroyChildren) {
    te::SceneRunner runner;
    te::Scene& scene = runner.scene();
    VeloGlobal::CustomActive(nullptr, false);  // ignored
    VeloGlobal::DestroyChildren(nullptr);
    auto& parent = scene.createObject("parent");
    auto& a = scene.createObject("a", &parent.transform());
    scene.createObject("b", &parent.transform());
    auto& grandchild = scene.createObject("g", &a.transform());
    // A Ref turns false once its object is destroyed, which shows below that the grandchild went
    // together with its parent.
    te::Ref<te::GameObject> g(&grandchild);
    VeloGlobal::CustomActive(&a, false);
    EXPECT_FALSE(a.activeSelf());
    VeloGlobal::DestroyChildren(&parent);
    VeloGlobal::DestroyChildren(&parent);           // twice in one frame, as two rebuilds do
    EXPECT_EQ(parent.transform().childCount(), 2);  // still there until the end of the frame
    runner.step();
    EXPECT_EQ(parent.transform().childCount(), 0);
    EXPECT_FALSE(g);
}

}  // namespace
