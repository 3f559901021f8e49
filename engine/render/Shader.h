#pragma once
// Shader property names and the global shader properties.
//
// Property names are interned once into small integer ids, so code that sets a property every
// frame looks it up by id and never hashes a string:
//
//   static const int kVClip = Shader::PropertyToID("_VClip");
//   material->SetFloat(kVClip, 1.0f - t / chargeTime);
//
// Globals are one table every material sees, as the GL renderer binds them before it draws.
// "_Time" is (t / 20, t, 2t, 3t), t being scaled seconds since the scene started
// (Time::Seconds()); the RenderSystem writes it at the Input stage, at the very start of the
// frame, so every hook of the frame reads this frame's value.

#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

class Material;

class Shader {
 public:
  /// The id of a property name; the same name gives the same id for the life of the process.
  static int PropertyToID(std::string_view name);
  /// The name behind an id, or an empty string for an id never handed out.
  static const std::string& PropertyName(int id);

  static void SetGlobalFloat(std::string_view name, float value);
  static void SetGlobalFloat(int id, float value);
  /// A global float, or 0 when it was never set.
  static float GetGlobalFloat(std::string_view name);
  static float GetGlobalFloat(int id);
  static void SetGlobalVector(std::string_view name, const Vec4& value);
  static void SetGlobalVector(int id, const Vec4& value);
  /// A global vector, or (0, 0, 0, 0) when it was never set.
  static Vec4 GetGlobalVector(std::string_view name);
  static Vec4 GetGlobalVector(int id);
  static void SetGlobalColor(std::string_view name, const Rgba& value);
  static void SetGlobalColor(int id, const Rgba& value);
  /// A global colour (colours and vectors share their values), or transparent black.
  static Rgba GetGlobalColor(std::string_view name);
  static Rgba GetGlobalColor(int id);

  /// The whole global table, for the GL renderer to bind. Valid for the life of the process.
  static const Material& Globals();
  /// Forgets every global (tests; a fresh start).
  static void ClearGlobals();
};

}  // namespace engine
