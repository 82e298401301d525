#pragma once
#include <functional>
#include <vector>

// Listeners added in code, called in the order they were added. Copying gives an empty
// list: a cloned component must not call listeners made for the original.
class UIEvent {
 public:
  UIEvent() = default;
  UIEvent(const UIEvent&) {}
  UIEvent& operator=(const UIEvent&) { return *this; }

  void AddListener(std::function<void()> listener);
  void RemoveAllListeners() { listeners.clear(); }
  int ListenerCount() const { return static_cast<int>(listeners.size()); }
  void Invoke() const;  // a listener may add or remove listeners; that takes effect next time

 private:
  std::vector<std::function<void()>> listeners;
};
