#pragma once
// Where on an object's box its pivot sits; kept with the bounds utilities for tools and authoring.

#include "engine/core/EnumNames.h"

enum class PivotPoint { Bottom, Middle, Top };

CHARGELOT_ENUM_NAMES(PivotPoint, {PivotPoint::Bottom, "Bottom"}, {PivotPoint::Middle, "Middle"},
                     {PivotPoint::Top, "Top"});
