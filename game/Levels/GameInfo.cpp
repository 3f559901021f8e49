/*
 * Loads the stage table through a local copy, joining the reader's errors one per line.
 */
#include "game/Levels/GameInfo.h"

#include "engine/data/ContentRoot.h"
#include "engine/data/DataReader.h"
#include "engine/data/Json.h"

bool GameInfo::Load(GameInfo& out, std::string& error) {
  engine::Json json;
  if (!engine::ContentRoot::Default().ReadJson(Path, json, error)) return false;
  engine::DataReader reader(Path);
  GameInfo info;
  reader.ReadRecord(json, info);
  if (!reader.errors().empty()) {
    error.clear();
    for (const std::string& line : reader.errors()) error += (error.empty() ? "" : "\n") + line;
    return false;
  }
  // Reached only without errors, so a failed load leaves the caller's table unchanged.
  out = std::move(info);
  return true;
}
