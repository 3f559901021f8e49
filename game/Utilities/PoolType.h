#pragma once
// The kind of a pool, carried as authored data: no pool behaves differently for either kind.
// Each pool class names it as its nested PoolType.

#include "engine/core/EnumNames.h"

enum class PoolType : int {
  Dynamic = 0,
  Static = 1,
};

CHARGELOT_ENUM_NAMES(PoolType, {PoolType::Dynamic, "Dynamic"}, {PoolType::Static, "Static"});
