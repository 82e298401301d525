#pragma once

// What a punch animation needs of the worker its model belongs to: one blow with the
// worker's full power on every plant in the worker's reach. The worker's controller is a
// component that implements this as well.
class WorkerPunch {
 public:
  virtual ~WorkerPunch() = default;
  virtual void OnHitCorns() = 0;
};
