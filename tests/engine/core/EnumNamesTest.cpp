/*
 * Checks that enum values convert to names and back, with case-sensitive matching and unknown
 * names refused.
 */
#include <gtest/gtest.h>

#include "engine/render/Gradient.h"

using namespace engine;

TEST(EnumNames, RoundTripsAndRefusesUnknownNames) {
  EXPECT_EQ(EnumToString(GradientMode::Fixed), "Fixed");
  EXPECT_EQ(EnumFromString<GradientMode>("Blend"), GradientMode::Blend);
  EXPECT_FALSE(EnumFromString<GradientMode>("blend").has_value());
}
