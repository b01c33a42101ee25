#!/usr/bin/env python3
"""Writes resources/Editor/LevelPath.txt, the built-in level table.

Each level is a walk over the 11-column element grid from the start cell (row 20, column 5,
entered moving toward +z). A path is a string with one letter per cell, the direction in which
the block leaves that cell (T toward +z, B toward -z, L toward -x, R toward +x); a '*' after a
letter mounts a gate on that cell. The element code of a cell is its entry and exit direction:
the same -> "V" or "H", different -> the two letters ("TR": moving up, then turning right).

The table ends with a line feed, so its last line is an empty level: advancing from level to
level wraps to 0 when it reaches the number of that line and so never plays it.

The levels follow CURVE below; docs/LEVELS.md explains the measures it is read by.
Run it with --check to compare the table with what it would write, and write nothing. The hole
names come from the game (`carvemoor list-gates`): --carvemoor PATH names the binary, else the
first of build/debug, build/release and build/test-release that has one (bin/carvemoor).
"""
import math
import os
import subprocess
import sys

COLS, ROWS = 11, 21
START = (20, 5)  # row, column
DELTA = {"T": (-1, 0), "B": (1, 0), "L": (0, -1), "R": (0, 1)}

# Gate templates, easiest first (each checked against the game's own list); a name with "Wide"
# appended is the same hole drawn larger, the size a shape is first met in.
EASY = ["GateSquare", "GateOctagon", "GateHexagon"]
MID = ["GateTrapezoid", "GatePentagon", "GateDiamond", "GateWedge"]
HARD = ["GateParallelogram", "GateNarrow", "GateTriangle"]

# The levels of the first table, kept line for line: the curve below places each of them.
TODAY = [
    # teaching: one cut (with the hand showing it), two cuts, three cuts and a first curve
    ("TTT*TTTT", ["GateCorner"]),
    ("TTT*TTT*TTT", ["GateLow", "GateCorner"]),
    ("TTT*TTRRR*RRR", ["GateLow", "GateRoof"]),
    # 2 gates: straight, then single curves
    ("TTT*TTT*TTT", EASY),
    ("TTT*TTRRR*RRR", EASY),
    ("TTT*TTLLL*LLL", EASY[1:]),
    ("TTT*TTTRRR*RRR", EASY[2:] + MID[:1]),
    # 3 gates
    ("TTT*TTT*TTRRR*RRR", EASY + MID[:1]),
    ("TTT*TTLLL*LLTTT*TTT", EASY[1:] + MID[:2]),
    ("TTT*TTRRR*RRTTT*TTT", MID),
    ("TTT*TTLLTTT*TTRRR*RRRR", MID[1:]),
    # 3-4 gates, turning down
    ("TTT*TTRRR*RRBBB*BBB", MID[2:] + EASY[:1]),
    ("TTT*TTLLL*LLBBB*BBB", MID),
    ("TTT*TTT*TTRRRR*RBBB*BBBB", MID[1:] + HARD[:1]),
    ("TTT*TTT*TTLLLL*LBBB*BBBB", MID[2:] + HARD[:1]),
    # 4 gates
    ("TTT*TTT*TTRRRR*RTTT*TTTT", MID + HARD[:2]),
    ("TTT*TTT*TTLLLL*LTTT*TTTT", HARD[:2] + MID),
    # 5 gates, serpentines
    ("TTT*TTT*TTT*TTTRRRBBB*BBRRTTTT*TTT", MID + HARD),
    ("TTT*TTT*TTT*TTTLLLBBB*BBLLTTTT*TTT", HARD + MID),
    ("TTT*TTT*TTRRR*RRTTT*TTLLLL*LLLL", HARD[1:] + MID),
    ("TTT*TTT*TTLLL*LLTTT*TTRRRR*RRRR", HARD[2:] + MID + HARD[:2]),
    ("TTT*TTT*TTT*TTTRRRBBB*BBRRTTTT*TTT", HARD + HARD[::-1]),
    ("TTT*TTT*TTT*TTTLLLBBB*BBLLTTTT*TTT", HARD[::-1] + HARD),
    # 6 gates, the hardest holes
    ("TTT*TTT*TTRRR*RRTTT*TTLLLL*LLLLTTT*TTT", HARD + MID[2:]),
    ("TTT*TTT*TTLLL*LLTTT*TTRRRR*RRRRTTT*TTT", MID[2:] + HARD),
    ("TTT*TTT*TTT*TTTRRRBBB*BBRRTTTT*TTT*TTT", HARD + HARD[::-1]),
    ("TTT*TTT*TTT*TTTLLLBBB*BBLLTTTT*TTT*TTT", HARD[::-1] + HARD),
]


def today(n):
    """Level n of the first table, as it was."""
    return ("today", n)


def level(*gates, rest=False):
    """A new level: gates as (hole, cells), each hole `cells` along the path after the one before
    (the first: after the start cell). The script lays the path out; a rest level is easier than
    both its neighbours."""
    return ("rest" if rest else "new", list(gates))


W = "Wide"
# The declared curve, one entry per level. Read it by its measures (docs/LEVELS.md): the cuts the
# planner needs rise by at most 3 from level to level (at most 6 in the first ten), the slack a cut
# has and the seconds per cut fall gently, a rest level comes at least every ten levels, and each
# new shape arrives alone, first in its larger size. Seconds come from the cells between gates:
# a cell takes 3 s at the game's speed, and a gate is readable from the plus 7 units (1.4 s)
# beyond the gate before it.
CURVE = [
    # First cuts: one corner (the hand shows it), the top, two at once, a roof.
    today(0),
    level(("GateLow" + W, 2)),
    today(1),
    today(2),
    # One new shape at a time, each in its larger size: the wedge, then the octagon.
    level(("GateCorner", 2), ("GateWedge" + W, 4)),
    level(("GateLow" + W, 2), ("GateWedge" + W, 4), ("GateCorner", 4)),
    level(("GateOctagon" + W, 5)),
    level(("GateWedge" + W, 3), ("GateOctagon" + W, 5)),
    level(("GateCorner", 2), ("GateWedge" + W, 4), rest=True),
    level(("GateHexagon" + W, 4), ("GateWedge" + W, 4)),
    # Three gates, then four; the pentagon, the trapezoid and the square arrive.
    level(("GateOctagon" + W, 3), ("GateHexagon" + W, 5)),
    level(("GatePentagon" + W, 4), ("GateOctagon" + W, 5)),
    level(("GateHexagon" + W, 3), ("GatePentagon" + W, 5), ("GateWedge" + W, 4)),
    level(("GateTrapezoid" + W, 3), ("GateOctagon" + W, 4), ("GateHexagon" + W, 4)),
    level(("GateSquare" + W, 3), ("GatePentagon" + W, 4), ("GateTrapezoid" + W, 4)),
    level(("GateOctagon" + W, 3), ("GateHexagon" + W, 4), ("GatePentagon" + W, 4)),
    level(("GateSquare" + W, 3), ("GateTrapezoid" + W, 4), ("GateOctagon" + W, 4), ("GateWedge" + W, 3)),
    level(("GateWedge" + W, 2), ("GateOctagon" + W, 5), ("GateWedge" + W, 5), ("GateWedge" + W, 4), rest=True),
    # The last four shapes, each larger first: parallelogram, diamond, triangle, narrow.
    level(("GateParallelogram" + W, 3), ("GateSquare" + W, 4), ("GateTrapezoid" + W, 4), ("GateHexagon" + W, 4)),
    level(("GateOctagon" + W, 3), ("GateParallelogram" + W, 4), ("GatePentagon" + W, 4), ("GateSquare" + W, 3)),
    level(("GateDiamond" + W, 3), ("GateParallelogram" + W, 4), ("GateHexagon" + W, 4), ("GateTrapezoid" + W, 3)),
    level(("GateSquare" + W, 3), ("GateDiamond" + W, 4), ("GateOctagon" + W, 3), ("GatePentagon" + W, 4)),
    level(("GateTriangle" + W, 3), ("GateDiamond" + W, 4), ("GateHexagon" + W, 3), ("GateParallelogram" + W, 4),
          ("GateWedge" + W, 3)),
    level(("GateNarrow" + W, 3), ("GateTriangle" + W, 4), ("GateOctagon" + W, 3), ("GateDiamond" + W, 4),
          ("GateSquare" + W, 3)),
    # Every shape at its own size: less time per cut, the octagon's eight cuts against the clock.
    today(4),
    today(10),
    level(("GateOctagon" + W, 3), ("GateWedge" + W, 4), ("GateTrapezoid" + W, 4), rest=True),
    today(6),
    today(3),
    today(5),
    level(("GateHexagon", 3), ("GateOctagon", 3), ("GateWedge" + W, 3)),
    today(8),
    today(7),
    # Tighter holes with more time: precision over speed.
    today(15),
    today(13),
    level(("GateOctagon" + W, 3), ("GateHexagon" + W, 4), ("GateTrapezoid" + W, 4), rest=True),
    today(9),
    today(11),
    today(12),
    level(("GateTrapezoid", 3), ("GatePentagon", 4), ("GateDiamond", 4), ("GateWedge" + W, 3)),
    today(14),
    today(16),
    today(21),
    today(22),
    level(("GateOctagon" + W, 3), ("GateHexagon" + W, 4), ("GatePentagon" + W, 4), ("GateSquare" + W, 4),
          ("GateTrapezoid" + W, 4), rest=True),
    today(18),
    today(19),
    today(20),
    today(17),
    today(25),
    today(26),
    today(23),
    today(24),
    level(("GateOctagon" + W, 3), ("GateHexagon" + W, 4), ("GatePentagon" + W, 4), ("GateOctagon" + W, 4),
          ("GateHexagon" + W, 4), ("GateTrapezoid" + W, 3), rest=True),
    # The finale: the tightest holes, and the octagon's eight cuts three cells after a gate.
    level(("GateNarrow", 3), ("GateParallelogram", 3), ("GateDiamond", 3), ("GateNarrow", 3), ("GateParallelogram", 3),
          ("GateDiamond", 3)),
    level(("GateHexagon", 3), ("GateNarrow", 3), ("GateTriangle", 3), ("GateParallelogram", 3), ("GateDiamond", 3),
          ("GateNarrow", 3)),
    level(("GateOctagon", 3), ("GateTriangle", 3), ("GateNarrow", 3), ("GateParallelogram", 3), ("GateDiamond", 3)),
    level(("GateTriangle", 3), ("GateOctagon", 3), ("GateNarrow", 3), ("GateHexagon", 3), ("GateParallelogram", 3)),
    level(("GateOctagon" + W, 3), ("GateHexagon" + W, 4), ("GatePentagon" + W, 4), ("GateOctagon" + W, 4),
          ("GateHexagon" + W, 4), ("GateTrapezoid" + W, 3), rest=True),
    level(("GateNarrow", 3), ("GateOctagon", 3), ("GateTriangle", 3), ("GateHexagon", 3), ("GateParallelogram", 3)),
    level(("GateParallelogram", 3), ("GateHexagon", 3), ("GateTriangle", 3), ("GateOctagon", 3), ("GateNarrow", 3),
          ("GateTriangle", 3)),
]

# New levels wind up the grid and back: up the start column, across two cells, down, across,
# up; every other one turns left instead of right.
ROUTE = "T" * 19 + "RR" + "B" * 19 + "RR" + "T" * 19


def lay_out(gates, mirror):
    route = ROUTE.translate(str.maketrans("RL", "LR")) if mirror else ROUTE
    places, at = [], 0
    for k, (_, cells) in enumerate(gates):
        at += cells
        last = k == len(gates) - 1
        # On a straight, with two straight cells of the same heading before it, a straight after
        # it and, after the last gate, three more for the crowns.
        while not (len(set(route[at - 2 : at + (4 if last else 2)])) == 1 and len(route) >= at + 4):
            at += 1
        places.append(at)
    path = ""
    for i, ch in enumerate(route[: places[-1] + 4]):
        path += ch + ("*" if i in places else "")
    return path, [hole for hole, _ in gates]


def levels():
    """The curve's levels in order: (path, gate holes in path order, kind)."""
    out, mirror = [], False
    for kind, what in CURVE:
        if kind == "today":
            path, pool = TODAY[what]
            shapes = [pool[i % len(pool)] for i in range(len(parse(path)[1]))]
        else:
            path, shapes = lay_out(what, mirror)
            mirror = not mirror
        out.append((path, shapes, kind))
    kept = [what for kind, what in CURVE if kind == "today"]
    assert sorted(kept) == list(range(len(TODAY))), "every level of the first table, once"
    return out


def parse(path):
    cells, gates = [], []
    for ch in path:
        if ch == "*":
            gates.append(len(cells) - 1)
        else:
            cells.append(ch)
    return cells, gates


def code_of(entry, exit_):
    if entry == exit_:
        return "V" if entry in "TB" else "H"
    return entry + exit_


def layout(path):
    cells, gates = parse(path)
    pos, entry, out = START, "T", []
    for k, ch in enumerate(cells):
        if k > 0:
            pos = (pos[0] + DELTA[cells[k - 1]][0], pos[1] + DELTA[cells[k - 1]][1])
        out.append((pos, code_of(entry, ch)))
        entry = ch
    return cells, gates, out


# Path points in world space, as content/ElementLayout.cpp lays them out.
def element_points(code, row, col):
    gx, gz = 15 * col - 75, 300 - 15 * row
    e = 7.0
    if code == "V":
        return [(gx, gz - 3.75), (gx, gz - 11.25)]
    if code == "H":
        ox, oz = gx + 7.5, gz - 7.5  # local -z -> world -x
        return [(ox - 3.75, oz), (ox - 11.25, oz)]
    tmpl = {"BL": "TR", "RT": "TR", "BR": "TL", "LT": "TL", "TR": "BL", "LB": "BL", "TL": "BR", "RB": "BR"}[code]
    if tmpl == "TR":
        return [(gx, gz - 0.5), (gx - e, gz - 7.5)]
    if tmpl == "TL":
        return [(gx, gz - 0.5), (gx + e, gz - 7.5)]
    oz = gz - 15
    if tmpl == "BL":
        return [(gx, oz + 0.5), (gx + e, oz + 7.5)]
    return [(gx, oz + 0.5), (gx - e, oz + 7.5)]


def validate(n, path):
    cells, gates, out = layout(path)
    seen = set()
    for k, ((r, c), code) in enumerate(out):
        assert 0 <= r < ROWS and 0 <= c < COLS, f"level {n}: cell {k} off the grid"
        assert (r, c) not in seen, f"level {n}: cell {k} visited twice"
        seen.add((r, c))
    assert 1 <= len(gates) <= 6, f"level {n}: {len(gates)} gates"
    for i, g in enumerate(gates):
        assert g >= 2 and cells[g - 2] == cells[g - 1] == cells[g], f"level {n}: gate {g} not after two straights"
        if i:
            assert g - gates[i - 1] >= 3, f"level {n}: gates {gates[i-1]}, {g} too close"
        assert out[g][1] in ("V", "H")
    last = gates[-1]
    assert len(cells) - 1 - last >= 3 and all(ch == cells[last] for ch in cells[last:]), f"level {n}: run-out"
    # Path order by the nearest-neighbour chain from the start point, with a margin against ties.
    pts = []
    for k, ((r, c), code) in enumerate(out):
        pts += [(k, p) for p in element_points(code, r, c)]
    order = sorted(range(len(pts)), key=lambda i: (out[pts[i][0]][0][0] * COLS + out[pts[i][0]][0][1]))
    # Along the path: each element's points in travel order.
    expected = []
    for k, ((r, c), code) in enumerate(out):
        p = element_points(code, r, c)
        prev = expected[-1] if expected else (0.0, -13.0)
        if math.dist(prev, p[1]) < math.dist(prev, p[0]):
            p = p[::-1]
        expected += p
    left = [pts[i][1] for i in order]
    cur, got = (0.0, -13.0), []
    while left:
        d = sorted((math.dist(cur, q), j) for j, q in enumerate(left))
        if len(d) > 1:
            assert d[1][0] - d[0][0] > 0.5, f"level {n}: near tie at {cur}"
        cur = left.pop(d[0][1])
        got.append(cur)
    assert got == expected, f"level {n}: chain leaves the path"
    return out, gates


def known_gates(root, args):
    """The gate hole names the game builds, from `carvemoor list-gates`."""
    if "--carvemoor" in args:
        at = args.index("--carvemoor") + 1
        if at == len(args):
            sys.exit("--carvemoor: the path of the carvemoor binary is missing")
        binary = args[at]
    else:
        found = [os.path.join(root, "build", b, "bin", "carvemoor") for b in ("debug", "release", "test-release")]
        found = [b for b in found if os.access(b, os.X_OK)]
        if not found:
            sys.exit("no carvemoor binary in build/debug, build/release or build/test-release: "
                     "build one (make debug) or pass --carvemoor PATH")
        binary = found[0]
    try:
        run = subprocess.run([binary, "list-gates"], capture_output=True, text=True, check=True)
    except (OSError, subprocess.CalledProcessError) as e:
        sys.exit(f"{binary} list-gates: {e}")
    names = run.stdout.split()
    if not names:
        sys.exit(f"{binary} list-gates: no gate names")
    return set(names)


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    gates_known = known_gates(root, sys.argv[1:])
    lines = []
    for n, (path, shapes, _) in enumerate(levels()):
        out, gates = validate(n, path)
        assert len(shapes) == len(gates), f"level {n}: {len(shapes)} holes for {len(gates)} gates"
        unknown = sorted(set(shapes) - gates_known)
        assert not unknown, f"level {n}: no such gate hole in the game: {', '.join(unknown)}"
        grid = ["0"] * (COLS * ROWS)
        gi = {g: shapes[i] for i, g in enumerate(gates)}
        for k, ((r, c), code) in enumerate(out):
            grid[r * COLS + c] = code + "_" + gi.get(k, "")
        lines.append(",".join(grid))
    codes = set()
    for line in lines:
        codes |= {cell.split("_")[0] for cell in line.split(",") if cell != "0"}
    assert codes == {"V", "H", "BL", "RT", "BR", "LT", "TR", "LB", "TL", "RB"}, sorted(codes)
    dest = os.path.join(root, "resources", "Editor", "LevelPath.txt")
    text = "\n".join(lines) + "\n"
    if "--check" in sys.argv[1:]:
        with open(dest, newline="\n") as f:
            if f.read() != text:
                print(f"{os.path.normpath(dest)} is not this script's output: run {sys.argv[0]}", file=sys.stderr)
                return 1
        print(f"{os.path.normpath(dest)}: the script's {len(lines)} levels")
        return 0
    with open(dest, "w", newline="\n") as f:
        f.write(text)
    print(f"{len(lines)} levels written to {os.path.normpath(dest)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
