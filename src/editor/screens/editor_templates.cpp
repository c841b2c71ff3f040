/*
 * Fills the template registry with what the editor places in its scene, so other code can create
 * these objects by path. Each small builder makes a game object under the given parent, dresses it
 * with a line or a picture and adds its behaviour component where it has one. The two dialogs
 * bring their own build functions, and the move trigger is built from a motion template.
 */
#include "editor/screens/editor_templates.h"

#include "editor/core/connector.h"
#include "editor/core/path_line.h"
#include "editor/levels/my_level_info_dialog.h"
#include "editor/screens/editor_option_dialog.h"
#include "editor/touch/touch_object.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scenes.h"
#include "platform/render/line_renderer.h"
#include "platform/render/procedural_textures.h"
#include "platform/render/sprite_renderer.h"
#include "play/motion/motion_templates.h"

namespace umb {

namespace {
LineRenderer* Line(GameObject* o, Rgba color, float width) {
  auto* line = o->AddComponent<LineRenderer>();
  line->color = color;
  line->width = width;
  line->setSortingLayerName("Foreground");
  return line;
}

// Everything drawn here shares the "Foreground" layer, so the order decides what covers what: the
// move dot at 50 lies over the light icon at 40.
SpriteRenderer* Picture(GameObject* o, const char* name, Rgba color, Vec2 size, int order) {
  auto* r = o->AddComponent<SpriteRenderer>();
  r->setSprite(ProceduralTextures::GetSprite(name));
  r->setColor(color);
  r->setSize(size);
  r->setSortingLayerName("Foreground");
  r->setSortingOrder(order);
  return r;
}
}  // namespace

void RegisterEditorTemplates() {
  // This template wraps another one, so the motion template must be registered by the time it is
  // instantiated, not yet here. A null result is passed on to the caller.
  Templates::Register("Editor/MoveTrigger", [](Transform* parent) -> GameObject* {
    GameObject* o = Templates::Instantiate(MotionTemplatePaths::MoveTrigger, parent);
    if (o) o->setName("EditorMoveTrigger");
    return o;
  });
  Templates::Register("Editor/PathLine", [](Transform* parent) {
    GameObject* o = GameObject::Create("PathLine", parent);
    Line(o, {1.0f, 0.85f, 0.35f, 0.8f}, 0.05f);
    o->AddComponent<PathLine>();
    return o;
  });
  Templates::Register("Editor/Connector", [](Transform* parent) {
    GameObject* o = GameObject::Create("Connector", parent);
    Line(o, {0.4f, 0.95f, 1.0f, 0.55f}, 0.035f);
    o->AddComponent<Connector>();
    return o;
  });
  Templates::Register("Editor/MoveDot", [](Transform* parent) {
    GameObject* o = GameObject::Create("MoveDot", parent);
    Picture(o, "disc", {1.0f, 0.85f, 0.35f, 1}, {1, 1}, 50);
    o->AddComponent<MoveDotObject>();
    return o;
  });
  Templates::Register("Editor/LightIcon", [](Transform* parent) {
    GameObject* o = GameObject::Create("LightIcon", parent);
    Picture(o, "star", {1.0f, 0.95f, 0.7f, 1}, {0.5f, 0.5f}, 40);
    return o;
  });
  Templates::Register(EditorOptionDialog::kTemplatePath, &EditorOptionDialog::BuildTemplate);
  Templates::Register(MyLevelInfoDialog::kTemplatePath, &MyLevelInfoDialog::BuildTemplate);
}

}  // namespace umb
