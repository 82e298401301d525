// The blow beside a mature physics engine: one blow on fifty field plants plus the frame after
// it (bench/FieldBlow.h), against Bullet adding the same births (each pickup's box where the blow
// made it) to the same static scene (every collider standing before the blow) and taking its
// first step. Both sides are timed on the thread's CPU clock in the same rounds, so a busy
// machine slows both alike; `ratio` is ours over Bullet's.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <time.h>

#include <memory>
#include <vector>

#include "bench/FieldBlow.h"
#include "bench/GameRun.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"

namespace {

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

btVector3 Bt(const glm::vec3& v) { return {v.x, v.y, v.z}; }

struct Placed {
  glm::vec3 center;
  glm::quat rotation;
  glm::vec3 halfExtents;  // x holds the radius of a sphere
  bool sphere = false;
  bool trigger = false;
};

Placed PlaceOf(const Collider& c) {
  const Node& node = *c.node;
  const glm::vec3 scale = glm::abs(node.LossyScale());
  Placed p{glm::vec3(node.LocalToWorld() * glm::vec4(c.Center(), 1.0f)), node.Rotation(), {}, false, c.IsTrigger()};
  if (c.GetShape() == Collider::Shape::box) {
    p.halfExtents = glm::abs(static_cast<const BoxCollider&>(c).Size()) * scale * 0.5f;
  } else {
    p.sphere = true;
    p.halfExtents.x = std::abs(static_cast<const SphereCollider&>(c).Radius()) * std::max({scale.x, scale.y, scale.z});
  }
  return p;
}

btTransform TransformOf(const Placed& p) {
  return btTransform(btQuaternion(p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w), Bt(p.center));
}

// A Bullet world holding the scene's colliders as fixed objects (triggers without a contact
// response, as Bullet's own sensors are made).
class BulletScene {
 public:
  explicit BulletScene(const std::vector<Placed>& statics)
      : dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration) {
    world.setGravity(btVector3(0, -9.81f, 0));
    for (const Placed& p : statics) {
      shapes.push_back(MakeShape(p));
      auto& object = fixed.emplace_back(std::make_unique<btCollisionObject>());
      object->setCollisionShape(shapes.back().get());
      object->setWorldTransform(TransformOf(p));
      if (p.trigger) object->setCollisionFlags(object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
      world.addCollisionObject(object.get());
    }
  }
  ~BulletScene() {
    for (auto& object : fixed) world.removeCollisionObject(object.get());
  }

  // Adds one body per birth and takes one step: the seconds of each, on the thread's clock.
  std::pair<double, double> AddAndStep(const std::vector<Placed>& births) {
    const double start = CpuSeconds();
    for (const Placed& p : births) {
      auto& shape = bodyShapes.emplace_back(MakeShape(p));
      btVector3 inertia(0, 0, 0);
      shape->calculateLocalInertia(1.0f, inertia);
      auto& motion = motions.emplace_back(std::make_unique<btDefaultMotionState>(TransformOf(p)));
      auto& body = bodies.emplace_back(std::make_unique<btRigidBody>(1.0f, motion.get(), shape.get(), inertia));
      body->setDamping(0.5f, 0.0f);
      world.addRigidBody(body.get());
    }
    const double added = CpuSeconds();
    world.stepSimulation(Time::fixedDeltaTime, 0);
    const double stepped = CpuSeconds();
    return {added - start, stepped - added};
  }

  void RemoveBodies() {
    for (auto& body : bodies) world.removeRigidBody(body.get());
    bodies.clear();
    motions.clear();
    bodyShapes.clear();
  }

 private:
  static std::unique_ptr<btCollisionShape> MakeShape(const Placed& p) {
    if (p.sphere) return std::make_unique<btSphereShape>(p.halfExtents.x);
    return std::make_unique<btBoxShape>(Bt(p.halfExtents));
  }

  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world;
  std::vector<std::unique_ptr<btCollisionShape>> shapes, bodyShapes;
  std::vector<std::unique_ptr<btCollisionObject>> fixed;
  std::vector<std::unique_ptr<btDefaultMotionState>> motions;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
};

std::vector<Placed> CollidersUnder(Node& root) {
  std::vector<Placed> placed;
  for (const Collider* c : root.GetComponentsInChildren<Collider>())
    if (c->IsEnabled()) placed.push_back(PlaceOf(*c));
  return placed;
}

std::vector<Placed> Births(Node& root) {
  std::vector<Placed> births;
  for (const Collectibles* pickup : root.GetComponentsInChildren<Collectibles>())
    if (const auto* box = pickup->node->GetComponent<BoxCollider>()) births.push_back(PlaceOf(*box));
  return births;
}

void BM_BlowBesideBullet(benchmark::State& state) {
  bench::GameRun run("bullet");
  if (!run.Launch(false)) return state.SkipWithError("the game did not reach the game scene");
  bench::FieldBlow blow(run, false);
  // One untimed round gives the births, and the scene as it stands before a blow.
  if (const std::string fault = blow.Grow(); !fault.empty()) return state.SkipWithError(fault.c_str());
  BulletScene bullet(CollidersUnder(run.engine->SceneRoot()));
  blow.Blow();
  const std::vector<Placed> births = Births(run.engine->SceneRoot());
  run.Frames(1);
  blow.Clear();

  double ours = 0.0, added = 0.0, stepped = 0.0;
  for (auto _ : state) {
    if (const std::string fault = blow.Grow(); !fault.empty()) return state.SkipWithError(fault.c_str());
    const double start = CpuSeconds();
    blow.Blow();
    run.engine->Frame(bench::frame);
    const double round = CpuSeconds() - start;
    blow.Clear();
    const auto [add, step] = bullet.AddAndStep(births);
    bullet.RemoveBodies();
    state.SetIterationTime(round);
    ours += round;
    added += add;
    stepped += step;
  }
  const double n = double(state.iterations());
  state.counters["births"] = double(births.size());
  state.counters["ours_us"] = ours / n * 1e6;
  state.counters["bullet_add_us"] = added / n * 1e6;
  state.counters["bullet_step_us"] = stepped / n * 1e6;
  state.counters["ratio"] = ours / (added + stepped);
}
BENCHMARK(BM_BlowBesideBullet)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200)->Repetitions(3);

}  // namespace
