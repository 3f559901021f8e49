#include "game/Cables/SourceController.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/data/ComponentFormats.h"

CHARGELOT_COMPONENT(SourceController, "SourceController");

void SourceController::Awake() {
  if (engine::Text* label = sourceVoltText.Get()) label->text = engine::ToString(sourceVolt);
  // Written straight into the field: nobody is told, the plugs simply carry it from now on.
  for (const engine::Ref<CableEndPoint>& ref : cableEndPoints)
    if (CableEndPoint* plug = ref.Get()) plug->volt = sourceVolt;
}
