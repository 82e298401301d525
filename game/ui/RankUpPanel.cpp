#include "game/ui/RankUpPanel.h"

#include <string>

#include <fmt/format.h>

#include "engine/math/Saturating.h"
#include "engine/ui/Text.h"
#include "game/services/AdvertisementManager.h"
#include "game/state/AbbrevationUtility.h"
#include "game/state/GameController.h"
#include "game/state/GameMaster.h"
#include "game/ui/WindowManager.h"

PEL_REGISTER_COMPONENT(RankUpPanel);

namespace {

constexpr int rewardPerRank = 200;
constexpr int videoFactor = 3;

int RewardOf(int rank) { return Saturating::Mul(Saturating::Add(rank, -1), rewardPerRank); }

std::string Money(int amount) { return fmt::format("${}", AbbrevationUtility::AbbreviateNumber(static_cast<float>(amount))); }

}  // namespace

// One payment per opening: a tap on Claim while the tripled reward's video plays (or a late
// video after Claim) must not pay and close a second time.
void RankUpPanel::Pay(int _amount) {
  if (paid) return;
  paid = true;
  if (GameController::_instance) GameController::_instance->AddMoney(_amount, true);
  if (WindowManager::_instance) WindowManager::_instance->CloseRankUpPanel();
}

void RankUpPanel::OnEnable() {
  paid = false;
  amount = RewardOf(GameMaster::rank);
  ShowAmounts();
}

void RankUpPanel::AddRank() {
  amount = Saturating::Add(amount, RewardOf(GameMaster::rank));
  ShowAmounts();
}

void RankUpPanel::ShowAmounts() {
  if (levelTxt) levelTxt->text = std::to_string(GameMaster::rank);
  if (amountTxt) amountTxt->text = Money(amount);
  if (rvTxt) rvTxt->text = Money(Saturating::Mul(videoFactor, amount));
}

void RankUpPanel::Close() { Pay(amount); }

// The panel stays open: the ads manager calls GetReward once the video has been watched.
void RankUpPanel::ShowReward() {
  if (AdvertisementManager::_Instance) AdvertisementManager::_Instance->ShowReward("rank");
}

void RankUpPanel::GetReward() { Pay(Saturating::Mul(videoFactor, amount)); }

void RankUpPanel::Reflect(FieldVisitor& v) {
  v.Field("levelTxt", levelTxt);
  v.Field("amountTxt", amountTxt);
  v.Field("rvTxt", rvTxt);
}

void RankUpPanel::ReflectMethods(MethodVisitor& v) {
  v.Method("Close", this, &RankUpPanel::Close);
  v.Method("ShowReward", this, &RankUpPanel::ShowReward);
  v.Method("GetReward", this, &RankUpPanel::GetReward);
}
