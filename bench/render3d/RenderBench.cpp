// The sixteen demo buildings on a 480x800 back buffer: the whole frame's
// transform, projection and fill, then the fill alone, then one face that
// covers most of the screen (the span loop's own rate). Pixels are those the
// frame covers (overdraw not counted); faces are every face handed to
// DrawFace, culled ones included.
#include <benchmark/benchmark.h>

#include "bench/render3d/DemoScene.h"
#include "tests/support/StubApp.h"

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 800;
constexpr int32_t kOne = 65536;

long CoveredPixels(Surface& screen) {
  const auto* p = static_cast<const uint16_t*>(screen.Pixels());
  long n = 0;
  for (int i = 0; i < kWidth * kHeight; ++i) n += p[i] != 0;
  return n;
}

void Report(benchmark::State& state, long pixels, long faces) {
  state.counters["pixels/s"] = benchmark::Counter(static_cast<double>(pixels),
                                                  benchmark::Counter::kIsIterationInvariantRate);
  state.counters["faces/s"] =
      benchmark::Counter(static_cast<double>(faces), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_DemoBuildings_Frame(benchmark::State& state) {
  StubApp app;
  Surface screen(&app);
  screen.Create(kWidth, kHeight);
  DemoScene scene(&app);
  if (!scene.ok()) {
    state.SkipWithError("demo scene did not load");
    return;
  }
  Renderer3D renderer(nullptr);
  renderer.BindDisplay(&screen);
  screen.Clear(0, 0, 0);
  scene.Draw(renderer, 0);
  const long pixels = CoveredPixels(screen);
  int angle = 0;
  for (auto _ : state) {
    scene.Draw(renderer, angle);
    angle = (angle + 6) % 360;
    benchmark::ClobberMemory();
  }
  Report(state, pixels, scene.FaceCount());
}
BENCHMARK(BM_DemoBuildings_Frame);

// Projected once; only the faces are filled again.
void BM_DemoBuildings_FillOnly(benchmark::State& state) {
  StubApp app;
  Surface screen(&app);
  screen.Create(kWidth, kHeight);
  DemoScene scene(&app);
  if (!scene.ok()) {
    state.SkipWithError("demo scene did not load");
    return;
  }
  Renderer3D renderer(nullptr);
  renderer.BindDisplay(&screen);
  screen.Clear(0, 0, 0);
  scene.Draw(renderer, 0);
  const long pixels = CoveredPixels(screen);
  for (auto _ : state) {
    for (const SceneBuilding& b : scene.buildings()) {
      if (b.fixedModel) renderer.DrawMesh(*b.fixedModel);
      renderer.DrawMesh(*b.model);
    }
    benchmark::ClobberMemory();
  }
  Report(state, pixels, scene.FaceCount());
}
BENCHMARK(BM_DemoBuildings_FillOnly);

// One textured triangle over most of the screen: edges and spans far past
// the reciprocal table.
void BM_ScreenSizedFace(benchmark::State& state) {
  StubApp app;
  Surface screen(&app), texture(&app);
  screen.Create(kWidth, kHeight);
  texture.Create(64, 64);
  auto* t = static_cast<uint16_t*>(texture.Pixels());
  for (int i = 0; i < 64 * 64; ++i) t[i] = static_cast<uint16_t>(i * 37 + 1);
  ScreenPoint points[3] = {{0, 0}, {kWidth * kOne, 0}, {0, kHeight * kOne}};
  TexCoord uv[3] = {{0, 0}, {256 * kOne, 0}, {0, 256 * kOne}};
  Point3 normal{0, 0, kOne};
  Mesh mesh;
  mesh.vertexCount = mesh.texCoordCount = 3;
  mesh.normalCount = 1;
  mesh.screenPoints = points;
  mesh.texCoords = uv;
  mesh.transformedNormals = &normal;
  MeshFace face;
  face.mesh = &mesh;
  face.vertex[1] = face.texCoord[1] = 1;
  face.vertex[2] = face.texCoord[2] = 2;
  face.texture = &texture;
  Renderer3D renderer(nullptr);
  renderer.BindDisplay(&screen);
  screen.Clear(0, 0, 0);
  renderer.DrawFace(face);
  const long pixels = CoveredPixels(screen);
  for (auto _ : state) {
    renderer.DrawFace(face);
    benchmark::ClobberMemory();
  }
  Report(state, pixels, 1);
  mesh.Clear();
}
BENCHMARK(BM_ScreenSizedFace);

}  // namespace
