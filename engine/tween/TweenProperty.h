#pragma once
#include <functional>

#include <glm/glm.hpp>

class Object;

// What a tween animates on its target. Every value travels as a vec4: a float in x, a vec3 in
// xyz, a colour in all four. Both functions are called only while the target exists, with
// the target itself, so they never hold a pointer that could dangle.
struct TweenProperty {
  std::function<glm::vec4(Object&)> get;
  std::function<void(Object&, const glm::vec4&)> set;
  bool eulerAngles = false;  // degrees: a start read from the target turns the short way round
};
