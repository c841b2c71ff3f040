#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;

namespace umb {

struct TextureData;

/// Pictures kept stretched to the size they are drawn at. SDL's software renderer stretches a picture into a
/// scratch surface and then blends that without scaling on every scaled copy; with the stretch kept, a copy is
/// that last blend alone, with the very same pixels. Entries not used for a while, and the oldest past a
/// total size, are dropped.
class StretchCache {
 public:
  ~StretchCache() { Clear(); }
  /// The picture `source` (of `data`) stretched from `src` to `w` × `h`, made now or kept from before; null when
  /// it is not kept (nearest sampling takes another path in SDL, and very large copies are not worth keeping).
  /// Making one draws into a texture: the caller restores its target afterwards (`made` is set then).
  SDL_Texture* Get(SDL_Renderer* renderer, const TextureData& data, SDL_Texture* source, const SDL_Rect& src, int w,
                   int h, std::uint64_t frame, bool& made);
  /// The part `src` mirrored (`flipX`, `flipY`) at its own size `w` × `h`, as SDL's software renderer mirrors and
  /// turns by half turns (it moves whole texels, then blends without scaling). Null when it is not kept (scaled
  /// half turns SDL places a pixel apart, nearest sampling, very large parts).
  SDL_Texture* GetMirrored(SDL_Renderer* renderer, const TextureData& data, const SDL_Rect& src, int w, int h,
                           bool flipX, bool flipY, std::uint64_t frame);
  /// The pixels (R G B A, rows packed) of the part `src` as SDL's software renderer scales it to `w` × `h` before it
  /// turns a copy: the part itself at its own size, else Get's stretch read back once. Null when it is not kept.
  /// Reading back changes the render target: the caller restores it when `made` is set. `blocks`, when given, gets
  /// the picture's TurnedCopy::Occupancy.
  const std::vector<std::uint8_t>* GetPixels(SDL_Renderer* renderer, const TextureData& data, SDL_Texture* source,
                                            const SDL_Rect& src, int w, int h, std::uint64_t frame, bool& made,
                                            const std::vector<std::uint8_t>** blocks = nullptr);
  /// What an additive copy of that scaled part adds per pixel under `tint`, mirrored as asked, in the target's
  /// byte order `byteOf` (TurnedCopy::Prepare), kept while it is drawn. Null when it is not kept; `made` as above.
  const std::vector<std::uint32_t>* GetAdded(SDL_Renderer* renderer, const TextureData& data, SDL_Texture* source,
                                             const SDL_Rect& src, int w, int h, bool mirrorX, bool mirrorY,
                                             const std::uint8_t tint[4], const int byteOf[3], std::uint64_t frame,
                                             bool& made);
  /// Drops what was not used in the last frames.
  void Trim(std::uint64_t frame);
  void Clear();
  std::size_t size() const { return _entries.size(); }

 private:
  struct Entry {
    SDL_Texture* texture = nullptr;
    std::uint64_t lastUsed = 0;
    std::size_t pixels = 0;
    std::vector<std::uint8_t> rgba;  // kept on this side for drawing in place
    std::vector<std::uint8_t> blocks;
  };
  struct Added {
    std::vector<std::uint32_t> pixels;
    std::uint64_t lastUsed = 0;
  };
  std::unordered_map<std::string, Added> _added;
  Entry* Find(const std::string& key, std::uint64_t frame);
  Entry* KeptPixels(SDL_Renderer* renderer, const TextureData& data, SDL_Texture* source, const SDL_Rect& src, int w,
                    int h, std::uint64_t frame, bool& made);
  static std::string Key(const TextureData& data, const SDL_Rect& src, int w, int h, int flip);

  std::unordered_map<std::string, Entry> _entries;
  std::size_t _pixels = 0;
};

}  // namespace umb
