/*
 * Keeps non-empty callbacks and calls them from a copy of the list.
 */
#include "engine/ui/UIEvent.h"

void UIEvent::AddListener(std::function<void()> listener) {
  if (listener) listeners.push_back(std::move(listener));
}

void UIEvent::Invoke() const {
  const auto calling = listeners;
  for (const auto& listener : calling) listener();
}
