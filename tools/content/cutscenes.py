"""Tank-week intro art: talking captain atlases, the turning girlfriend, and the rescuer as an
Animate atlas folder (Animation.json, spritemap.json, spritemap.png)."""
import json
import os
from PIL import ImageDraw
import characters as ch
from draw import Atlas, canvas, rgba, save_png

CAPTAIN = {"body": "#4A5D3A", "skin": "#F2D0A4", "hair": "#1A1A1A", "cap": "#2F3D25",
           "legs": "#2D3748", "label": "CAPT", "face_dir": 1, "mic": False, "head_r": 60,
           "body_h": 200, "body_w": 130, "leg_h": 130}


def talk(frames, look, arms=(-20, 20)):
    out = []
    for k in range(frames):
        out.append(ch.figure(360, 560, look, {"mouth": "open" if k % 2 == 0 else "smile",
                                              "arms": (arms[0] - (k % 3) * 8, arms[1] + (k % 3) * 8),
                                              "bob": (k % 4)}, 1.0))
    return out


def make(images, looks):
    C = images + "/cutscenes"
    for key, groups in (("ugh", [("TANK TALK 1 P1", talk(8, CAPTAIN)),
                                 ("TANK TALK 1 P2", talk(8, CAPTAIN, (-100, 20)))]),
                        ("guns", [("TANK TALK 2", talk(10, CAPTAIN, (-40, 90)))]),
                        ("stress", [("TANK TALK 3", talk(12, CAPTAIN, (-150, 150)))]),
                        ("stress2", [("TANK TALK 3", talk(12, CAPTAIN, (-60, 60)))])):
        a = Atlas()
        for prefix, frames in groups:
            a.add(prefix, frames, trim=True)
        a.write("%s/%s.png" % (C, key))
    gf = dict(looks["GF"])
    a = Atlas()
    a.add("GF STARTS TO TURN PART 1", [ch.figure(330, 420, gf, {"lean": (-3 * k, 0), "eyes": "wide",
                                                                "mouth": "o"}, 1.0)
                                       for k in range(6)], trim=True)
    a.add("GF STARTS TO TURN PART 2", [ch.figure(330, 420, gf, {"lean": (-18 + 4 * k, 0),
                                                                "mouth": "grin", "fx": "sparkle"},
                                                 1.0) for k in range(6)], trim=True)
    a.write(C + "/stressGF.png")
    animate_folder(C + "/stressPico", looks)


def animate_folder(folder, looks):
    """A small Animate export: a main symbol with one labelled run of keyframes, each showing
    a spritemap piece, plus a nested symbol instance placed by a matrix."""
    os.makedirs(folder, exist_ok=True)
    pico = {"body": "#F6AD55", "skin": "#FFE0C4", "hair": "#7B341E", "legs": "#2D3748",
            "label": "PICO", "head_r": 52, "face_dir": 1}
    pieces = []
    for k in range(6):
        pieces.append(ch.figure(300, 420, pico, {"arms": (-150 + 20 * k, 150 - 20 * k),
                                                 "mouth": "grin" if k % 2 else "open",
                                                 "bob": 3 * (k % 3), "lean": (2 * k, 0)}, 1.0))
    star = canvas(60, 60)
    d = ImageDraw.Draw(star)
    d.polygon([(30, 2), (38, 22), (58, 30), (38, 38), (30, 58), (22, 38), (2, 30), (22, 22)],
              fill=rgba("#FFE14D"), outline=rgba("#000000"))
    pieces.append(star)
    # pack the pieces in one row
    x = 0
    sprites = []
    sheet = canvas(sum(p.size[0] for p in pieces) + 2 * len(pieces), max(p.size[1] for p in pieces))
    for i, p in enumerate(pieces):
        sheet.alpha_composite(p, (x, 0))
        sprites.append({"SPRITE": {"name": "%04d" % i, "x": x, "y": 0, "w": p.size[0],
                                   "h": p.size[1], "rotated": False}})
        x += p.size[0] + 2
    save_png(sheet, folder + "/spritemap.png")
    spritemap = {"ATLAS": {"SPRITES": sprites},
                 "meta": {"app": "content generator", "image": "spritemap.png",
                          "size": {"w": sheet.size[0], "h": sheet.size[1]}, "resolution": "1"}}
    with open(folder + "/spritemap.json", "w", encoding="utf-8", newline="\n") as f:
        f.write(json.dumps(spritemap, indent="\t") + "\n")

    def matrix(tx, ty, s=1.0):
        m = {"m%d%d" % (r, c): 0 for r in range(4) for c in range(4)}
        m.update({"m00": s, "m11": s, "m22": 1, "m33": 1, "m30": tx, "m31": ty})
        return m

    body_frames = []
    for k in range(6):
        body_frames.append({"index": k * 3, "duration": 3,
                            "elements": [{"ATLAS_SPRITE_instance": {"name": "%04d" % k,
                                                                    "Position": {"x": 0, "y": 0}}}]})
    body_frames[0]["name"] = "Pico Badass"
    sparkle = {"SYMBOL_name": "sparkle", "TIMELINE": {"LAYERS": [
        {"Layer_name": "star", "Frames": [
            {"index": 0, "duration": 2, "elements": [
                {"ATLAS_SPRITE_instance": {"name": "0006", "Position": {"x": 0, "y": 0}}}]},
            {"index": 2, "duration": 2, "elements": []}]}]}}
    anim = {
        "ANIMATION": {"SYMBOL_name": "stressPico", "TIMELINE": {"LAYERS": [
            {"Layer_name": "fx", "Frames": [
                {"index": 0, "duration": 18, "elements": [
                    {"SYMBOL_Instance": {"SYMBOL_name": "sparkle", "Instance_Name": "",
                                         "symbolType": "graphic", "firstFrame": 0, "loop": "loop",
                                         "transformationPoint": {"x": 30, "y": 30},
                                         "Matrix3D": matrix(220, 20, 1.2)}}]}]},
            {"Layer_name": "body", "Frames": body_frames}]}},
        "SYMBOL_DICTIONARY": {"Symbols": [sparkle]},
        "metadata": {"framerate": 24},
    }
    with open(folder + "/Animation.json", "w", encoding="utf-8", newline="\n") as f:
        f.write(json.dumps(anim, indent="\t") + "\n")
