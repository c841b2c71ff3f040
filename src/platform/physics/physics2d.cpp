/*
 * Keeps the process-wide physics settings and answers overlap and ray queries against the current
 * Box2D world. Each query first calls Sync, so colliders added or moved since the last step are
 * seen, then lets Box2D's tree propose fixtures and narrows them with Accept and an exact test.
 * Settings are only stored here: PhysicsSystem reads gravity at each step, and its contact filter
 * reads the layer matrix.
 */
#include "platform/physics/physics2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>

#include "platform/engine/game_object.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics_system.h"

namespace umb {

namespace {
Vec2 g_gravity{0, -9.81f};
bool g_queriesHitTriggers = true;
// Row a has bit b set when layers a and b collide. IgnoreLayerCollision writes both rows, because
// the contact filter looks at one of them only.
std::array<LayerMask, 32> g_matrix = [] {
  std::array<LayerMask, 32> m{};
  m.fill(kAllLayers);
  return m;
}();

// Shared gate of the queries: a fixture without a collider, a disabled collider, a trigger while
// triggers are switched off, or a layer outside the mask gives no hit.
bool Accept(b2Fixture* f, LayerMask mask) {
  auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
  if (!c || !c->isActiveAndEnabled()) return false;
  if (f->IsSensor() && !g_queriesHitTriggers) return false;
  return (mask & LayerBit(c->gameObject()->layer())) != 0;
}

struct CircleQuery : b2QueryCallback {
  b2CircleShape circle;
  b2Transform xf;
  LayerMask mask;
  bool all = false;
  std::vector<Collider2D*> hits;
  bool ReportFixture(b2Fixture* f) override {
    if (!Accept(f, mask)) return true;
    // The tree compares boxes only, so each child shape is tested against the real circle.
    // Returning true continues the query and false ends it, hence `all` decides whether the first
    // hit is enough.
    for (int child = 0; child < f->GetShape()->GetChildCount(); ++child) {
      if (b2TestOverlap(&circle, 0, f->GetShape(), child, xf, f->GetBody()->GetTransform())) {
        auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
        // A collider may own several fixtures but is listed once.
        if (std::find(hits.begin(), hits.end(), c) == hits.end()) hits.push_back(c);
        return all;
      }
    }
    return true;
  }
};

std::vector<Collider2D*> QueryCircle(Vec2 center, float radius, LayerMask mask, bool all) {
  PhysicsSystem& sys = PhysicsSystem::Current();
  sys.Sync();
  CircleQuery q;
  q.circle.m_radius = radius;
  q.circle.m_p = {0, 0};
  q.xf.Set({center.x, center.y}, 0);
  q.mask = mask;
  q.all = all;
  b2AABB box;
  box.lowerBound = {center.x - radius, center.y - radius};
  box.upperBound = {center.x + radius, center.y + radius};
  sys.world().QueryAABB(&q, box);
  return q.hits;
}
}  // namespace

Vec2 Physics2D::gravity() { return g_gravity; }
void Physics2D::setGravity(Vec2 g) { g_gravity = g; }

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
  if (ignore) {
    g_matrix[a] &= ~LayerBit(b);
    g_matrix[b] &= ~LayerBit(a);
  } else {
    g_matrix[a] |= LayerBit(b);
    g_matrix[b] |= LayerBit(a);
  }
}

// A layer outside 0 to 31 has an empty mask or bit, so it reads as ignored.
bool Physics2D::GetIgnoreLayerCollision(int a, int b) { return (CollisionMaskOf(a) & LayerBit(b)) == 0; }
LayerMask Physics2D::CollisionMaskOf(int layer) { return layer >= 0 && layer < 32 ? g_matrix[layer] : 0; }
bool Physics2D::queriesHitTriggers() { return g_queriesHitTriggers; }
void Physics2D::setQueriesHitTriggers(bool on) { g_queriesHitTriggers = on; }

Collider2D* Physics2D::OverlapCircle(Vec2 center, float radius, LayerMask mask) {
  auto hits = QueryCircle(center, radius, mask, false);
  return hits.empty() ? nullptr : hits.front();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 center, float radius, LayerMask mask) {
  return QueryCircle(center, radius, mask, true);
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, LayerMask mask) {
  PhysicsSystem& sys = PhysicsSystem::Current();
  sys.Sync();
  struct Q : b2QueryCallback {
    b2Vec2 p;
    LayerMask mask;
    Collider2D* hit = nullptr;
    bool ReportFixture(b2Fixture* f) override {
      if (Accept(f, mask) && f->TestPoint(p)) {
        hit = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
        return false;
      }
      return true;
    }
  } q;
  q.p = {point.x, point.y};
  q.mask = mask;
  b2AABB box;
  // A tiny box gives the tree some area to search; TestPoint then decides on the exact point.
  box.lowerBound = {point.x - 0.001f, point.y - 0.001f};
  box.upperBound = {point.x + 0.001f, point.y + 0.001f};
  sys.world().QueryAABB(&q, box);
  return q.hit;
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask) {
  PhysicsSystem& sys = PhysicsSystem::Current();
  sys.Sync();
  float len = direction.Length();
  if (len == 0 || distance <= 0) return {};
  Vec2 d = direction / len;
  struct Q : b2RayCastCallback {
    LayerMask mask;
    RaycastHit2D hit;
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) override {
      // Box2D takes -1 as "pass through this fixture", so a rejected one doesn't shorten the ray.
      if (!Accept(f, mask)) return -1;
      hit.collider = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
      hit.point = {p.x, p.y};
      hit.normal = {n.x, n.y};
      hit.distance = fraction;
      return fraction;  // keep looking for a nearer one
    }
  } q;
  q.mask = mask;
  b2Vec2 a{origin.x, origin.y};
  b2Vec2 b{origin.x + d.x * distance, origin.y + d.y * distance};
  sys.world().RayCast(&q, a, b);
  // Box2D reports a fraction of the ray: 0.25 on a ray of length 8 becomes a distance of 2.
  if (q.hit.collider) q.hit.distance *= distance;
  return q.hit;
}

}  // namespace umb
