// Resources by path: templates built once, folders listed in a stable order, files found by path and extension,
// and missing things reported as empty.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "engine/core/engine.h"

namespace {

namespace fs = std::filesystem;

TEST(Resources, TemplatesAreBuiltOnceAndFoldersListInPathOrder) {
  eng::Engine e;
  int builds = 0;
  // Registered out of order on purpose: the listing must not depend on it.
  for (const char* p : {"prefab/common/Meteor", "prefab/Planet", "prefab/common/Coin", "prefabs/Other"})
    e.resources().registerTemplate(p, [&builds, p](eng::Engine&, eng::GameObject& root) {
      ++builds;
      root.setTag(p);
    });

  eng::GameObject* coin = e.resources().loadTemplate("prefab/common/Coin");
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->tag(), "prefab/common/Coin");
  EXPECT_EQ(e.resources().loadTemplate("prefab/common/Coin"), coin) << "a template is built once";
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(e.find(coin->name()), nullptr) << "a template is not part of the scene";

  std::vector<std::string> tags;
  for (auto* t : e.resources().loadAllTemplates("prefab")) tags.push_back(t->tag());
  EXPECT_EQ(tags, (std::vector<std::string>{"prefab/Planet", "prefab/common/Coin", "prefab/common/Meteor"}))
      << "\"prefabs/\" is another folder";

  EXPECT_EQ(e.resources().loadTemplate("prefab/Missing"), nullptr);
  EXPECT_TRUE(e.resources().loadAllTemplates("nothing").empty());

  // A folder listed once and listed again after a registration into it holds the newcomer too.
  e.resources().registerTemplate("prefab/common/Bar", [](eng::Engine&, eng::GameObject& root) { root.setTag("bar"); });
  tags.clear();
  for (auto* t : e.resources().loadAllTemplates("prefab/common")) tags.push_back(t->tag());
  EXPECT_EQ(tags, (std::vector<std::string>{"bar", "prefab/common/Coin", "prefab/common/Meteor"}));
  EXPECT_EQ(e.resources().loadAllTemplates("prefab/common").front(), e.resources().loadTemplate("prefab/common/Bar"));
}

TEST(Resources, FilesAreFoundByPathPlusExtension) {
  std::string dir = (fs::temp_directory_path() / "rs_res_XXXXXX").string();
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  fs::create_directories(fs::path(dir) / "texture");
  std::ofstream(fs::path(dir) / "texture" / "rope_02.png") << "x";

  eng::Engine e;
  e.resources().setRoot(dir);
  EXPECT_EQ(e.resources().findFile("texture/rope_02", ".png"), (fs::path(dir) / "texture" / "rope_02.png").string());
  EXPECT_TRUE(e.resources().fileExists("texture/rope_02", ".png"));
  EXPECT_EQ(e.resources().findFile("texture/rope_02", ".wav"), "");
  EXPECT_EQ(e.resources().findFile("texture/rope_09", ".png"), "");
  fs::remove_all(dir);
}

}  // namespace
