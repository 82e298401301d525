/*
 * Builds the ready-made tweens by pairing a target with a getter and a setter that both speak
 * vec4. Every factory ends in Property, which checks the target and the running system before
 * handing the tween to TweenSystem. The remaining calls ask that same system to stop or count
 * tweens, and do nothing or answer false or zero when there is none.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Debug.h"
#include "engine/core/Material.h"
#include "engine/core/Node.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace {

// The cast is unchecked, so a property built on it must only be paired with a Node. The factories
// ensure this by taking a Node pointer.
Node& AsNode(Object& o) { return static_cast<Node&>(o); }
Material& AsMaterial(Object& o) { return static_cast<Material&>(o); }
// Smaller values fill the leading components and the rest are zero; the matching setter reads back
// only what was packed. A scale of (1, 2, 3) travels as (1, 2, 3, 0).
glm::vec4 Pack(const glm::vec3& v) { return glm::vec4(v, 0.0f); }
glm::vec4 Pack(float v) { return glm::vec4(v, 0.0f, 0.0f, 0.0f); }

// The node properties need no captures, so their function objects never allocate.
TweenProperty LocalPosition() {
  return {[](Object& o) { return Pack(AsNode(o).LocalPosition()); },
          [](Object& o, const glm::vec4& v) { AsNode(o).SetLocalPosition(glm::vec3(v)); }};
}

TweenProperty WorldPosition() {
  return {[](Object& o) { return Pack(AsNode(o).Position()); },
          [](Object& o, const glm::vec4& v) { AsNode(o).SetPosition(glm::vec3(v)); }};
}

// The trailing true is given by the two angle properties alone among those built here, so a new
// Euler property belongs with them.
TweenProperty LocalAngles() {
  return {[](Object& o) { return Pack(AsNode(o).LocalEulerAngles()); },
          [](Object& o, const glm::vec4& v) { AsNode(o).SetLocalEulerAngles(glm::vec3(v)); }, true};
}

TweenProperty WorldAngles() {
  return {[](Object& o) { return Pack(AsNode(o).EulerAngles()); },
          [](Object& o, const glm::vec4& v) { AsNode(o).SetEulerAngles(glm::vec3(v)); }, true};
}

TweenProperty LocalScale() {
  return {[](Object& o) { return Pack(AsNode(o).LocalScale()); },
          [](Object& o, const glm::vec4& v) { AsNode(o).SetLocalScale(glm::vec3(v)); }};
}

}  // namespace

TweenHandle Tween::Move(Node* node, const glm::vec3& to, float duration) {
  return Property(node, WorldPosition(), Pack(to), duration);
}

TweenHandle Tween::MoveLocal(Node* node, const glm::vec3& to, float duration) {
  return Property(node, LocalPosition(), Pack(to), duration);
}

TweenHandle Tween::Rotate(Node* node, const glm::vec3& to, float duration) {
  return Property(node, WorldAngles(), Pack(to), duration);
}

TweenHandle Tween::RotateLocal(Node* node, const glm::vec3& to, float duration) {
  return Property(node, LocalAngles(), Pack(to), duration);
}

TweenHandle Tween::Scale(Node* node, const glm::vec3& to, float duration) {
  return Property(node, LocalScale(), Pack(to), duration);
}

// One number becomes the same value on all three axes: 2 turns into (2, 2, 2).
TweenHandle Tween::Scale(Node* node, float to, float duration) { return Scale(node, glm::vec3(to), duration); }

TweenHandle Tween::MaterialColor(Material* material, const std::string& property, const glm::vec4& to, float duration) {
  // The name is captured by value, because both functions are kept for the life of the tween and
  // the caller's string may be a temporary.
  TweenProperty p{[property](Object& o) { return AsMaterial(o).GetColor(property); },
                  [property](Object& o, const glm::vec4& v) { AsMaterial(o).SetColor(property, v); }};
  return Property(material, std::move(p), to, duration);
}

TweenHandle Tween::MaterialFloat(Material* material, const std::string& property, float to, float duration) {
  // Only x carries the number, so the setter ignores the other three components.
  TweenProperty p{[property](Object& o) { return Pack(AsMaterial(o).GetFloat(property)); },
                  [property](Object& o, const glm::vec4& v) { AsMaterial(o).SetFloat(property, v.x); }};
  return Property(material, std::move(p), Pack(to), duration);
}

TweenHandle Tween::Color(Graphic* graphic, const glm::vec4& to, float duration) {
  // The field pointer as second argument selects the four-argument template in the header, not
  // this function again. That template builds the getter and setter from the field.
  return Color(graphic, &Graphic::color, to, duration);
}

// Goes through the field-pointer template as well, which packs the float into x.
TweenHandle Tween::Fill(Image* image, float to, float duration) { return Float(image, &Image::fillAmount, to, duration); }

// Both checks must come before Add, which takes the target by reference. Either failure logs an
// error and returns an empty handle, so the caller still gets a value back and no tween is made.
TweenHandle Tween::Property(Object* target, TweenProperty property, const glm::vec4& to, float duration) {
  if (!target) {
    Debug::LogError("Tween: no target to animate (a missing scene reference?)");
    return {};
  }
  TweenSystem* system = TweenSystem::Current();
  if (!system) {
    Debug::LogError("Tween: no engine is running");
    return {};
  }
  // The property is moved, since its function objects may own captured data such as a material
  // property name.
  return TweenHandle(system->Add(*target, std::move(property), to, duration));
}

// Unlike Property, a null target or a missing system is quietly ignored here, so it can be called
// during teardown when no engine is current.
void Tween::Kill(const Object* target) {
  TweenSystem* system = TweenSystem::Current();
  if (target && system) system->KillTweensOf(*target);
}

bool Tween::IsTweening(const Object* target) {
  TweenSystem* system = TweenSystem::Current();
  // The order matters: both pointers are tested before the target is dereferenced.
  return target && system && system->HasTweens(*target);
}

int Tween::ActiveCount() {
  TweenSystem* system = TweenSystem::Current();
  return system ? system->ActiveCount() : 0;
}
