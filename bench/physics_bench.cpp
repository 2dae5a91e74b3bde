// The physics step of a level: 2400 help-piece triggers (a 40 × 60 grid of cells, one unit
// apart) and 12 characters digging through them, each a body with a solid capsule and a
// trigger. Baselines beside it: the same level with the grid reduced to one cell (every mover
// meets every piece), and the movers alone.
#include <benchmark/benchmark.h>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/runner/headless_runner.h"

namespace tc {
namespace {

constexpr int kColumns = 40;
constexpr int kRows = 60;
constexpr int kMovers = 12;
constexpr float kStep = 0.02f;

// Counts contacts, as a help piece's handler would react to them.
class PieceListener : public Behaviour {
 public:
  void OnTriggerEnter(Collider& other) override {
    (void)other;
    ++contacts;
  }
  int contacts = 0;
};

struct Level {
  HeadlessRunner runner;
  std::vector<Rigidbody*> movers;
  std::vector<PieceListener*> pieces;

  explicit Level(bool withPieces, float cellSize) {
    Engine& engine = runner.GetEngine();
    engine.Module<PhysicsWorld>().SetCellSize(cellSize);
    if (withPieces) {
      for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
          GameObject& piece = engine.CreateObject("Piece");
          piece.GetNode().SetPosition({column + 0.5f, 0, row + 0.5f});
          auto& box = piece.AddComponent<BoxCollider>();
          box.SetSize({0.9f, 1, 0.9f});
          box.SetTrigger(true);
          pieces.push_back(&piece.AddComponent<PieceListener>());
        }
      }
    }
    Random random(7);
    for (int i = 0; i < kMovers; ++i) {
      GameObject& character = engine.CreateObject("Character");
      character.GetNode().SetPosition({random.Range(2.0f, kColumns - 2.0f), 0.5f, random.Range(2.0f, kRows - 2.0f)});
      auto& capsule = character.AddComponent<CapsuleCollider>();
      capsule.SetRadius(0.4f);
      capsule.SetHeight(1.6f);
      GameObject& tool = engine.CreateObject("Tool", &character.GetNode());
      tool.GetNode().SetLocalPosition({0, 0, 0.5f});
      auto& hitbox = tool.AddComponent<SphereCollider>();
      hitbox.SetRadius(0.6f);
      hitbox.SetTrigger(true);
      auto& body = character.AddComponent<Rigidbody>();
      body.SetUseGravity(false);
      body.SetFreezePositionY(true);
      body.SetFreezeRotation(true);
      float angle = random.Range(0.0f, 6.2831853f);
      body.SetVelocity(Vec3(std::cos(angle), 0, std::sin(angle)) * 5.0f);
      movers.push_back(&body);
    }
  }

  // Keeps the characters inside the grid, as the players' steering would.
  void Steer() {
    for (Rigidbody* body : movers) {
      Vec3 position = body->GetNode().Position();
      Vec3 velocity = body->Velocity();
      if ((position.x < 1 && velocity.x < 0) || (position.x > kColumns - 1 && velocity.x > 0)) velocity.x = -velocity.x;
      if ((position.z < 1 && velocity.z < 0) || (position.z > kRows - 1 && velocity.z > 0)) velocity.z = -velocity.z;
      body->SetVelocity(velocity);
    }
  }

  void Run(benchmark::State& state) {
    PhysicsWorld& world = runner.GetEngine().Module<PhysicsWorld>();
    for (int i = 0; i < 50; ++i) world.OnPhysicsStep(kStep);
    for (auto _ : state) {
      Steer();
      world.OnPhysicsStep(kStep);
    }
    int contacts = 0;
    for (PieceListener* piece : pieces) contacts += piece->contacts;
    state.counters["piece_contacts_per_step"] =
        benchmark::Counter(static_cast<double>(contacts) / static_cast<double>(state.iterations() + 50));
  }
};

void BM_PhysicsStep(benchmark::State& state) {
  Level level(true, 2.0f);
  level.Run(state);
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

// Baseline: one cell holds every piece, so each mover is tested against all 2400.
void BM_PhysicsStepOneCell(benchmark::State& state) {
  Level level(true, 1000.0f);
  level.Run(state);
}
BENCHMARK(BM_PhysicsStepOneCell)->Unit(benchmark::kMicrosecond);

// Baseline: the movers alone, no pieces.
void BM_PhysicsStepMoversOnly(benchmark::State& state) {
  Level level(false, 2.0f);
  level.Run(state);
}
BENCHMARK(BM_PhysicsStepMoversOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tc
