#include "game/player/CameraScript.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/Node.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UIRect.h"
#include "engine/view/DrawnPoses.h"
#include "game/state/GameController.h"

PEL_REGISTER_COMPONENT(CameraScript);

namespace {

// Aspect ratios times 1000, rounded down: below the first the screen counts as tall
// (taller than about 9:17), above the second as wide.
constexpr int tallBelow = 531;
constexpr int wideAbove = 593;
constexpr glm::vec2 wideReference{1080.0f, 600.0f};
constexpr glm::vec3 defaultAngle{40.0f, 0.0f, 0.0f};

Node* Player() {
  GameController* controller = GameController::_instance;
  return controller ? controller->mainPlayer.Get() : nullptr;
}

void SetMovement(bool allowed) {
  if (GameController::_instance) GameController::_instance->allowToMove = allowed;
}

}  // namespace

void CameraScript::Awake() { _Instance = this; }

void CameraScript::OnDisable() {
  // The last steps of FlyToAndBack will not run any more, so the permission is handed back here;
  // otherwise the player would stay held.
  if (flightsRunning > 0) SetMovement(movementAfterFlight);
  flightsRunning = 0;
}

void CameraScript::OnDestroy() {
  // Another instance may have taken the static in its own Awake, and that entry must survive.
  if (_Instance == this) _Instance = nullptr;
}

void CameraScript::Start() {
  const float aspect = static_cast<float>(Screen::width) / static_cast<float>(Screen::height);
  const int a = static_cast<int>(std::floor(aspect * 1000.0f));
  if (zoom) xPos = zoom->LocalPosition();  // the default view is where the scene puts it
  if (a < tallBelow) {
    xPos = tallZoom;
    if (zoom) zoom->SetLocalPosition(tallZoom);
    if (menuTop) menuTop->SetAnchoredPosition({0.0f, -50.0f});
    if (bottom) bottom->SetAnchoredPosition({0.0f, 50.0f});
  } else if (a > wideAbove) {
    for (const Ref<CanvasScaler>& scaler : canvases)
      if (scaler) scaler->referenceResolution = wideReference;
  }
}

// Drawn frames follow the target where it is drawn, between physics steps.
void CameraScript::LateUpdate() {
  if (target) node->SetPosition(target->Position());
  if (DrawnPoses* poses = DrawnPoses::Get()) poses->Follow(*node, target.Get());
}

void CameraScript::SetTarget(Node* _target) { target = _target; }

void CameraScript::CustomPosition(glm::vec3 _pos, glm::vec3 _rot, float _zoom, Node* _target) {
  target = _target;
  Tween::Kill(node);
  Tween::MoveLocal(node, _pos, 1.0f).SetEase(Ease::outSine);
  if (zoom) {
    Tween::Kill(zoom.Get());
    Tween::MoveLocal(zoom.Get(), glm::vec3(0.0f, 0.0f, _zoom), 1.0f).SetEase(Ease::outSine);
  }
  if (rot) {
    Tween::Kill(rot.Get());
    Tween::Rotate(rot.Get(), _rot, 1.0f).SetEase(Ease::outSine);
  }
}

// A second flight while one runs starts a second routine; each gives movement and
// following back when it ends. Movement comes back as it was before the flights began,
// unless a panel changed it meanwhile (see SetMovementAfterFlight).
void CameraScript::GoToPosAndBack(glm::vec3 _pos, glm::vec3 _rot, float _zoom) {
  target = nullptr;
  // Only the first flight saves the permission: a second would read the false set by the first and
  // hand that back at the end.
  if (flightsRunning == 0 && GameController::_instance) movementAfterFlight = GameController::_instance->allowToMove;
  ++flightsRunning;
  SetMovement(false);
  StartRoutine(this, "FlyToAndBack", FlyToAndBack(_pos, _rot, _zoom));
}

Routine CameraScript::FlyToAndBack(glm::vec3 _pos, glm::vec3 _rot, float _zoom) {
  co_await WaitForSeconds(0.3f);
  // The null target keeps LateUpdate off the root. The glide takes the first second of the 3 s
  // wait, leaving about 2 s at the point.
  CustomPosition(_pos, _rot, _zoom, nullptr);
  co_await WaitForSeconds(3.0f);
  // These glide back without stopping the tweens still running.
  if (Node* player = Player()) Tween::Move(node, player->Position(), 1.0f).SetEase(Ease::outSine);
  TweenBackToDefault();
  co_await WaitForSeconds(1.0f);
  if (flightsRunning > 0) --flightsRunning;
  SetMovement(movementAfterFlight);
  // Set only after the 1 s glide home, because following sooner would make the root jump to the
  // player.
  target = Player();
}

void CameraScript::DefaultView() {
  target = Player();
  TweenBackToDefault();
  Camera* camera = Camera::main();
  if (camera && defaultNear >= 0.0f) camera->nearClip = defaultNear;
  defaultNear = -1.0f;
}

void CameraScript::ViewFrom(float _near) {
  Camera* camera = Camera::main();
  if (!camera) return;
  if (defaultNear < 0.0f) defaultNear = camera->nearClip;
  camera->nearClip = std::max(defaultNear, _near);
}

void CameraScript::TweenBackToDefault() {
  // Both tweens end within the 1 s that FlyToAndBack waits after starting them.
  if (zoom) Tween::MoveLocal(zoom.Get(), xPos, 0.5f).SetEase(Ease::outBack);
  if (rot) Tween::RotateLocal(rot.Get(), defaultAngle, 0.6f).SetEase(Ease::outBack);
}

void CameraScript::Reflect(FieldVisitor& v) {
  v.Field("target", target);
  v.Field("menuTop", menuTop);
  v.Field("bottom", bottom);
  v.Field("rot", rot);
  v.Field("zoom", zoom);
  v.Field("canvases", canvases);
  v.Field("tallZoom", tallZoom);
}

void CameraScript::ReflectMethods(MethodVisitor& v) { v.Method("DefaultView", this, &CameraScript::DefaultView); }

void CameraScript::ResetStatics() { _Instance = nullptr; }
