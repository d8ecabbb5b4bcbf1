# Finds an input script for Level_1 in which the player pops the white chicken's balloon and then
# eliminates it: a greedy search over held controls, ten steps at a time, replaying the headless run.
# Usage: python3 tests/gameplay/find_level1_script.py build/zeplara  (writes /tmp/zeplara-level1-search-best.txt)
import json, subprocess, sys, shutil, tempfile
BIN = sys.argv[1] if len(sys.argv) > 1 else "build/zeplara"
ACTIONS = [(), ("up",), ("right",), ("left",), ("up", "right"), ("up", "left")]
SEG = 10
# The level's tips open at steps 200 and 250; the script closes each on the next frame, which lets
# go of every held control, so the next decision presses its keys afresh.
TIPS_CLOSED_AT = (201, 251)
OK = "LevelController/HUD/HintPanel/OkButton"

def script_for(plan):
    lines = []
    held = set()
    for i, action in enumerate(plan):
        step = i * SEG + 5
        for closed in TIPS_CLOSED_AT:
            if step - SEG < closed <= step:
                lines.append(f"{closed} click {OK}")
                for k in sorted(held): lines.append(f"{closed} release {k}")
                held = set()
        want = set(action)
        for k in sorted(held - want): lines.append(f"{step} release {k}")
        for k in sorted(want - held): lines.append(f"{step} press {k}")
        held = want
    return "\n".join(lines) + "\n"

def run(plan, extra=0):
    path = "/tmp/zeplara-level1-search-in.txt"
    open(path, "w").write(script_for(plan))
    steps = len(plan) * SEG + 5 + extra
    data = tempfile.mkdtemp(prefix="zeplara-level1-search-")
    out = subprocess.run([BIN, "--headless", "--scene", "Level_1", "--seed", "1", "--steps", str(steps), "--input", path,
                          "--data", data], capture_output=True, text=True).stdout
    shutil.rmtree(data, ignore_errors=True)
    return json.loads(out)

def pos(d, path):
    for o in d["objects"]:
        if o["path"] == path: return o
    return None

def score(d):
    p = d["player"]
    if p is None or p["dead"] or p["balloons"] == 0: return -1e9
    # Nothing but the chicken may pay: the test counts its two payments alone.
    if d["levelScore"] not in (0, 50, 150): return -1e9
    px, py = p["position"]
    enemy = pos(d, "ChickenWhite")
    if enemy is None: return 1e9
    balloon = pos(d, "ChickenWhite/Balloon")
    money = d["levelScore"]
    if balloon["active"] and money < 50:
        bx, by, _ = balloon["position"]
        tx, ty = bx, by - 0.12
        return -((px - tx) ** 2 + (py - ty) ** 2)
    ex, ey, _ = enemy["position"]
    return 100 - ((px - ex) ** 2 + (py - ey - 0.05) ** 2)

plan = []
for decision in range(150):
    best = None
    for a in ACTIONS:
        d = run(plan + [a], extra=SEG)
        s = score(d)
        if best is None or s > best[0]: best = (s, a, d)
    plan.append(best[1])
    d = best[2]
    print(decision, best[1], round(best[0], 3), d["levelScore"], d["money"], d["enemiesLeft"], d["player"]["position"], flush=True)
    if d["enemiesLeft"] < 3:
        break
open("/tmp/zeplara-level1-search-plan.json", "w").write(json.dumps(plan))
open("/tmp/zeplara-level1-search-best.txt", "w").write(script_for(plan))
