/*
 * Checks the two steps between a level's text and its stored form: gzip first, then strict base64
 * around the result. The base64 tests cover known pairs and malformed text, the others the round
 * trip through both steps and damaged gzip data. Decoding and unpacking report refusal through a
 * bool, while DecompressionString returns an empty string.
 */
#include "level/encode_utils.h"

#include <gtest/gtest.h>

namespace umb {
namespace {

TEST(EncodeUtils, Base64MatchesTheStandardVectors) {
  // The last pair holds bytes above 0x7f and yields the slash of the standard alphabet: 0xff 0xfe
  // splits into the values 63, 63 and 56, coded as //4 and one padding sign.
  const std::pair<const char*, const char*> vectors[] = {{"", ""},
                                                         {"f", "Zg=="},
                                                         {"fo", "Zm8="},
                                                         {"foo", "Zm9v"},
                                                         {"foob", "Zm9vYg=="},
                                                         {"foobar", "Zm9vYmFy"},
                                                         {"\xff\xfe", "//4="}};
  for (auto [plain, coded] : vectors) {
    EXPECT_EQ(EncodeUtils::Base64Encode(plain), coded);
    std::string back;
    ASSERT_TRUE(EncodeUtils::Base64Decode(coded, back)) << coded;
    EXPECT_EQ(back, plain);
  }
}

TEST(EncodeUtils, Base64RefusesWhatIsNotStrictBase64) {
  // In turn: a length that is no multiple of four, a line end, a sign of the URL alphabet, too
  // much padding, padding before a letter, padding in front, and two complete texts joined.
  for (const char* bad : {"Zm9", "Zm9v\n", "Zm-v", "Z===", "Zg=a", "=Zg=", "Zm9vYg==Zg=="}) {
    std::string out;
    EXPECT_FALSE(EncodeUtils::Base64Decode(bad, out)) << bad;
  }
}

TEST(EncodeUtils, CompressionRoundTripsAsOneGzipMember) {
  std::string text = R"({"dt":{"objects":[]},"v":1,"k":"abc"})";
  std::string stored = EncodeUtils::CompressionString(text);
  std::string raw;
  ASSERT_TRUE(EncodeUtils::Base64Decode(stored, raw));
  // A gzip member has a header of at least 10 bytes and a trailer of 8.
  ASSERT_GE(raw.size(), 18u);
  EXPECT_EQ(static_cast<unsigned char>(raw[0]), 0x1f);  // gzip magic
  EXPECT_EQ(static_cast<unsigned char>(raw[1]), 0x8b);
  EXPECT_EQ(EncodeUtils::DecompressionString(stored), text);
  // Holds only if nothing that changes between calls, such as the time, goes into the gzip header.
  EXPECT_EQ(EncodeUtils::CompressionString(text), stored) << "same text, same stored form";
}

TEST(EncodeUtils, DecompressionRefusesDamagedOrOversizedInput) {
  std::string good = EncodeUtils::GzipCompress("hello level");
  std::string out;
  // The last four bytes of a gzip member hold the length of the unpacked text, so the packed data
  // itself is still whole here.
  EXPECT_FALSE(EncodeUtils::GzipDecompress(good.substr(0, good.size() - 4), out, 1 << 20)) << "truncated";
  EXPECT_FALSE(EncodeUtils::GzipDecompress(good + good, out, 1 << 20)) << "two members";
  EXPECT_FALSE(EncodeUtils::GzipDecompress(good + "x", out, 1 << 20)) << "trailing bytes";
  EXPECT_FALSE(EncodeUtils::GzipDecompress("plain text", out, 1 << 20)) << "not gzip";
  // 4 MiB of one letter pack into very little, so the bound of 1 MiB has to be applied to the
  // output, not to the input.
  std::string bomb = EncodeUtils::GzipCompress(std::string(4 << 20, 'A'));
  EXPECT_FALSE(EncodeUtils::GzipDecompress(bomb, out, 1 << 20)) << "past the output bound";
  // None of the refused calls may leave a part of its output behind.
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(EncodeUtils::DecompressionString("not base64!"), "");
}

}  // namespace
}  // namespace umb
