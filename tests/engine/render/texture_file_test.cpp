// Converted textures: a .tex must give back exactly the pixels the loader makes of its PNG, a damaged one must be
// refused without reading out of bounds, and the cache must fall back to the PNG (and say so) whenever the
// converted file cannot serve.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/texture_file.h"
#include "render_test_util.h"

namespace eng::test {
namespace {

namespace fs = std::filesystem;
using SurfacePtr = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

SurfacePtr rgbaSurface(int w, int h, const std::function<Rgba8(int, int)>& fn) {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Rgba8 c = fn(x, y);
      std::uint8_t* p = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
  return s;
}

bool samePixels(const SDL_Surface& a, const SDL_Surface& b) {
  if (a.w != b.w || a.h != b.h) return false;
  for (int y = 0; y < a.h; ++y)
    if (std::memcmp(static_cast<const std::uint8_t*>(a.pixels) + y * a.pitch,
                    static_cast<const std::uint8_t*>(b.pixels) + y * b.pitch, size_t(a.w) * 4) != 0)
      return false;
  return true;
}

// Pictures that exercise the row encoding: long and short clear stretches, clear stretches at either end of a
// row, clear pixels that carry a colour (bled edges, which must survive), rows with nothing clear.
TEST(TextureFile, GivesBackEveryPixelAndTheOpaqueFlag) {
  struct Case {
    const char* what;
    int w, h;
    std::function<Rgba8(int, int)> fn;
    bool opaque;
  };
  // clang-format off
  const Case cases[] = {
      {"opaque gradient", 97, 13, [](int x, int y) { return Rgba8{std::uint8_t(x), std::uint8_t(y * 9), 7, 255}; },
       true},
      {"all clear", 40, 3, [](int, int) { return Rgba8{}; }, false},
      {"one pixel", 1, 1, [](int, int) { return Rgba8{1, 2, 3, 4}; }, false},
      {"sparse stars", 300, 20,
       [](int x, int y) { return (x * 7 + y * 13) % 41 == 0 ? Rgba8{255, 255, 200, 180} : Rgba8{}; }, false},
      {"clear gaps of every length up to 20",
       60, 20, [](int x, int y) { return x % (y + 2) == 0 ? Rgba8{10, 20, 30, 255} : Rgba8{}; }, false},
      {"coloured clear pixels", 50, 4,
       [](int x, int) { return x % 3 == 0 ? Rgba8{90, 80, 70, 0} : (x % 3 == 1 ? Rgba8{} : Rgba8{9, 9, 9, 9}); },
       false},
      {"short clear stretch ending each row", 20, 5,
       [](int x, int) { return x < 17 ? Rgba8{200, 0, 0, 255} : Rgba8{}; }, false},
      {"clear left half", 64, 8, [](int x, int) { return x < 32 ? Rgba8{} : Rgba8{0, 0, 255, 255}; }, false},
      {"almost opaque", 16, 16,
       [](int x, int y) { return Rgba8{50, 60, 70, std::uint8_t(x == 5 && y == 9 ? 254 : 255)}; }, false},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const SurfacePtr in = rgbaSurface(c.w, c.h, c.fn);
    const std::vector<std::uint8_t> bytes = texfile::encode(*in);
    texfile::Decoded out = texfile::decode(bytes.data(), bytes.size());
    ASSERT_NE(out.surface, nullptr) << out.error;
    EXPECT_TRUE(samePixels(*in, *out.surface));
    EXPECT_EQ(out.opaque, c.opaque);
    SDL_FreeSurface(out.surface);
  }
}

// Every kind of damage is refused with a reason, never read past the end (the sanitizer build would see it).
// Damage that keeps the checksum right (a writer's bug rather than a flipped bit) is caught by the row checks.
TEST(TextureFile, RefusesDamagedFiles) {
  const SurfacePtr in = rgbaSurface(40, 6, [](int x, int y) { return x > y * 5 ? Rgba8{1, 2, 3, 255} : Rgba8{}; });
  const std::vector<std::uint8_t> good = texfile::encode(*in);
  ASSERT_GT(good.size(), 48u);
  using Bytes = std::vector<std::uint8_t>;
  auto set32 = [](Bytes& b, size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = std::uint8_t(v >> (8 * i));
  };
  struct Case {
    const char* what;
    std::function<void(Bytes&)> damage;
    bool reseal;  // give the damaged file a matching checksum again
    const char* reason;
  };
  const Case cases[] = {
      {"empty", [](Bytes& b) { b.clear(); }, false, "too short"},
      {"cut inside the header", [](Bytes& b) { b.resize(20); }, false, "too short"},
      {"cut after the header", [](Bytes& b) { b.resize(32); }, false, "payload"},
      {"last byte cut", [](Bytes& b) { b.pop_back(); }, false, "payload"},
      {"a byte appended", [](Bytes& b) { b.push_back(0); }, false, "payload"},
      {"another file", [](Bytes& b) { b[0] = 0x89; }, false, "RSTX"},
      {"newer version", [&](Bytes& b) { set32(b, 4, 2); }, false, "version 2"},
      {"width 0", [&](Bytes& b) { set32(b, 8, 0); }, false, "out of range"},
      {"huge height", [&](Bytes& b) { set32(b, 12, 1u << 30); }, false, "out of range"},
      {"opaque flag flipped", [](Bytes& b) { b[16] ^= 1; }, false, "checksum"},
      {"a pixel changed", [](Bytes& b) { b[b.size() - 3] ^= 0x40; }, false, "checksum"},
      {"checksum changed", [](Bytes& b) { b[30] ^= 1; }, false, "checksum"},
      {"a row too wide", [&](Bytes& b) { b[32] = 41; }, true, "width"},
      {"an empty stretch", [&](Bytes& b) { b[32] = 0, b[33] = 0, b[34] = 0, b[35] = 0; }, true, "width"},
      {"height larger than the rows", [&](Bytes& b) { set32(b, 12, 7); }, true, "cut short"},
      {"height smaller than the rows", [&](Bytes& b) { set32(b, 12, 5); }, true, "left over"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes b = good;
    c.damage(b);
    if (c.reseal) texfile::seal(b);
    texfile::Decoded out = texfile::decode(b.data(), b.size());
    EXPECT_EQ(out.surface, nullptr);
    EXPECT_NE(out.error.find(c.reason), std::string::npos) << out.error;
    if (out.surface) SDL_FreeSurface(out.surface);
  }
}

// The cache reads a folder's converted file where it can serve, and otherwise the PNG with one warning. To tell
// which was read, the PNG is rewritten after the conversion (green -> blue), its time set back where the case
// needs the converted file to count as current.
class ConvertedTextures : public ::testing::Test {
 public:  // the cases' set-ups reach in
  static constexpr Rgba8 kConverted{0, 200, 0, 255};
  static constexpr Rgba8 kPng{0, 0, 200, 255};

  void SetUp() override {
    root.writeSolid("tex/a", kConverted, 8);
    root.writeSolid("tex/b", kConverted, 8);
    for (const char* name : {"tex/a", "tex/b"}) {
      std::string error;
      ASSERT_TRUE(texfile::convert(file(name, ".png"), file(name, texfile::kExt), error)) << error;
      const auto converted = fs::last_write_time(file(name, texfile::kExt));
      root.writeSolid(name, kPng, 8);
      fs::last_write_time(file(name, ".png"), converted - std::chrono::seconds(10));
    }
    std::ofstream(root.path() + "/" + texfile::kStampFile) << "tex/a\ntex/b\n";
  }
  std::string file(const std::string& name, const std::string& ext) const { return root.path() + "/" + name + ext; }

  // The colour of a texture as a fresh cache loads it, one by one or side by side.
  Rgba8 loaded(const char* name, bool sideBySide) {
    Engine e;
    e.resources().setRoot(root.path());
    Renderer* r = e.addModule(Renderer::offscreen(64, 64));
    TextureCache& cache = r->textures();
    if (sideBySide) cache.prefetch(e.resources(), {"tex/a", "tex/b"});
    const Texture t = cache.get(e.resources(), name);
    const TextureCache::Texels px = cache.pixels(t);
    if (!px) return {};
    const std::uint32_t v = px.px[0];
    return {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
  }

  TempRoot root;
};

TEST_F(ConvertedTextures, FallBackToThePngWhenTheConvertedFileCannotServe) {
  struct Case {
    const char* what;
    std::function<void(ConvertedTextures&)> setUp;
    Rgba8 shows;
    const char* warning;  // "" for none
  };
  const Case cases[] = {
      {"converted file current", [](ConvertedTextures&) {}, kConverted, ""},
      {"converted file cut",
       [](ConvertedTextures& t) { fs::resize_file(t.file("tex/a", texfile::kExt), 40); }, kPng,
       "converted texture"},
      {"converted file replaced by garbage",
       [](ConvertedTextures& t) { std::ofstream(t.file("tex/a", texfile::kExt), std::ios::trunc) << "not a texture"; },
       kPng, "cannot be used"},
      // Damage the checksum cannot see (a writer's fault): found while the rows are written into the texture.
      {"rows that overrun the width",
       [](ConvertedTextures& t) {
         const std::string tex = t.file("tex/a", texfile::kExt);
         std::vector<std::uint8_t> b;
         std::string error;
         ASSERT_TRUE(texfile::readBytes(tex, b, error)) << error;
         b[32] = 9;  // the first row's first stretch: 9 clear pixels in a row of 8
         texfile::seal(b);
         std::ofstream(tex, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(b.data()),
                                                                       std::streamsize(b.size()));
       },
       kPng, "does not add up"},
      {"converted file missing", [](ConvertedTextures& t) { fs::remove(t.file("tex/a", texfile::kExt)); }, kPng,
       "is missing"},
      {"PNG newer than the converted file",
       [](ConvertedTextures& t) {
         fs::last_write_time(t.file("tex/a", ".png"),
                             fs::last_write_time(t.file("tex/a", texfile::kExt)) + std::chrono::seconds(10));
       },
       kPng, "older than its PNG"},
      {"PNG gone, converted file current", [](ConvertedTextures& t) { fs::remove(t.file("tex/a", ".png")); },
       kConverted, ""},
      // A folder without the stamp has no converted textures to look for (the page's bundle).
      {"folder without the stamp", [](ConvertedTextures& t) { fs::remove(t.root.path() + "/" + texfile::kStampFile); },
       kPng, ""},
  };
  for (const auto& c : cases) {
    for (bool sideBySide : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (sideBySide ? ", side by side" : ", one by one"));
      SetUp();
      c.setUp(*this);
      ::testing::internal::CaptureStderr();
      const Rgba8 got = loaded("tex/a", sideBySide);
      const std::string err = ::testing::internal::GetCapturedStderr();
      EXPECT_EQ(got, c.shows);
      if (*c.warning) {
        EXPECT_NE(err.find(c.warning), std::string::npos) << err;
        EXPECT_NE(err.find("tex/a"), std::string::npos) << err;
      } else {
        EXPECT_EQ(err, "");
      }
    }
  }
}

TEST_F(ConvertedTextures, NeitherFileGivesNoTextureAndOneWarning) {
  fs::remove(file("tex/a", ".png"));
  std::ofstream(file("tex/a", texfile::kExt), std::ios::trunc) << "RSTX";
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(loaded("tex/a", true), Rgba8{});
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("no PNG either"), std::string::npos) << err;
}

// The build's own art: each converted file holds exactly what decoding its PNG gives, so the pictures cannot
// change with the way a texture was loaded.
TEST(BuiltTextures, EachConvertedFileMatchesItsPng) {
  const std::string res = Engine().resources().root();
  if (!fs::exists(res + "/" + texfile::kStampFile)) GTEST_SKIP() << "no converted textures in " << res;
  int checked = 0;
  for (const auto& entry : fs::recursive_directory_iterator(res)) {
    if (entry.path().extension() != ".png") continue;
    SCOPED_TRACE(entry.path().string());
    SDL_Surface* decoded = IMG_Load(entry.path().c_str());
    ASSERT_NE(decoded, nullptr) << IMG_GetError();
    SurfacePtr want(texfile::prepare(decoded), SDL_FreeSurface);
    SDL_FreeSurface(decoded);
    texfile::Decoded got = texfile::read(fs::path(entry.path()).replace_extension(texfile::kExt).string());
    ASSERT_NE(got.surface, nullptr) << got.error;
    EXPECT_TRUE(samePixels(*want, *got.surface));
    bool opaque = true;
    for (int y = 0; y < want->h; ++y)
      for (int x = 0; x < want->w; ++x)
        opaque = opaque && static_cast<const std::uint8_t*>(want->pixels)[y * want->pitch + x * 4 + 3] == 255;
    EXPECT_EQ(got.opaque, opaque);
    SDL_FreeSurface(got.surface);
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace eng::test
