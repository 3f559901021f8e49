#include "engine/data/ContentRoot.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

using namespace engine;

namespace {

/// A content folder with one file, a folder beside it that the content must not reach, and two
/// symbolic links: one out to that folder, one to a folder inside.
class ContentFolder {
 public:
  ContentFolder()
      : _base(std::filesystem::temp_directory_path() / ("chargelot-content-" + std::to_string(getpid()))) {
    std::filesystem::remove_all(_base);
    std::filesystem::create_directories(_base / "content" / "cars");
    std::filesystem::create_directories(_base / "outside");
    std::ofstream(_base / "content" / "cars" / "car.json") << "{\"objects\": []}";
    std::ofstream(_base / "outside" / "secret.json") << "{}";
    std::filesystem::create_directory_symlink(_base / "outside", _base / "content" / "out");
    std::filesystem::create_directory_symlink("cars", _base / "content" / "garage");
  }
  ~ContentFolder() { std::filesystem::remove_all(_base); }
  std::filesystem::path root() const { return _base / "content"; }
  std::filesystem::path base() const { return _base; }

 private:
  std::filesystem::path _base;
};

}  // namespace

TEST(ContentRoot, KeepsEveryPathInsideTheContentFolder) {
  struct Case {
    const char* path;
    const char* refusal;  // nullptr: the file is read
  };
  const ContentFolder folder;
  const std::string absolute = (folder.base() / "outside" / "secret.json").string();
  const Case cases[] = {
      {"cars/car.json", nullptr},
      {"./cars//car.json", nullptr},
      {"garage/car.json", nullptr},  // a link that stays inside is fine
      {"../outside/secret.json", "steps out with \"..\""},
      {"cars/../../outside/secret.json", "steps out with \"..\""},
      {absolute.c_str(), "is absolute"},
      {"out/secret.json", "leads outside the content folder"},
      {"", "an empty path"},
      {"cars\\car.json", "a backslash"},
  };
  const ContentRoot content(folder.root());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string text;
    std::string error;
    const bool read = content.ReadText(c.path, text, error);
    if (!c.refusal) {
      EXPECT_TRUE(read) << error;
      EXPECT_EQ(text, "{\"objects\": []}");
    } else {
      EXPECT_FALSE(read);
      EXPECT_TRUE(text.empty());
      EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
    }
  }
}
