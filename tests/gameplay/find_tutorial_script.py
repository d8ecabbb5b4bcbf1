# Finds an input script that plays the tutorial through from the title's Play button: it closes
# every tip, catches part 1's stars, watches the demonstration, pops the enemy's balloon and
# eliminates it in part 3, then presses the end panel's next button. A greedy search over held
# arrow keys, ten frames at a time, replaying the headless run from the start each time.
# Usage: python3 tests/gameplay/find_tutorial_script.py build/zeplara > tests/gameplay/tutorial_play_through.txt
import json, shutil, subprocess, sys, tempfile

BIN = sys.argv[1] if len(sys.argv) > 1 else "build/zeplara"
ACTIONS = [(), ("up",), ("right",), ("left",), ("up", "right"), ("up", "left")]
SEG = 10
OK = "LevelController/HUD/HintPanel/OkButton"
NEXT = "LevelController/HUD/EndGamePanel/NextButton"
PLAY_AT = 2


def text(events):
    return "".join(f"{frame} {what}\n" for frame, what in sorted(events, key=lambda e: e[0]))


def run(events, frames):
    data = tempfile.mkdtemp(prefix="zeplara-tutorial-search-")
    path = data + "/in.txt"
    open(path, "w").write(text(events))
    out = subprocess.run([BIN, "--headless", "--scene", "TitleScene", "--seed", "1", "--steps", str(frames),
                          "--input", path, "--data", data], capture_output=True, text=True).stdout
    shutil.rmtree(data, ignore_errors=True)
    return json.loads(out)


def obj(d, path):
    for o in d["objects"]:
        if o["path"] == path:
            return o
    return None


def active(d, path):
    o = obj(d, path)
    return bool(o and o["active"])


def score(d):
    p = d.get("player")
    if p is None or p["dead"] or p["balloons"] == 0:
        return -1e9
    px, py = p["position"]
    part = d["tutorial"]["part"]
    if part == 1:
        for name in ("Star1", "Star2", "Star3"):
            if active(d, "StarsForPlayer/" + name):
                sx, sy, _ = obj(d, "StarsForPlayer/" + name)["position"]
                return d["levelScore"] * 10 - ((px - sx) ** 2 + (py - sy) ** 2)
        return d["levelScore"] * 10
    enemy = obj(d, "Enemy")
    if enemy is None:
        return 1e9
    if active(d, "Enemy/Balloon"):
        bx, by, _ = obj(d, "Enemy/Balloon")["position"]
        return -((px - bx) ** 2 + (py - by + 0.12) ** 2)
    ex, ey, _ = enemy["position"]
    return 100 - ((px - ex) ** 2 + (py - ey - 0.05) ** 2)


def transitions(held, want, frame):
    return [(frame, f"release {k}") for k in sorted(held - want)] + [(frame, f"press {k}") for k in sorted(want - held)]


events = [(PLAY_AT, "click Canvas/PlayButton")]
held = set()
frame = PLAY_AT + 3
for decision in range(400):
    d = run(events, frame)
    if d["scene"] == "SelectLevel":
        break
    if d.get("panels", {}).get("endGame"):
        events.append((frame, "click " + NEXT))
        frame += 3
        continue
    if d.get("hint") is not None:
        events.append((frame, "click " + OK))
        events += [(frame, f"release {k}") for k in sorted(held)]
        held = set()
        frame += 1
        continue
    tutorial = d.get("tutorial")
    waiting = tutorial is None or tutorial["part"] == 2 or tutorial["demonstration"] or obj(d, "Enemy") is None or (
        tutorial["part"] == 1 and not any(active(d, "StarsForPlayer/" + n) for n in ("Star1", "Star2", "Star3")))
    if waiting:
        events += transitions(held, set(), frame)
        held = set()
        frame += SEG
        continue
    best = None
    for action in ACTIONS:
        trial = events + transitions(held, set(action), frame)
        s = score(run(trial, frame + SEG))
        if best is None or s > best[0]:
            best = (s, action)
    events += transitions(held, set(best[1]), frame)
    held = set(best[1])
    frame += SEG
    print(decision, frame, best, d["tutorial"], d["levelScore"], d["player"]["position"], file=sys.stderr, flush=True)

print("# The tutorial played through from the title's Play: every tip closed, the stars caught, the")
print("# demonstration watched, the enemy popped and eliminated, the end panel's next pressed.")
print("# Made by find_tutorial_script.py beside this file; run it again after changing the tutorial.")
sys.stdout.write(text(events))
