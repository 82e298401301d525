#pragma once
#include <string>

#include "engine/core/Component.h"

// Makes the Button on its node an ad button: registered with the ads manager while active,
// so the readiness check enables and disables it. Its click is bound in the scene to RVShow
// with the ad mode, or the panel that owns it asks the ads manager itself.
class RVButton : public Component {
  PEL_COMPONENT(RVButton, Component)

  void OnEnable() override;
  void Start() override;  // joins now if the ads manager was not yet there on activation
  void OnDisable() override;

  void RVShow(const std::string& mod);

  void ReflectMethods(MethodVisitor& v) override;

 private:
  void Join();
};
