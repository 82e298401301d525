#pragma once
#include <functional>
#include <string>
#include <type_traits>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenProperty.h"

class Graphic;
class Image;
class Material;
class Node;

// The tween service: animates a value of an object from where it is to a given value over a
// duration of scaled seconds, in the frame after Update. Time scale 0 freezes every tween.
// Each factory returns a handle for chaining (SetEase, SetDelay, SetLoops, From, OnComplete).
// The start value is read from the target when the tween starts, after its delay.
// A tween ends quietly (no callback) when its target is destroyed. A null target logs an
// error and gives an empty handle.
class Tween {
 public:
  static TweenHandle Move(Node* node, const glm::vec3& to, float duration);       // world position
  static TweenHandle MoveLocal(Node* node, const glm::vec3& to, float duration);  // local position
  // Euler degrees. From the node's current angles each axis turns the short way round;
  // give From() to run through the angles exactly as written (a full turn, say).
  static TweenHandle Rotate(Node* node, const glm::vec3& to, float duration);       // world rotation
  static TweenHandle RotateLocal(Node* node, const glm::vec3& to, float duration);  // local rotation
  static TweenHandle Scale(Node* node, const glm::vec3& to, float duration);  // local scale
  static TweenHandle Scale(Node* node, float to, float duration);              // the same on all axes

  // A named property of a material; "_Color" is its main colour.
  static TweenHandle MaterialColor(Material* material, const std::string& property, const glm::vec4& to, float duration);
  static TweenHandle MaterialFloat(Material* material, const std::string& property, float to, float duration);

  // User-interface graphics (images, texts): the tint, and the fill share of a filled image.
  static TweenHandle Color(Graphic* graphic, const glm::vec4& to, float duration);
  static TweenHandle Fill(Image* image, float to, float duration);

  // A property of any object, through a getter and a setter that take the target itself
  // (member function pointers or lambdas taking T&), or through a field pointer:
  //   Tween::Color(theme, &Theme::GetTint, &Theme::SetTint, tint, 3.0f);
  //   Tween::Float(light, &Light::intensity, 0.0f, 0.5f);
  template <class T, class Get, class Set>
  static TweenHandle Float(T* target, Get get, Set set, float to, float duration);
  template <class T, class Get, class Set>
  static TweenHandle Vector3(T* target, Get get, Set set, const glm::vec3& to, float duration);
  template <class T, class Get, class Set>
  static TweenHandle Color(T* target, Get get, Set set, const glm::vec4& to, float duration);
  template <class T, class C>
  static TweenHandle Float(T* target, float C::*field, float to, float duration);
  template <class T, class C>
  static TweenHandle Vector3(T* target, glm::vec3 C::*field, const glm::vec3& to, float duration);
  template <class T, class C>
  static TweenHandle Color(T* target, glm::vec4 C::*field, const glm::vec4& to, float duration);

  // The general form under all of the above.
  static TweenHandle Property(Object* target, TweenProperty property, const glm::vec4& to, float duration);

  // Ends every tween whose target is exactly `target`, where it stands and without callbacks.
  // A node's tweens and the tweens of its components (an image's tint) are separate targets.
  static void Kill(const Object* target);
  static bool IsTweening(const Object* target);  // a tween of `target` is still running
  static int ActiveCount();                      // tweens running in the current engine

 private:
  template <class T, class Value, class Get, class Set>
  static TweenProperty Accessors(Get get, Set set);
};

// The getter and setter see the target as T; vec4 packing keeps one code path for all values.
template <class T, class Value, class Get, class Set>
TweenProperty Tween::Accessors(Get get, Set set) {
  static_assert(std::is_base_of_v<Object, T>, "a tween target is an engine object, so it can be checked for life");
  TweenProperty p;
  p.get = [get](Object& o) {
    const Value v = std::invoke(get, static_cast<T&>(o));
    if constexpr (std::is_same_v<Value, float>) return glm::vec4(v, 0.0f, 0.0f, 0.0f);
    else if constexpr (std::is_same_v<Value, glm::vec3>) return glm::vec4(v, 0.0f);
    else return glm::vec4(v);
  };
  p.set = [set](Object& o, const glm::vec4& v) {
    if constexpr (std::is_same_v<Value, float>) std::invoke(set, static_cast<T&>(o), v.x);
    else if constexpr (std::is_same_v<Value, glm::vec3>) std::invoke(set, static_cast<T&>(o), glm::vec3(v));
    else std::invoke(set, static_cast<T&>(o), v);
  };
  return p;
}

template <class T, class Get, class Set>
TweenHandle Tween::Float(T* target, Get get, Set set, float to, float duration) {
  return Property(target, Accessors<T, float>(get, set), glm::vec4(to, 0.0f, 0.0f, 0.0f), duration);
}

template <class T, class Get, class Set>
TweenHandle Tween::Vector3(T* target, Get get, Set set, const glm::vec3& to, float duration) {
  return Property(target, Accessors<T, glm::vec3>(get, set), glm::vec4(to, 0.0f), duration);
}

template <class T, class Get, class Set>
TweenHandle Tween::Color(T* target, Get get, Set set, const glm::vec4& to, float duration) {
  return Property(target, Accessors<T, glm::vec4>(get, set), to, duration);
}

template <class T, class C>
TweenHandle Tween::Float(T* target, float C::*field, float to, float duration) {
  return Float(target, field, [field](T& t, float v) { t.*field = v; }, to, duration);
}

template <class T, class C>
TweenHandle Tween::Vector3(T* target, glm::vec3 C::*field, const glm::vec3& to, float duration) {
  return Vector3(target, field, [field](T& t, const glm::vec3& v) { t.*field = v; }, to, duration);
}

template <class T, class C>
TweenHandle Tween::Color(T* target, glm::vec4 C::*field, const glm::vec4& to, float duration) {
  return Color(target, field, [field](T& t, const glm::vec4& v) { t.*field = v; }, to, duration);
}
