// A stored level drawn whole by the game's painter into PNG bytes, as the server's pages show it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "level/level_document_codec.h"
#include "level/sample_level.h"
#include "platform/render/png_file.h"
#include "support/artefacts.h"
#include "tools/level_picture/level_picture.h"
#include "tools/level_picture/png_bytes.h"

namespace umb {
namespace {

// The reader takes a path, so the bytes go through an artefact file first. The stream is a
// temporary that closes at the end of its own statement, so the file is complete before Read opens
// it. A failed read is recorded without stopping the test, which is why callers assert the size
// before they index pixels.
PngImage Decode(const std::string& bytes, const std::string& name) {
  std::string path = test::ArtefactPath(name);
  std::ofstream(path, std::ios::binary) << bytes;
  PngImage img;
  std::string error;
  EXPECT_TRUE(PngFile::Read(path, img, &error)) << error;
  return img;
}

TEST(LevelPicture, TheWholeLevelIsDrawnAtTheAskedSize) {
  std::string stored = LevelDocumentCodec::Encode(MapDocumentToJson(test::SampleLevel()));
  std::string error;
  std::string png = LevelPicture::Png(stored, 480, 270, &error);
  ASSERT_FALSE(png.empty()) << error;
  PngImage img = Decode(png, "level-picture.png");
  ASSERT_EQ(img.width, 480);
  ASSERT_EQ(img.height, 270);
  // The level's walls and items are drawn; the frame's edge is the empty ground around them.
  auto at = [&](int x, int y) { return img.rgba.data() + (static_cast<std::size_t>(y) * img.width + x) * 4; };
  // The corner pixel stands for the empty ground. A pixel counts as drawn when its red, green and
  // blue differences from it add up to more than 40; alpha is left out.
  const std::uint8_t* ground = at(0, 0);
  int drawn = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      if (std::abs(at(x, y)[0] - ground[0]) + std::abs(at(x, y)[1] - ground[1]) + std::abs(at(x, y)[2] - ground[2]) > 40)
        ++drawn;
  // At 480 by 270 there are 129600 pixels, so the count must lie above 2592 and below 116640.
  EXPECT_GT(drawn, img.width * img.height / 50) << "walls and items cover part of the picture";
  EXPECT_LT(drawn, img.width * img.height * 9 / 10) << "the whole level fits with room around it";
  // The same document gives the same bytes (pictures are cached by version).
  EXPECT_EQ(LevelPicture::Png(stored, 480, 270, &error), png);
}

TEST(LevelPicture, RefusesWhatCannotBeDrawn) {
  std::string stored = LevelDocumentCodec::Encode(MapDocumentToJson(test::SampleLevel()));
  const struct {
    std::string text;
    int w, h;
  } cases[] = {{"not a level", 480, 270}, {"", 480, 270}, {stored.substr(0, stored.size() / 2), 480, 270},
               {stored, 10, 270},         {stored, 480, 100000}};
  for (const auto& c : cases) {
    // A fresh string for each case, so a message left by an earlier refusal cannot satisfy the
    // check below.
    std::string error;
    EXPECT_TRUE(LevelPicture::Png(c.text, c.w, c.h, &error).empty()) << c.text.substr(0, 20) << " " << c.w;
    EXPECT_FALSE(error.empty());
  }
}

TEST(PngBytes, RowsComeBackAsTheyWent) {
  std::vector<std::uint8_t> px = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 10, 20, 30, 0};
  PngImage img = Decode(PngBytes::Encode(2, 2, px), "png-bytes.png");
  ASSERT_EQ(img.width, 2);
  ASSERT_EQ(img.height, 2);
  // Bytes 3, 7, 11 and 15 are alpha and read back as 255, so the last pixel, given with alpha 0,
  // returns opaque with its colour 10, 20, 30 kept.
  for (std::size_t i = 0; i < px.size(); ++i) EXPECT_EQ(img.rgba[i], i % 4 == 3 ? 255 : px[i]) << i;
  // Three by two pixels need 24 bytes and only 16 are given, so the result is empty.
  EXPECT_TRUE(PngBytes::Encode(3, 2, px).empty());
}

}  // namespace
}  // namespace umb
