#pragma once
// `chargelot build-levels [--check]`: the authored level table (tools/content/make_levels.py
// hands it over as JSON on stdin: {"levels": [row, ...]}) turned into the content files: every
// level through the game's level builder (game/Levels/LevelBuilder), the three car templates and
// the materials they and the levels use. Before anything is written every row's plan is played
// through the puzzle model and its layout checked against the game camera; any fault, and
// nothing is written.

#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "engine/data/Json.h"
#include "game/Levels/LevelDescription.h"

namespace tools {

/// The voltages colour levels may ask for, each the colour of the mix that makes it (kept in
/// GameManager.voltColor in content/scenes/main.json).
bool IsColourVolt(int volt);

/// Every file build-levels writes, path (relative to the content folder) -> JSON.
std::map<std::string, engine::Json> ContentFiles(const std::vector<Game::LevelDescription>& levels);

/// The faults of one table row: its plan, its car numbers, its colours and its layout.
std::vector<std::string> CheckRow(const Game::LevelDescription& level, int number);

/// Reads the table from `in`, checks it and, unless `checkOnly`, writes the files into the
/// content folder. Messages go to `out`; 0 on success.
int BuildLevels(std::istream& in, bool checkOnly, std::ostream& out);

}  // namespace tools
