/*
 * Runs one video at a time as a timed panel that holds the input capture while it is up. Present
 * starts the timing, Update advances it and looks for a reason to end, and Finish releases the
 * input and reports the result. Draw only reads that state, and shares CloseButtonRect with Update
 * so that the drawn button and the touch area agree.
 */
#include "platform/ads/video_overlay.h"

#include <cmath>
#include <string>

#include "platform/input/input.h"
#include "platform/render/font.h"
#include "platform/render/renderer2d.h"

namespace umb {

// Destroying a showing panel gives the input back but does not call the pending callback.
VideoOverlay::~VideoOverlay() {
  if (_active) Input::setCapturedByOverlay(false);
}

void VideoOverlay::Present(float seconds, std::function<void(bool)> done) {
  _active = true;
  Input::setCapturedByOverlay(true);
  _length = seconds;
  _elapsed = 0;
  _done = std::move(done);
}

ScreenRect VideoOverlay::CloseButtonRect(int w, int h) {
  // On a 1920x1080 screen the size is 86.4, placing the button at x 1790.4, y 43.2; at heights of
  // 600 or less the 48 pixel minimum applies.
  float size = std::max(48.0f, h * 0.08f);
  return {w - size * 1.5f, size * 0.5f, size, size};
}

void VideoOverlay::Update(float dt) {
  if (!_active) return;
  _elapsed += dt;
  // Twice the screen centre gives the full screen size.
  ScreenRect close = CloseButtonRect(static_cast<int>(Input::screenCenter().x * 2), static_cast<int>(Input::screenCenter().y * 2));
  for (const Touch& t : Input::touches()) {
    if (t.phase != TouchPhase::Began) continue;
    if (t.position.x >= close.x && t.position.x <= close.x + close.w && t.position.y >= close.y &&
        t.position.y <= close.y + close.h) {
      // The same button serves both endings: the time elapsed decides whether closing counts as
      // watched.
      Finish(_elapsed >= _length);
      return;
    }
  }
  if (Input::backKeyPressed()) {
    Finish(_elapsed >= _length);
    return;
  }
  // A 15 second video left alone closes at 16.5 seconds, with its reward.
  if (_elapsed >= _length + kAutoCloseAfter) Finish(true);
}

void VideoOverlay::Finish(bool watched) {
  _active = false;
  Input::setCapturedByOverlay(false);
  // The callback is moved out and the state cleared before it runs, so it may call Present again
  // without its new video being wiped.
  auto done = std::move(_done);
  _done = nullptr;
  if (done) done(watched);
}

void VideoOverlay::Draw(Renderer2D& r) {
  if (!_active) return;
  int w = r.ScreenWidth(), h = r.ScreenHeight();
  r.FillRect({0, 0, static_cast<float>(w), static_cast<float>(h)}, {0.02f, 0.02f, 0.05f, 1});
  // A slow drifting glow stands for the advertised video.
  float t = _elapsed;
  for (int i = 0; i < 5; ++i) {
    float phase = t * (0.4f + 0.15f * i) + i * 1.3f;
    Vec2 c{w * (0.5f + 0.3f * std::cos(phase)), h * (0.5f + 0.25f * std::sin(phase * 1.3f))};
    r.FillCircle(c, h * (0.08f + 0.02f * i), {0.3f + 0.1f * i, 0.5f, 1.0f - 0.15f * i, 0.35f}, BlendMode::Additive);
  }
  auto font = Font::Default();
  float remaining = std::max(0.0f, _length - _elapsed);
  // Rounded up, so 14.2 seconds left reads 15 and the count never shows 0.
  std::string line = remaining > 0 ? "Reward in " + std::to_string(static_cast<int>(std::ceil(remaining))) + " s"
                                   : "Reward earned!";
  if (font) {
    r.DrawText(*font, std::max(18, h / 24), "Rewarded video", {0, h * 0.12f, static_cast<float>(w), h * 0.1f},
               {0.8f, 0.85f, 1, 1}, {TextAlignH::Center, TextAlignV::Middle});
    r.DrawText(*font, std::max(16, h / 30), line, {0, h * 0.78f, static_cast<float>(w), h * 0.08f}, {1, 1, 1, 0.9f},
               {TextAlignH::Center, TextAlignV::Middle});
  }
  // A zero length counts as complete, which avoids dividing by zero.
  float progress = _length > 0 ? std::min(1.0f, _elapsed / _length) : 1.0f;
  r.FillRect({w * 0.2f, h * 0.9f, w * 0.6f, 6}, {1, 1, 1, 0.15f});
  r.FillRect({w * 0.2f, h * 0.9f, w * 0.6f * progress, 6}, {0.45f, 0.8f, 1, 0.9f});
  ScreenRect close = CloseButtonRect(w, h);
  Vec2 c{close.x + close.w / 2, close.y + close.h / 2};
  r.FillCircle(c, close.w / 2, {1, 1, 1, remaining > 0 ? 0.15f : 0.35f});
  float k = close.w * 0.22f;
  r.DrawLine({c.x - k, c.y - k}, {c.x + k, c.y + k}, {1, 1, 1, 0.9f}, 3);
  r.DrawLine({c.x - k, c.y + k}, {c.x + k, c.y - k}, {1, 1, 1, 0.9f}, 3);
}

}  // namespace umb
