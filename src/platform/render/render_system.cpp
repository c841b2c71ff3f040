/*
 * Runs the frame from window size to finished picture. Render first refreshes the screen size and
 * marks what the main camera sees, then either runs the immediate-mode pass alone or draws the
 * cameras by depth, the low overlays, that pass and the high overlays, and saves screenshots last.
 * VisibleTo supplies each camera's list through the visibility index, DrawCamera sorts and draws
 * it, and DrawDarkness lays the light map between the darkened and the undarkened renderers of the
 * main camera.
 */
#include "platform/render/render_system.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/engine/gui.h"
#include "platform/engine/time.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"
#include "platform/log/debug.h"
#include "platform/render/camera.h"
#include "platform/render/light2d.h"
#include "platform/render/procedural_textures.h"
#include "platform/render/render_context.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"
#include "platform/render/sorting_layers.h"
#include "platform/render/visibility_index.h"

namespace umb {

RenderSystem::RenderSystem(const RenderOptions& options) : _renderer(Renderer2D::Create(options)) {
  // The size is published here too, so that code running before the first Render already finds it.
  Vec2i s = _renderer->OutputSize();
  Screen::SetSize(s.x, s.y);
  Input::setScreenSize(s.x, s.y);
}

// Gui is handed a plain pointer to this renderer, so it is cleared before the renderer goes; a
// painter set by someone else stays.
RenderSystem::~RenderSystem() {
  if (Gui::painter() == _renderer.get()) Gui::SetPainter(nullptr);
}

int RenderSystem::AddOverlay(std::function<void(Renderer2D&)> draw, int order) {
  int id = ++_nextOverlay;
  _overlays.push_back({id, order, std::move(draw)});
  // Stable, so overlays of equal order draw in the order they were added.
  std::stable_sort(_overlays.begin(), _overlays.end(), [](auto& a, auto& b) { return a.order < b.order; });
  return id;
}

void RenderSystem::RemoveOverlay(int id) {
  _overlays.erase(std::remove_if(_overlays.begin(), _overlays.end(), [id](auto& o) { return o.id == id; }),
                  _overlays.end());
}

void RenderSystem::RequestScreenshot(std::int64_t frame, std::string path) { _shots.emplace(frame, std::move(path)); }

std::size_t RenderSystem::pendingScreenshots() const { return _shots.size(); }

void RenderSystem::OnSceneUnloading() { Lighting::Reset(); }

void RenderSystem::Render() {
  Vec2i size = _renderer->OutputSize();
  Screen::SetSize(size.x, size.y);
  Input::setScreenSize(size.x, size.y);
  if (!_renderer->headless()) {
    bool alt = Input::GetKey(KeyCode::LeftAlt) || Input::GetKey(KeyCode::RightAlt);
    if (Input::GetKeyDown(KeyCode::F11) || (alt && Input::GetKeyDown(KeyCode::Return))) _renderer->ToggleFullscreen();
  }

  // Visibility is game state (off-screen culling reads it), so it is kept also when nothing is drawn.
  Camera* main = Camera::main();
  // The number moves on even without a main camera: marks from earlier passes then no longer
  // match, and isVisible turns false without touching the renderers.
  const std::uint64_t pass = ++Renderer::s_visibilityPass;
  _visibleLast.clear();
  if (main) {
    VisibleTo(*main, _visibleLast);
    for (Renderer* r : _visibleLast) r->_visibleIn = pass;
  }

  const std::int64_t frame = Time::frameCount();
  // Requests for frames already gone can never be met; report them rather than wait forever.
  for (auto it = _shots.begin(); it != _shots.end() && it->first < frame;) {
    _results.push_back({it->first, it->second, false, "frame was never drawn"});
    it = _shots.erase(it);
  }
  bool shoot = _shots.count(frame) != 0;
  if (!drawsEveryFrame() && !shoot) {
    Gui::SetPainter(nullptr);
    World::Instance().RunGui();
    return;
  }

  std::vector<Camera*> cams = Camera::allCameras();
  std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  // The lowest camera's background clears the frame, whatever its clearBackground says; later
  // cameras fill only when it is set.
  _renderer->BeginFrame(cams.empty() ? Rgba{0, 0, 0, 1} : cams.front()->backgroundColor);
  _lastDrawn = 0;
  for (std::size_t i = 0; i < cams.size(); ++i) {
    if (i > 0 && cams[i]->clearBackground)
      _renderer->FillRect({0, 0, static_cast<float>(size.x), static_cast<float>(size.y)}, cams[i]->backgroundColor);
    DrawCamera(*cams[i], cams[i] == main);
  }
  RunOverlays(true);
  Gui::SetPainter(_renderer.get());
  World::Instance().RunGui();
  RunOverlays(false);

  // Several requests may name the same frame. They are served before EndFrame, since presenting
  // leaves the back buffer undefined.
  for (auto [it, end] = _shots.equal_range(frame); it != end; ++it) {
    std::string error;
    bool ok = _renderer->SaveScreenshot(it->second, &error);
    if (!ok) Debug::Log("Screenshot failed: " + error);
    _results.push_back({frame, it->second, ok, error});
  }
  _shots.erase(frame);
  _renderer->EndFrame();
  _lastDrawnFrame = frame;
}

void RenderSystem::RunOverlays(bool belowGui) {
  // A copy: an overlay may add or remove overlays while drawing.
  auto overlays = _overlays;
  for (auto& o : overlays)
    if ((o.order < kGuiPassOrder) == belowGui) o.draw(*_renderer);
}

// The index is updated before each query, and its candidates are only a first cut: the camera
// tests each one's bounds before it joins the list. Adds to `out` without clearing it.
void RenderSystem::VisibleTo(const Camera& camera, std::vector<Renderer*>& out) {
  VisibilityIndex& index = VisibilityIndex::Instance();
  index.Update();
  _candidates.clear();
  index.Query(camera.viewBounds(), _candidates);
  for (Renderer* r : _candidates)
    if (camera.IsVisible(r->bounds())) out.push_back(r);
}

void RenderSystem::DrawCamera(Camera& camera, bool isMain) {
  std::vector<Renderer*> list;
  if (isMain) list = _visibleLast;
  else VisibleTo(camera, list);
  struct Key {
    int layer, order;
    float z;
    std::uint64_t enabled;
  };
  std::vector<std::pair<Key, Renderer*>> sorted;
  sorted.reserve(list.size());
  for (Renderer* r : list)
    sorted.push_back({{SortingLayers::OrderOf(r->sortingLayerID()), r->sortingOrder(), r->transform()->position().z,
                       r->enableOrder()},
                      r});
  // The enable order is unique among registered renderers, so no two keys tie and a sort that is
  // not stable still gives one fixed order.
  std::sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) {
    if (a.first.layer != b.first.layer) return a.first.layer < b.first.layer;
    if (a.first.order != b.first.order) return a.first.order < b.first.order;
    if (a.first.z != b.first.z) return a.first.z > b.first.z;  // farther from the camera first
    return a.first.enabled < b.first.enabled;                  // then in the order they were switched on
  });

  RenderContext ctx(*_renderer, camera);
  const bool dark = isMain && Lighting::darknessEnabled();
  // With darkness on, lit renderers up to the chosen layer go first, then the darkness, then the
  // rest. Each pass keeps the sorted order, so an unlit renderer in a low layer ends up over lit
  // ones of higher darkened layers.
  auto underDark = [&](const std::pair<Key, Renderer*>& e) {
    return e.second->lit() && e.first.layer <= Lighting::darkenUpToLayerOrder();
  };
  for (auto& e : sorted)
    if (!dark || underDark(e)) {
      e.second->Draw(ctx);
      ++_lastDrawn;
    }
  if (!dark) return;
  DrawDarkness(camera);
  for (auto& e : sorted)
    if (!underDark(e)) {
      e.second->Draw(ctx);
      ++_lastDrawn;
    }
}

void RenderSystem::DrawDarkness(Camera& camera) {
  Vec2i size = _renderer->OutputSize();
  // The light map is smooth, so a reduced resolution looks the same and keeps software drawing cheap.
  int div = _renderer->software() ? 4 : 2;
  // A 1280x720 output gives 320x180 in software and 640x360 otherwise; the floor of 1 keeps a tiny
  // output from asking for an empty layer.
  Vec2i lsize{std::max(1, size.x / div), std::max(1, size.y / div)};
  if (_darkLayer < 0) _darkLayer = _renderer->CreateLayer(lsize);
  else _renderer->ResizeLayer(_darkLayer, lsize);
  Rgba g = Lighting::globalColor();
  float gi = Lighting::globalIntensity();
  // Light positions come in output pixels and are scaled to the layer: with 1280 pixels mapped to
  // 320, x 400 becomes 100.
  float sx = static_cast<float>(lsize.x) / size.x, sy = static_cast<float>(lsize.y) / size.y;
  _pools.clear();
  for (Light2D* light : Light2D::All()) {
    Vec2 c = camera.WorldToScreen(light->transform()->position().xy());
    float r = light->radius * camera.pixelsPerUnit();
    ScreenRect dst{(c.x - r) * sx, (c.y - r) * sy, 2 * r * sx, 2 * r * sy};
    // Intensity above 1 stacks copies; the colour channel itself tops out at 1.
    float left = std::max(0.0f, light->intensity);
    // Intensity 2.5 gives three pools with strengths 1, 1 and 0.5; a remainder of 0.001 or less is
    // dropped, and 0 or below gives none.
    while (left > 0.001f) {
      float k = std::min(left, 1.0f);
      _pools.push_back({dst, {light->color.r, light->color.g, light->color.b, light->color.a * k}});
      left -= k;
    }
  }
  _renderer->DrawLightMap(_darkLayer, {Clamp01(g.r * gi), Clamp01(g.g * gi), Clamp01(g.b * gi), 1},
                          ProceduralTextures::Get("light"), _pools,
                          {0, 0, static_cast<float>(size.x), static_cast<float>(size.y)});
}

}  // namespace umb
