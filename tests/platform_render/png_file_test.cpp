/*
 * Writes small textures to PNG files and reads them back, then provokes failures to check the
 * error text and that nothing is left on disk.
 */
#include "platform/render/png_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace umb {
namespace {

namespace fs = std::filesystem;

TEST(PngFile, WrittenPicturesReadBackPixelForPixelWithAlpha) {
  // Icons need their transparent corners: a writer that drops alpha or swaps channels shows here.
  const std::vector<std::uint8_t> px = {255, 0,  0,  255, 0,   255, 0,   128, 0, 0, 255, 0,
                                        10,  20, 30, 40,  200, 150, 100, 255, 1, 2, 3,   4};
  // The process id in the name keeps test runs going on at the same time from writing to one file.
  fs::path file = fs::temp_directory_path() / ("umb-png-" + std::to_string(::getpid()) + ".png");
  std::string error;
  ASSERT_TRUE(PngFile::Write(file, TextureHandle::Create(3, 2, px), &error)) << error;
  PngImage back;
  ASSERT_TRUE(PngFile::Read(file.string(), back, &error)) << error;
  EXPECT_EQ(back.width, 3);
  EXPECT_EQ(back.height, 2);
  EXPECT_EQ(back.rgba, px);
  EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
  fs::remove(file);
}

TEST(PngFile, FailuresSayWhyAndLeaveNoFile) {
  std::string error;
  fs::path missingFolder = fs::temp_directory_path() / "umb-no-such-folder" / "icon.png";
  EXPECT_FALSE(
      PngFile::Write(missingFolder, TextureHandle::Create(1, 1, std::vector<std::uint8_t>{1, 2, 3, 4}), &error));
  EXPECT_NE(error.find(missingFolder.string()), std::string::npos) << error;
  // Write must not create the missing folder either.
  EXPECT_FALSE(fs::exists(missingFolder.parent_path()));

  PngImage none;
  EXPECT_FALSE(PngFile::Read(missingFolder.string(), none, &error));
  // `error` still holds the text of the failed write, so looking for "cannot read" shows that Read
  // reported its own failure.
  EXPECT_NE(error.find("cannot read"), std::string::npos) << error;

  // Cleared so that the non-empty check below can only be met by the next call, which passes a
  // handle with no picture.
  error.clear();
  fs::path file = fs::temp_directory_path() / "umb-empty.png";
  EXPECT_FALSE(PngFile::Write(file, TextureHandle(), &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(fs::exists(file));
}

}  // namespace
}  // namespace umb
