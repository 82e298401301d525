#pragma once
#include <cstddef>

// What the last frame cost the GPU side, for the debug overlay and the benchmark.
struct DrawStats {
  int drawCalls = 0;
  size_t instances = 0;
  size_t triangles = 0;

  void Add(size_t drawnInstances, size_t drawnTriangles) {
    ++drawCalls;
    instances += drawnInstances;
    triangles += drawnTriangles;
  }
};
