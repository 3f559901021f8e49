#pragma once
// A combiner box: two input sockets and an output plug of its own. One input filled passes its
// voltage straight through (a colour box shows its colour instead); both filled switch the box on
// 0.6 s later with the operation's result on the output plug and the label.

#include <memory>
#include <vector>

#include "game/Cables/AttachPoint.h"
#include "game/Cables/CableEndPoint.h"
#include "game/Cables/ColorType.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Text.h"

class CableAttachment : public engine::Component {
 public:
  /// What the box does with the voltages of its two inputs.
  enum class OperationType : int { Additive = 0, Remove = 1, Multiplier = 2, ColorMix = 3, ColorFill = 4 };
  using ColorMixData = ::ColorMixData;
  using ColorMix = ColorMixTable;
  using VoltColor = VoltColorTable;

  /// Seconds from the second input going in to the box switching on.
  static constexpr float kCompletionDelay = 0.6f;

  /// Fired with the output voltage after each change of it.
  engine::Event<int> onVoltChanged;
  OperationType operationType = OperationType::Additive;
  /// The box body: shows offMaterial, or onMaterial while the box is complete.
  engine::Ref<engine::Renderer> renderer;
  /// The input sockets: position 0 is the first input, position 1 the second.
  std::vector<engine::Ref<AttachPoint>> attachPoints;
  /// The box's own output plug.
  engine::Ref<CableEndPoint> cableEndPoint;
  /// Shows the output voltage.
  engine::Ref<engine::Text> cableVoltText;
  /// The last computed output voltage.
  int outVolt = 0;
  /// How many inputs hold a plug.
  int currentAttachmentCount = 0;
  /// The part of the box that shows the cable colour ("_Color" of its own material); may be empty.
  engine::Ref<engine::Renderer> attachmentRenderer;
  /// Body material while the box is complete (shared asset).
  std::shared_ptr<engine::Material> onMaterial;
  /// Body material otherwise (shared asset).
  std::shared_ptr<engine::Material> offMaterial;
  /// "_Color" of attachmentRenderer's shared material when the box woke.
  engine::Rgba startColor{};

  /// An input was attached; subscribed to every input's onAttached.
  void UpdateAttachment();
  /// An input was taken out; subscribed to every input's onRemoved.
  void RemoveAttachment();
  /// Computes outVolt by `op` from the plugs in the inputs (colour operations also mix the
  /// colours) and writes the label. Does not touch the output plug.
  void SetOperation(OperationType op);
  /// Shows the mix of the two inputs' colours on the box and the output plug's glow.
  void UpdateColor();
  /// Shows the colour of the one filled input on the box and the output plug's glow.
  void UpdateSingleColor();
  /// After a removal: the remaining input's colour, or startColor on the box when none is left.
  void ResetColor();

  template <class V>
  void Reflect(V& v) {
    v("operationType", operationType);
    v("renderer", renderer);
    v("attachPoints", attachPoints);
    v("cableEndPoint", cableEndPoint);
    v("cableVoltText", cableVoltText);
    v("attachmentRenderer", attachmentRenderer);
    v("onMaterial", onMaterial);
    v("offMaterial", offMaterial);
  }

 protected:
  void Awake() override;

 private:
  bool IsColorOperation() const;
  /// The plug in input `index`, or nullptr when that input is empty or missing.
  CableEndPoint* InputPlug(size_t index) const;
  /// The plug of input 0 when it holds one, else that of input 1.
  CableEndPoint* FirstFilledInput() const;
  bool AllInputsFilled() const;
  void Complete();
  void ShowVolt();
  void ShowColor(const engine::Rgba& color);
  engine::Rgba MixColor(ColorType first, ColorType second) const;
  engine::Rgba SingleColor(ColorType color) const;

  // The pending switch-on; killed when an input is emptied before it runs.
  engine::TweenHandle _completion;
};

CHARGELOT_ENUM_NAMES(CableAttachment::OperationType, {CableAttachment::OperationType::Additive, "Additive"},
                     {CableAttachment::OperationType::Remove, "Remove"},
                     {CableAttachment::OperationType::Multiplier, "Multiplier"},
                     {CableAttachment::OperationType::ColorMix, "ColorMix"},
                     {CableAttachment::OperationType::ColorFill, "ColorFill"});
