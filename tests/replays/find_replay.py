#!/usr/bin/env python3
"""Finds an input script that wins a level from a first-run state, on the normal difficulty.

A greedy search over held controls, SEG frames at a time: each candidate is the plan so far plus
one more hold, played headless from the start (the game has no snapshots) and judged with a look
ahead of the same hold. Tips that open on their own are closed on the frame after they open, and
the held keys pressed again. Usage:

    python3 tests/replays/find_replay.py build/zeplara Level_12 [seed]

writes tests/replays/Level_12.txt when the plan wins.
"""
import json
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

BIN = sys.argv[1]
SCENE = sys.argv[2]
SEED = int(sys.argv[3]) if len(sys.argv) > 3 else 1
HERE = os.path.dirname(os.path.abspath(__file__))
SEG = 10
ACTIONS = [(), ("up",), ("right",), ("left",), ("up", "right"), ("up", "left")]
OK = "LevelController/HUD/HintPanel/OkButton"

# Tips that show on a first run (no weapon owned), by physics step, per level.
TIPS = {"Level_10": [60], "Level_11": [50], "Level_12": [60], "Level_13": [60]}
# Where the pilot must pass on its way, in order (a Trip level's course round its floors).
WAYPOINTS = {
    "Level_11": [(2.8, 0.6), (2.8, 1.6), (-2.8, 3.2), (-2.8, 4.2), (2.8, 5.8), (2.8, 6.8), (-2.8, 8.4), (-2.8, 9.4),
                 (2.8, 11.0), (2.8, 12.0), (-2.8, 12.6), (-2.8, 13.9)],
}
LIMIT = {"Level_13": 6700}


def tip_frames():
    frames = []
    for k, step in enumerate(sorted(TIPS.get(SCENE, []))):
        frames.append(step + k + 1)
    return frames


def script_for(plan):
    lines = []
    held = set()
    tips = tip_frames()
    for i, action in enumerate(plan):
        frame = i * SEG + 5
        for closed in tips:
            if frame - SEG < closed <= frame:
                lines.append(f"{closed} click {OK}")
                for k in sorted(held):
                    lines.append(f"{closed} release {k}")
                held = set()
        want = set(action)
        for k in sorted(held - want):
            lines.append(f"{frame} release {k}")
        for k in sorted(want - held):
            lines.append(f"{frame} press {k}")
        held = want
    return "\n".join(lines) + "\n"


def run(plan, frames, tag="x"):
    folder = tempfile.mkdtemp(prefix="zeplara-replay-search-")
    path = os.path.join(folder, "in.txt")
    with open(path, "w") as f:
        f.write(script_for(plan))
    out = subprocess.run([BIN, "--headless", "--scene", SCENE, "--seed", str(SEED), "--steps", str(frames), "--input", path,
                          "--data", os.path.join(folder, "data")], capture_output=True, text=True).stdout
    shutil.rmtree(folder, ignore_errors=True)
    return json.loads(out)


def objects(d):
    return {o["path"]: o for o in d["objects"] if o["active"]}


def won(d):
    return d["panels"]["endGame"]


def score(d, state):
    if won(d):
        return 1e9
    p = d["player"]
    if d["panels"]["gameOver"]:
        return -1e9
    lives_lost = 2 - d["lives"]
    base = -3000 * lives_lost + d["levelScore"]
    if p is None or p["dead"] or p["balloons"] == 0:
        return base - 2000
    px, py = p["position"]
    objs = objects(d)
    if SCENE in WAYPOINTS:
        points = WAYPOINTS[SCENE]
        i = state["waypoint"]
        while i < len(points) - 1 and math.dist((px, py), points[i]) < 0.45:
            i += 1
        tx, ty = points[i]
        return base + 1000 * i - 100 * math.dist((px, py), (tx, ty))
    if SCENE == "Level_13":
        best = None
        for path, o in objs.items():
            if "Pump" in path and path.count("/") == 1 and "Pump" not in path.split("/")[1]:
                bx, by = o["position"][:2]
                dd = math.dist((px, py), (bx, by))
                if best is None or dd < best:
                    best = dd
        return base * 10 - 30 * (best if best is not None else 3)
    # the enemies' rule: the nearest enemy, its balloons first
    killed = 0
    best = None
    for name in state["enemies"]:
        if name not in objs:
            killed += 1
            continue
        ex, ey = objs[name]["position"][:2]
        balloons = [objs[b] for b in (name + "/Balloon", name + "/BalloonSecond") if b in objs]
        if balloons:
            bx, by = balloons[0]["position"][:2]
            target = (bx, by - 0.05)
            weight = 1.0
        else:
            target = (ex, ey + 0.05)
            weight = 0.6
        dd = math.dist((px, py), target) * weight
        if best is None or dd < best:
            best = dd
    return base * 3 + 20000 * killed - 400 * (best if best is not None else 0)


def main():
    first = run([], 2)
    state = {"enemies": [], "waypoint": 0}
    # enemies: the roots whose path has no slash and that carry an enemy balloon
    paths = [o["path"] for o in first["objects"]]
    for path in paths:
        if "/" not in path and (path + "/Balloon") in paths and path.startswith("Chicken"):
            state["enemies"].append(path)
    limit = LIMIT.get(SCENE, 6000)
    plan = []
    rnd = random.Random(SEED)
    stuck = 0
    last_best = -1e18
    pool = ThreadPoolExecutor(max_workers=12)
    while len(plan) * SEG < limit:
        frames = (len(plan) + 2) * SEG + 5
        candidates = []
        for a in ACTIONS:
            candidates.append([a, a])
        if stuck > 6:
            for _ in range(6):
                candidates.append([rnd.choice(ACTIONS) for _ in range(4)])
        results = list(pool.map(lambda c: (c, run(plan + c, (len(plan) + len(c)) * SEG + 5)), candidates))
        scored = []
        for c, d in results:
            s = score(d, state)
            scored.append((s, c, d))
        scored.sort(key=lambda t: -t[0])
        s, c, d = scored[0]
        if s >= 1e9:
            plan += c
            break
        take = c if len(c) > 2 else c[:1]
        plan += take
        if SCENE in WAYPOINTS:
            p = d["player"]
            if p:
                pts = WAYPOINTS[SCENE]
                while state["waypoint"] < len(pts) - 1 and math.dist(p["position"], pts[state["waypoint"]]) < 0.45:
                    state["waypoint"] += 1
        if s > last_best + 1:
            last_best = s
            stuck = 0
        else:
            stuck += 1
        if len(plan) % 20 == 0:
            print(f"frame {len(plan) * SEG}: score {s:.0f} money {d['levelScore']} lives {d['lives']} "
                  f"enemies {d['enemiesLeft']} at {d['player'] and d['player']['position']}", flush=True)
    # play on until the panel shows
    final = None
    for extra in range(0, 200, 10):
        final = run(plan, len(plan) * SEG + 5 + extra)
        if won(final):
            break
    print("won" if won(final) else "not won", final["levelScore"], final["panels"], flush=True)
    if won(final):
        with open(os.path.join(HERE, SCENE + ".txt"), "w") as f:
            f.write(f"# {SCENE}, seed {SEED}: found by tests/replays/find_replay.py; find it again after a change to\n"
                    f"# the level or the tuning rather than editing it. Won by frame {len(plan) * SEG + 5 + extra}.\n")
            f.write(script_for(plan))


if __name__ == "__main__":
    main()
