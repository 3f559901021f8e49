#!/usr/bin/env python3
"""The table of the game's authored levels. The level files, the car templates and their
materials are written from it by the game's own level builder (game/Levels/LevelBuilder, the
one the daily puzzle uses too): this script hands the table over as JSON to
`chargelot build-levels`.

    python3 tools/content/make_levels.py          # writes content/levels, content/cars, content/materials
    python3 tools/content/make_levels.py --check  # only checks the table (plans, layout), writes nothing
    python3 tools/content/make_levels.py --table  # the table of docs/levels.md
    python3 tools/content/make_levels.py --json   # the table as build-levels reads it

Each level is one row of L: its sources, its combiner boxes, its lots, the cars' target volts and
the plan that wins it. Before anything is written the builder plays every plan through a small
model of the puzzle (sources, pass-through, 0.6 s completion, Remove clamping, colour products),
which must give every car exactly its voltage, and checks the layout against the game camera
(every touch target on screen, 48 dp apart, clear of the top corners, no drag or return path of
the plan crossing a socket it is not meant for). docs/levels.md describes the table.

The chargelot executable is found through $CHARGELOT, else build/dev or build/release.
"""

import json
import os
import subprocess
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
CONTENT = os.path.join(ROOT, "content")

# Colour cables carry a fixed voltage each, so that every product names one colour mix and the
# swatch a car shows always agrees with its number (the builder uses the same values).
CABLE_VOLT = {"Red": 2, "Blue": 3, "Yellow": 5, "Purple": 7}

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

def chargelot():
    exe = os.environ.get("CHARGELOT")
    if exe:
        return exe
    for preset in ("dev", "release"):
        exe = os.path.join(ROOT, "build", preset, "chargelot")
        if os.access(exe, os.X_OK):
            return exe
    sys.exit("make_levels: no chargelot executable; build one (cmake --build --preset dev) or set $CHARGELOT")


def main():
    if len(L) != 30:
        print("%d levels, not 30" % len(L))
        return 1
    if "--table" in sys.argv:
        print_table()
        return 0
    table = json.dumps({"levels": L})
    if "--json" in sys.argv:
        print(table)
        return 0
    command = [chargelot(), "build-levels", "--content", CONTENT]
    if "--check" in sys.argv:
        command.append("--check")
    return subprocess.run(command, input=table.encode(), check=False).returncode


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



if __name__ == "__main__":
    sys.exit(main())
