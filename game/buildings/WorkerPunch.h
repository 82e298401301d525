#pragma once
#include "engine/core/TypeInfo.h"

// What a punch animation needs of the worker its model belongs to: one blow with the
// worker's full power on every plant in the worker's reach. The worker's controller is a
// component that implements this as well.
class WorkerPunch {
  PEL_INTERFACE(WorkerPunch)

  virtual ~WorkerPunch() = default;
  virtual void OnHitCorns() = 0;
};
