// The collection's pictures come after the first frame, a few a frame, all at once when asked; one
// of the second download waits for its file, a missing one is said and its image stays hidden.
#include "app/scene/TilePictures.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneRunner.h"
#include "engine/render/Png.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/WidgetBuilder.h"
#include "support/TempDir.h"

using tessera::TilePictures;

namespace {

struct Fixture {
    te::testing::TempDir dir;
    te::SceneRunner runner{1.0f / 60};
    TilePictures* pictures = nullptr;
    std::vector<te::Image*> images;

    Fixture(int count, te::LateFiles late) {
        std::filesystem::create_directories(dir / "pics");
        te::GameObject& go = runner.scene().createObject("TilePictures");
        pictures = &go.addComponent<TilePictures>();
        pictures->setSource(dir.str(), std::move(late));
        te::GameObject& canvas = runner.scene().createObject("canvas");
        for (int i = 0; i < count; ++i) {
            te::Image& img = te::WidgetBuilder::image(canvas, nullptr, te::Color::white(), false);
            images.push_back(&img);
        }
    }
    void writePicture(int i) {
        te::Picture p(4, 3);
        for (size_t k = 0; k < p.pixels.size(); ++k) p.pixels[k] = static_cast<uint8_t>(k * 7 + i);
        ASSERT_TRUE(te::Png::write((dir / file(i)).string(), p, false));
    }
    static std::string file(int i) { return "pics/p" + std::to_string(i) + ".png"; }
    int shown() const {
        int n = 0;
        for (const te::Image* img : images) n += img->sprite && img->enabled();
        return n;
    }
};

}  // namespace

TEST(TilePictures, ComeAFewAFrameAfterTheFirstAndAllWhenAWindowOpens) {
    Fixture f(5, {});
    for (int i = 0; i < 5; ++i) f.writePicture(i);
    for (int i = 0; i < 4; ++i) f.pictures->add(*f.images[i], Fixture::file(i));
    f.pictures->add(*f.images[4], Fixture::file(4), true);               // the menu's, first
    for (const te::Image* img : f.images) EXPECT_FALSE(img->enabled());  // no white boxes meanwhile

    f.runner.step();
    EXPECT_EQ(f.shown(), 0);  // the first frame decodes nothing
    f.runner.step();
    EXPECT_EQ(f.shown(), 2);
    EXPECT_TRUE(f.images[4]->sprite);
    EXPECT_EQ(f.images[4]->sprite->width(), 4);
    f.pictures->loadAll();
    EXPECT_EQ(f.shown(), 5);
    EXPECT_EQ(f.pictures->pending(), 0u);
    // One picture shown twice is one sprite.
    f.pictures->add(*f.images[0], Fixture::file(4));
    f.pictures->loadAll();
    EXPECT_EQ(f.images[0]->sprite, f.images[4]->sprite);
}

TEST(TilePictures, ALatePictureWaitsForItsFileAndAMissingOneStaysHidden) {
    Fixture f(2, te::LateFiles::of({Fixture::file(0)}));
    f.pictures->add(*f.images[0], Fixture::file(0));
    f.pictures->add(*f.images[1], Fixture::file(1));
    f.runner.runFor(0.5f);
    EXPECT_EQ(f.shown(), 0);
    EXPECT_EQ(f.pictures->pending(), 2u);  // the late one holds the other behind it

    f.writePicture(0);
    te::LogCapture logs;
    f.runner.step();
    EXPECT_TRUE(f.images[0]->sprite && f.images[0]->enabled());
    EXPECT_FALSE(f.images[1]->enabled());
    EXPECT_TRUE(logs.contains("no picture pics/p1.png"));
    EXPECT_EQ(f.pictures->pending(), 0u);
}
