#include "game/state/GameMaster.h"

#include <ctime>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/StorageService.h"
#include "game/state/SaveExtras.h"
#include "game/state/SaveRanges.h"
#include "game/state/SaveRecordCodec.h"
#include "game/state/SaveTable.h"

PEL_REGISTER_COMPONENT(GameMaster);

namespace {

// A record read from a save file, or why it could not be read.
nrbf::Result<PlayerData> ReadRecord(const std::string& name) {
  std::string why;
  auto bytes = StorageService::Get().Read(name, GameMaster::maxFileBytes, &why);
  if (!bytes) return nrbf::ReadError{0, why};
  return SaveRecordCodec::Decode(*bytes);
}

// A row's initial value, as its game field holds it: a collection starts empty, a date at
// DateTime.MinValue.
template <class Row>
auto Initial(const Row& row) {
  using Field = std::remove_pointer_t<decltype(row.field)>;
  if constexpr (requires { row.initial; }) return Field(row.initial);
  else return Field{};
}

// A record member's value, as its game field holds it.
template <class T>
T Taken(T value) {
  return value;
}
template <class T>
T Taken(std::optional<T> value) {
  return value ? std::move(*value) : T{};
}

// The state as class initialisation gives it, as a record.
PlayerData InitialRecord(const nrbf::DateTime& date) {
  PlayerData initial;
  SaveTable::ForEachMember([&initial](const auto& row) { initial.*row.member = Initial(row); });
  initial.lastSaveDate = date;
  return initial;
}

// "20261224-135900": UTC, so names sort in time order whatever the zone.
std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

std::string Plain(const std::string& name) { return StorageService::FileName(name).value_or(name); }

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
  RemoveStaleTemporaries();
  const bool firstLaunch = !IsFileExists(fileName) && !IsFileExists(PreviousName()) && !IsFileExists(fileNameBackup);
  if (firstLaunch) Save();  // the current state, on a first launch the initial values
  KeepBackUp();
  Load();
  if (!IsFileExists(fileName)) Save();  // a first launch, or nothing could take the primary's place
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

// The verbose lines let a crash test tell which save a start resumed from, and how much
// game time that save held.
void GameMaster::Save() {
  const nrbf::DateTime date = nrbf::DateTime::Now();
  if (Debug::verbose) Debug::LogVerbose(fmt::format("Saving {} at game time {:.4f}, dated {}", fileName, Time::time, date.ticks));
  if (!WriteRecord(fileName, Capture(date), &primaryFailures)) return;
  primaryIsGood = true;
  if (Debug::verbose) Debug::LogVerbose(fmt::format("Saved {} dated {}", fileName, date.ticks));
}

void GameMaster::SaveBackUp() { WriteRecord(fileNameBackup, Capture(nrbf::DateTime::Now()), nullptr); }

bool GameMaster::WriteRecord(const std::string& name, const PlayerData& record, SaveFailureLog* failures) {
  StorageService& storage = StorageService::Get();
  if (!storage.IsAvailable()) {
    static bool told = false;
    if (!told) Debug::Log("Saves are off: no persistent data directory");
    told = true;
    return false;
  }
  const std::span<const uint8_t> bytes = saveWriter.Write(record);
  std::string error;
  // Only a primary known to be good may become the previous save.
  const bool keep = name == fileName && primaryIsGood;
  // A file the reader would refuse must not replace one it can read.
  const bool fits = bytes.size() <= maxFileBytes;
  if (!fits) error = fmt::format("the record takes {} bytes, more than the {} a save may hold", bytes.size(), maxFileBytes);
  const bool written = fits && (keep ? storage.WriteKeepingPrevious(name, PreviousName(), bytes, &error)
                                     : storage.Write(name, bytes, &error));
  if (!failures) {
    if (!written) Debug::Log("Save to " + storage.Where(name) + " failed (" + error + ")");
  } else if (written) {
    failures->Succeeded(storage.Where(name));
  } else {
    failures->Failed(storage.Where(name), error, storage.Exists(name));
  }
  return written;
}

GameMaster::FileRead GameMaster::ApplyFile(const std::string& name, std::string* error) {
  if (!IsFileExists(name)) return FileRead::missing;
  auto record = ReadRecord(name);
  if (!record) {
    *error = record.error.Describe();
    return FileRead::unreadable;
  }
  if (Debug::verbose) Debug::LogVerbose(fmt::format("Save loaded from {} dated {}", name, record->lastSaveDate.ticks));
  Apply(std::move(*record));
  return FileRead::applied;
}

// A readable primary is the state, whatever the backup's date says: the backup only holds
// the initial values, and clocks go back.
void GameMaster::Load() {
  std::string error;
  const FileRead primary = ApplyFile(fileName, &error);
  primaryIsGood = primary == FileRead::applied;
  if (primaryIsGood) return;
  if (primary == FileRead::unreadable) {
    Debug::Log("========== Exception is : " + error);
    SetAside(fileName);
  }
  if (LoadPrevious()) return;
  if (primary == FileRead::unreadable) lastSaveDate = nrbf::DateTime::Now().AddDays(-10);
  LoadBackUp();
}

// The save before the last one, when the last one is missing or unreadable.
bool GameMaster::LoadPrevious() {
  std::string error;
  const FileRead previous = ApplyFile(PreviousName(), &error);
  if (previous == FileRead::unreadable) Debug::Log("Previous save unreadable, not used: " + error);
  if (previous != FileRead::applied) return false;
  Debug::Log("Save restored from " + StorageService::Get().Where(PreviousName()));
  Save();
  return true;
}

// An unreadable backup was reported and rewritten by KeepBackUp; here it only counts as missing.
void GameMaster::LoadBackUp() {
  if (!IsFileExists(fileNameBackup)) return;
  auto record = ReadRecord(fileNameBackup);
  if (!record || !(lastSaveDate < record->lastSaveDate)) return;
  if (Debug::verbose) Debug::LogVerbose(fmt::format("Save loaded from {} dated {}", fileNameBackup, record->lastSaveDate.ticks));
  Apply(std::move(*record));
  Save();
}

// The fallback must always exist: a missing or unreadable backup is written anew from the
// initial values, as on a first launch.
void GameMaster::KeepBackUp() {
  if (IsFileExists(fileNameBackup)) {
    auto record = ReadRecord(fileNameBackup);
    if (record) return;
    Debug::Log("Backup save unreadable, written anew: " + record.error.Describe());
  }
  WriteRecord(fileNameBackup, InitialRecord(nrbf::DateTime::Now()), nullptr);
}

// The player's progress may still be in there: it is renamed, never overwritten.
void GameMaster::SetAside(const std::string& name) {
  StorageService& storage = StorageService::Get();
  const std::string prefix = Plain(name) + unreadableSuffix;
  const std::string aside = AsideName(prefix + UtcStamp());
  std::string error;
  if (!storage.Rename(name, aside, &error)) {
    Debug::Log("Unreadable save " + storage.Where(name) + " could not be set aside (" + error + ")");
    return;
  }
  Debug::Log("Unreadable save set aside as " + storage.Where(aside));
  std::vector<std::string> kept;
  for (const std::string& file : storage.List())
    if (file.starts_with(prefix)) kept.push_back(file);
  for (size_t i = 0; i + unreadableKept < kept.size(); ++i) storage.Remove(kept[i]);
}

// `stamped`, or with a counter past those of the same second, so names sort oldest first.
std::string GameMaster::AsideName(const std::string& stamped) {
  StorageService& storage = StorageService::Get();
  int sameSecond = 0;
  for (const std::string& file : storage.List()) sameSecond += file.starts_with(stamped) ? 1 : 0;
  if (sameSecond == 0) return stamped;
  for (int n = sameSecond + 1;; ++n)
    if (const std::string name = stamped + fmt::format("-{:02}", n); !storage.Exists(name)) return name;
}

// "<name>.tmp-XXXXXX" are our own temporary files; they outlive a save only when it was killed.
void GameMaster::RemoveStaleTemporaries() {
  StorageService& storage = StorageService::Get();
  const std::string suffix = ".tmp-";
  for (const std::string& file : storage.List()) {
    for (const std::string& name : {Plain(fileName), Plain(fileNameBackup)}) {
      const std::string prefix = name + suffix;
      if (file.size() == prefix.size() + 6 && file.starts_with(prefix)) storage.Remove(file);
    }
  }
}

void GameMaster::RemoveFile() {
  StorageService& storage = StorageService::Get();
  // The previous save goes too, or the next start would bring the progress back.
  for (const std::string& name : {fileName, fileNameBackup, PreviousName()})
    if (IsFileExists(name)) storage.Remove(name);
  primaryIsGood = false;
  Destroy(node);
}

PlayerData GameMaster::Capture(const nrbf::DateTime& date) {
  PlayerData d;
  SaveTable::ForEachMember([&d](const auto& row) { d.*row.member = *row.field; });
  SaveExtras::Put(*d.buildings);
  d.lastSaveDate = date;
  return d;
}

// A collection stored as null reads as empty: a null dictionary would stop the game at its
// first use, and a null list is what creation step 5 replaces with an empty one.
void GameMaster::Apply(PlayerData d) {
  SaveRanges::BringIntoRange(d);
  SaveTable::ForEachMember([&d](const auto& row) { *row.field = Taken(std::move(d.*row.member)); });
  SaveExtras::Take(buildings);
}

void GameMaster::ResetState() {
  _Instance = nullptr;
  SetInitialValues();
}

// Known when the scene is read, not at the first save: a name the store refuses would leave
// the whole run unsaved.
std::optional<Component::SceneDataProblem> GameMaster::CheckSceneData() {
  for (auto [field, name] : {std::pair<const char*, const std::string*>{"fileName", &fileName}, {"fileNameBackup", &fileNameBackup}})
    if (!StorageService::FileName(*name))
      return SceneDataProblem{field, "expected a plain file name such as \"/Pelmora.dat\", got \"" + *name + "\""};
  if (StorageService::FileName(fileName) == StorageService::FileName(fileNameBackup))
    return SceneDataProblem{"fileNameBackup", "the backup needs a name of its own, not \"" + fileNameBackup + "\""};
  return std::nullopt;
}

void GameMaster::Reflect(FieldVisitor& v) {
  v.Field("fileName", fileName);
  v.Field("fileNameBackup", fileNameBackup);
}

void GameMaster::ReflectMethods(MethodVisitor& v) { v.Method("RemoveFile", this, &GameMaster::RemoveFile); }
