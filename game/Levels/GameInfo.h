#pragma once
// The stage table of the "StagesInfo" file: which stage template each stage id names.

#include <string>
#include <vector>

class GameInfo {
 public:
  /// One row of the table.
  class StageInfo {
   public:
    /// The id that level records list in their stage text.
    std::string id;
    /// The template's name under "Stages/" (without ".json").
    std::string name;

    template <class V>
    void Reflect(V& v) {
      v("id", id);
      v("name", name);
    }
  };

  std::vector<StageInfo> stageInfos;

  /// The content path of the table.
  static constexpr const char* Path = "StagesInfo.json";

  /// Reads the table from the content folder; false with `error` set (file, place and what was
  /// expected) when it cannot be read or is malformed.
  static bool Load(GameInfo& out, std::string& error);

  template <class V>
  void Reflect(V& v) {
    v("stageInfos", stageInfos);
  }
};
