#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "game/state/GameState.h"
#include "game/state/PlayerData.h"
#include "game/state/SaveFailureLog.h"
#include "game/state/SaveRecordWriter.h"

// The game state and its save files. The state is the class-wide fields of GameState, reached
// as GameMaster's (`GameMaster::money`) and named with their record members, initial values and
// ranges in SaveTable.h; the game's components read and write them directly, and `Save` on the
// registered instance writes them all to the primary file. On creation the holder registers itself, stays alive across scene loads and
// reads the save files back (the creation sequence).
//
// Files, all in the store (StorageService):
// - "Pelmora.dat", the primary, rewritten by every save in one durable write that first
//   keeps what was there as "Pelmora.dat.prev";
// - "PelmoraBackup.dat", the backup of the initial values, written when it is missing or
//   unreadable;
// - "Pelmora.dat.unreadable-<UTC time>", a primary that could not be read, set aside instead
//   of overwritten (the newest few are kept).
// A readable primary is always the state. When it is missing or unreadable the previous
// save takes its place, and only without one the backup (the 10-day rule for an unreadable
// primary). A save that cannot be written leaves the previous file whole; the game goes on.
class GameMaster : public Component, public GameState {
  PEL_COMPONENT(GameMaster, Component)

  static inline GameMaster* _Instance = nullptr;  // the registered instance; null after it is destroyed

  std::string fileName = "/Pelmora.dat";              // names in the store (the data directory)
  std::string fileNameBackup = "/PelmoraBackup.dat";

  // A save larger than this is neither read nor written (the previous one stays). The ranges
  // keep any record the game accepts under 1.2 MB; the content's own makes about 6 KB.
  static constexpr size_t maxFileBytes = 2u << 20;
  static constexpr int unreadableKept = 3;           // set-aside unreadable primaries kept, newest first
  static constexpr const char* previousSuffix = ".prev";
  static constexpr const char* unreadableSuffix = ".unreadable-";

  void Awake() override;      // registration, then the creation sequence
  void OnDestroy() override;  // unregisters

  void Save();        // the whole state to the primary file, dated now
  void SaveBackUp();  // the same, to the backup file
  void Load();        // the primary into the state; else the previous save, else a recent backup
  void LoadBackUp();  // the backup into the state if it is newer, then Save
  bool IsFileExists(const std::string& _name) const;  // persistent data directory + _name
  void RemoveFile();  // deletes both files and the previous save, then this holder's scene object

  void Reflect(FieldVisitor& v) override;
  std::optional<SceneDataProblem> CheckSceneData() override;  // the file names are plain and differ
  void ReflectMethods(MethodVisitor& v) override;

  // The state as class initialisation leaves it, and no registered instance (tests).
  static void ResetState();
  static void ResetStatics() { ResetState(); }

  // The state as a save record dated `date`, and a record applied to the state.
  static PlayerData Capture(const nrbf::DateTime& date);
  static void Apply(PlayerData record);

 private:
  enum class FileRead { applied, missing, unreadable };
  FileRead ApplyFile(const std::string& name, std::string* error);
  bool LoadPrevious();
  void SetAside(const std::string& name);
  static std::string AsideName(const std::string& stamped);
  void RemoveStaleTemporaries();
  void KeepBackUp();
  bool WriteRecord(const std::string& name, const PlayerData& record, SaveFailureLog* failures);
  std::string PreviousName() const { return fileName + previousSuffix; }
  bool primaryIsGood = false;  // the primary was read or written by us, so it may become the previous save
  SaveFailureLog primaryFailures;
  int quitHandler = 0;  // the registered holder saves once more when the program ends
  SaveRecordWriter saveWriter;  // one buffer for every save of this holder
};
