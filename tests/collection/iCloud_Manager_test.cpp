#include "collection/iCloud_Manager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "CollectionGame.h"
#include "app/scene/Toast.h"
#include "engine/platform/local/CloudFolder.h"
#include "engine/storage/CheckedPrefs.h"
#include "ui/Velo_Events.h"

using namespace tessera;

using namespace collection_test;

TEST(iCloud_Manager, WithoutAStoreWritesAreDroppedAndEveryReadIsZero) {
    Fresh f;
    Game g(f.data.str());
    ASSERT_TRUE(g.ok());
    iCloud_Manager& cloud = *g.c().cloud;
    cloud.Write_iCloud_Key("ScS3", "1");
    EXPECT_EQ(cloud.ReadCharacterKey("ScS3"), 0);
    EXPECT_EQ(cloud.ReadKey_Integer("ScS3"), 0);
    EXPECT_EQ(cloud.ReadKey_Float("ScS3"), 0.0f);
    // Saving unlocked vehicles leaves only the stored settings behind; merging changes nothing.
    g.carousel().UnlockCharacter(9);
    const std::vector<int> before = g.carousel().ScS;
    g.carousel().Load_iCloud_Progress();
    EXPECT_EQ(g.carousel().ScS, before);
    EXPECT_TRUE(std::filesystem::is_empty(f.data.path()));
    // With no cloud folder there is nothing to restore from: the settings offer no button.
    EXPECT_EQ(g.c().restoreButton.get(), nullptr);
    EXPECT_EQ(g.scene->findAny("restoreButton"), nullptr);
}

TEST(iCloud_Manager, TwoDataFoldersSharingACloudFolderExchangeUnlocksThroughRestore) {
    te::testing::TempDir cloudDir, other;
    Fresh a;
    {
        Game g(a.data.str(), cloudDir.str());
        ASSERT_TRUE(g.ok());
        g.carousel().UnlockCharacter(9);
        g.tiles().UnlockCharacter(12);
        g.carousel().Write_Achievement_Data();
    }
    const auto stored = te::CloudFolder(cloudDir.str()).readAll();
    EXPECT_EQ(stored.at("ScS9"), "1");
    EXPECT_EQ(stored.at("ScS12"), "1");
    EXPECT_EQ(stored.count("ScS4"), 0u) << "only unlocked flags are mirrored";
    // The second installation: its own (empty) stored settings, the same cloud folder.
    te::PlayerPrefs::deleteAll();
    Game g(other.str(), cloudDir.str());
    ASSERT_TRUE(g.ok());
    EXPECT_EQ(g.carousel().ScS[9], 0);
    const auto cloudBefore = std::filesystem::last_write_time(cloudDir / te::CloudFolder::kFileName);
    // The settings window's "Restore progress".
    Velo_Events* settings = g.refs.collection->restoreButton->gameObject().getComponentInParent<Velo_Events>();
    ASSERT_NE(settings, nullptr);
    settings->gameObject().setActive(true);
    g.runner->runFor(0.6f);
    te::GameObject* holder = g.scene->findAny("toastHolder");
    ASSERT_NE(holder, nullptr);
    const Toast& toast = *holder->getComponent<Toast>();
    g.tap(*g.refs.collection->restoreButton);
    EXPECT_TRUE(toast.shown());
    EXPECT_EQ(toast.text(), "2 vehicles restored");
    EXPECT_EQ(g.carousel().ScS[9], 1);
    EXPECT_EQ(g.tiles().ScS[12], 1);
    EXPECT_EQ(te::CheckedPrefs::getInt("ScS9", 0), 1);
    EXPECT_TRUE(active(g.tile(9).select_btn)) << "the tile window shows it at once";
    EXPECT_EQ(std::filesystem::last_write_time(cloudDir / te::CloudFolder::kFileName), cloudBefore)
        << "the merge itself is not written back";
    // Everything there is already here.
    g.runner->runFor(3.0f);
    EXPECT_FALSE(toast.shown());
    g.tap(*g.refs.collection->restoreButton);
    EXPECT_EQ(toast.text(), "Nothing to restore");
}

TEST(CloudFolder, KeepsEveryWritersKeyAndEscapesWhatTheFileFormatNeeds) {
    te::testing::TempDir dir;
    te::CloudFolder a(dir.str()), b(dir.str());
    EXPECT_FALSE(a.read("x"));
    EXPECT_TRUE(a.write("ScS1", "1"));
    EXPECT_TRUE(b.write("ScS2", "1"));  // another installation writing at the same time
    EXPECT_TRUE(a.write("odd\tkey\n%", "two\nlines"));
    EXPECT_EQ(b.read("ScS1"), "1");
    EXPECT_EQ(a.read("ScS2"), "1");
    EXPECT_EQ(b.read("odd\tkey\n%"), "two\nlines");
    EXPECT_FALSE(std::filesystem::exists(dir / (std::string(te::CloudFolder::kFileName) + ".tmp")));
    const std::map<std::string, std::string> m{{"a%", "1\t2"}, {"", ""}, {"k", "%0A"}};
    EXPECT_EQ(te::CloudFolder::decode(te::CloudFolder::encode(m)), m);
    EXPECT_EQ(te::CloudFolder::decode("no tab here\nk\tv\n"), (std::map<std::string, std::string>{{"k", "v"}}));
}

TEST(CloudFolder, AnUnwritableFolderFailsTheWriteAndKeepsGoing) {
    te::testing::TempDir dir;
    const auto file = dir / "plain-file";
    { std::FILE* f = std::fopen(file.c_str(), "w"); std::fclose(f); }
    te::CloudFolder c((file / "sub").string());
    EXPECT_FALSE(c.write("ScS1", "1"));
    EXPECT_FALSE(c.read("ScS1"));
}
