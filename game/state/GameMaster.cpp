#include "game/state/GameMaster.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/platform/StorageService.h"
#include "game/state/SaveRecordCodec.h"

PEL_REGISTER_COMPONENT(GameMaster);

namespace {

// A record read from a save file, or why it could not be read.
nrbf::Result<PlayerData> ReadRecord(const std::string& name) {
  std::string why;
  auto bytes = StorageService::Get().Read(name, GameMaster::maxFileBytes, &why);
  if (!bytes) return nrbf::ReadError{0, why};
  return SaveRecordCodec::Decode(*bytes);
}

}  // namespace

void GameMaster::Awake() {
  if (!_Instance) {
    _Instance = this;
    DontDestroyOnLoad(node);
    // Quitting (the window closed, Escape, a frame limit) writes what the last autosave missed.
    quitHandler = Application::AddQuitHandler([this] { Save(); });
  } else if (_Instance != this) {
    Destroy(node);
  }

  // The creation sequence.
  if (IsFileExists(fileNameBackup) && !IsFileExists(fileName)) LoadBackUp();
  else if (!IsFileExists(fileName)) Save();
  if (!IsFileExists(fileNameBackup)) SaveBackUp();
  Load();
  LoadBackUp();
  // A list stored as null is read as an empty list (Apply), which covers step 5.
  if (unlockWorld.empty()) unlockWorld.push_back(0);
  if (unlockMaster.empty()) unlockMaster.push_back(0);
}

void GameMaster::OnDestroy() {
  if (quitHandler) Application::RemoveQuitHandler(quitHandler);
  quitHandler = 0;
  if (_Instance == this) _Instance = nullptr;
}

bool GameMaster::IsFileExists(const std::string& _name) const { return StorageService::Get().Exists(_name); }

void GameMaster::Save() { SaveTo(fileName); }
void GameMaster::SaveBackUp() { SaveTo(fileNameBackup); }

void GameMaster::SaveTo(const std::string& name) {
  StorageService& storage = StorageService::Get();
  if (!storage.IsAvailable()) {
    static bool told = false;
    if (!told) Debug::Log("Saves are off: no persistent data directory");
    told = true;
    return;
  }
  const std::vector<uint8_t> bytes = SaveRecordCodec::Encode(Capture(nrbf::DateTime::Now()));
  std::string error;
  if (!storage.Write(name, bytes, &error)) Debug::Log("Save to " + storage.Where(name) + " failed (" + error + ")");
}

void GameMaster::Load() {
  if (!IsFileExists(fileName)) return;
  auto record = ReadRecord(fileName);
  if (record) {
    Apply(std::move(*record));
    return;
  }
  Debug::Log("========== Exception is : " + record.error.Describe());
  lastSaveDate = nrbf::DateTime::Now().AddDays(-10);
  LoadBackUp();
}

// A backup that exists but cannot be read counts as missing.
void GameMaster::LoadBackUp() {
  if (!IsFileExists(fileNameBackup)) return;
  auto record = ReadRecord(fileNameBackup);
  if (!record) {
    Debug::Log("Backup save unreadable, ignored: " + record.error.Describe());
    return;
  }
  if (!(lastSaveDate < record->lastSaveDate)) return;
  Apply(std::move(*record));
  Save();
}

void GameMaster::RemoveFile() {
  if (IsFileExists(fileName)) StorageService::Get().Remove(fileName);
  if (IsFileExists(fileNameBackup)) StorageService::Get().Remove(fileNameBackup);
  Destroy(node);
}

PlayerData GameMaster::Capture(const nrbf::DateTime& date) {
  PlayerData d;
  d.world = world;
  d.unlockWorld = unlockWorld;
  d.unlockMaster = unlockMaster;
  d.rank = rank;
  d.rankProgress = rankProgress;
  d.money = money;
  d.masterMove = masterMove;
  d.lvl_PunchPower = lvl_PunchPower;
  d.lvl_PlayerSpeed = lvl_PlayerSpeed;
  d.lvl_IdleCornSpeed = lvl_IdleCornSpeed;
  d.lvl_IdleCornMax = lvl_IdleCornMax;
  d.lvl_workerSpeed = lvl_workerSpeed;
  d.lvl_workerMax = lvl_workerMax;
  d.lvl_workerPower = lvl_workerPower;
  d.lvl_workerHouseMax = lvl_workerHouseMax;
  d.lvl_magnet = lvl_magnet;
  d.isWorkerUnlocked = isWorkerUnlocked;
  d.isIdleCornUnlocked = isIdleCornUnlocked;
  d.buildings = buildings;
  d.collectdCorns = collectdCorns;
  d.vibration = vibration;
  d.sfx = sfx;
  d.tutorial = tutorial;
  d.lastSaveDate = date;
  return d;
}

void GameMaster::Apply(PlayerData d) {
  world = d.world;
  unlockWorld = d.unlockWorld ? std::move(*d.unlockWorld) : SaveList<int32_t>{};
  unlockMaster = d.unlockMaster ? std::move(*d.unlockMaster) : SaveList<int32_t>{};
  rank = d.rank;
  rankProgress = d.rankProgress;
  money = d.money;
  masterMove = d.masterMove;
  lvl_PunchPower = d.lvl_PunchPower;
  lvl_PlayerSpeed = d.lvl_PlayerSpeed;
  lvl_IdleCornSpeed = d.lvl_IdleCornSpeed;
  lvl_IdleCornMax = d.lvl_IdleCornMax;
  lvl_workerSpeed = d.lvl_workerSpeed;
  lvl_workerMax = d.lvl_workerMax;
  lvl_workerPower = d.lvl_workerPower;
  lvl_workerHouseMax = d.lvl_workerHouseMax;
  lvl_magnet = d.lvl_magnet;
  isWorkerUnlocked = d.isWorkerUnlocked;
  isIdleCornUnlocked = d.isIdleCornUnlocked;
  // A dictionary stored as null would stop the game at its first use; it reads as empty.
  buildings = d.buildings ? std::move(*d.buildings) : SaveDictionary<std::string, int32_t>{};
  collectdCorns = d.collectdCorns ? std::move(*d.collectdCorns) : SaveDictionary<int32_t, int32_t>{};
  vibration = d.vibration;
  sfx = d.sfx;
  tutorial = d.tutorial;
  lastSaveDate = d.lastSaveDate;
}

void GameMaster::ResetState() {
  _Instance = nullptr;
  PlayerData initial;  // construction values, which differ from class initialisation in two fields
  initial.masterMove = 0;
  initial.lastSaveDate = {};
  Apply(std::move(initial));
}

void GameMaster::Reflect(FieldVisitor& v) {
  v.Field("fileName", fileName);
  v.Field("fileNameBackup", fileNameBackup);
}

void GameMaster::ReflectMethods(MethodVisitor& v) { v.Method("RemoveFile", this, &GameMaster::RemoveFile); }
