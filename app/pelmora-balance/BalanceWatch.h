#pragma once
#include <array>
#include <string>
#include <vector>

#include "app/pelmora-balance/SeedReport.h"
#include "engine/core/Ref.h"

class BuyableObject;
class Component;

// Watches the game from outside while the autopilot plays, one call per frame: the state
// every 10 s (with the money earned so far, spending not subtracted), each purchase the frame it completes (land, buildings and bridges opening,
// upgrade levels, punch styles learnt) and the spans a producer sits full: a worker house
// or an idle storage at its capacity, or a cart whose load fills its grid's visible budget
// (beyond it the oldest layers are hidden, so the cart shows no more). It reads the game
// state and never changes it.
class BalanceWatch {
 public:
  static constexpr double sampleSeconds = 10.0;
  static constexpr double incomeSeconds = 60.0;

  explicit BalanceWatch(unsigned long long seed);

  void AfterFrame(double time);  // `time`: game seconds since the program started
  SeedReport Finish(double time);  // closes the stalls still running and lists what is left to buy

 private:
  struct WatchedBuyable {
    Ref<BuyableObject> object;
    bool open = false;
  };
  struct Producer {
    Ref<Component> component;
    std::string name;
    std::string kind;
    bool full = false;
    double since = 0.0;
  };

  void Rescan(double time);
  void WatchBuyables(double time);
  void WatchUpgrades(double time);
  void WatchStyles(double time);
  void WatchProducers(double time);
  void CountIncome(double time);
  void Sample();
  void ListUnbought();
  void Bought(double time, std::string name, std::string kind, long long price);

  SeedReport report;
  std::vector<WatchedBuyable> buyables;
  std::vector<Producer> producers;
  std::array<int, 9> levels{};
  size_t stylesKnown = 0;
  const void* sceneController = nullptr;  // the GameController the last scan saw
  long long lastMoney = 0;
  long long earned = 0;  // every rise of the money, since the start
  std::array<long long, 60> earnedPerSecond{};  // a ring, one slot per second of the last minute
  long long currentSecond = -1;
  double nextSample = sampleSeconds;
  double nextScan = 0.0;
  double nextProducerCheck = 0.0;
};
