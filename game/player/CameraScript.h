#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

class CanvasScaler;
class UIRect;

// Drives the camera rig: the root (this node) sits on the followed node, `rot` under it sets
// the viewing angle and `zoom` under that the distance along its local z, with the camera on
// `zoom`. It adapts to tall and wide screens once at start, and can fly to a point of
// interest and back.
class CameraScript : public Component {
  PEL_COMPONENT(CameraScript, Component)

  static inline CameraScript* _Instance = nullptr;  // set on creation

  Ref<Node> target;                      // followed node; empty while the camera is away
  Ref<UIRect> menuTop;                   // optional top bar, lowered on tall screens
  Ref<UIRect> bottom;                    // optional bottom bar, raised on tall screens
  Ref<Node> rot;                         // the angle node
  Ref<Node> zoom;                        // the distance node
  std::vector<Ref<CanvasScaler>> canvases;  // retuned on wide screens
  glm::vec3 tallZoom{0.0f, 0.0f, -74.0f};   // local position of `zoom` on tall screens

  void Awake() override;
  void Start() override;       // aspect adaptation
  void LateUpdate() override;  // following
  void OnDisable() override;  // routines stop with the owner: no flight is left running
  void OnDestroy() override;

  void SetTarget(Node* _target);
  // Glides the root to `_pos`, the zoom to `_zoom` and the angle to the Euler angles `_rot`
  // over 1 s, then follows `_target` (nothing: stays there).
  void CustomPosition(glm::vec3 _pos, glm::vec3 _rot, float _zoom, Node* _target);
  // Flies to a point and back to the player in 4.3 s, holding the player still meanwhile.
  void GoToPosAndBack(glm::vec3 _pos, glm::vec3 _rot, float _zoom);
  void DefaultView();  // follows the player at the rig's own angle and distance, drawing from near again
  // Draws nothing nearer the camera than `_near` world units until DefaultView: a close view
  // into a building shows what stands in it, not what stands between it and the camera.
  void ViewFrom(float _near);
  bool IsFlying() const { return flightsRunning > 0; }
  // What a panel opened or closed during a flight wants: the flight keeps the player still
  // and hands this permission back when it lands.
  void SetMovementAfterFlight(bool allowed) { movementAfterFlight = allowed; }

  glm::vec3 DefaultZoom() const { return xPos; }

  void Reflect(FieldVisitor& v) override;
  void ReflectMethods(MethodVisitor& v) override;
  static void ResetStatics();  // tests

 private:
  glm::vec3 xPos{0.0f, 0.0f, -61.0f};  // default local position of `zoom`
  int flightsRunning = 0;
  bool movementAfterFlight = true;  // the permission before the first running flight began
  Routine FlyToAndBack(glm::vec3 _pos, glm::vec3 _rot, float _zoom);
  void TweenBackToDefault();
  float defaultNear = -1.0f;  // the main camera's near clip before ViewFrom; < 0: untouched
};
