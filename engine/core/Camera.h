#pragma once
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/math/Frustum.h"

// A perspective camera looking along its node's +z. Screen points are pixels with the
// origin at the bottom-left corner, at the current Screen size.
class Camera : public Component {
  PEL_COMPONENT(Camera, Component)
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  glm::vec4 backgroundColor{0.55f, 0.8f, 0.95f, 1.0f};

  // The earliest created camera that is active and enabled, or null. O(1): cameras join the
  // engine's list as they are enabled.
  static Camera* main();

  void OnEnable() override;
  void OnDisable() override;

  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix() const;
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;  // z: distance along the view
  glm::vec3 ViewportToWorldDirection(const glm::vec2& viewport01) const;
  // What the camera sees now. The matrices and the frustum are worked out again only when the
  // camera's pose, lens or the screen changed.
  const Frustum& ViewFrustum() const;

  void Reflect(FieldVisitor& v) override {
    v.Field("fieldOfView", fieldOfView);
    v.Field("nearClip", nearClip);
    v.Field("farClip", farClip);
    v.Field("backgroundColor", backgroundColor);
  }

 private:
  // Construction order is the order the engine registers components in; a copy is a new one.
  struct CreationOrder {
    uint64_t value;
    CreationOrder() : value(++last) {}
    CreationOrder(const CreationOrder&) : CreationOrder() {}
    CreationOrder& operator=(const CreationOrder&) { return *this; }
    static inline uint64_t last = 0;
  };
  CreationOrder order;
  struct Lens {
    glm::vec3 position{0.0f};
    glm::quat rotation{0.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 0.0f, nearClip = 0.0f, farClip = 0.0f;
    int width = 0, height = 0;
    bool operator==(const Lens&) const = default;
  };
  struct Matrices {
    glm::mat4 view{1.0f}, projection{1.0f};
    Frustum frustum;
  };
  const Matrices& Current() const;
  glm::mat4 ComputeView() const;
  glm::mat4 ComputeProjection() const;
  mutable Lens matricesLens;
  mutable uint64_t matricesWorld = ~uint64_t(0);  // the node's world version when the lens was read
  mutable Matrices matrices;
};
