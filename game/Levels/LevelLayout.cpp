/*
 * Places a level's plugs, box sockets and lots, and tests the result for crowding and crossed
 * paths. Check gathers the sockets, projects the touch points to pixels and compares them, then
 * replays the plan step by step against the sockets on the ground. The replay depends on plan
 * order, because a socket filled by an earlier step no longer blocks a path. Faults are collected
 * rather than stopping at the first, and an empty list means the layout passed.
 */
#include "game/Levels/LevelLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

namespace Game {
namespace {

// The game camera (content/scenes/main.json: GameCamera).
constexpr double kCamX = 0.0;
constexpr double kCamY = 17.0;
constexpr double kCamZ = -6.0;
constexpr double kSinPitch = 0.9135454576426009;     // sin 66 degrees
constexpr double kCosPitch = 0.4067366430758002;     // cos 66 degrees
constexpr double kTanHalfFov = 0.48773258856586144;  // tan 26 degrees
constexpr double kScreenW = 540.0;
constexpr double kScreenH = 960.0;
constexpr double kDp = 1.0;  // pixels per dp at 160 dpi

std::string Pixels(double x, double y) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "(%.0f, %.0f)", x, y);
  return buffer;
}

/// True when the segment p-q (xz) passes within a plug's radius of a socket's box.
bool SegmentHitsBox(LevelLayout::Point p, LevelLayout::Point q, LevelLayout::Point c, const double* half) {
  // Growing the box by the plug's radius lets the plug's centre be tested as a point: a half width
  // of 0.45 becomes 0.75. Heights are ignored. The grown corners stay square, so a plug passing
  // close to a corner counts as a hit slightly early.
  const double hx = half[0] + LevelLayout::kPlugRadius;
  const double hz = half[2] + LevelLayout::kPlugRadius;
  // t0 to t1 is the part of the segment, as fractions of its length, that lies inside the slabs
  // tested so far. From (0, 0) to (0, 4) past a box socket at (0.7, 2), x is inside throughout and
  // z from 1.25 to 2.75, leaving 0.3125 to 0.6875: a hit.
  double t0 = 0.0;
  double t1 = 1.0;
  const double axes[2][4] = {{p.x, q.x, c.x - hx, c.x + hx}, {p.z, q.z, c.z - hz, c.z + hz}};
  for (const auto& axis : axes) {
    const double a = axis[0], b = axis[1], lo = axis[2], hi = axis[3];
    const double d = b - a;
    // A segment parallel to the slab has no crossing to divide for; it is inside for its whole
    // length or not at all.
    if (std::fabs(d) < 1e-9) {
      if (a < lo || a > hi) return false;
      continue;
    }
    double ta = (lo - a) / d;
    double tb = (hi - a) / d;
    // A segment running towards lower coordinates meets the high side first, so the two crossings
    // are put in order.
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 > t1) return false;
  }
  return true;
}

// A socket a plug can enter, under the name used in faults and plan paths. `half` points at
// LevelLayout's constant arrays and owns nothing.
struct Socket {
  std::string name;
  LevelLayout::Point at;
  const double* half = nullptr;
};

}  // namespace

// Counts above 3 still give three places, so a lot index passed to LotSocket must stay below the
// size of this list; it is not checked there.
std::vector<double> LevelLayout::LotX(int lots) {
  if (lots <= 1) return {0.0};
  if (lots == 2) return {-1.35, 1.35};
  return {-2.7, 0.0, 2.7};
}

std::vector<std::pair<std::string, LevelLayout::Point>> LevelLayout::PlugPositions(
    const LevelDescription& level) {
  const std::vector<std::string> names = level.PlugNames();
  // The row is centred on x = 0: three plugs stand at -1.25, 0 and 1.25, four at -1.875, -0.625,
  // 0.625 and 1.875.
  const double count = static_cast<double>(names.size());
  std::vector<std::pair<std::string, Point>> out;
  for (size_t i = 0; i < names.size(); ++i)
    out.push_back({names[i], {(static_cast<double>(i) - (count - 1.0) / 2.0) * kPlugStep, kPlugZ}});
  return out;
}

LevelLayout::Point LevelLayout::BoxInput(const LevelDescription::Box& box, int input) {
  // A Remove box at x = 2 has input 1 at 1.3 and input 0 at 2.7; for other operations the two are
  // swapped.
  const int left = box.op == CableAttachment::OperationType::Remove ? 1 : 0;
  return {input == left ? box.x.value - kInputDx : box.x.value + kInputDx, box.z.value};
}

LevelLayout::Point LevelLayout::BoxOutput(const LevelDescription::Box& box) {
  return {box.x.value, box.z.value + kOutputDz};
}

LevelLayout::Point LevelLayout::LotSocket(int lots, int lot) {
  return {LotX(lots)[static_cast<size_t>(lot)], kLotZ + kSocketBack};
}

LevelLayout::Point LevelLayout::Project(double x, double y, double z) {
  // The offset from the camera is split into depth along the view and height across it, then
  // divided by depth. The point must lie in front of the camera, as depth is not checked. In the
  // result, z holds the pixel height: a plug at home at x = 0 lands near (270, 170).
  const double dx = x - kCamX, dy = y - kCamY, dz = z - kCamZ;
  const double fwd = dy * -kSinPitch + dz * kCosPitch;
  const double up = dy * kCosPitch + dz * kSinPitch;
  const double aspect = kScreenW / kScreenH;
  const double nx = dx / (fwd * kTanHalfFov * aspect);
  const double ny = up / (fwd * kTanHalfFov);
  return {(nx + 1.0) / 2.0 * kScreenW, (ny + 1.0) / 2.0 * kScreenH};
}

std::vector<std::string> LevelLayout::Check(const LevelDescription& level, const std::string& name) {
  std::vector<std::string> faults;
  const auto plugs = PlugPositions(level);
  // The names built here, "<box id>.<input>" and "lot<n>" counted from 1, must match those the
  // plan replay below builds, or its lookups fail.
  std::vector<Socket> sockets;
  for (const LevelDescription::Box& b : level.boxes)
    for (int i = 0; i < 2; ++i)
      sockets.push_back({b.id + "." + std::to_string(i), BoxInput(b, i), kBoxSocketHalf});
  for (int k = 0; k < level.lots; ++k)
    sockets.push_back({"lot" + std::to_string(k + 1), LotSocket(level.lots, k), kCarSocketHalf});

  // Touch targets: plugs at home, box outputs, box inputs, car sockets; checked in name order.
  std::map<std::string, Point> screen;
  for (const auto& [plug, at] : plugs) screen[plug] = Project(at.x, kPlugY, at.z);
  for (const LevelDescription::Box& b : level.boxes) {
    const Point out = BoxOutput(b);
    screen[b.id + ".out"] = Project(out.x, kPlugY, out.z);
  }
  for (const Socket& s : sockets) screen[s.name] = Project(s.at.x, 0.5, s.at.z);
  for (auto a = screen.begin(); a != screen.end(); ++a) {
    const Point p = a->second;
    // The margin of 24 is half the 48 spacing, so a target's half width stays on screen. In the
    // plug row this allows seven plugs (the last at about x = 500) but not eight (about 539, over
    // the limit of 516).
    if (!(24.0 <= p.x && p.x <= kScreenW - 24.0 && 24.0 <= p.z && p.z <= kScreenH - 24.0))
      faults.push_back(a->first + " is off screen or at its edge " + Pixels(p.x, p.z));
    // Starting after `a` compares each pair once and never a target with itself.
    for (auto b = std::next(a); b != screen.end(); ++b) {
      const double d =
          std::sqrt((p.x - b->second.x) * (p.x - b->second.x) + (p.z - b->second.z) * (p.z - b->second.z));
      if (d < 48.0 * kDp) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.0f", d);
        faults.push_back(a->first + " and " + b->first + " are " + buffer + " px apart (< 48 dp)");
      }
    }
  }
  // Nothing that matters under the top corners (coin counter, level label: the top 96 dp of the
  // screen's outer thirds): the car canvases over the lots are the tallest things on screen.
  const std::vector<double> lotX = LotX(level.lots);
  for (int k = 0; k < level.lots; ++k) {
    const double x = lotX[static_cast<size_t>(k)];
    for (const double cx : {x - 1.0, x + 1.0}) {
      Point p = Project(cx, kCanvasTop, kLotZ);
      p.z += 50.0;  // the countdown ring's radius on screen
      // The corners are x below 162 or above 378, above height 864. With the present constants a
      // label's edge reaches about 801 with its ring, the same for every lot since height on
      // screen does not depend on x.
      if (p.z > kScreenH - 96.0 * kDp && (p.x < kScreenW * 0.3 || p.x > kScreenW * 0.7))
        faults.push_back("lot " + std::to_string(k + 1) + "'s car label reaches a top corner " +
                         Pixels(p.x, p.z));
    }
  }

  // Drag and return paths of the plan.
  std::map<std::string, Point> home(plugs.begin(), plugs.end());
  // A box's output is keyed by the bare box id, so a plan step can name it as its plug just like a
  // source's plug.
  for (const LevelDescription::Box& b : level.boxes) home[b.id] = BoxOutput(b);
  std::map<std::string, std::string> where;  // plug -> the socket it sits in
  auto pathFaults = [&](const std::string& plug, const std::string& dest) {
    const auto from = home.find(plug);
    const auto to =
        std::find_if(sockets.begin(), sockets.end(), [&](const Socket& s) { return s.name == dest; });
    if (from == home.end() || to == sockets.end()) {
      faults.push_back("the plan names " + plug + " or " + dest + ", which the level does not have");
      return;
    }
    std::set<std::string> occupied;
    // Only box inputs are ever entered in `where`, so lot sockets count as empty throughout the
    // replay.
    for (const auto& [p, s] : where) occupied.insert(s);
    for (const Socket& s : sockets) {
      if (s.name == dest) continue;
      // A filled socket cannot claim a passing plug, so only empty ones are faults.
      if (SegmentHitsBox(from->second, to->at, s.at, s.half) && !occupied.count(s.name)) {
        // Crossing its own box's input is still a fault; the flag only adds a note to the message.
        const bool own =
            s.name == plug + ".0" || s.name == plug + ".1";  // a box output passing its own inputs
        faults.push_back("the path of " + plug + " to " + dest + " crosses socket " + s.name +
                         (own ? " (its own box)" : ""));
      }
    }
  };
  for (const LevelDescription::Step& step : level.plan) {
    if (step.kind == LevelDescription::Step::Kind::In) {
      const std::string dest = step.box + "." + std::to_string(step.input);
      where[step.plug] = dest;
      // The plug is already recorded in `where` at this point, which does not affect the test
      // because the destination is skipped anyway.
      pathFaults(step.plug, dest);
    } else if (step.kind == LevelDescription::Step::Kind::Car) {
      // Cars take whichever lot is free when they come: every lot's path must be clear.
      for (int k = 0; k < level.lots; ++k) pathFaults(step.plug, "lot" + std::to_string(k + 1));
    } else {
      const auto it = where.find(step.plug);
      // A pull without an earlier insertion is reported and skipped, and the replay goes on with
      // the next step.
      if (it == where.end()) {
        faults.push_back("the plan pulls " + step.plug + ", which sits in no box");
        continue;
      }
      // Copied because erasing the entry ends the life of it->second. The way home is the same
      // segment as the way in, but it is tested again because other sockets may have emptied
      // since.
      const std::string dest = it->second;
      where.erase(it);
      pathFaults(step.plug, dest);
    }
  }
  // The prefix is added once at the end, so faults from every check above carry the level's name.
  for (std::string& f : faults) f = name + ": " + f;
  return faults;
}

}  // namespace Game
