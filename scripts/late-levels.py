#!/usr/bin/env python3
"""Lays out the arenas of levels 9 to 15 and draws their own sprites.

Each level is a handful of calls below (ground, ledges, enemies, pickups); the script writes
content/scenes/Level_N.json and the level's SVGs under content/sprites/. Run it again after a
change here: python3 scripts/late-levels.py
"""
import json
import math
import os
import random

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCENES = os.path.join(ROOT, "content", "scenes")
SPRITES = os.path.join(ROOT, "content", "sprites")

# The playfield a 16:9 window shows is 7.11 x 4 around the camera; 4:3 shows 2.67 above and below,
# 21:9 shows 4.67 to each side. Whatever the window, the ground and the backdrop run past it.
FAR_DOWN = -3.6
STAND = 0.125  # a character's centre above the ground it stands on

SOUNDS = [
    "ballonExplosion", "gemPicking", "starPicking", "bubblePicking", "newStarSpawned", "characterColision",
    "balloonColision", "propeller", "jump", "startGame", "enemyDeath", "hitGround", "hitGroundAndDestroy", "gameOver",
    "levelCompleted", "buttonClicked", "itemPurchased", "buttonFailed", "buttonClickedSecondary", "playerRun",
    "rocketSound", "rocketLaunch", "rocketHit", "rocketExplosion", "chestnutThrow", "chestnutHit"]


def r(v):
    return round(v, 4)


def p3(x, y, z=0.0):
    return [r(x), r(y), r(z)]


def sprite(sprite_name, w, h):
    return {"type": "SpriteRenderer", "sprite": sprite_name, "size": [r(w), r(h)]}


class Level:
    def __init__(self, number, skin):
        self.number = number
        self.skin = skin
        self.objects = []
        self.enemies = []
        self.hints = []
        self.controller_set = {}
        self.rule = None
        self.extra_controller = []
        self.counter = {}
        self.sound_fade = False

    def name(self, base):
        n = self.counter.get(base, 0) + 1
        self.counter[base] = n
        return f"{base}{n}"

    def add(self, o):
        self.objects.append(o)
        return o

    # ---- ground ----
    def block(self, name, x0, x1, top, bottom=FAR_DOWN, z=0.5, collide=True, tag="Ground"):
        """A solid block of the level's ground: its surface tiled, its body one stretched picture."""
        w = x1 - x0
        h = top - bottom
        cx = (x0 + x1) / 2
        cy = (top + bottom) / 2
        comps = []
        if collide:
            comps.append({"type": "BoxCollider", "size": [r(w), r(h)]})
        fill = {"name": "Body", "position": p3(0, -0.12, 0.05), "components": [sprite(self.skin + "_rock", w, h - 0.24)]}
        children = [fill]
        tiles = max(1, round(w / 0.6))
        tw = w / tiles
        for i in range(tiles):
            children.append({"name": f"Top{i}", "position": p3(-w / 2 + tw * (i + 0.5), h / 2 - 0.15, 0),
                             "components": [sprite(self.skin + "_ground", tw + 0.01, 0.36)]})
        o = {"name": name, "tag": tag, "layer": "Ground", "position": p3(cx, cy, z), "components": comps,
             "children": children}
        return self.add(o)

    def wall(self, name, x, y0, y1, z=1.0, collide=True):
        h = y1 - y0
        tiles = max(1, round(h / 0.8))
        th = h / tiles
        children = [{"name": f"Tile{i}", "position": p3(0, -h / 2 + th * (i + 0.5), 0),
                     "components": [sprite(self.skin + "_wall", 0.5, th + 0.01)]} for i in range(tiles)]
        comps = [{"type": "BoxCollider", "size": [0.5, r(h)]}] if collide else []
        return self.add({"name": name, "tag": "Barrier", "layer": "Default", "position": p3(x, (y0 + y1) / 2, z),
                         "components": comps, "children": children})

    def ceiling(self, y, x0, x1):
        return self.add({"name": "Ceiling", "tag": "Barrier", "layer": "Default", "position": p3((x0 + x1) / 2, y, 0),
                         "components": [{"type": "BoxCollider", "size": [r(x1 - x0), 0.3]}]})

    def ledge(self, name, x, y, w):
        """A platform whose top is at y."""
        return self.add({"name": name, "tag": "Ground", "layer": "Ground", "position": p3(x, y - 0.08, 0.5),
                         "components": [{"type": "BoxCollider", "size": [r(w), 0.16], "cornerRadius": 0.07},
                                        sprite(self.skin + "_platform", w, 0.24)]})

    def mover(self, name, x, y, axis, speed=0.005, delay=150, width=1.0):
        s = {"MoveGameObject.movement": axis, "MoveGameObject.periodicMovement": True,
             "MoveGameObject.movementSpeed": speed, "MoveGameObject.timeCounter": delay}
        return self.add({"name": name, "template": "MovingPlatform", "position": p3(x, y - 0.08, 0.5), "set": s})

    # ---- the level's things ----
    def player(self, x, y):
        self.add({"name": "Player", "template": "Player", "position": p3(x, y + STAND - 0.0),
                  "set": {"PlayerController.gameController": "LevelController", "AudioController.SoundsList": "Sounds",
                          "BalloonLeft:AudioController.SoundsList": "Sounds",
                          "BalloonRight:AudioController.SoundsList": "Sounds",
                          "PlayerController.powerButton": "LevelController/HUD/ButtonPower"}})

    def enemy(self, name, kind, x, y, face_left=True, movement=None, sleeping=False, calm=None):
        template = {"normal": "EnemyNormal", "medium": "EnemyMedium", "hard": "EnemyHard"}[kind]
        s = {"EnemyController.gameController": "LevelController", "Balloon:AudioController.SoundsList": "Sounds"}
        if movement:
            s["EnemyController.enemyMovement"] = movement
        if sleeping:
            s["EnemyController.isSleeping"] = True
        if calm is not None:
            s["EnemyController.calmTime"] = calm
        if self.sound_fade:
            s["Balloon:AudioController.playCloseSounds"] = True
        o = {"name": name, "template": template, "position": p3(x, y + STAND + 0.005), "set": s}
        if face_left:
            o["rotation"] = [0, 180, 0]
        self.enemies.append(name)
        return self.add(o)

    def gems(self, spots):
        children = [{"name": f"Gem{i + 1}", "template": "Gem", "position": p3(x, y, -0.1),
                     "set": {"GemController.gameController": "LevelController"}} for i, (x, y) in enumerate(spots)]
        self.add({"name": "Gems", "components": [self.audio()], "children": children})

    def stars(self, spots, chest):
        children = [{"name": f"Star{i + 1}", "template": "BonusStar", "position": p3(x, y, -0.1),
                     "set": {"StarBounsController.gameController": "LevelController"}} for i, (x, y) in enumerate(spots)]
        children.append({"name": "TreasureChest", "template": "TreasureChest", "position": p3(chest[0], chest[1] + 0.2, -0.1)})
        self.add({"name": "BonusStars", "components": [
            {"type": "BonusStarContainerControler", "stars": ["BonusStars/Star1", "BonusStars/Star2", "BonusStars/Star3"],
             "treasureChest": "BonusStars/TreasureChest"},
            self.audio()], "children": children})

    def audio(self, **extra):
        a = {"type": "AudioController", "SoundsList": "Sounds"}
        if self.sound_fade:
            a["playCloseSounds"] = True
        a.update(extra)
        return a

    def crates(self, spots):
        children = [{"name": f"Crate{i + 1}", "template": "Crate", "position": p3(x, y + 0.125, 0.1),
                     "set": {"CrateController.gameController": "LevelController"}} for i, (x, y) in enumerate(spots)]
        self.add({"name": "Crates", "components": [self.audio()], "children": children})

    def crate_generator(self, name, x, y, count=1, spawn=60):
        """Stands on the ground at y and hands out crates on its lift."""
        s = {"AudioController.SoundsList": "Sounds", "CrateGenerator.cratesCount": count,
             "CrateGenerator.crateTimeSpawn": spawn}
        if self.sound_fade:
            s["AudioController.playCloseSounds"] = True
        self.add({"name": name, "template": "CrateGenerator", "position": p3(x, y + 0.38, 0.2), "set": s})

    def spikes(self, name, x, y, down=False):
        """Spikes standing on the surface at y (or hanging under it, pointing down)."""
        s = {"AudioController.SoundsList": "Sounds"}
        if self.sound_fade:
            s["AudioController.playCloseSounds"] = True
        o = {"name": name, "template": "Spikes", "position": p3(x, y - 0.09 if down else y + 0.09, 0.2), "set": s}
        if down:
            o["rotation"] = 180
        return self.add(o)

    def bubbles(self, spots, fast=()):
        children = []
        for i, (x, y) in enumerate(spots):
            s = {"AudioController.SoundsList": "Sounds"}
            if self.sound_fade:
                s["AudioController.playCloseSounds"] = True
            if i in fast:
                s["BubbleGenerator.fastGenerator"] = True
            children.append({"name": f"BubbleGenerator{i + 1}", "template": "BubbleGenerator", "position": p3(x, y),
                             "set": s})
        self.add({"name": "Bubbles", "components": [self.audio()], "children": children})

    def loose_bubbles(self, spots):
        """Bubbles of their own, no generator behind them: each pays once."""
        children = [{"name": f"Bubble{i + 1}", "template": "Bubble", "position": p3(x, y),
                     "set": {"AudioController.SoundsList": "Sounds", "BubbleController.gameController": "LevelController"}}
                    for i, (x, y) in enumerate(spots)]
        self.add({"name": "Bubbles", "components": [self.audio()], "children": children})

    def balloon_generator(self, name, x, y, fast=False, static=False, random_time=False, spawn=None, low=None, high=None):
        s = {"AudioController.SoundsList": "Sounds", "BalloonGeneratorController.fastGenerator": fast,
             "BalloonGeneratorController.staticGenerator": static,
             "BalloonGeneratorController.randomSpawnTime": random_time}
        if static:
            # a still balloon's own drag stops it where it grew
            s["BalloonGeneratorController.balloon"] = "BalloonStill"
        if spawn is not None:
            s["BalloonGeneratorController.spawnTime"] = spawn
        if low is not None:
            s["BalloonGeneratorController.randomSpawnTimeFloor"] = low
        if high is not None:
            s["BalloonGeneratorController.randomSpawnTimeCeiliing"] = high
        self.add({"name": name, "template": "BalloonGenerator", "position": p3(x, y + 0.1, 0.2), "set": s})

    def still_water(self, name, x, y):
        self.add({"name": name, "template": "StillWater", "position": p3(x, y, 0.0)})

    # ---- the frame of the level ----
    def camera(self, mode, start=(0, 0), follow=None, backdrop_follow=None, colour=(0.3, 0.5, 0.8)):
        c = {"type": "CameraController", "cameraMovement": mode, "player": "Player", "background": "Background"}
        if follow is not None:
            c["cameraMoveSpeed"] = follow
            c["backgroundMoveSpeed"] = backdrop_follow if backdrop_follow is not None else follow
        self.add({"name": "Main Camera", "position": p3(start[0], start[1], -10), "components": [
            {"type": "Camera", "visibleHeight": 4.0, "background": [colour[0], colour[1], colour[2], 1]}, c]})

    def backdrop(self, w, h, y=0.0):
        self.add({"name": "Background", "position": p3(0, y, 10), "components": [sprite(self.skin + "_sky", w, h)]})

    def hud_text(self, name, component):
        """A line of text at the top middle of the screen, under the level's own panels."""
        self.add({"name": name, "components": [{"type": "Canvas", "referenceResolution": [1920, 1080],
                                                "matchWidthOrHeight": 0.5}],
                  "children": [{"name": "Panel", "components": [
                      {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
                       "anchoredPosition": [0, -40], "sizeDelta": [560, 100]},
                      {"type": "UIImage", "raycastTarget": False, "sprite": "hud_money_panel"}],
                      "children": [{"name": "Text", "components": [
                          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                           "anchoredPosition": [0, 0], "sizeDelta": [-40, 0]},
                          {"type": "UIText", "text": "", "fontSize": 46, "color": "#ffffff", "bold": True,
                           "alignment": "MiddleCenter", "wrap": False}, component]}]}]})

    def write(self):
        controller = {"name": "LevelController", "template": "LevelController",
                      "set": dict({"GameOverPlayerDead.player": "Player", "GameOverPlayerDead.MainCamera": "Main Camera",
                                   "AudioController.SoundsList": "Sounds"}, **self.controller_set),
                      "components": []}
        if self.rule == "enemies":
            controller["components"].append({"type": "GameOverEnemiesKilled", "enemies": self.enemies})
        elif self.rule == "balloons":
            controller["components"].append({"type": "GameOverBallonsCollected"})
        controller["components"] += self.extra_controller
        if self.hints:
            controller["components"].append({"type": "HintsController", "hintsToPlay": self.hints,
                                             "gameObjectsWithImages": [f"LevelController/HintPictures/Hint{h}"
                                                                       for h in self.hints]})
            controller["children"] = [{"name": "HintPictures", "active": False, "children": [
                {"name": f"Hint{h}", "components": [sprite(f"hint_{h}", 1, 1)]} for h in self.hints]}]
        sounds = {"name": "Sounds", "components": [dict({"type": "SoundsList"}, **{s: s for s in SOUNDS})]}
        music = {"name": "Music", "components": [{"type": "Music", "battle1": "battle1", "battle2": "battle2",
                                                  "battle3": "battle3", "trip": "trip", "bonus": "bonus",
                                                  "dangerous": "dangerous"}]}
        # Texts of the level's own go before the controller so that its panels are drawn over them.
        texts = [o for o in self.objects if any(c.get("type") == "Canvas" for c in o.get("components", []))]
        rest = [o for o in self.objects if o not in texts]
        scene = {"version": 1, "objects": [sounds, music] + texts + [controller] + rest}
        with open(os.path.join(SCENES, f"Level_{self.number}.json"), "w") as f:
            json.dump(scene, f, indent=2)
            f.write("\n")


# =====================================================================================
# Sprites: each level's sky (with its landmark), ground surface, rock, platform and wall.
# =====================================================================================

def svg(w, h, body, defs=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            f'  <defs>{defs}</defs>\n{body}</svg>\n')


def gradient(gid, stops, vertical=True):
    x2, y2 = ("0%", "100%") if vertical else ("100%", "0%")
    s = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
    return f'<linearGradient id="{gid}" x1="0%" y1="0%" x2="{x2}" y2="{y2}">{s}</linearGradient>'


def haze(w, h, colour, opacity):
    """Keeps what is far behind calmer than the playfield."""
    return f'<rect width="{w}" height="{h}" fill="{colour}" opacity="{opacity}"/>\n'


def write_sprite(name, text):
    with open(os.path.join(SPRITES, name + ".svg"), "w") as f:
        f.write(text)


def ridge(w, base, amp, n, seed, fill, opacity=1.0, h=None):
    """A silhouette of hills or mesas along the bottom of a w-wide picture."""
    rnd = random.Random(seed)
    pts = []
    for i in range(n + 1):
        x = w * i / n
        pts.append((x, base - amp * (0.35 + 0.65 * rnd.random())))
    d = f"M0,{h or 2000} L0,{pts[0][1]:.0f} "
    for i in range(1, len(pts)):
        mx = (pts[i - 1][0] + pts[i][0]) / 2
        d += f"Q{pts[i - 1][0]:.0f},{pts[i - 1][1]:.0f} {mx:.0f},{(pts[i - 1][1] + pts[i][1]) / 2:.0f} "
    d += f"L{w},{pts[-1][1]:.0f} L{w},{h or 2000} Z"
    return f'<path d="{d}" fill="{fill}" opacity="{opacity}"/>\n'


def mesas(w, base, seed, fill, count=5):
    rnd = random.Random(seed)
    out = ""
    for i in range(count):
        cx = w * (i + 0.5) / count + rnd.uniform(-60, 60)
        top = base - rnd.uniform(90, 220)
        half = rnd.uniform(70, 150)
        out += (f'<path d="M{cx - half - 60:.0f},{base + 400} L{cx - half:.0f},{top + 20:.0f} L{cx - half + 15:.0f},{top:.0f} '
                f'L{cx + half - 15:.0f},{top:.0f} L{cx + half:.0f},{top + 20:.0f} L{cx + half + 60:.0f},{base + 400} Z" '
                f'fill="{fill}"/>\n')
    return out


def clouds(w, h, seed, count, fill="#FFFFFF", opacity=0.85, scale=1.0):
    rnd = random.Random(seed)
    out = ""
    for _ in range(count):
        x, y, s = rnd.uniform(0, w), rnd.uniform(h * 0.05, h * 0.45), rnd.uniform(0.7, 1.4) * scale
        out += (f'<g opacity="{opacity}" fill="{fill}" transform="translate({x:.0f} {y:.0f}) scale({s:.2f})">'
                '<ellipse cx="0" cy="0" rx="70" ry="24"/><ellipse cx="-32" cy="-12" rx="36" ry="24"/>'
                '<ellipse cx="28" cy="-20" rx="40" ry="30"/></g>\n')
    return out


def skin_tiles(skin, top, top_dark, rock_stops, strata, plat_top, plat_body, plat_edge, wall_fill, wall_line,
               grass_blades=False, plank=False):
    # Ground surface tile: 60 x 36 per 0.6 x 0.36 units, seamless sideways.
    blades = ""
    if grass_blades:
        blades = "".join(f'<path d="M{x},14 l4,-10 l4,10 Z" fill="{top}"/>' for x in range(0, 60, 12))
    body = (f'<rect x="0" y="10" width="60" height="26" fill="{rock_stops[0][1]}"/>'
            f'<rect x="0" y="6" width="60" height="12" fill="{top}"/>'
            f'<rect x="0" y="16" width="60" height="4" fill="{top_dark}"/>{blades}')
    if plank:
        body = (f'<rect x="0" y="4" width="60" height="30" fill="{top}"/>'
                f'<rect x="0" y="4" width="60" height="4" fill="{top_dark}"/>'
                f'<rect x="0" y="18" width="60" height="2" fill="{top_dark}"/>'
                f'<rect x="29" y="4" width="2" height="30" fill="{top_dark}"/>'
                f'<circle cx="6" cy="12" r="1.6" fill="{top_dark}"/><circle cx="54" cy="26" r="1.6" fill="{top_dark}"/>')
    write_sprite(skin + "_ground", svg(60, 36, body))
    # Rock: stretched to any block, so only soft bands and a few stones.
    rnd = random.Random(sum(map(ord, skin)))
    stones = "".join(f'<ellipse cx="{rnd.uniform(5, 195):.0f}" cy="{rnd.uniform(10, 195):.0f}" rx="{rnd.uniform(5, 12):.0f}" '
                     f'ry="{rnd.uniform(3, 7):.0f}" fill="{strata}" opacity="0.55"/>' for _ in range(14))
    bands = "".join(f'<rect x="0" y="{y}" width="200" height="6" fill="{strata}" opacity="0.35"/>' for y in (45, 95, 150))
    write_sprite(skin + "_rock", svg(200, 200, f'<rect width="200" height="200" fill="url(#g)"/>{bands}{stones}',
                                     gradient("g", rock_stops)))
    # Platform: 200 x 48 per 1 x 0.24 units.
    write_sprite(skin + "_platform", svg(200, 48,
                                         f'<rect x="3" y="12" width="194" height="32" rx="10" fill="{plat_body}" stroke="{plat_edge}" stroke-width="4"/>'
                                         f'<rect x="1" y="2" width="198" height="16" rx="8" fill="{plat_top}" stroke="{plat_edge}" stroke-width="3"/>'))
    # Wall tile: 50 x 80 per 0.5 x 0.8 units, seamless upwards.
    write_sprite(skin + "_wall", svg(50, 80,
                                     f'<rect width="50" height="80" fill="{wall_fill}"/>'
                                     f'<path d="M0,0 H50 M0,20 H50 M0,40 H50 M0,60 H50 M25,0 V20 M12,20 V40 M38,20 V40 M25,40 V60 M12,60 V80 M38,60 V80" '
                                     f'stroke="{wall_line}" stroke-width="3"/>'))


def draw_sprites():
    # ---- 9: the jungle and its stepped temple ----
    W, H = 1600, 900
    body = '<rect width="1600" height="900" fill="url(#sky)"/>\n'
    body += clouds(W, H, 9, 4, "#F2FFF4", 0.55)
    body += ridge(W, 520, 120, 14, 91, "#8CC5A0")
    # the temple: five stepped tiers, a stair up the middle and a shrine on top
    for k, (half, top) in enumerate([(330, 640), (270, 560), (210, 480), (150, 400), (95, 330)]):
        body += f'<rect x="{800 - half}" y="{top}" width="{2 * half}" height="{(640 if k == 0 else top + 80) - top + 200}" fill="#7F8E74" stroke="#5D6B54" stroke-width="5"/>'
    body += '<path d="M760,900 L760,330 L840,330 L840,900 Z" fill="#6D7A63"/>'
    body += "".join(f'<path d="M760,{y} H840" stroke="#56624E" stroke-width="4"/>' for y in range(345, 900, 22))
    body += '<rect x="730" y="250" width="140" height="80" fill="#6D7A63" stroke="#56624E" stroke-width="5"/>'
    body += '<path d="M720,250 L800,205 L880,250 Z" fill="#56624E"/><rect x="785" y="272" width="30" height="58" fill="#2F3A2C"/>\n'
    body += "".join(f'<path d="M{x},{y} q20,40 0,80 q-20,40 0,80" stroke="#4F8A3C" stroke-width="8" fill="none" opacity="0.8"/>'
                    for x, y in [(560, 560), (1010, 500), (690, 420)])
    body += haze(W, H, "#D8F0D8", 0.3)
    # the canopy in front: round crowns of great trees
    rnd = random.Random(92)
    body += "".join(f'<circle cx="{rnd.uniform(0, 1600):.0f}" cy="{rnd.uniform(700, 800):.0f}" r="{rnd.uniform(70, 130):.0f}" fill="#3F7F4A"/>'
                    for _ in range(14))
    body += haze(W, H, "#D8F0D8", 0.15)
    # lianas hanging from the top of the picture
    body += "".join(f'<path d="M{x},0 q{18 if x % 2 else -18},{ln / 2} 0,{ln}" stroke="#2F6B3A" stroke-width="7" fill="none"/>'
                    f'<circle cx="{x}" cy="{ln}" r="9" fill="#3F8A45"/>' for x, ln in [(90, 210), (260, 140), (1330, 190), (1510, 250)])
    body += ridge(W, 820, 40, 10, 93, "#2E5E36")
    write_sprite("jungle_sky", svg(W, H, body, gradient("sky", [(0, "#6FC2B4"), (0.6, "#BFE6CF"), (1, "#E2F4DC")])))
    skin_tiles("jungle", "#5BA544", "#3C7A2E", [(0, "#6B5138"), (1, "#3A2A1B")], "#4D3A27", "#9FAF8E", "#6D7A63",
               "#3F4A38", "#6F7E66", "#4B5745", grass_blades=True)

    # ---- 10: the quarry and its wooden crane ----
    body = '<rect width="1600" height="900" fill="url(#sky)"/>\n'
    body += clouds(W, H, 10, 6, "#F2F5F8", 0.8)
    # terraced quarry faces
    for i, (y, c) in enumerate([(420, "#A7ADB5"), (520, "#959BA4"), (620, "#858B94")]):
        body += f'<path d="M0,{y} L{300 + 60 * i},{y} L{340 + 60 * i},{y + 70} L{1200 - 50 * i},{y + 70} L{1240 - 50 * i},{y} L1600,{y} L1600,900 L0,900 Z" fill="{c}"/>\n'
    # the crane: lattice tower and jib, with a crate hanging on its hook
    body += '<g stroke="#6B4A2B" stroke-width="10" fill="none" stroke-linecap="round">'
    body += '<path d="M1080,720 L1100,230 M1160,720 L1140,230 M1085,620 L1155,560 M1090,520 L1150,460 M1095,420 L1145,360 M1098,320 L1142,270"/>'
    body += '<path d="M900,240 L1400,240 M980,240 L1120,170 L1300,240 M1120,170 L1120,240"/></g>\n'
    body += '<path d="M960,240 V430" stroke="#3E3024" stroke-width="4"/>'
    body += '<rect x="925" y="430" width="70" height="62" fill="#C68A45" stroke="#6B4A2B" stroke-width="6"/>'
    body += '<path d="M925,430 L995,492 M995,430 L925,492" stroke="#6B4A2B" stroke-width="5"/>\n'
    body += '<rect x="1330" y="240" width="60" height="80" fill="#4A4F57"/>\n'
    body += haze(W, H, "#DCE4EA", 0.4)
    # a mine cart on rails
    body += '<path d="M120,760 H700" stroke="#4A3A2C" stroke-width="8"/><path d="M240,700 h140 l-15,55 h-110 Z" fill="#6C6F75" stroke="#3A3C40" stroke-width="6"/>'
    body += '<circle cx="275" cy="758" r="14" fill="#2E2F33"/><circle cx="345" cy="758" r="14" fill="#2E2F33"/>\n'
    body += ridge(W, 820, 30, 10, 101, "#6F747C")
    write_sprite("quarry_sky", svg(W, H, body, gradient("sky", [(0, "#8EA6BC"), (1, "#DCE4EA")])))
    skin_tiles("quarry", "#B9B3A8", "#8F897E", [(0, "#7D7F84"), (1, "#44464B")], "#5C5E63", "#E2B93B", "#9C7A22",
               "#5A4510", "#8B8F96", "#5E6269")

    # ---- 11: inside the old lighthouse, its lamp at the top ----
    W, H = 800, 1680  # 10 x 21 units
    body = '<rect width="800" height="1680" fill="url(#sky)"/>\n'
    # bricks of the tower's inside
    for row in range(0, 1680, 24):
        off = 0 if (row // 24) % 2 == 0 else 28
        body += f'<path d="M0,{row} H800" stroke="#3E4756" stroke-width="2" opacity="0.35"/>'
        body += "".join(f'<path d="M{x},{row} v24" stroke="#3E4756" stroke-width="2" opacity="0.35"/>'
                        for x in range(off, 800, 56))
    body += "\n"
    body += '<rect width="800" height="1680" fill="url(#glow)"/>\n'
    # an old anchor hung on the wall halfway up
    body += ('<g transform="translate(400 880)" fill="none" stroke="#2C333D" stroke-width="16" stroke-linecap="round" opacity="0.8">'
             '<circle cx="0" cy="-120" r="22"/><path d="M0,-98 V110 M-60,-60 H60 M-110,40 Q-100,130 0,130 Q100,130 110,40"/>'
             '<path d="M-110,40 l-18,28 M110,40 l18,28"/></g>\n')
    # round windows up the tower, showing the sea at dusk
    for i, (x, y) in enumerate([(170, 1250), (630, 1010), (170, 770), (630, 530), (170, 330)]):
        body += (f'<circle cx="{x}" cy="{y}" r="58" fill="#F6B26B" stroke="#3C4654" stroke-width="12"/>'
                 f'<path d="M{x - 57},{y + 12} A58,58 0 0,0 {x + 57},{y + 12} Z" fill="#3D6E9E" opacity="0.9"/>'
                 f'<path d="M{x - 58},{y} H{x + 58} M{x},{y - 58} V{y + 58}" stroke="#3C4654" stroke-width="8"/>\n')
    # the lamp room: glass, the great lamp and its beams
    body += '<path d="M400,120 L-100,40 L-100,260 Z M400,120 L900,40 L900,260 Z" fill="#FFF3B0" opacity="0.35"/>\n'
    body += '<rect x="250" y="60" width="300" height="150" rx="20" fill="#FCEFB4" stroke="#3C4654" stroke-width="12"/>'
    body += '<path d="M325,60 V210 M400,60 V210 M475,60 V210" stroke="#3C4654" stroke-width="6"/>'
    body += '<circle cx="400" cy="135" r="48" fill="#FFD24A" stroke="#E39B1E" stroke-width="8"/>'
    body += '<path d="M230,60 L400,0 L570,60 Z" fill="#B3382C"/>\n'
    body += '<rect x="0" y="1600" width="800" height="80" fill="#2F3B4A"/>\n'
    write_sprite("lighthouse_sky", svg(W, H, body, gradient("sky", [(0, "#2B3A55"), (0.5, "#6F7F91"), (1, "#8796A6")]) +
                                       gradient("glow", [(0, "#FFD27A"), (0.35, "#FFB45A"), (1, "#3B4A5E")])
                                       .replace('stop-color="#3B4A5E"', 'stop-color="#3B4A5E" stop-opacity="0"')
                                       .replace('stop-color="#FFD27A"', 'stop-color="#FFD27A" stop-opacity="0.45"')
                                       .replace('stop-color="#FFB45A"', 'stop-color="#FFB45A" stop-opacity="0.18"')))
    skin_tiles("lighthouse", "#6F9C74", "#4E7A55", [(0, "#5F6B79"), (1, "#2F3844")], "#3E4957", "#A8743F", "#7E5128",
               "#4A2E14", "#56616F", "#39424E", grass_blades=True)

    # ---- 12: the harbour at sunset and its tall ship ----
    W, H = 1600, 900
    body = '<rect width="1600" height="900" fill="url(#sky)"/>\n'
    body += '<circle cx="800" cy="560" r="150" fill="#FFD27A" opacity="0.95"/>\n'
    body += clouds(W, H, 12, 5, "#FFC4A8", 0.7)
    body += '<rect x="0" y="560" width="1600" height="340" fill="#3C6E92"/>\n'
    body += "".join(f'<ellipse cx="{x}" cy="{y}" rx="{w}" ry="4" fill="#FFD9A0" opacity="0.35"/>' for x, y, w in
                    [(800, 590, 110), (800, 625, 80), (800, 665, 50)])
    # the tall ship: hull, three masts, sails
    body += '<path d="M960,560 L1420,560 L1380,620 L1000,620 Z" fill="#4A2E22"/>'
    body += '<path d="M1060,560 V300 M1180,560 V250 M1300,560 V320" stroke="#3A241A" stroke-width="9"/>'
    for x, top, h in [(1060, 320, 200), (1180, 270, 250), (1300, 340, 180)]:
        body += f'<path d="M{x - 60},{top} Q{x},{top + h / 2} {x - 60},{top + h} L{x + 60},{top + h} Q{x + 20},{top + h / 2} {x + 60},{top} Z" fill="#F6ECD8" stroke="#CDBFA6" stroke-width="4"/>'
    body += '<path d="M1180,250 l40,14 l-40,14 Z" fill="#D9443A"/>\n'
    body += haze(W, H, "#F2A48A", 0.3)
    # a small lighthouse on the far mole and gulls
    body += '<path d="M210,560 L230,400 L270,400 L290,560 Z" fill="#F1E6DA"/><rect x="228" y="440" width="44" height="22" fill="#D9443A"/><rect x="236" y="380" width="28" height="22" fill="#FFE27A"/>\n'
    body += "".join(f'<path d="M{x},{y} q12,-10 24,0 q12,-10 24,0" stroke="#4A3A4A" stroke-width="4" fill="none"/>' for x, y in
                    [(500, 250), (560, 210), (1420, 180)])
    write_sprite("harbour_sky", svg(W, H, body, gradient("sky", [(0, "#6E5C9E"), (0.45, "#F28C7A"), (0.62, "#FFC58A")])))
    skin_tiles("harbour", "#B98550", "#7D5430", [(0, "#2E5A78"), (1, "#173246")], "#6B4A30", "#C89560", "#8C5E36",
               "#4E321C", "#6E4A2C", "#45301C", plank=True)

    # ---- 13: the balloon festival over the green hills ----
    body = '<rect width="1600" height="900" fill="url(#sky)"/>\n'
    body += clouds(W, H, 13, 6)
    body += ridge(W, 640, 90, 5, 131, "#A9DB8E")
    # hot-air balloons drifting up over the hills, the nearest the biggest
    colours = [("#E84A5F", "#FFFFFF"), ("#2EA8E8", "#FFD23F"), ("#7AC943", "#FFFFFF"), ("#A05CD6", "#FFB400"),
               ("#FF7A2F", "#2EC4B6")]
    for (x, y, r), (c1, c2) in zip([(300, 300, 70), (620, 180, 45), (1000, 260, 110), (1330, 150, 55), (1460, 420, 40)],
                                   colours):
        body += f'<g transform="translate({x} {y})">'
        body += f'<path d="M{-r},0 A{r},{r} 0 1,1 {r},0 Q{r * 0.8},{r * 0.9} {r * 0.28},{r * 1.35} L{-r * 0.28},{r * 1.35} Q{-r * 0.8},{r * 0.9} {-r},0 Z" fill="{c1}"/>'
        body += f'<path d="M{-r * 0.35},{-r * 0.94} Q{-r * 0.5},{r * 0.3} {-r * 0.28},{r * 1.35} L{r * 0.28},{r * 1.35} Q{r * 0.5},{r * 0.3} {r * 0.35},{-r * 0.94} Q0,{-r * 1.05} {-r * 0.35},{-r * 0.94} Z" fill="{c2}"/>'
        body += f'<path d="M{-r * 0.28},{r * 1.35} L{-r * 0.2},{r * 1.7} M{r * 0.28},{r * 1.35} L{r * 0.2},{r * 1.7}" stroke="#5A4A3A" stroke-width="{max(2, r / 25):.0f}"/>'
        body += f'<rect x="{-r * 0.22}" y="{r * 1.7}" width="{r * 0.44}" height="{r * 0.32}" rx="{r * 0.05}" fill="#B07A45"/></g>\n'
    body += haze(W, H, "#EAF8FF", 0.3)
    body += ridge(W, 760, 60, 7, 133, "#8BCB70")
    # the festival's tents and flags on the near hill
    for x, c in [(200, "#E84A5F"), (1350, "#2EA8E8")]:
        body += f'<path d="M{x - 90},800 L{x},680 L{x + 90},800 Z" fill="#FFFFFF"/><path d="M{x},680 L{x - 40},800 L{x + 10},800 Z" fill="{c}"/>'
        body += f'<path d="M{x},680 v-40" stroke="#5A5A6A" stroke-width="5"/><path d="M{x},640 l28,9 l-28,9 Z" fill="#FFB400"/>'
    body += ridge(W, 830, 20, 12, 132, "#6CB85A")
    write_sprite("festival_sky", svg(W, H, body, gradient("sky", [(0, "#7CCBF5"), (0.75, "#D9F2FF"), (1, "#FFF4D6")])))
    skin_tiles("festival", "#62C04E", "#3F8F32", [(0, "#8A5A36"), (1, "#4F3019")], "#6E4526", "#E8C07A", "#B8803F",
               "#6E4A22", "#C8955A", "#8C6032", grass_blades=True)

    # ---- 14: the storm and the shipwreck on the rocks ----
    W, H = 800, 1200  # 10 x 15 units
    body = '<rect width="800" height="1200" fill="url(#sky)"/>\n'
    body += clouds(W, H, 14, 9, "#3A475C", 0.9, 1.6)
    body += clouds(W, 600, 141, 6, "#56647A", 0.8, 1.3)
    body += "".join(f'<path d="M{x},{y} l-14,40" stroke="#9FB3C8" stroke-width="3" opacity="0.5"/>' for x, y in
                    [(random.Random(i).uniform(0, 800), random.Random(i + 99).uniform(0, 1150)) for i in range(70)])
    body += '<path d="M520,80 L470,260 L520,250 L450,460 L560,220 L505,232 L560,80 Z" fill="#FFE45C" stroke="#FFF6B0" stroke-width="4"/>\n'
    body += '<path d="M130,300 L100,420 L130,414 L92,540 L160,380 L128,386 L160,300 Z" fill="#FFE45C" opacity="0.8"/>\n'
    # the grey sea under the storm, whitecaps on it
    body += '<rect x="0" y="1010" width="800" height="190" fill="#33475A"/>'
    body += "".join(f'<path d="M{x},{y} q14,-10 28,0" stroke="#B8C6D4" stroke-width="4" fill="none" opacity="0.7"/>'
                    for x, y in [(380, 1040), (470, 1070), (560, 1035), (640, 1100), (420, 1130), (700, 1060)])
    # a bolt striking the sea where the pilot starts
    body += ('<path d="M620,780 L598,870 L620,865 L590,1010 L650,860 L626,865 L648,780 Z" fill="#FFE45C" '
             'stroke="#FFF6B0" stroke-width="3" opacity="0.55"/>\n')
    # the cliff, and a wrecked ship thrown on the rocks below it, its mast broken
    body += '<path d="M0,1200 L0,960 Q120,900 260,920 L330,960 L330,1200 Z" fill="#2B3440"/>'
    body += '<g transform="translate(170 1000) rotate(-14)">'
    body += '<path d="M-150,-10 L140,-30 L110,50 L-120,60 Z" fill="#3E2E24" stroke="#241A14" stroke-width="5"/>'
    body += '<path d="M-120,12 H110" stroke="#5A4434" stroke-width="5"/>'
    body += '<path d="M-20,-20 L-30,-190 M-30,-190 L40,-150" stroke="#2E221A" stroke-width="10" stroke-linecap="round"/>'
    body += '<path d="M-28,-180 Q20,-140 -10,-70 L-24,-70 Z" fill="#8C8478" opacity="0.9"/></g>\n'
    body += '<path d="M800,1200 L800,980 Q700,950 620,980 L560,1040 L560,1200 Z" fill="#27303B"/>\n'
    write_sprite("storm_sky", svg(W, H, body, gradient("sky", [(0, "#1E2636"), (0.6, "#3E4C62"), (1, "#5C6B80")])))
    skin_tiles("storm", "#55685A", "#3A4A3E", [(0, "#3E4650"), (1, "#1E242B")], "#2C333B", "#7B8794", "#525C68",
               "#2A3038", "#49525D", "#2E353E")

    # ---- 15: the observatory above the clouds at night ----
    W, H = 1600, 900
    body = '<rect width="1600" height="900" fill="url(#sky)"/>\n'
    rnd = random.Random(15)
    body += "".join(f'<circle cx="{rnd.uniform(0, 1600):.0f}" cy="{rnd.uniform(0, 600):.0f}" r="{rnd.uniform(1.5, 4):.1f}" fill="#FFFFFF" opacity="{rnd.uniform(0.4, 1):.2f}"/>'
                    for _ in range(120))
    body += '<circle cx="260" cy="170" r="80" fill="#FFF6D8"/><circle cx="295" cy="150" r="72" fill="#1A2150"/>\n'
    # a comet over the sky
    body += '<path d="M1150,120 L1450,40" stroke="#CFE3FF" stroke-width="10" stroke-linecap="round" opacity="0.35"/>'
    body += '<circle cx="1150" cy="120" r="12" fill="#FFFFFF"/>\n'
    # the observatory on its crag: a round tower under a dome, the great telescope out of its slit
    body += '<path d="M520,900 L600,600 L700,560 L900,560 L1000,600 L1080,900 Z" fill="#262A55"/>'
    body += '<rect x="660" y="430" width="280" height="140" fill="#3A3F75"/>'
    body += '<path d="M650,432 A150,150 0 0,1 950,432 Z" fill="#8F95C8" stroke="#3A3F75" stroke-width="6"/>'
    body += '<path d="M790,300 L830,300 L835,432 L785,432 Z" fill="#1B1E40"/>'
    body += '<g transform="translate(810 380) rotate(-35)"><rect x="-18" y="-170" width="36" height="190" rx="8" fill="#C9A24A" stroke="#6B5420" stroke-width="5"/>'
    body += '<rect x="-24" y="-176" width="48" height="22" rx="6" fill="#E0BE62"/></g>'
    body += "".join(f'<rect x="{x}" y="480" width="26" height="40" rx="13" fill="#FFD46B"/>' for x in (690, 760, 880))
    body += haze(W, H, "#2C2A66", 0.2)
    body += ''.join(f'<g fill="#B9BCE0" opacity="0.95" transform="translate({x} {y}) scale({s})"><ellipse cx="0" cy="0" rx="140" ry="46"/><ellipse cx="-70" cy="-20" rx="70" ry="44"/><ellipse cx="60" cy="-30" rx="80" ry="56"/></g>'
                    for x, y, s in [(420, 760, 1.5), (1180, 740, 1.5), (150, 800, 1.2), (1450, 780, 1.3), (800, 830, 2.0)])
    body += ridge(W, 830, 30, 10, 152, "#8E92C6")
    write_sprite("observatory_sky", svg(W, H, body, gradient("sky", [(0, "#0C1236"), (0.7, "#2C2A66"), (1, "#4A3F80")])))
    skin_tiles("observatory", "#D5D8F2", "#A3A7D6", [(0, "#5B5F99"), (1, "#2A2D5A")], "#44487E", "#9EA3D6", "#5F639E",
               "#33365F", "#5A5E96", "#3A3D6A")


# =====================================================================================
# The levels
# =====================================================================================

def one_view_frame(lv, ceiling=2.15):
    """The walls of an arena as wide as one view, drawn from below the screen to above it."""
    lv.wall("WallLeft", -3.65, -3.0, 2.9)
    lv.wall("WallRight", 3.65, -3.0, 2.9)
    lv.ceiling(ceiling, -3.4, 3.4)


def level_9():
    """Jungle temple: a brown chicken guarding the temple step and three white ones on the ledges of a
    clearing a view and a half wide; three moving ledges carry the pilot between them."""
    lv = Level(9, "jungle")
    lv.rule = "enemies"
    lv.hints = [10, 11]
    # The view follows four tenths of the pilot's way, so the pilot at a wall stays 2 from the
    # view's edge; the backdrop follows a little less for depth.
    lv.camera("anyDirection", (-1.9, -0.2), follow=0.4, backdrop_follow=0.32, colour=(0.5, 0.78, 0.7))
    lv.backdrop(12.0, 6.75)
    lv.wall("WallLeft", -5.4, -3.6, 4.2)
    lv.wall("WallRight", 5.4, -3.6, 4.2)
    lv.ceiling(2.3, -5.2, 5.2)
    lv.block("ClearingFloor", -8.5, 8.5, -1.5)
    lv.block("TempleStepLeft", -5.3, -3.9, -0.7, z=0.45)
    lv.block("TempleStepRight", 3.9, 5.3, -0.5, z=0.45)
    lv.ledge("LedgeLeftHigh", -2.9, 0.7, 1.2)
    lv.ledge("LedgeMiddle", 0.0, 1.1, 1.4)
    lv.ledge("LedgeRightHigh", 2.9, 0.6, 1.2)
    lv.mover("MoverLeft", -1.6, -0.4, "vertical", delay=100)
    lv.mover("MoverMiddle", 0.0, -0.3, "horizontal", delay=120)
    lv.mover("MoverRight", 1.6, -0.4, "vertical", delay=200)
    lv.player(-4.7, -0.7)
    lv.enemy("ChickenWhiteLeft", "normal", -2.9, 0.7)
    lv.enemy("ChickenWhiteMiddle", "normal", 0.2, 1.1, calm=200)
    lv.enemy("ChickenWhiteRight", "normal", 3.1, 0.6)
    lv.enemy("ChickenWhiteStep", "normal", 4.7, -0.5, calm=250)
    lv.stars([(-1.6, 1.3), (1.6, -1.2), (5.0, 1.0)], (-4.6, -0.7))
    lv.write()


def level_10():
    """Quarry: spikes, movers and crates at once. Crates wait on the high scaffold and a lift hands
    out more; a moving girder carries the pilot over a spiked floor to drop them on the chickens
    below."""
    lv = Level(10, "quarry")
    lv.rule = "enemies"
    lv.hints = [5, 11]
    lv.camera("noMovement", colour=(0.6, 0.68, 0.76))
    lv.backdrop(10.8, 6.1)
    one_view_frame(lv)
    lv.block("PitFloor", -1.45, 1.45, -1.5)
    lv.block("TerraceLeft", -5.2, -1.45, -0.8, z=0.45)
    lv.block("TerraceRight", 1.45, 5.2, -0.8, z=0.45)
    lv.spikes("SpikesPitLeft", -0.75, -1.5)
    lv.spikes("SpikesPitRight", 0.75, -1.5)
    lv.ledge("Scaffold", -2.2, 0.8, 1.6)
    lv.ledge("LedgeRight", 2.4, 0.55, 1.4)
    lv.spikes("SpikesUnderRight", 2.4, 0.39, down=True)
    lv.mover("Girder", -0.4, 0.35, "horizontal", delay=120)
    lv.crate_generator("CrateLift", -2.75, 0.8, count=2, spawn=80)
    lv.crates([(-1.9, 0.8), (-1.65, 0.8), (2.9, 0.55)])
    lv.player(-2.6, -0.8)
    lv.enemy("ChickenWhite", "normal", 0.0, -1.5)
    lv.enemy("ChickenWhiteHigh", "normal", 2.0, 0.55)
    lv.enemy("ChickenWhiteTop", "normal", -0.2, 1.7, calm=200)
    lv.stars([(-3.0, 0.1), (0.0, 0.95), (2.95, -0.35)], (-2.0, -0.8))
    lv.write()


def level_11():
    """Lighthouse: the water rises from the floor of the old tower; storey by storey the pilot flies
    round the gaps in the floors to the lamp room, bubbles and gems on the way."""
    lv = Level(11, "lighthouse")
    lv.rule = None
    lv.sound_fade = True
    lv.hints = [7]
    lv.camera("vertical", (0, -0.1927881), colour=(0.3, 0.35, 0.45))
    lv.backdrop(10.0, 21.0, 7.0)
    lv.wall("WallLeft", -3.65, -3.6, 17.4)
    lv.wall("WallRight", 3.65, -3.6, 17.4)
    lv.ceiling(16.9, -3.4, 3.4)
    lv.block("TowerFloor", -1.45, 1.45, -1.5)
    lv.block("LandingLeft", -5.2, -1.45, -0.8, z=0.45)
    lv.block("LandingRight", 1.45, 5.2, -0.8, z=0.45)
    # storeys: a floor from one wall across half the tower, the open side changing each time
    storeys = [(1.2, "left"), (3.8, "right"), (6.4, "left"), (9.0, "right"), (11.6, "left")]
    for i, (y, side) in enumerate(storeys):
        lv.ledge(f"Storey{i + 1}", -1.6 if side == "left" else 1.6, y, 3.6)
    # a perch on the open side of each storey, halfway up
    lv.ledge("StepA", 2.2, -0.1, 1.2)
    lv.ledge("StepB", -2.2, 2.5, 1.2)
    lv.ledge("StepC", 2.2, 5.1, 1.2)
    lv.ledge("StepD", -2.2, 7.7, 1.2)
    lv.ledge("StepE", 2.2, 10.3, 1.2)
    lv.ledge("LampRoomFloor", 1.6, 13.2, 3.6)
    lv.player(-2.6, -0.8)
    # Below its surface the water reaches all the way down: a pilot who drowned does not come
    # back to an air pocket under the flood.
    lv.add({"name": "RisingWater", "template": "RisingWater", "position": p3(0, -2.1, -0.6),
            "set": {"WaterLiineController.timeCounter": 400, "Surface:BoxCollider.size": [8.0, 40.0],
                    "Surface:BoxCollider.offset": [0, -20.02]},
            "children": [{"name": "Depths", "position": p3(0, -24.0, -0.4),
                          "components": [sprite("water_body", 8.0, 32.0)]}]})
    # One pickup at each gap and one between: met in order on the way up.
    lv.loose_bubbles([(0.0, 0.2), (0.0, 2.8), (0.0, 8.0), (0.0, 10.6)])
    lv.gems([(1.8, 1.6), (-1.8, 4.2)])
    lv.stars([(0.0, -1.1), (0.0, 5.4), (-1.0, 12.7)], (2.2, 13.2))
    # the exit: the lamp room's hatch at the course's end
    lv.add({"name": "Destination", "position": p3(0, 13.58, 0), "components": [
        {"type": "BoxCollider", "size": [6.8, 0.2], "isTrigger": True},
        {"type": "GameOverPlayerReachedDestination", "gameController": "LevelController"}]})
    lv.hud_text("DistanceHud", {"type": "DistanceLeft", "player": "Player", "horizontal": False})
    lv.write()


def level_12():
    """Harbour: five white chickens along the piers, up the crane and on the mast, crates stacked on
    the quays to drop on them, a water gap between the piers."""
    lv = Level(12, "harbour")
    lv.rule = "enemies"
    lv.hints = [5, 11]
    lv.camera("anyDirection", (-2.5, -0.4), follow=0.5, backdrop_follow=0.4, colour=(1.0, 0.75, 0.55))
    lv.backdrop(13.0, 7.3)
    lv.wall("WallLeft", -5.85, -3.6, 4.2)
    lv.wall("WallRight", 5.85, -3.6, 4.2)
    lv.ceiling(2.3, -5.7, 5.7)
    lv.block("PierLeft", -8.5, -0.9, -1.5)
    lv.block("PierRight", 0.9, 8.5, -1.5)
    lv.still_water("HarbourWater", 0.0, -1.7)
    lv.add({"name": "HarbourBed", "tag": "Ground", "layer": "Ground", "position": p3(0, -2.55, 0),
            "components": [{"type": "BoxCollider", "size": [1.8, 0.3]}]})
    lv.block("QuayLeft", -5.6, -4.2, -0.8, z=0.45)
    lv.block("QuayRight", 4.2, 5.6, -0.8, z=0.45)
    lv.ledge("CraneArmLeft", -2.6, 0.8, 1.6)
    lv.ledge("Gangway", 0.0, 0.2, 1.4)
    lv.ledge("CraneArmRight", 2.6, 1.0, 1.6)
    lv.ledge("MastTop", 0.0, 1.65, 1.0)
    lv.crates([(-2.9, 0.8), (-2.5, 0.8), (2.4, 1.0), (2.75, 1.0), (-4.6, -0.8)])
    lv.crate_generator("CrateLift", -4.9, -0.8, count=1, spawn=90)
    lv.player(-5.2, -0.8)
    lv.enemy("ChickenWhiteLeft", "normal", -2.6, -1.5)
    lv.enemy("ChickenWhiteRight", "normal", 2.4, -1.5)
    lv.enemy("ChickenWhiteGangway", "normal", 0.3, 0.2)
    lv.enemy("ChickenWhiteCrane", "normal", -2.2, 0.8, calm=150)
    lv.enemy("ChickenWhiteMast", "normal", 0.0, 1.65, calm=250)
    lv.stars([(0.0, -1.0), (-1.2, 1.5), (5.2, 0.6)], (4.9, -0.8))
    lv.write()


def level_13():
    """Balloon festival: a hundred balloons in 6400 steps. Fast pumps on the lawn send balloons up, still
    ones fill in place on the stalls, two pumps keep their own time; pop them in quick runs for the
    combo."""
    lv = Level(13, "festival")
    lv.rule = "balloons"
    lv.hints = [12]
    lv.controller_set = {"CanvasController.balloonsColected": "LevelController/HUD/BalloonCounter/Count"}
    lv.camera("noMovement", colour=(0.5, 0.8, 0.95))
    lv.backdrop(10.8, 6.1)
    one_view_frame(lv)
    lv.block("Meadow", -1.45, 1.45, -1.5)
    lv.block("StallLeft", -5.2, -1.45, -0.8, z=0.45)
    lv.block("StallRight", 1.45, 5.2, -0.8, z=0.45)
    lv.ledge("AwningLeft", -2.3, 0.5, 1.4)
    lv.ledge("AwningRight", 2.3, 0.5, 1.4)
    lv.ledge("Gallery", 0.0, 1.0, 1.4)
    # fast pumps: a balloon every 61 steps whether or not the last was popped, rising clear of
    # the gallery and the awnings
    lv.balloon_generator("FastPumpLeft", -1.05, -1.5, fast=True, spawn=60)
    lv.balloon_generator("FastPumpRight", 1.05, -1.5, fast=True, spawn=60)
    # still pumps: a balloon waits in place until popped, the next one grows a second later;
    # the shooting gallery on top and two on each awning
    for i, x in enumerate((-0.45, 0.0, 0.45)):
        lv.balloon_generator(f"StillPumpGallery{i + 1}", x, 1.0, static=True)
    for side, cx in (("Left", -2.3), ("Right", 2.3)):
        lv.balloon_generator(f"StillPump{side}1", cx - 0.35, 0.5, static=True)
        lv.balloon_generator(f"StillPump{side}2", cx + 0.35, 0.5, static=True)
    # pumps of their own time, at the stalls' outer ends
    lv.balloon_generator("RandomPumpLeft", -3.15, -0.8, fast=True, random_time=True, low=60, high=240)
    lv.balloon_generator("RandomPumpRight", 3.15, -0.8, fast=True, random_time=True, low=60, high=240)
    lv.player(-2.4, -0.8)
    lv.stars([(-1.2, 1.6), (1.2, 1.6), (0.0, -0.3)], (2.4, -0.8))
    lv.write()


def level_14():
    """Storm: a tall cliff in a storm; a hard chicken at the top and two brown ones and a white one
    on ledges below it, spikes under the ledges, cold water at the bottom."""
    lv = Level(14, "storm")
    lv.rule = "enemies"
    lv.sound_fade = True
    lv.hints = [10, 11]
    lv.camera("vertical", (0, -0.1927881), colour=(0.2, 0.24, 0.32))
    lv.backdrop(10.0, 15.0, 3.9)
    lv.wall("WallLeft", -3.65, -3.6, 11.6)
    lv.wall("WallRight", 3.65, -3.6, 11.6)
    lv.ceiling(8.6, -3.4, 3.4)
    lv.block("BankLeft", -1.45, -0.9, -1.5)
    lv.block("BankRight", 0.9, 1.45, -1.5)
    lv.block("ShoreLeft", -5.2, -1.45, -0.8, z=0.45)
    lv.block("ShoreRight", 1.45, 5.2, -0.8, z=0.45)
    lv.still_water("ColdWater", 0.0, -1.7)
    lv.add({"name": "PoolBed", "tag": "Ground", "layer": "Ground", "position": p3(0, -2.55, 0),
            "components": [{"type": "BoxCollider", "size": [1.8, 0.3]}]})
    lv.ledge("LedgeLow", 2.2, 0.6, 1.6)
    lv.spikes("SpikesUnderLow", 2.2, 0.44, down=True)
    lv.ledge("LedgeMid", -2.2, 2.4, 1.6)
    lv.spikes("SpikesOnMid", -1.8, 2.4)
    lv.ledge("LedgeHigh", 2.2, 4.3, 1.6)
    lv.spikes("SpikesUnderHigh", 2.0, 4.14, down=True)
    lv.ledge("LedgeTop", -1.6, 6.3, 2.2)
    lv.ledge("Crag", 0.6, 1.5, 0.8)
    lv.player(-2.6, -0.8)
    lv.enemy("ChickenWhite", "normal", 2.6, -0.8)
    lv.enemy("ChickenBrownLow", "medium", 2.4, 0.6)
    lv.enemy("ChickenBrownMid", "medium", -2.5, 2.4, calm=150)
    lv.enemy("ChickenBlackTop", "hard", -1.8, 6.3, movement="vertical", calm=200)
    lv.stars([(0.0, -1.0), (3.0, 5.0), (-3.0, 7.3)], (-2.4, 6.3))
    lv.write()


def level_15():
    """Observatory: the finale. Eight chickens on the ramparts of the star-gazers' crag, and everything met on the
    way: crates and their lift, spikes, movers, bubbles, balloons, a moat."""
    lv = Level(15, "observatory")
    lv.rule = "enemies"
    lv.hints = [10, 11]
    lv.camera("anyDirection", (-2.6, -0.4), follow=0.5, backdrop_follow=0.4, colour=(0.1, 0.12, 0.3))
    lv.backdrop(13.0, 7.3)
    lv.wall("WallLeft", -6.15, -3.6, 5.2)
    lv.wall("WallRight", 6.15, -3.6, 5.2)
    lv.ceiling(3.3, -6.0, 6.0)
    lv.block("BaileyLeft", -8.5, -0.9, -1.5)
    lv.block("BaileyRight", 0.9, 8.5, -1.5)
    lv.still_water("Moat", 0.0, -1.7)
    lv.add({"name": "MoatBed", "tag": "Ground", "layer": "Ground", "position": p3(0, -2.55, 0),
            "components": [{"type": "BoxCollider", "size": [1.8, 0.3]}]})
    lv.block("GateLeft", -5.9, -4.4, -0.7, z=0.45)
    lv.block("TowerRight", 4.4, 5.9, -0.3, z=0.45)
    lv.ledge("RampartLeft", -3.2, 0.7, 1.6)
    lv.ledge("RampartRight", 3.2, 0.9, 1.6)
    lv.ledge("Keep", 0.0, 1.9, 1.6)
    lv.ledge("TurretLeft", -4.8, 2.2, 1.0)
    lv.ledge("TurretRight", 4.9, 2.4, 1.0)
    lv.spikes("SpikesUnderKeep", 0.0, 1.74, down=True)
    lv.spikes("SpikesRampart", 3.8, 0.9)
    lv.mover("Drawbridge", 0.0, -0.6, "horizontal", delay=120)
    lv.mover("LiftLeft", -1.6, -0.2, "vertical", delay=160)
    lv.crate_generator("CrateLift", -3.7, 0.7, count=2, spawn=80)
    lv.crates([(-2.7, 0.7), (2.8, 0.9)])
    lv.balloon_generator("BalloonPump", 1.6, -1.5)
    lv.bubbles([(0.0, 2.7)])
    lv.player(-5.2, -0.7)
    lv.enemy("ChickenWhiteGate", "normal", -2.8, -1.5)
    lv.enemy("ChickenWhiteBailey", "normal", 2.8, -1.5)
    lv.enemy("ChickenWhiteTurret", "normal", 4.9, 2.4, movement="vertical")
    lv.enemy("ChickenWhiteRampart", "normal", -3.2, 0.7)
    lv.enemy("ChickenWhiteTower", "normal", 5.1, -0.3)
    lv.enemy("ChickenWhiteTurretLeft", "normal", -4.8, 2.2, calm=200)
    lv.enemy("ChickenBrownKeep", "medium", 0.3, 1.9, calm=200)
    lv.enemy("ChickenBlackRampart", "hard", 3.0, 0.9, calm=300)
    lv.stars([(0.0, -1.1), (-5.6, 3.0), (5.6, 0.5)], (-5.0, -0.7))
    lv.write()


if __name__ == "__main__":
    draw_sprites()
    for make in (level_9, level_10, level_11, level_12, level_13, level_14, level_15):
        make()
