/*
 * Numbers the states the game shell can be in and gives each one a text name.
 */
#pragma once
// The states of the game shell.

#include "engine/core/EnumNames.h"

enum class GameState : int {
  None = 0,
  Loading = 1,
  Menu = 2,
  Gameplay = 3,
  FinishSuccess = 4,
  FinishFail = 5,
  NoConnection = 6,
  Intro = 7,
};

// A state added to the enum needs its own pair here.
CHARGELOT_ENUM_NAMES(GameState, {GameState::None, "None"}, {GameState::Loading, "Loading"},
                     {GameState::Menu, "Menu"}, {GameState::Gameplay, "Gameplay"},
                     {GameState::FinishSuccess, "FinishSuccess"}, {GameState::FinishFail, "FinishFail"},
                     {GameState::NoConnection, "NoConnection"}, {GameState::Intro, "Intro"});
