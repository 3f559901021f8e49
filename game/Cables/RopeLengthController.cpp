/*
 * Changes a rope's length from the keyboard. Start finds the cursor and then the rope on the same
 * object; Update needs both and does nothing without them.
 */
#include "game/Cables/RopeLengthController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/data/ComponentFormats.h"

CHARGELOT_COMPONENT(RopeLengthController, "RopeLengthController");

void RopeLengthController::Start() {
  cursor = GetComponentInChildren<engine::RopeCursor>();
  // The rope is looked up through the cursor, so a missing cursor also leaves it unset.
  if (engine::RopeCursor* c = cursor.Get()) rope = c->gameObject().GetComponent<engine::Rope>();
  if (!rope) engine::Log::Error(name() + ": RopeLengthController found no rope length cursor with a rope");
}

void RopeLengthController::Update() {
  engine::RopeCursor* c = cursor.Get();
  const engine::Rope* r = rope.Get();
  if (!c || !r) return;
  // Scaled by frame time: speed 1 and a 0.02 s frame give 0.02 units.
  const float step = speed * engine::Time::DeltaTime();
  // Both keys held apply both changes, in this order; each reads the length the other left.
  if (engine::Input::GetKey(engine::KeyCode::W)) c->ChangeLength(r->restLength() - step);
  if (engine::Input::GetKey(engine::KeyCode::S)) c->ChangeLength(r->restLength() + step);
}
