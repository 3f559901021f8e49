/*
 * Turns a level's component tree into flat lists of sources, plugs, boxes and cars, and collects a
 * sentence for each authoring fault met on the way. Build drives it: the readers fill the lists
 * from the tree, then the colour check runs over the finished lists, so it has to come last.
 * Faults do not stop the reading; a model with faults is still returned, and its boxes may hold
 * null sockets or a null output. Combine stands apart as the voltage arithmetic shared with the
 * solver.
 */
#include "game/Levels/LevelModel.h"

#include <algorithm>
#include <set>

#include "game/Cars/CarStageController.h"
#include "engine/core/EnumNames.h"
#include "engine/physics/Collider.h"

namespace Game {
namespace {

std::string ColorName(ColorType c) {
  return std::string(engine::EnumToString(c));
}

std::string ObjectName(const engine::Component* c) {
  return c ? "\"" + c->gameObject().name + "\"" : "(none)";
}

}  // namespace

// The order of the inputs matters for Remove alone: in0 = 5 and in1 = 12 give 7, while in0 = 12
// and in1 = 5 give -7, clamped to 0. Sums and products are not clamped here; the solver applies
// its own upper limit.
int LevelModel::Combine(CableAttachment::OperationType op, int in0, int in1) {
  using Op = CableAttachment::OperationType;
  switch (op) {
    case Op::Additive:
      return in0 + in1;
    case Op::Remove:
      return std::clamp(in1 - in0, 0, 100);
    case Op::Multiplier:
    case Op::ColorMix:
    case Op::ColorFill:
      return in0 * in1;
  }
  // Reached when op matches none of the cases above; such a box yields 0 V.
  return 0;
}

LevelModel LevelModel::Build(const engine::GameObject& root, const GameManager* manager,
                             const InteractionController* interaction) {
  // Without a LevelManager the model keeps its defaults, a Default level whose cars do not
  // explode, and the reading goes on so that one pass gathers as many faults as it can.
  LevelModel m;
  if (const LevelManager* level = root.GetComponent<LevelManager>()) {
    m.levelType = level->levelType;
    m.isCarDestroyed = level->isCarDestroyed;
  } else {
    m.faults.push_back("the level root \"" + root.name + "\" has no LevelManager");
  }
  if (!manager) m.faults.push_back("the main scene has no GameManager with the colour tables");
  if (!interaction) m.faults.push_back("the main scene has no InteractionController");
  m.ReadSources(root, interaction);
  m.ReadBoxes(root, interaction);
  m.ReadCars(root);
  // Needs levelType, plugs, boxes and cars, so it must stay after the three readers.
  m.CheckColors(manager);
  return m;
}

// Adds faults for one plug; `what` is the phrase that names it in the messages. A missing plug
// ends the check at once, but a wrong tag does not, so one plug can be reported for both its tag
// and its collider.
void LevelModel::CheckPlug(const CableEndPoint* plug, const std::string& what,
                           const InteractionController* interaction) {
  if (!plug) {
    faults.push_back(what + " has no plug");
    return;
  }
  const engine::GameObject& go = plug->gameObject();
  // A socket claims only a collider whose own object is tagged and carries the plug.
  if (!go.CompareTag("CableEnd"))
    faults.push_back(what + " " + ObjectName(plug) + " is not tagged \"CableEnd\" (tag \"" + go.tag + "\")");
  const engine::Collider* collider = plug->collider.Get();
  if (!collider) {
    // The layer that counts is that of the collider's object, which may differ from the plug's
    // own. With no InteractionController the layer test is skipped, since Build has already
    // reported its absence.
    faults.push_back(what + " " + ObjectName(plug) + " has no collider to pick it up by");
  } else if (interaction && !interaction->interactLayer.Contains(collider->gameObject().layer)) {
    faults.push_back(what + " " + ObjectName(plug) + " is on layer " +
                     std::to_string(collider->gameObject().layer) + ", outside the pointer's interactLayer");
  }
}

void LevelModel::ReadSources(const engine::GameObject& root, const InteractionController* interaction) {
  std::vector<SourceController*> found;
  root.GetComponentsInChildren(found, true);
  for (SourceController* s : found) {
    // Taken before the push, so it is the position this source is about to get and the value its
    // plugs store to find it again.
    const int index = static_cast<int>(sources.size());
    ModelSource source;
    source.controller = s;
    // Index 0 becomes "A" and 25 becomes "Z"; from 26 on the 1-based number is used, so the next
    // one is "S27".
    source.name =
        index < 26 ? std::string(1, static_cast<char>('A' + index)) : "S" + std::to_string(index + 1);
    source.volt = s->sourceVolt;
    sources.push_back(source);
    int number = 0;
    for (const engine::Ref<CableEndPoint>& p : s->cableEndPoints) {
      // Counts null entries too, so a plug's number matches its place in the authored list: if the
      // first entry is empty, the next plug is still number 2.
      ++number;
      const std::string what = "source " + source.name + " plug " + std::to_string(number);
      CheckPlug(p.Get(), what, interaction);
      // Null plugs are reported but not stored, which lets CheckColors dereference every entry of
      // plugs without a test.
      if (p.Get()) plugs.push_back({p.Get(), index, number});
    }
    if (s->cableEndPoints.empty()) faults.push_back("source " + source.name + " has no plugs");
  }
}

void LevelModel::ReadBoxes(const engine::GameObject& root, const InteractionController* interaction) {
  std::vector<CableAttachment*> found;
  root.GetComponentsInChildren(found, true);
  for (CableAttachment* b : found) {
    // Boxes are numbered from 1 in messages, while their inputs are numbered from 0.
    const std::string name = "box " + std::to_string(boxes.size() + 1);
    ModelBox box;
    box.box = b;
    box.op = b->operationType;
    box.output = b->cableEndPoint.Get();
    if (b->attachPoints.size() != 2)
      faults.push_back(name + " has " + std::to_string(b->attachPoints.size()) + " inputs; boxes have two");
    // Reads at most two sockets. With fewer authored, the remaining inputs stay nullptr, and the
    // solver leaves such a box out of its search.
    for (size_t i = 0; i < 2 && i < b->attachPoints.size(); ++i) {
      box.inputs[i] = b->attachPoints[i].Get();
      if (!box.inputs[i])
        faults.push_back(name + " input " + std::to_string(i) + " has no socket");
      else if (!box.inputs[i]->isEmpty)
        faults.push_back(name + " input " + std::to_string(i) +
                         " is authored with isEmpty false, so it never takes a plug");
    }
    CheckPlug(box.output, name + " output", interaction);
    // The box is stored even when it has faults, so its index keeps matching the number in the
    // messages; users must test inputs and output for null.
    boxes.push_back(box);
  }
}

void LevelModel::ReadCars(const engine::GameObject& root) {
  std::vector<CarStageController*> stages;
  root.GetComponentsInChildren(stages, true);
  // With no stage there is nothing to read: cars stays empty and freeLots stays 0, which makes
  // LevelSolver::Solve return false.
  if (stages.empty()) {
    faults.push_back("the level has no CarStageController");
    return;
  }
  for (const CarStageController* stage : stages) {
    for (const CarStageController::CarLot& lot : stage->carLots)
      if (!lot.isFull && lot.position.Get()) ++freeLots;
    if (freeLots == 0) faults.push_back("no charging lot starts free");
    if (stage->carSpawnPositions.empty() || !stage->carSpawnPositions[0].Get())
      faults.push_back("no car spawn point");
    if (stage->carFinishPositions.empty() || !stage->carFinishPositions[0].Get())
      faults.push_back("no car finish point");
    if (stage->targetVolts.empty())
      faults.push_back("no target volts: no car ever comes and the level never ends");
    int number = 0;
    // Templates already looked at for this stage, so one shared by many cars is reported once.
    std::set<const CarController*> checked;
    for (const CarStageController::TargetVolt& t : stage->targetVolts) {
      ++number;
      // Stored before the templates are checked, so a car without a usable template still takes
      // its place in the order.
      cars.push_back({t.volt});
      std::vector<const CarController*> templates;
      // A car's own targetCar takes precedence. Without it the car could come from any entry of
      // carTemplates, so all the non-null ones are checked.
      if (t.targetCar.Get()) {
        templates.push_back(t.targetCar.Get());
      } else if (stage->carTemplates.empty()) {
        faults.push_back("car " + std::to_string(number) +
                         " has no targetCar and the level has no carTemplates");
      } else {
        for (const engine::Ref<CarController>& c : stage->carTemplates)
          if (c.Get()) templates.push_back(c.Get());
      }
      for (const CarController* car : templates) {
        if (!checked.insert(car).second) continue;
        const AttachPoint* socket = car->attachPoint.Get();
        if (!socket)
          faults.push_back("car template \"" + car->gameObject().name + "\" has no socket");
        else if (!socket->isEmpty)
          faults.push_back("car template \"" + car->gameObject().name +
                           "\" has its socket authored with isEmpty false, so it never takes a plug");
      }
    }
  }
}

// Checks that the colour tables cover what the level can ask of them. Without a manager there are
// no tables to check, and Build has already reported that.
void LevelModel::CheckColors(const GameManager* manager) {
  if (!manager) return;
  const bool colourLevel = levelType != LevelManager::LevelType::Default;
  if (colourLevel) {
    // A set, so a voltage needed by several cars is reported once and in ascending order.
    std::set<int> missing;
    for (const ModelCar& car : cars)
      if (!manager->voltColor.count(car.volt)) missing.insert(car.volt);
    for (int v : missing)
      faults.push_back("a car needs " + std::to_string(v) + " V, which voltColor has no colour for");
  }
  for (size_t b = 0; b < boxes.size(); ++b) {
    if (!boxes[b].IsColor()) continue;
    // Every plug of the level but the box's own output can be carried to its inputs.
    std::set<ColorType> colours;
    for (const SourcePlug& p : plugs) colours.insert(p.plug->colorType);
    for (size_t o = 0; o < boxes.size(); ++o)
      if (o != b && boxes[o].output) colours.insert(boxes[o].output->colorType);
    const std::string name = "colour box " + std::to_string(b + 1);
    // A colour box holding a single plug is looked up as that colour paired with itself, so each
    // colour needs its own (c, c) entry.
    for (ColorType c : colours)
      if (!manager->colorMix.count(ColorMixData(c, c)))
        faults.push_back(name + " can get " + ColorName(c) + " alone, but colorMix has no (" + ColorName(c) +
                         ", " + ColorName(c) + ")");
    // The a < c test visits each unordered pair once: three colours give three pairs. An entry in
    // either order is enough.
    for (ColorType a : colours)
      for (ColorType c : colours)
        if (a < c && !manager->colorMix.count(ColorMixData(a, c)) &&
            !manager->colorMix.count(ColorMixData(c, a)))
          faults.push_back(name + " can mix " + ColorName(a) + " with " + ColorName(c) +
                           ", but colorMix has no mix of the two");
  }
}

}  // namespace Game
