/*
 * Creates tweens by taking a record from a scene's TweenManager and filling in its property, end
 * value and duration. Transform tweens use the target's own scene; the others use the active one
 * and give back an empty handle when there is none. A record first advances in a later frame than
 * the one that created it, so fields filled in after creation, and setters chained by the caller,
 * are in place before it plays.
 */
#include "engine/tween/Tween.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenPool.h"

namespace engine {
namespace {

// Serves the tweens that have no transform to take a scene from. Callers must check for null.
TweenManager* ActiveManager() {
  Scene* scene = Scene::Active();
  if (!scene) {
    Log::Error("Tween: no active scene to run the tween in");
    return nullptr;
  }
  return &scene->System<TweenManager>();
}

// Packs x, y, z, w in that order; the manager's ToQuat unpacks the same lanes.
Vec4 FromQuat(const Quat& q) {
  return Vec4(q.x, q.y, q.z, q.w);
}

}  // namespace

TweenHandle Tween::Move(Transform& target, const Vec3& endPosition, float seconds) {
  return target.scene().System<TweenManager>().CreateTransformTween(target, TweenProperty::Position,
                                                                    Vec4(endPosition, 0.0f), seconds);
}

TweenHandle Tween::MoveLocal(Transform& target, const Vec3& endLocalPosition, float seconds) {
  return target.scene().System<TweenManager>().CreateTransformTween(target, TweenProperty::LocalPosition,
                                                                    Vec4(endLocalPosition, 0.0f), seconds);
}

TweenHandle Tween::Rotate(Transform& target, const Quat& endRotation, float seconds) {
  // The end rotation is written as it stands when the tween lands, so it must be unit length
  // before it is stored.
  return target.scene().System<TweenManager>().CreateTransformTween(
      target, TweenProperty::Rotation, FromQuat(glm::normalize(endRotation)), seconds);
}

TweenHandle Tween::Rotate(Transform& target, const Vec3& endEulerDegrees, float seconds) {
  return Rotate(target, Math::Euler(endEulerDegrees), seconds);
}

TweenHandle Tween::RotateLocal(Transform& target, const Quat& endLocalRotation, float seconds) {
  return target.scene().System<TweenManager>().CreateTransformTween(
      target, TweenProperty::LocalRotation, FromQuat(glm::normalize(endLocalRotation)), seconds);
}

TweenHandle Tween::RotateLocal(Transform& target, const Vec3& endLocalEulerDegrees, float seconds) {
  return RotateLocal(target, Math::Euler(endLocalEulerDegrees), seconds);
}

TweenHandle Tween::Scale(Transform& target, const Vec3& endLocalScale, float seconds) {
  return target.scene().System<TweenManager>().CreateTransformTween(target, TweenProperty::LocalScale,
                                                                    Vec4(endLocalScale, 0.0f), seconds);
}

TweenHandle Tween::Scale(Transform& target, float endUniformScale, float seconds) {
  return Scale(target, Vec3(endUniformScale), seconds);
}

// Typed tweens arrive here with their value packed into four lanes. The getter is not called now:
// CaptureStart reads it when the delay is over, so a change made to the value before then becomes
// the start.
TweenHandle Tween::ToLanes(TweenLaneGetter getter, TweenLaneSetter setter,
                           const Vec4& endValue, float seconds) {
  TweenManager* manager = ActiveManager();
  if (!manager) return {};
  TweenRecord* r = nullptr;
  const TweenHandle handle = manager->Create(r);
  r->property = TweenProperty::Custom;
  r->getter = std::move(getter);
  r->setter = std::move(setter);
  r->to = endValue;
  r->duration = seconds;
  return handle;
}

TweenHandle Tween::Color(TweenGetter<Rgba> getter, TweenSetter<Rgba> setter,
                         const Rgba& endColor, float seconds) {
  return To<Rgba>(std::move(getter), std::move(setter), endColor, seconds);
}

TweenHandle Tween::Fade(TweenGetter<Rgba> getter, TweenSetter<Rgba> setter, float endAlpha,
                        float seconds) {
  // The three zeros are never written. For CustomAlpha the manager reads the colour again at each
  // write and replaces only its w lane.
  TweenHandle handle = Color(std::move(getter), std::move(setter), Rgba(0.0f, 0.0f, 0.0f, endAlpha), seconds);
  // Color has made this a Custom tween, which would drive all four channels. The switch must come
  // before the first frame; an empty handle skips it.
  if (TweenRecord* r = TweenPool::Resolve(handle)) r->property = TweenProperty::CustomAlpha;
  return handle;
}

TweenHandle Tween::Value(float from, float to, float seconds, InlineFunction<void(float), 48> onValue) {
  TweenManager* manager = ActiveManager();
  if (!manager) return {};
  TweenRecord* r = nullptr;
  const TweenHandle handle = manager->Create(r);
  // With None, CaptureStart leaves the start alone, so from has to be filled in here. Running 0 to
  // 10, an eased progress of 0.5 hands 5 to onValue through the x lane.
  r->property = TweenProperty::None;
  r->from = Vec4(from, 0.0f, 0.0f, 0.0f);
  r->to = Vec4(to, 0.0f, 0.0f, 0.0f);
  r->setter = [onValue = std::move(onValue)](const Vec4& v) { onValue(v.x); };
  r->duration = seconds;
  return handle;
}

// A tween with no setter writes nothing and only runs out its time. The callback sits in the
// onComplete slot, so calling OnComplete on the returned handle replaces it, and Kill without
// complete ends the tween without calling it.
TweenHandle Tween::DelayedCall(float seconds, TweenCallback callback, bool unscaledTime) {
  TweenManager* manager = ActiveManager();
  if (!manager) return {};
  TweenRecord* r = nullptr;
  const TweenHandle handle = manager->Create(r);
  r->property = TweenProperty::None;
  r->duration = seconds;
  r->unscaled = unscaledTime;
  r->onComplete = std::move(callback);
  return handle;
}

SequenceHandle Tween::Sequence() {
  TweenManager* manager = ActiveManager();
  if (!manager) return {};
  return manager->CreateSequence();
}

int Tween::KillTweensOf(const Object& target, bool complete) {
  Scene* scene = Scene::Active();
  // A component or game object is looked up in its own scene, which need not be the active one.
  // Other objects fall back to the active scene.
  if (const auto* c = dynamic_cast<const Component*>(&target)) scene = &c->scene();
  if (const auto* go = dynamic_cast<const GameObject*>(&target)) scene = &go->scene();
  TweenManager* manager = scene ? scene->FindSystem<TweenManager>() : nullptr;
  // Only a tween's target is matched, not its link. With no scene or no manager there is nothing
  // to kill, and the count is 0.
  return manager ? manager->KillTweensOf(target, complete) : 0;
}

}  // namespace engine
