#!/usr/bin/env python3
"""Writes the game's levels, car templates and their materials from the compact table below.

    python3 tools/content/make_levels.py          # writes content/levels, content/cars, content/materials
    python3 tools/content/make_levels.py --check  # only checks the table (plans, layout), writes nothing

Each level is one row of LEVELS: its sources, its combiner boxes, its lots, the cars' target volts
and the plan that wins it. Before anything is written every plan is played through a small model
of the puzzle (sources, pass-through, 0.6 s completion, Remove clamping, colour products) and
must give every car exactly its voltage; the layout is checked against the game camera (every
touch target on screen, 48 dp apart, clear of the top corners, no drag or return path of the plan
crossing a socket it is not meant for). docs/levels.md describes the table.
"""

import json
import math
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
CONTENT = os.path.join(ROOT, "content")

PLUG_LAYER = 8
GROUND_LAYER = 9

# ---- colours -------------------------------------------------------------------------------------
# Colour cables carry a fixed voltage each, so that every product names one colour mix and the
# swatch a car shows always agrees with its number.
CABLE_VOLT = {"Red": 2, "Blue": 3, "Yellow": 5, "Purple": 7}
CABLE_HEX = {"Red": "#e8453c", "Blue": "#3c7ee8", "Yellow": "#f5c935", "Purple": "#9b4fd1"}
LETTER = {"Red": "R", "Blue": "B", "Yellow": "Y", "Purple": "P"}
PLAIN_CABLE_HEX = "#37474f"

# ---- the game camera (content/scenes/main.json: GameCamera) --------------------------------------
CAM_POS = (0.0, 17.0, -6.0)
CAM_PITCH = 66.0
CAM_FOV = 52.0
SCREEN_W, SCREEN_H, DPI = 540, 960, 160.0
DP = DPI / 160.0  # pixels per dp


def project(p):
    """Screen pixel (origin bottom-left) of a world point under the game camera."""
    s, c = math.sin(math.radians(CAM_PITCH)), math.cos(math.radians(CAM_PITCH))
    d = (p[0] - CAM_POS[0], p[1] - CAM_POS[1], p[2] - CAM_POS[2])
    fwd = d[1] * -s + d[2] * c
    up = d[1] * c + d[2] * s
    t = math.tan(math.radians(CAM_FOV / 2))
    aspect = SCREEN_W / SCREEN_H
    nx = d[0] / (fwd * t * aspect)
    ny = up / (fwd * t)
    return ((nx + 1) / 2 * SCREEN_W, (ny + 1) / 2 * SCREEN_H)


# ---- layout --------------------------------------------------------------------------------------
PLUG_Z = -4.1          # plugs at home, bottom of the screen
SOURCE_Z = -5.4        # source bodies behind them
PLUG_STEP = 1.25       # plug spacing along x
PLUG_Y = 0.3           # plugs stand on the ground (sphere radius)
PLUG_RADIUS = 0.3
LOT_Z = 5.5            # car root when parked
CANVAS_ABOVE_ROOF = 0.95  # car canvas centre over the roof
CANVAS_BACK = -0.3       # and behind the car's root, towards the camera
CAR_RING = 150           # the car canvas's countdown disc, canvas units (0.01 world units each)
CANVAS_TOP = 2.05 + CANVAS_ABOVE_ROOF  # the van, the tallest car
SOCKET_BACK = -1.35    # the car's socket, behind the car's root (cars face +Z when parked)
ROAD_Z = 8.6
LOT_X = {1: [0.0], 2: [-1.35, 1.35], 3: [-2.7, 0.0, 2.7]}
INPUT_DX = 0.7        # box inputs left and right of the box centre
OUTPUT_DZ = 1.15       # box output plug in front of the box
BOX_SOCKET_HALF = (0.45, 0.5, 0.45)
CAR_SOCKET_HALF = (0.6, 0.6, 0.5)

OP_SYMBOL = {"Additive": "+", "Remove": "-", "Multiplier": "x", "ColorMix": "x", "ColorFill": "x"}

# ---- the levels ----------------------------------------------------------------------------------
# sources: (id, volt or colour name, plugs).  boxes: (id, operation, x, z).
# plan: steps, played in order:
#   ("in", plug, box, input)   plug into a box input (0 or 1)
#   ("out", plug)              pull a plug out of a box (it goes home)
#   ("car", plug)              plug into the next car that needs it (cars in target order)
# A plug is a source plug "A1" (source A, first plug) or a box output "X" (box id).
L = []


def level(band, idea, sources, boxes, lots, targets, plan, kind="Default", destroy=False, hand=False):
    L.append(dict(band=band, idea=idea, sources=sources, boxes=boxes, lots=lots, targets=targets,
                  plan=plan, kind=kind, destroy=destroy, hand=hand))


# Band 1: a plug into a car; pick the right source.
level(1, "a plug into a car (the hand shows how)", [("A", 4, 1)], [], 1, [4, 4],
      [("car", "A1"), ("car", "A1")], hand=True)
level(1, "pick the source the car names", [("A", 3, 1), ("B", 5, 1)], [], 1, [5, 3, 5],
      [("car", "B1"), ("car", "A1"), ("car", "B1")])
level(1, "three sources, two lots", [("A", 2, 1), ("B", 4, 1), ("C", 6, 1)], [], 2, [6, 2, 4, 6],
      [("car", "C1"), ("car", "A1"), ("car", "B1"), ("car", "C1")])
# Band 2: Additive, then Remove (second input minus first; input 1 sits on the left).
level(2, "a box adds its two inputs", [("A", 2, 1), ("B", 3, 1)], [("P", "Additive", 0.0, 0.8)], 1, [5, 5],
      [("in", "A1", "P", 0), ("in", "B1", "P", 1), ("car", "P"), ("car", "P")])
level(2, "a sum and a straight plug, two lots", [("A", 3, 1), ("B", 4, 2)], [("P", "Additive", -1.6, 0.8)], 2,
      [7, 4, 7], [("in", "A1", "P", 0), ("in", "B1", "P", 1), ("car", "P"), ("car", "B2"), ("car", "P")])
level(2, "a box takes the right input from the left", [("A", 3, 1), ("B", 8, 1)], [("M", "Remove", 0.0, 0.8)],
      1, [5, 5], [("in", "A1", "M", 0), ("in", "B1", "M", 1), ("car", "M"), ("car", "M")])
level(2, "a difference under time pressure", [("A", 2, 1), ("B", 9, 2)], [("M", "Remove", -1.6, 0.8)], 2,
      [7, 9, 7], [("in", "A1", "M", 0), ("in", "B1", "M", 1), ("car", "M"), ("car", "B2"), ("car", "M")])
level(2, "a sum and a difference", [("A", 2, 2), ("B", 6, 2)],
      [("P", "Additive", -1.9, 0.8), ("M", "Remove", 1.9, 0.8)], 2, [8, 4, 8, 4],
      [("in", "A1", "P", 0), ("in", "B1", "P", 1), ("in", "A2", "M", 0), ("in", "B2", "M", 1),
       ("car", "P"), ("car", "M"), ("car", "P"), ("car", "M")])
# Band 3: Multiplier; choosing which box a car needs.
level(3, "a box multiplies", [("A", 3, 1), ("B", 4, 1)], [("X", "Multiplier", 0.0, 0.8)], 1, [12, 12],
      [("in", "A1", "X", 0), ("in", "B1", "X", 1), ("car", "X"), ("car", "X")])
level(3, "a product and straight plugs", [("A", 2, 2), ("B", 5, 2)], [("X", "Multiplier", 0.0, 0.8)], 2,
      [10, 5, 10, 2], [("in", "A1", "X", 0), ("in", "B1", "X", 1), ("car", "X"), ("car", "B2"), ("car", "X"),
                       ("car", "A2")])
level(3, "add or multiply?", [("A", 2, 2), ("B", 6, 2)],
      [("P", "Additive", -1.9, 0.8), ("X", "Multiplier", 1.9, 0.8)], 2, [12, 8, 12, 8],
      [("in", "A1", "P", 0), ("in", "B1", "P", 1), ("in", "A2", "X", 0), ("in", "B2", "X", 1),
       ("car", "X"), ("car", "P"), ("car", "X"), ("car", "P")])
level(3, "three boxes, three lots", [("A", 3, 3), ("B", 5, 3)],
      [("P", "Additive", -2.6, 0.3), ("M", "Remove", 0.0, 1.4), ("X", "Multiplier", 2.6, 0.3)], 3,
      [8, 2, 15, 8, 15],
      [("in", "A1", "P", 0), ("in", "B1", "P", 1), ("in", "A2", "M", 0), ("in", "B2", "M", 1),
       ("in", "A3", "X", 0), ("in", "B3", "X", 1),
       ("car", "P"), ("car", "M"), ("car", "X"), ("car", "P"), ("car", "X")])
level(3, "big products, small differences", [("B", 7, 3), ("A", 4, 2)],
      [("X", "Multiplier", -2.75, 0.8), ("M", "Remove", 2.75, 0.8)], 2, [28, 3, 28, 7, 3],
      [("in", "B1", "X", 0), ("in", "A1", "X", 1), ("in", "A2", "M", 0), ("in", "B2", "M", 1),
       ("car", "X"), ("car", "M"), ("car", "X"), ("car", "B3"), ("car", "M")])
# Band 4: chains of boxes; rewiring between cars.
level(4, "a box output into another box", [("A", 2, 1), ("B", 3, 1), ("C", 4, 1)],
      [("P", "Additive", 1.6, -0.6), ("X", "Multiplier", -1.5, 1.6)], 1, [20, 20],
      [("in", "A1", "P", 0), ("in", "B1", "P", 1), ("in", "P", "X", 1), ("in", "C1", "X", 0),
       ("car", "X"), ("car", "X")])
level(4, "one box, rewired for every car", [("A", 2, 1), ("B", 5, 1), ("C", 6, 1)],
      [("P", "Additive", 0.0, 0.8)], 1, [7, 11, 8],
      [("in", "A1", "P", 0), ("in", "B1", "P", 1), ("car", "P"), ("out", "A1"), ("in", "C1", "P", 0),
       ("car", "P"), ("out", "B1"), ("in", "A1", "P", 1), ("car", "P")])
level(4, "a difference, then a product", [("A", 9, 1), ("B", 4, 1), ("C", 3, 1)],
      [("M", "Remove", 1.6, -0.6), ("X", "Multiplier", -1.5, 1.6)], 2, [15, 5, 15],
      [("in", "B1", "M", 0), ("in", "A1", "M", 1), ("in", "M", "X", 1), ("in", "C1", "X", 0),
       ("car", "X"), ("out", "M"), ("car", "M"), ("in", "M", "X", 1), ("car", "X")])
level(4, "three sources, three boxes, three lots", [("C", 5, 2), ("A", 2, 2), ("B", 3, 2)],
      [("M", "Remove", -2.6, 0.3), ("P", "Additive", 0.0, 0.3), ("X", "Multiplier", 2.6, 0.3)], 3,
      [9, 3, 7, 9, 3],
      [("in", "C1", "M", 1), ("in", "A1", "M", 0), ("in", "C2", "P", 0), ("in", "A2", "P", 1),
       ("in", "B1", "X", 0), ("in", "B2", "X", 1),
       ("car", "X"), ("car", "M"), ("car", "P"), ("car", "X"), ("car", "M")])
level(4, "a chain and a rewire", [("A", 2, 1), ("B", 3, 1), ("C", 4, 2)],
      [("X", "Multiplier", 1.6, -0.6), ("P", "Additive", -1.5, 1.6)], 2, [10, 10, 6, 4],
      [("in", "A1", "X", 0), ("in", "B1", "X", 1), ("in", "X", "P", 1), ("in", "C1", "P", 0),
       ("car", "P"), ("car", "P"), ("out", "X"), ("car", "X"), ("in", "X", "P", 1),
       ("car", "C2")])
# Band 5: colour levels. Red 2, Blue 3, Yellow 5, Purple 7: each product is one mix.
level(5, "mix two colours", [("R", "Red", 1), ("B", "Blue", 1)], [("K", "ColorMix", 0.0, 0.8)], 1, [6, 6],
      [("in", "R1", "K", 0), ("in", "B1", "K", 1), ("car", "K"), ("car", "K")], kind="ColorMix")
level(5, "a mix and plain colours", [("R", "Red", 2), ("Y", "Yellow", 2)], [("K", "ColorMix", 0.0, 0.8)], 2,
      [10, 5, 10, 2], [("in", "R1", "K", 0), ("in", "Y1", "K", 1), ("car", "K"), ("car", "Y2"), ("car", "K"),
                       ("car", "R2")], kind="ColorMix")
level(5, "two mixing boxes", [("R", "Red", 1), ("B", "Blue", 2), ("Y", "Yellow", 1)],
      [("K", "ColorMix", -1.9, 0.8), ("L", "ColorMix", 1.9, 0.8)], 2, [6, 15, 6, 15],
      [("in", "R1", "K", 0), ("in", "B1", "K", 1), ("in", "B2", "L", 0), ("in", "Y1", "L", 1),
       ("car", "K"), ("car", "L"), ("car", "K"), ("car", "L")], kind="ColorMix")
level(5, "the car fills with its colour", [("R", "Red", 1), ("P", "Purple", 1)], [("K", "ColorFill", 0.0, 0.8)],
      1, [14, 14], [("in", "R1", "K", 0), ("in", "P1", "K", 1), ("car", "K"), ("car", "K")], kind="ColorFill")
level(5, "three colours, two boxes, one rewire", [("B", "Blue", 2), ("Y", "Yellow", 2), ("P", "Purple", 1)],
      [("K", "ColorFill", -1.9, 0.8), ("L", "ColorFill", 1.9, 0.8)], 2, [15, 21, 35, 15],
      [("in", "B1", "K", 0), ("in", "Y1", "K", 1), ("in", "B2", "L", 0), ("in", "P1", "L", 1),
       ("car", "K"), ("car", "L"), ("out", "B2"), ("in", "Y2", "L", 0), ("car", "L"), ("car", "K")],
      kind="ColorFill")
level(5, "four colours, rewire both boxes", [("R", "Red", 1), ("B", "Blue", 1), ("Y", "Yellow", 1),
                                            ("P", "Purple", 1)],
      [("K", "ColorFill", -1.9, 0.8), ("L", "ColorFill", 1.9, 0.8)], 2, [6, 35, 10, 21],
      [("in", "R1", "K", 0), ("in", "B1", "K", 1), ("in", "Y1", "L", 0), ("in", "P1", "L", 1),
       ("car", "K"), ("car", "L"), ("out", "B1"), ("out", "Y1"), ("in", "Y1", "K", 1), ("in", "B1", "L", 0),
       ("car", "K"), ("car", "L")], kind="ColorFill")
# Band 6: cars explode on too high a voltage.
level(6, "too high explodes", [("A", 3, 1), ("B", 6, 1)], [], 1, [3, 6, 3],
      [("car", "A1"), ("car", "B1"), ("car", "A1")], destroy=True)
level(6, "a difference, and a source that is too strong", [("A", 4, 1), ("B", 9, 2)],
      [("M", "Remove", -1.6, 0.8)], 2, [5, 9, 5],
      [("in", "A1", "M", 0), ("in", "B1", "M", 1), ("car", "M"), ("car", "B2"), ("car", "M")], destroy=True)
level(6, "fill the box before its output goes in", [("A", 2, 1), ("B", 3, 1)], [("P", "Additive", 1.6, 0.8)],
      1, [2, 5, 3],
      [("car", "A1"), ("in", "A1", "P", 0), ("in", "B1", "P", 1), ("car", "P"), ("out", "A1"), ("car", "P")],
      destroy=True)
level(6, "multiply with care", [("A", 2, 1), ("B", 3, 2), ("C", 4, 2)],
      [("X", "Multiplier", -1.9, 0.8), ("P", "Additive", 1.9, 0.8)], 2, [12, 5, 12, 4],
      [("in", "B1", "X", 0), ("in", "C1", "X", 1), ("in", "A1", "P", 0), ("in", "B2", "P", 1),
       ("car", "X"), ("car", "P"), ("car", "X"), ("car", "C2")], destroy=True)
level(6, "an explosive chain", [("A", 2, 1), ("B", 3, 1), ("C", 5, 2)],
      [("P", "Additive", 1.6, -0.6), ("X", "Multiplier", -1.5, 1.6)], 2, [25, 5, 25],
      [("in", "A1", "P", 0), ("in", "B1", "P", 1), ("in", "P", "X", 1), ("in", "C1", "X", 0),
       ("car", "X"), ("car", "C2"), ("car", "X")], destroy=True)
level(6, "explosive colours", [("R", "Red", 2), ("B", "Blue", 2), ("Y", "Yellow", 1)],
      [("K", "ColorMix", -1.9, 0.8), ("L", "ColorMix", 1.9, 0.8)], 2, [6, 15, 10, 6],
      [("in", "R1", "K", 0), ("in", "B1", "K", 1), ("in", "B2", "L", 0), ("in", "Y1", "L", 1),
       ("car", "K"), ("car", "L"), ("out", "B2"), ("in", "R2", "L", 0), ("car", "L"), ("car", "K")],
      kind="ColorMix", destroy=True)

# ---- the puzzle model that proves the plans ------------------------------------------------------


def source_volt(value):
    return CABLE_VOLT[value] if isinstance(value, str) else value


def source_color(value):
    return value if isinstance(value, str) else None


class Model:
    """Plugs, box inputs and outputs as the game keeps them, without time: a box's completion is
    taken to have happened before its output is used (the plan waits 0.6 s)."""

    def __init__(self, lv):
        self.lv = lv
        self.volt, self.color, self.where = {}, {}, {}
        for sid, value, n in lv["sources"]:
            for k in range(1, n + 1):
                self.volt[sid + str(k)] = source_volt(value)
                self.color[sid + str(k)] = source_color(value)
                self.where[sid + str(k)] = None
        self.inputs = {b[0]: [None, None] for b in lv["boxes"]}
        self.ops = {b[0]: b[1] for b in lv["boxes"]}
        for b in lv["boxes"]:
            self.volt[b[0]], self.color[b[0]], self.where[b[0]] = 0, None, None

    def recompute(self, box):
        a, b = self.inputs[box]
        op = self.ops[box]
        if a is not None and b is not None:
            va, vb = self.volt[a], self.volt[b]
            if op == "Additive":
                v = va + vb
            elif op == "Remove":
                v = max(0, min(100, vb - va))
            else:
                v = va * vb
            if op in ("ColorMix", "ColorFill"):
                if self.color[a] is None or self.color[b] is None:
                    raise ValueError("a colour box mixes a plug without a colour")
                self.color[box] = "mix"
        elif a is not None or b is not None:
            v = self.volt[a if a is not None else b]
        else:
            v = 0
        self.volt[box] = v
        # Outputs feeding other boxes: the downstream box reads at its own completion only.

    def run(self):
        targets = list(self.lv["targets"])
        served = 0
        for step in self.lv["plan"]:
            kind, plug = step[0], step[1]
            if plug not in self.volt:
                raise ValueError("no plug %s" % plug)
            if kind == "in":
                box, i = step[2], step[3]
                if self.where[plug] is not None:
                    raise ValueError("%s is already in %s" % (plug, self.where[plug]))
                if self.inputs[box][i] is not None:
                    raise ValueError("%s input %d is taken" % (box, i))
                if plug == box:
                    raise ValueError("a box cannot feed itself")
                self.inputs[box][i] = plug
                self.where[plug] = (box, i)
                self.recompute(box)
            elif kind == "out":
                if self.where[plug] is None:
                    raise ValueError("%s is not in a box" % plug)
                box, i = self.where[plug]
                self.inputs[box][i] = None
                self.where[plug] = None
                self.recompute(box)
            elif kind == "car":
                if served >= len(targets):
                    raise ValueError("the plan serves more cars than the level has")
                if self.where[plug] is not None:
                    raise ValueError("%s is in a box, not free for a car" % plug)
                if self.volt[plug] != targets[served]:
                    raise ValueError("car %d needs %d, %s gives %d" % (served + 1, targets[served], plug,
                                                                     self.volt[plug]))
                served += 1
            else:
                raise ValueError("unknown plan step %s" % kind)
        if served != len(targets):
            raise ValueError("the plan serves %d of %d cars" % (served, len(targets)))


# ---- positions -----------------------------------------------------------------------------------


def plug_positions(lv):
    names = [sid + str(k) for sid, _, n in lv["sources"] for k in range(1, n + 1)]
    count = len(names)
    return {name: ((i - (count - 1) / 2) * PLUG_STEP, PLUG_Z) for i, name in enumerate(names)}


def box_input_xz(box, i):
    _, op, x, z = box
    # Remove takes input 1 minus input 0: input 1 sits on the left so the box reads left - right.
    left = 1 if op == "Remove" else 0
    return (x - INPUT_DX if i == left else x + INPUT_DX, z)


def box_output_xz(box):
    return (box[2], box[3] + OUTPUT_DZ)


def lot_socket_xz(lv, k):
    return (LOT_X[lv["lots"]][k], LOT_Z + SOCKET_BACK)


def seg_hits_box(p, q, c, half):
    """True when the segment p-q (xz) passes within a plug's radius of a socket's box."""
    hx, hz = half[0] + PLUG_RADIUS, half[2] + PLUG_RADIUS
    t0, t1 = 0.0, 1.0
    for a, b, lo, hi in ((p[0], q[0], c[0] - hx, c[0] + hx), (p[1], q[1], c[1] - hz, c[1] + hz)):
        d = b - a
        if abs(d) < 1e-9:
            if a < lo or a > hi:
                return False
            continue
        ta, tb = (lo - a) / d, (hi - a) / d
        if ta > tb:
            ta, tb = tb, ta
        t0, t1 = max(t0, ta), min(t1, tb)
        if t0 > t1:
            return False
    return True


def check_layout(lv, number):
    faults = []
    plugs = plug_positions(lv)
    boxes = {b[0]: b for b in lv["boxes"]}
    sockets = {}
    for b in lv["boxes"]:
        for i in (0, 1):
            sockets["%s.%d" % (b[0], i)] = (box_input_xz(b, i), BOX_SOCKET_HALF)
    for k in range(lv["lots"]):
        sockets["lot%d" % (k + 1)] = (lot_socket_xz(lv, k), CAR_SOCKET_HALF)
    # Touch targets: plugs at home, box outputs, box inputs, car sockets.
    targets = {n: (x, PLUG_Y, z) for n, (x, z) in plugs.items()}
    for b in lv["boxes"]:
        ox, oz = box_output_xz(b)
        targets[b[0] + ".out"] = (ox, PLUG_Y, oz)
    for name, ((x, z), _) in sockets.items():
        targets[name] = (x, 0.5, z)
    screen = {n: project(p) for n, p in targets.items()}
    names = sorted(screen)
    for i, a in enumerate(names):
        sx, sy = screen[a]
        if not (24 <= sx <= SCREEN_W - 24 and 24 <= sy <= SCREEN_H - 24):
            faults.append("%s is off screen or at its edge (%.0f, %.0f)" % (a, sx, sy))
        for b in names[i + 1:]:
            d = math.dist(screen[a], screen[b])
            if d < 48 * DP:
                faults.append("%s and %s are %.0f px apart (< 48 dp)" % (a, b, d))
    # Nothing that matters under the top corners (coin counter, level label: the top 96 dp of
    # the screen's outer thirds): the car canvases over the lots are the tallest things on screen.
    for k in range(lv["lots"]):
        x = LOT_X[lv["lots"]][k]
        for corner in ((x - 1.0, CANVAS_TOP, LOT_Z), (x + 1.0, CANVAS_TOP, LOT_Z)):
            sx, sy = project(corner)
            sy += 50  # the countdown ring's radius on screen
            if sy > SCREEN_H - 96 * DP and (sx < SCREEN_W * 0.3 or sx > SCREEN_W * 0.7):
                faults.append("lot %d's car label reaches a top corner (%.0f, %.0f)" % (k + 1, sx, sy))
    # Drag and return paths of the plan.
    home = dict(plugs)
    for b in lv["boxes"]:
        home[b[0]] = box_output_xz(b)
    where = {}
    car = 0
    for step in lv["plan"]:
        kind, plug = step[0], step[1]
        if kind == "in":
            dest = "%s.%d" % (step[2], step[3])
            where[plug] = dest
        elif kind == "car":
            # Cars take whichever lot is free when they come: every lot's path must be clear.
            for k in range(lv["lots"]):
                faults += path_faults(plug, home[plug], "lot%d" % (k + 1), sockets, where)
            continue
        else:
            dest = where.pop(plug)
        faults += path_faults(plug, home[plug], dest, sockets, where)
    return ["level %d: %s" % (number, f) for f in faults]


def path_faults(plug, p, dest, sockets, where):
    faults = []
    if True:
        q = sockets[dest][0]
        own = {plug + ".0", plug + ".1"}  # a box output never passes its own inputs on its way
        for name, (c, half) in sockets.items():
            if name == dest:
                continue
            occupied = name in where.values()
            if seg_hits_box(p, q, c, half) and not occupied:
                faults.append("the path of %s to %s crosses socket %s%s" % (
                    plug, dest, name, " (its own box)" if name in own else ""))
    return faults


# ---- JSON builders -------------------------------------------------------------------------------


def tr(pos=None, rot=None, scale=None):
    t = {}
    if pos is not None:
        t["localPosition"] = [round(v, 4) for v in pos]
    if rot is not None:
        t["localRotation"] = rot
    if scale is not None:
        t["localScale"] = scale
    return t


def obj(name, pos=None, rot=None, scale=None, components=None, children=None, oid=None, **extra):
    o = {}
    if oid:
        o["id"] = oid
    o["name"] = name
    o.update(extra)
    t = tr(pos, rot, scale)
    if t:
        o["transform"] = t
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def mesh(shape, size, material, center=None, corner=None):
    f = {"shape": shape, "size": size}
    if center:
        f["center"] = center
    if corner is not None:
        f["cornerRadius"] = corner
    return {"MeshFilter": f, "MeshRenderer": {"sharedMaterial": material}}


def std(color):
    return {"shader": "Standard", "color": color}


def label(name, text, pos, size=(160, 100), font=60, color="#ffffff", rot=(66, 0, 0), oid=None, bold=True):
    """A world-space canvas holding one Text, tilted to face the game camera."""
    return obj(name, pos=pos, rot=list(rot), scale=[0.01, 0.01, 0.01], oid=oid, components={
        "Canvas": {"renderMode": "WorldSpace", "receivesPointer": False},
        "RectTransform": {"sizeDelta": list(size)},
        "Text": {"text": text, "fontSize": font, "color": color, "bold": bold, "raycastTarget": False},
    })


# ---- look: labels, cables, boxes -----------------------------------------------------------------
# Only how things look: sizes of the numbers, their badges, the cables' tubes and colours. Touch
# targets and sockets keep their places (the layout above).
LABEL_BACK = "#263238e6"   # a dark badge behind a number: it reads on a lit box and on the ground
CABLE_RADIUS = 0.085       # world units: a cable a third as thick as its plug
CABLE_SLACK = 1.03         # a source cable's length over the straight way: it sags a little, never coils
BOX_CORE = [1.0, 0.8, 1.0]  # the box's body between its two input sockets


def badge(name, text, pos, size, font, color="#ffffff", back=LABEL_BACK, sprite="rounded:24", rot=(66, 0, 0),
          oid=None):
    """A world-space canvas: a badge (Image) with one Text on it, tilted to face the game camera. The
    Text sits on a child named after the label, which carries `oid` (what scripts write into)."""
    return obj(name + " Badge", pos=pos, rot=list(rot), scale=[0.01, 0.01, 0.01], components={
        "Canvas": {"renderMode": "WorldSpace", "receivesPointer": False},
        "RectTransform": {"sizeDelta": list(size)},
        "Image": {"sprite": sprite, "color": back, "raycastTarget": False},
    }, children=[obj(name, oid=oid, components={
        "RectTransform": {"sizeDelta": list(size)},
        "Text": {"text": text, "fontSize": font, "color": color, "bold": True, "raycastTarget": False},
    })])


def cable_look(material):
    """The rope's tube: thick enough to read, resting on the ground, drawn with `material` (a
    MeshRenderer without a mesh holds the rope's material for the renderer)."""
    return {"radius": CABLE_RADIUS, "hasFloor": True, "floorHeight": 0.0}, {"MeshRenderer": {"sharedMaterial": material}}


def linear_curve(t0, v0, t1, v1):
    """A straight keyframed curve (tangents equal to its slope), for steady motion."""
    slope = (v1 - v0) / (t1 - t0)
    return {"keys": [{"time": t0, "value": v0, "inTangent": slope, "outTangent": slope},
                     {"time": t1, "value": v1, "inTangent": slope, "outTangent": slope}]}


def road_stripe():
    """The energy stripe along the middle of the road, its texture scrolling towards the finish."""
    comps = mesh("Box", [40, 0.01, 0.12], "materials/road-stripe.json")
    comps["ScrollingUVs_Layers"] = {"uvAnimationRate": [0.6, 0], "textureName": "_MainTex"}
    return obj("Road Stripe", pos=[0, 0.015, 0], components=comps)


def generator_fan(sid, width):
    """A fan turning on the generator's back corner: the source is live."""
    comps = mesh("Cylinder", [0.45, 0.06, 0.45], "materials/fan.json")
    comps["AutoAnimation"] = {
        "rotation": {"local": True, "animVector": ["Y"], "y": linear_curve(0, 0, 1, 360)},
        "animationMode": "Loop", "speed": 0.8}
    blade = obj("Source %s Fan Blade" % sid, pos=[0, 0.04, 0],
                components=mesh("Box", [0.5, 0.03, 0.1], "materials/source.json"))
    return obj("Source %s Fan" % sid, pos=[-width / 2 + 0.3, 0.83, -0.2], components=comps, children=[blade])


def write(path, data):
    full = os.path.join(CONTENT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


# ---- materials -----------------------------------------------------------------------------------
MATERIALS = {
    "materials/ground.json": std("#cfd8dc"),
    "materials/road.json": std("#455a64"),
    # The energy stripe down the road: its texture scrolls (ScrollingUVs_Layers), so the road hums.
    "materials/road-stripe.json": {"shader": "Standard", "color": "#ffd54f",
                                   "textures": {"_MainTex": {"offset": [0, 0], "scale": [10, 1]}}},
    "materials/fan.json": std("#90a4ae"),
    "materials/lot-line.json": std("#fafafa"),
    "materials/lot-danger.json": std("#d32f2f"),
    "materials/sign.json": std("#ffca28"),
    "materials/source.json": std("#263238"),
    "materials/box-off.json": std("#78909c"),
    "materials/box-on.json": {"shader": "Standard", "color": "#ffd54f",
                              "colors": {"_EmissionColor": [0.25, 0.18, 0.02, 1]}},
    "materials/box-base.json": std("#90a4ae"),
    "materials/box-lamp.json": std("#546e7a"),
    "materials/socket.json": std("#212121"),
    "materials/anchor.json": std("#37474f"),
    "materials/car-hatchback.json": std("#2bb3a3"),
    "materials/car-van.json": std("#ece6d6"),
    "materials/car-pickup.json": std("#ef8a3c"),
    "materials/car-glass.json": std("#90caf9"),
    "materials/car-wheel.json": std("#212121"),
    "materials/car-bed.json": std("#78909c"),
    "materials/car-burned.json": std("#2b2b2b"),
    "materials/charge-indicator.json": {"shader": "ChargeIndicator", "color": "#66bb6a",
                                        "floats": {"_VClip": 1.0}},
    "materials/explosion.json": {"shader": "Unlit", "color": "#ff7043"},
}
for colour, hexcode in list(CABLE_HEX.items()) + [("Plain", PLAIN_CABLE_HEX)]:
    key = colour.lower()
    MATERIALS["materials/plug-%s.json" % key] = std(hexcode)
    MATERIALS["materials/cable-%s.json" % key] = {
        "shader": "Cable", "color": hexcode, "colors": {"_EmissionColor": [0, 0, 0, 1]},
        "vectors": {"_StartTime": [0, 0, 0, 0]}, "ints": {"isFast": 0}}
for car in ("hatchback", "van", "pickup"):
    MATERIALS["materials/car-%s-fill.json" % car] = {
        "shader": "ColorFill", "color": MATERIALS["materials/car-%s.json" % car]["color"],
        "floats": {"_Cutoff": 0.0}}

# ---- car templates -------------------------------------------------------------------------------
# (name, body size, cabin size, cabin z, bed) — every car's socket is at the same place behind
# its root, so a lot's "Lot N Socket" marker finds it whichever car parks.
CARS = [
    ("Hatchback", "hatchback", [1.6, 0.7, 2.9], [1.4, 0.6, 1.6], -0.2, None),
    ("Van", "van", [1.7, 1.0, 3.1], [1.55, 0.75, 2.4], -0.2, None),
    ("Pickup", "pickup", [1.7, 0.75, 3.2], [1.5, 0.65, 1.2], 0.5, [1.5, 0.25, 1.4]),
]


CAR_REAR = -1.05  # every car's rear, from its root: the charge socket stands clear behind it


def car_template(name, key, body, cabin, cabin_z, bed):
    body_y = 0.3 + body[1] / 2
    roof = 0.3 + body[1] + cabin[1]
    dz = body[2] / 2 + CAR_REAR  # the body sits forward, so a plug in the socket is seen behind it
    cabin_z += dz
    wheel_x, wheel_z = body[0] / 2 - 0.05, body[2] / 2 - 0.6
    children = [
        obj("Body", pos=[0, body_y, dz], oid="body",
            components=mesh("RoundedBox", body, "materials/car-%s.json" % key, corner=0.2)),
        obj("Cabin", pos=[0, 0.3 + body[1] + cabin[1] / 2, cabin_z],
            components=mesh("RoundedBox", cabin, "materials/car-glass.json", corner=0.15)),
    ]
    if bed:
        children.append(obj("Bed", pos=[0, 0.3 + body[1] + 0.02, dz - 0.8],
                            components=mesh("Box", bed, "materials/car-bed.json")))
    for i, (sx, sz) in enumerate(((-1, 1), (1, 1), (-1, -1), (1, -1))):
        children.append(obj("Wheel %d" % (i + 1), pos=[sx * wheel_x, 0.3, dz + sz * wheel_z], rot=[0, 0, 90],
                            components=mesh("Cylinder", [0.6, 0.3, 0.6], "materials/car-wheel.json")))
    children += [
        obj("Charge Display", pos=[0, roof + 0.25, cabin_z], oid="display", children=[
            obj("Charge Indicator", oid="indicator",
                components=mesh("Box", [0.5, 0.25, 0.25], "materials/charge-indicator.json")),
        ]),
        obj("Charge Socket", pos=[0, 0.6, SOCKET_BACK], oid="socket", components={
            "BoxCollider": {"isTrigger": True, "size": [2 * h for h in CAR_SOCKET_HALF]},
            "AttachPoint": {"connectPoint": "#seat", "isEmpty": True},
        }, children=[
            obj("Charge Port", pos=[0, -0.05, CAR_REAR - SOCKET_BACK - 0.06], rot=[90, 0, 0],
                components=mesh("Cylinder", [0.42, 0.12, 0.42], "materials/socket.json")),
            obj("Charge Seat", pos=[0, 0.05, -0.1], oid="seat"),
        ]),
        car_canvas(roof),
        obj("Explosion", pos=[0, 1.0, 0], oid="explode", components={"ParticleSystem": {
            "duration": 1.0, "loop": False, "playOnAwake": False,
            "startLifetime": {"min": 0.5, "max": 1.1}, "startSpeed": {"min": 3.0, "max": 7.0},
            "startSize": {"min": 0.25, "max": 0.6}, "startColor": "#ff7043", "gravityModifier": 0.6,
            "simulationSpace": "World", "maxParticles": 80, "rateOverTime": 0,
            "bursts": [{"time": 0, "count": 60, "cycles": 1, "repeatInterval": 0.01}],
            "shape": {"shapeType": "Sphere", "radius": 0.8},
            "colorOverLifetimeEnabled": True,
            "colorOverLifetime": {"colorKeys": [{"color": "#ffeb3b", "time": 0}, {"color": "#424242", "time": 1}],
                                  "alphaKeys": [{"alpha": 1, "time": 0}, {"alpha": 0, "time": 1}],
                                  "mode": "Blend"},
            "material": "materials/explosion.json"}}),
    ]
    return {"objects": [obj(name, components={"CarController": {
        "voltText": "#volt", "attachPoint": "#socket", "timer": "#timer", "canvas": "#canvas",
        "gradient": {"colorKeys": [{"color": "#e53935", "time": 0}, {"color": "#fdd835", "time": 0.5},
                                   {"color": "#43a047", "time": 1}],
                     "alphaKeys": [{"alpha": 1, "time": 0}, {"alpha": 1, "time": 1}], "mode": "Blend"},
        "explode": "#explode", "burnMat": "materials/car-burned.json", "renderer": "#body",
        "fillRender": "#indicator", "colorPicker": "#swatch",
        "fillMaterial": "materials/car-%s-fill.json" % key, "cutOffEnd": 1.0, "cutOffStart": 0.0,
        "chargeDisplay": "#display"}}, children=children)]}


CAR_FILES = ["cars/%s.json" % c[1] for c in CARS]


def car_canvas(roof):
    """Over the parked car, facing the game camera: a dark disc with the required voltage, the
    countdown as a ring round it (the CarController fills and colours it) and the colour swatch
    beside it on colour levels."""
    return obj("Car Canvas", pos=[0, roof + CANVAS_ABOVE_ROOF, CANVAS_BACK], rot=[66, 0, 0],
               scale=[0.01, 0.01, 0.01], oid="canvas",
               components={"Canvas": {"renderMode": "WorldSpace", "receivesPointer": False},
                           "RectTransform": {"sizeDelta": [CAR_RING, CAR_RING]}},
               children=[
                   obj("Countdown Back", components={
                       "RectTransform": {"sizeDelta": [CAR_RING, CAR_RING]},
                       "Image": {"sprite": "circle", "color": "#263238eb", "raycastTarget": False}}),
                   obj("Countdown Track", components={
                       "RectTransform": {"sizeDelta": [CAR_RING - 8, CAR_RING - 8]},
                       "Image": {"sprite": "ring", "color": "#ffffff33", "raycastTarget": False}}),
                   obj("Countdown", oid="timer", components={
                       "RectTransform": {"sizeDelta": [CAR_RING - 8, CAR_RING - 8]},
                       "Image": {"sprite": "ring", "color": "#4caf50", "type": "Filled", "fillMethod": "Radial360",
                                 "fillOrigin": 2, "fillAmount": 1.0, "fillClockwise": False,
                                 "raycastTarget": False}}),
                   obj("Required Volt", oid="volt", components={
                       "RectTransform": {"sizeDelta": [CAR_RING - 40, CAR_RING - 50]},
                       "Text": {"text": "0", "fontSize": 80, "bold": True, "color": "#ffffff",
                                "raycastTarget": False}}),
                   obj("Colour Swatch", oid="swatch", active=False, components={
                       "RectTransform": {"anchoredPosition": [CAR_RING / 2 + 36, 0], "sizeDelta": [56, 56]},
                       "Image": {"sprite": "rounded:14", "color": "#ffffff", "raycastTarget": False}}),
               ])


def source_volt_label(sid, volt, colour, oid):
    """The source's voltage, big, on a badge above its body (yellow, or the cable's colour)."""
    return badge("Source %s Volt" % sid, str(volt), [0, 1.15, -0.1], size=(120, 96), font=84,
                 color=CABLE_HEX[colour] if colour else "#ffeb3b", oid=oid)


def box_look(bid, op, lamp):
    """The box's body, base, sign and output label: the core between the two input sockets (the
    renderer the box lights up), a low base joining the sockets, the operation's sign lying on the
    core and the output's number on a badge standing behind it."""
    kids = [
        obj("Box %s Base" % bid, pos=[0, 0.08, 0],
            components=mesh("RoundedBox", [2.3, 0.16, 1.1], "materials/box-base.json", corner=0.06)),
        label("Box %s Sign" % bid, OP_SYMBOL[op], [0.0, BOX_CORE[1] + 0.02, -0.28], size=(100, 90),
              font=130 if op == "Remove" else 80, color="#263238", rot=(90, 0, 0)),
        badge("Box %s Volt" % bid, "0", [0.0, 1.2, 0.3], size=(124, 80), font=76, oid="text" + bid),
    ]
    if lamp:
        kids.append(obj("Box %s Lamp" % bid, pos=[0, BOX_CORE[1] + 0.02, 0.38], oid=lamp,
                        components=mesh("RoundedBox", [0.8, 0.06, 0.16], "materials/box-lamp.json", corner=0.03)))
    comps = mesh("RoundedBox", BOX_CORE, "materials/box-off.json", center=[0, BOX_CORE[1] / 2, 0], corner=0.15)
    return kids, comps

# ---- level templates -----------------------------------------------------------------------------


def plug_object(name, oid, xz, volt, colour, anchor_id, cable_id):
    key = colour.lower() if colour else "plain"
    children = []
    if colour:
        # The colour's letter rides on the plug: colour never speaks alone.
        children.append(badge(name + " Letter", LETTER[colour], [0.0, 0.7, 0.0], size=(64, 64), font=50,
                              sprite="circle"))
    return obj(name, pos=[xz[0], PLUG_Y, xz[1]], oid=oid, tag="CableEnd", layer=PLUG_LAYER, components={
        "SphereCollider": {"radius": PLUG_RADIUS},
        "Rigidbody": {"isKinematic": True, "useGravity": False},
        "MeshFilter": {"shape": "Capsule", "size": [0.45, 0.6, 0.45]},
        "MeshRenderer": {"sharedMaterial": "materials/plug-%s.json" % key},
        "CableEndPoint": {"volt": volt, "colorType": colour or "Red",
                          "_activeMat": "materials/cable-%s.json" % key,
                          "collider": "#" + oid, "_renderer": "#" + cable_id},
        "CableCarrier": {"startPoint": "#" + anchor_id, "ropeCursor": "#" + cable_id, "rope": "#" + cable_id},
    }, children=children or None)


def cable_object(name, oid, anchor_id, plug_id, length, colour=None):
    rope_look, holder = cable_look("materials/plug-%s.json" % (colour.lower() if colour else "plain"))
    rope = {"particleCount": 16, "restLength": round(length, 3), "startAttachment": "#" + anchor_id,
            "endAttachment": "#" + plug_id}
    rope.update(rope_look)
    comps = {"Rope": rope, "RopeCursor": {"rope": "#" + oid}}
    comps.update(holder)
    return obj(name, oid=oid, components=comps)


def level_template(number, lv):
    plugs = plug_positions(lv)
    children = []
    # The ground: one collider under the whole view, on the ground layer.
    children.append(obj("Ground", pos=[0, -0.5, 3], layer=GROUND_LAYER, components={
        "BoxCollider": {"size": [40, 1, 44]}}, children=[
        obj("Ground Surface", pos=[0, 0.5, 0], components=mesh("Plane", [40, 0, 44], "materials/ground.json"))]))
    children.append(obj("Road", pos=[0, 0.01, ROAD_Z], components=mesh("Box", [40, 0.02, 2.4], "materials/road.json"),
                        children=[road_stripe()]))

    # Lots, spawn and finish.
    lots = []
    stage_children = []
    line_mat = "materials/lot-danger.json" if lv["destroy"] else "materials/lot-line.json"
    for k, x in enumerate(LOT_X[lv["lots"]]):
        lid = "lot%d" % (k + 1)
        lot_kids = [obj("Lot %d Socket" % (k + 1), pos=[0, 0, SOCKET_BACK])]
        for side in (-1, 1):
            lot_kids.append(obj("Lot %d Line" % (k + 1), pos=[side * 1.15, 0.02, 0],
                                components=mesh("Box", [0.12, 0.02, 3.4], line_mat)))
        if lv["destroy"]:
            for s in range(3):  # red stripes across the lot's mouth: a lot that bites
                lot_kids.append(obj("Lot %d Stripe" % (k + 1), pos=[-0.7 + s * 0.7, 0.02, -1.95],
                                    components=mesh("Box", [0.4, 0.02, 0.25], "materials/lot-danger.json")))
        stage_children.append(obj("Lot %d" % (k + 1), pos=[x, 0, LOT_Z], rot=[0, 0, 0], oid=lid, children=lot_kids))
        lots.append({"position": "#" + lid})
    stage_children.append(obj("Spawn", pos=[-12, 0, ROAD_Z], rot=[0, 90, 0], oid="spawn"))
    stage_children.append(obj("Finish", pos=[12, 0, ROAD_Z], rot=[0, 90, 0], oid="finish"))
    children.append(obj("Cars", oid="cars", components={"CarStageController": {
        "carLots": lots,
        "carTemplates": [{"template": f} for f in CAR_FILES],
        "carSpawnPositions": ["#spawn"],
        "carFinishPositions": ["#finish"],
        "targetVolts": [{"volt": v} for v in lv["targets"]],
    }}, children=stage_children))

    if lv["destroy"]:
        children.append(obj("Warning Sign", pos=[0, 0, ROAD_Z], children=[
            obj("Warning Board", pos=[0, 0.03, 0], components=mesh("Box", [4.2, 0.05, 0.7], "materials/sign.json")),
            label("Warning Text", "TOO HIGH = BOOM!", [0, 0.1, 0], size=(420, 70), font=48, color="#b71c1c",
                  rot=(90, 0, 0)),
        ]))

    # Sources and their cables.
    for sid, value, n in lv["sources"]:
        volt, colour = source_volt(value), source_color(value)
        names = [sid + str(k) for k in range(1, n + 1)]
        xs = [plugs[p][0] for p in names]
        cx = sum(xs) / len(xs)
        width = (max(xs) - min(xs)) + 1.1
        src_id = "src" + sid
        kids = [
            obj("Source %s Body" % sid, pos=[0, 0.4, 0],
                components=mesh("RoundedBox", [width, 0.8, 1.0], "materials/source.json", corner=0.15)),
            source_volt_label(sid, volt, colour, src_id + "text"),
            generator_fan(sid, width),
        ]
        plug_refs = []
        for k, pname in enumerate(names):
            pid = "plug" + pname
            aid = "anchor" + pname
            cid = "cable" + pname
            px, pz = plugs[pname]
            kids.append(obj("Source %s Anchor %d" % (sid, k + 1), pos=[px - cx, 0.35, 0.5], oid=aid,
                            components=mesh("Cylinder", [0.3, 0.2, 0.3], "materials/anchor.json")))
            dist = math.dist((px, PLUG_Y, pz), (px, 0.35, SOURCE_Z + 0.5))
            kids.append(cable_object("Cable %s" % pname, cid, aid, pid, dist * CABLE_SLACK, colour))
            kids.append(plug_object("Plug %s" % pname, pid, (px - cx, pz - SOURCE_Z), volt, colour, aid, cid))
            plug_refs.append("#" + pid)
        children.append(obj("Source %s" % sid, pos=[cx, 0, SOURCE_Z], oid=src_id, components={
            "SourceController": {"sourceVolt": volt, "cableEndPoints": plug_refs, "sourceVoltText": "#" + src_id + "text"},
        }, children=kids))

    # Combiner boxes.
    for box in lv["boxes"]:
        bid, op, x, z = box
        colourbox = op in ("ColorMix", "ColorFill")
        kids = []
        inputs = []
        for i in (0, 1):
            ix, iz = box_input_xz(box, i)
            sid = "in%s%d" % (bid, i)
            kids.append(obj("Box %s In %d" % (bid, i), pos=[ix - x, 0.5, iz - z], oid=sid, components={
                "BoxCollider": {"isTrigger": True, "size": [2 * h for h in BOX_SOCKET_HALF]},
                "AttachPoint": {"connectPoint": "#seat" + sid, "isEmpty": True},
            }, children=[
                obj("Box %s In %d Port" % (bid, i), pos=[0, -0.35, 0],
                    components=mesh("Cylinder", [0.5, 0.3, 0.5], "materials/socket.json")),
                obj("Box %s In %d Seat" % (bid, i), pos=[0, -0.15, 0], oid="seat" + sid),
            ]))
            inputs.append("#" + sid)
        if op == "Remove":  # which input takes away: a minus under the right input
            kids.append(label("Box %s Minus Mark" % bid, "-", [INPUT_DX, 0.17, -0.75], size=(80, 80), font=120,
                              color="#263238", rot=(90, 0, 0)))
        oid, aid, cid = "out" + bid, "outanchor" + bid, "outcable" + bid
        kids.append(obj("Box %s Out Anchor" % bid, pos=[0, 0.35, 0.45], oid=aid))
        dist = math.dist((0, PLUG_Y, OUTPUT_DZ), (0, 0.35, 0.45))
        kids.append(cable_object("Box %s Out Cable" % bid, cid, aid, oid, max(dist, 0.4) * 1.4))
        lamp = ("lamp" + bid) if colourbox else None
        look, comps = box_look(bid, op, lamp)
        kids += look
        kids.append(plug_object("Box %s Out" % bid, oid, (0, OUTPUT_DZ), 0, None, aid, cid))
        comps["CableAttachment"] = {
            "operationType": op, "renderer": "#box" + bid, "attachPoints": inputs, "cableEndPoint": "#" + oid,
            "cableVoltText": "#text" + bid, "attachmentRenderer": ("#" + lamp) if lamp else None,
            "onMaterial": "materials/box-on.json", "offMaterial": "materials/box-off.json"}
        children.append(obj("Box %s" % bid, pos=[x, 0, z], oid="box" + bid, components=comps, children=kids))

    if lv["hand"]:
        children.append(obj("Tutorial Hand Canvas", oid="handCanvas", components={
            "Canvas": {"renderMode": "ScreenSpaceOverlay", "sortingOrder": -1, "receivesPointer": False},
            "RectTransform": {}}, children=[
            obj("Tutorial Hand", components={
                "RectTransform": {"sizeDelta": [90, 90]},
                "HandController": {"normalHand": "#handUp", "handDown": "#handDown", "parentCanvas": "#handCanvas"},
            }, children=[
                obj("Hand Up", oid="handUp", components={
                    "RectTransform": {"anchoredPosition": [20, -30], "sizeDelta": [70, 90]},
                    "Image": {"sprite": "hand_up", "color": "#fff3e0", "raycastTarget": False}}),
                obj("Hand Down", oid="handDown", components={
                    "RectTransform": {"anchoredPosition": [20, -30], "sizeDelta": [70, 90]},
                    "Image": {"sprite": "hand_down", "color": "#ffe0b2", "raycastTarget": False}}),
            ])]))

    root = obj("Level %d" % number, tag="Level", components={"LevelManager": {
        "levelType": lv["kind"], "isCarDestroyed": lv["destroy"]}}, children=children)
    return {"objects": [root]}


def main():
    faults = []
    for n, lv in enumerate(L, start=1):
        try:
            Model(lv).run()
        except ValueError as e:
            faults.append("level %d: the plan fails: %s" % (n, e))
        if max(lv["targets"]) > 99:
            faults.append("level %d: a car number has more than two digits" % n)
        if lv["kind"] != "Default":
            for v in lv["targets"]:
                if v not in VOLT_COLOR:
                    faults.append("level %d: voltColor has no colour for %d" % (n, v))
        faults += check_layout(lv, n)
    if len(L) != 30:
        faults.append("%d levels, not 30" % len(L))
    for f in faults:
        print(f)
    if faults:
        return 1
    if "--table" in sys.argv:
        print_table()
        return 0
    if "--check" in sys.argv:
        print("30 levels: plans and layout check out")
        return 0
    for path, m in MATERIALS.items():
        write(path, m)
    for c in CARS:
        write("cars/%s.json" % c[1], car_template(*c))
    for n, lv in enumerate(L, start=1):
        write("levels/level-%02d.json" % n, level_template(n, lv))
    print("wrote %d materials, %d cars, %d levels" % (len(MATERIALS), len(CARS), len(L)))
    return 0


def print_table():
    """The level table of docs/levels.md."""
    def plug_name(p):
        return p if len(p) == 1 else p
    print("| # | band | idea | sources | boxes | lots | cars | plan |")
    print("|---|---|---|---|---|---|---|---|")
    for n, lv in enumerate(L, start=1):
        src = ", ".join("%s %s%s" % (sid, ("%s %d V" % (v, CABLE_VOLT[v])) if isinstance(v, str) else "%d V" % v,
                                     " x%d" % k if k > 1 else "") for sid, v, k in lv["sources"])
        boxes = ", ".join("%s %s" % (b[0], b[1]) for b in lv["boxes"]) or "-"
        steps = []
        for st in lv["plan"]:
            if st[0] == "in":
                steps.append("%s>%s.%d" % (st[1], st[2], st[3]))
            elif st[0] == "out":
                steps.append("pull %s" % st[1])
            else:
                steps.append("%s>car" % st[1])
        flags = (" **explosive**" if lv["destroy"] else "") + (" (hand)" if lv["hand"] else "")
        kind = "" if lv["kind"] == "Default" else " (%s)" % lv["kind"]
        print("| %d | %d | %s%s%s | %s | %s | %d | %s | %s |" % (
            n, lv["band"], lv["idea"], kind, flags, src, boxes, lv["lots"],
            " ".join(str(t) for t in lv["targets"]), ", ".join(steps)))


# The voltages colour levels may ask for, each the colour of the mix that makes it (kept in
# GameManager.voltColor in content/scenes/main.json; tests/game/Levels/AuthoredLevelsTest.cpp
# checks that it covers every colour level).
VOLT_COLOR = {2: "Red", 3: "Blue", 5: "Yellow", 7: "Purple", 4: "Red", 9: "Blue", 25: "Yellow", 49: "Purple",
              6: ("Red", "Blue"), 10: ("Red", "Yellow"), 15: ("Blue", "Yellow"), 14: ("Red", "Purple"),
              21: ("Blue", "Purple"), 35: ("Yellow", "Purple")}

if __name__ == "__main__":
    sys.exit(main())
