"""Singing characters: a parametric figure drawn pose by pose into a Sparrow atlas,
plus the character file that names its animations."""
import json
import math
from PIL import Image, ImageDraw
from draw import Atlas, canvas, rgba, shade, text_center, font

DIR = ["LEFT", "DOWN", "UP", "RIGHT"]
# arm angles (degrees, 0 = straight down, positive = toward the figure's front/right) per pose
SING_ARMS = {"LEFT": (-100, -30), "DOWN": (-25, 25), "UP": (-160, 160), "RIGHT": (30, 100)}
SING_LEAN = {"LEFT": (-14, 0), "DOWN": (0, 14), "UP": (0, -10), "RIGHT": (14, 0)}


def _tint(c, t):
    if t is None:
        return rgba(c)
    c = rgba(c)
    return tuple(int(c[i] * 0.45 + t[i] * 0.55) for i in range(3)) + (c[3],)


def figure(W, H, look, pose, scale=1.0, room=(0, 0)):
    """Draws one frame. look: colours and options; pose: lean/bob/arms/face.
    A look with "pair" draws that second figure on the left half, sharing the pose.
    `room` (x, top): spare canvas on each side and above, left out of the layout: the figure,
    its marks and sparkles sit where they would on the canvas without it."""
    rx, ry = room
    if look.get("pair"):
        lw = int((W - 2 * rx) * 0.58)
        mine = dict(look)
        other = mine.pop("pair")
        img = canvas(W, H)
        img.alpha_composite(figure(lw + 2 * rx, H, other, dict(pose, arrow=None), scale, room),
                            (0, 0))
        img.alpha_composite(figure(lw + 2 * rx, H, mine, pose, scale, room), (W - lw - 2 * rx, 0))
        return img
    img = canvas(W, H)
    d = ImageDraw.Draw(img)
    s = scale
    t = pose.get("tint")
    o = rgba("#000000")
    ow = max(2, int(5 * s))
    cx = W / 2 + pose.get("shake", 0) * s
    ground = H - 8 * s
    lx, ly = pose.get("lean", (0, 0))
    bob = pose.get("bob", 0) * s
    lx *= s
    ly *= s
    body_h = look.get("body_h", 150) * s
    body_w = look.get("body_w", 110) * s
    leg_h = look.get("leg_h", 90) * s
    head_r = look.get("head_r", 58) * s
    if look.get("speaker"):
        # speaker box the figure sits on
        sw, sh = 230 * s, 150 * s
        d.rounded_rectangle((cx - sw / 2, ground - sh, cx + sw / 2, ground), radius=int(14 * s),
                            fill=_tint("#3B3B4F", t), outline=o, width=ow)
        for k in (-1, 1):
            ccx = cx + k * sw * 0.25
            ccy = ground - sh / 2
            rr = sh * 0.3 * (1.08 if pose.get("thump") else 1.0)
            d.ellipse((ccx - rr, ccy - rr, ccx + rr, ccy + rr), fill=_tint("#1E1E28", t),
                      outline=_tint("#9EA0B8", t), width=ow)
            d.ellipse((ccx - rr * 0.35, ccy - rr * 0.35, ccx + rr * 0.35, ccy + rr * 0.35),
                      fill=_tint("#9EA0B8", t))
        ground = ground - sh + 6 * s
        leg_h *= 0.55
    hip_y = ground - leg_h + bob * 0.3
    # legs
    for k in (-1, 1):
        fx = cx + k * body_w * 0.22
        d.rounded_rectangle((fx - 14 * s, hip_y, fx + 14 * s, ground - 10 * s), radius=int(8 * s),
                            fill=_tint(look.get("legs", "#2A3D8F"), t), outline=o, width=ow)
        d.rounded_rectangle((fx - 22 * s + k * 6 * s, ground - 22 * s, fx + 22 * s + k * 6 * s,
                             ground), radius=int(9 * s), fill=_tint(look.get("shoes", "#E8E8E8"), t),
                            outline=o, width=ow)
    # body
    top = hip_y - body_h + bob
    bx = cx + lx
    d.rounded_rectangle((bx - body_w / 2, top + ly, bx + body_w / 2, hip_y + 4 * s),
                        radius=int(30 * s), fill=_tint(look["body"], t), outline=o, width=ow)
    if look.get("label"):
        text_center(d, (bx, top + ly + body_h * 0.55), look["label"], max(10, int(26 * s)),
                    fill=_tint(look.get("label_fill", "#FFFFFF"), t), outline="#000000",
                    stroke=max(1, int(3 * s)))
    # arms
    sh_y = top + ly + 26 * s
    arm_len = look.get("arm_len", 95) * s
    al, ar = pose.get("arms", (-12, 12))
    for side, ang in ((-1, al), (1, ar)):
        sx = bx + side * (body_w / 2 - 8 * s)
        a = math.radians(ang)
        ex = sx + math.sin(a) * arm_len
        ey = sh_y + math.cos(a) * arm_len
        d.line((sx, sh_y, ex, ey), fill=o, width=int(26 * s))
        d.line((sx, sh_y, ex, ey), fill=_tint(look.get("sleeve", look["body"]), t),
               width=max(1, int(26 * s) - 2 * ow))
        hr = 15 * s
        d.ellipse((ex - hr, ey - hr, ex + hr, ey + hr), fill=_tint(look["skin"], t), outline=o,
                  width=ow)
        if look.get("mic") and side == 1:
            d.rounded_rectangle((ex - 6 * s, ey - 34 * s, ex + 6 * s, ey - 6 * s), radius=int(5 * s),
                                fill=_tint("#555566", t), outline=o, width=max(1, ow - 2))
            d.ellipse((ex - 11 * s, ey - 50 * s, ex + 11 * s, ey - 28 * s), fill=_tint("#9EA0B8", t),
                      outline=o, width=max(1, ow - 2))
    # head
    hx = bx + lx * 0.6 + look.get("face_dir", 0) * 6 * s
    hy = top + ly * 1.3 - head_r * 0.85
    if look.get("hair_back"):
        hb = look["hair_back"]
        d.ellipse((hx - head_r * 1.2, hy - head_r * 1.1, hx + head_r * 1.2, hy + head_r * 1.5),
                  fill=_tint(hb, t), outline=o, width=ow)
    d.ellipse((hx - head_r, hy - head_r, hx + head_r, hy + head_r), fill=_tint(look["skin"], t),
              outline=o, width=ow)
    if look.get("hair"):
        d.chord((hx - head_r, hy - head_r - 4 * s, hx + head_r, hy + head_r * 0.3), 180, 360,
                fill=_tint(look["hair"], t), outline=o, width=ow)
    if look.get("cap"):
        fd = look.get("face_dir", 0) or 1
        d.chord((hx - head_r * 1.02, hy - head_r * 1.1, hx + head_r * 1.02, hy + head_r * 0.5), 180,
                360, fill=_tint(look["cap"], t), outline=o, width=ow)
        d.rounded_rectangle((hx + fd * head_r * 0.2 - head_r * 0.6, hy - head_r * 0.35,
                             hx + fd * head_r * 0.2 + head_r * 0.9 * (1 if fd > 0 else 0.6),
                             hy - head_r * 0.18), radius=int(5 * s),
                            fill=_tint(look["cap"], t), outline=o, width=max(1, ow - 2))
    if look.get("horns"):
        for k in (-1, 1):
            d.polygon([(hx + k * head_r * 0.5, hy - head_r * 0.75), (hx + k * head_r * 0.95,
                                                                   hy - head_r * 1.5),
                       (hx + k * head_r * 0.85, hy - head_r * 0.45)], fill=_tint(look["horns"], t),
                      outline=o)
    # face
    eyes = pose.get("eyes", "open")
    fd = look.get("face_dir", 0)
    ey = hy - head_r * 0.08 + pose.get("look_y", 0) * s
    for k in (-1, 1):
        ex = hx + k * head_r * 0.36 + fd * head_r * 0.15 + pose.get("look_x", 0) * s
        if eyes == "x":
            q = head_r * 0.13
            d.line((ex - q, ey - q, ex + q, ey + q), fill=o, width=ow)
            d.line((ex - q, ey + q, ex + q, ey - q), fill=o, width=ow)
        elif eyes == "closed":
            d.arc((ex - head_r * 0.14, ey - head_r * 0.1, ex + head_r * 0.14, ey + head_r * 0.14),
                  180, 360, fill=o, width=ow)
        else:
            big = 1.3 if eyes == "wide" else 1.0
            d.ellipse((ex - head_r * 0.12 * big, ey - head_r * 0.17 * big,
                       ex + head_r * 0.12 * big, ey + head_r * 0.17 * big), fill=rgba("#FFFFFF"),
                      outline=o, width=max(1, ow - 2))
            px = ex + fd * head_r * 0.04 + pose.get("look_x", 0) * 0.3 * s
            d.ellipse((px - head_r * 0.055, ey - head_r * 0.06, px + head_r * 0.055,
                       ey + head_r * 0.09), fill=o)
    mouth = pose.get("mouth", "smile")
    mx = hx + fd * head_r * 0.15
    my = hy + head_r * 0.45
    if mouth == "open":
        d.ellipse((mx - head_r * 0.22, my - head_r * 0.14, mx + head_r * 0.22, my + head_r * 0.3),
                  fill=rgba("#7A1020"), outline=o, width=max(1, ow - 1))
    elif mouth == "o":
        d.ellipse((mx - head_r * 0.12, my - head_r * 0.1, mx + head_r * 0.12, my + head_r * 0.2),
                  fill=rgba("#7A1020"), outline=o, width=max(1, ow - 1))
    elif mouth == "sad":
        d.arc((mx - head_r * 0.3, my, mx + head_r * 0.3, my + head_r * 0.4), 200, 340, fill=o,
              width=ow)
    elif mouth == "grin":
        d.chord((mx - head_r * 0.4, my - head_r * 0.3, mx + head_r * 0.4, my + head_r * 0.3), 0,
                180, fill=rgba("#FFFFFF"), outline=o, width=max(1, ow - 1))
    else:
        d.arc((mx - head_r * 0.3, my - head_r * 0.25, mx + head_r * 0.3, my + head_r * 0.2), 20,
              160, fill=o, width=ow)
    if pose.get("arrow"):
        # small arrow mark beside the figure naming the sung direction
        from draw import draw_arrow
        lane = DIR.index(pose["arrow"])
        colors = ["#C24B99", "#00FFFF", "#12FA05", "#F9393F"]
        ax = {0: bx - body_w * 0.95, 1: bx, 2: bx, 3: bx + body_w * 0.95}[lane]
        ay = {0: sh_y, 1: hip_y + 10 * s, 2: hy - head_r * 1.5, 3: sh_y}[lane]
        ax = min(max(ax, rx + 26 * s), W - rx - 26 * s)
        ay = min(max(ay, ry + 26 * s), H - 26 * s)
        col = colors[lane] if t is None else _tint(colors[lane], t)
        draw_arrow(d, ax, ay, 44 * s, lane, col, width=max(2, int(4 * s)))
    if pose.get("fx") == "sparkle":
        for (qx, qy) in ((0.15, 0.18), (0.85, 0.2), (0.5, 0.06)):
            X, Y, r = rx + (W - 2 * rx) * qx, ry + (H - ry) * qy, 12 * s
            d.polygon([(X, Y - r), (X + r * 0.3, Y - r * 0.3), (X + r, Y), (X + r * 0.3, Y + r * 0.3),
                       (X, Y + r), (X - r * 0.3, Y + r * 0.3), (X - r, Y), (X - r * 0.3, Y - r * 0.3)],
                      fill=rgba("#FFE14D"), outline=o)
    if pose.get("fx") == "sweat":
        X, Y = hx + head_r * 0.9, hy - head_r * 0.4
        d.ellipse((X - 8 * s, Y - 12 * s, X + 8 * s, Y + 12 * s), fill=rgba("#8FD3FF"), outline=o,
                  width=2)
    if pose.get("alpha") is not None:
        a = img.getchannel("A").point(lambda v: int(v * pose["alpha"]))
        img.putalpha(a)
    return img


def fitting_pad(W, H, look, poses, draw_scale, margin=4):
    """Room to add around a W x H frame so that no pose is cut at the sides or the top:
    (P, T), P on the left and the right, T on the top and the bottom, so the frame's middle
    stays on the same point of the figure. Nothing is added to a figure that already fits."""
    M = int(max(W, H))
    left = right = top = 0
    for p in poses:
        big = figure(W + 2 * M, H + M, look, p, draw_scale, room=(M, M))
        box = big.getchannel("A").point(lambda v: 255 if v > 40 else 0).getbbox()
        if not box:
            continue
        left = max(left, M - box[0])
        right = max(right, box[2] - (M + W))
        top = max(top, M - box[1])
    side = max(left, right)
    return (side + margin if side > 0 else 0), (top + margin if top > 0 else 0)


def padded(W, H, look, pose, draw_scale, pad):
    """One frame drawn with `pad` of room around it (see fitting_pad)."""
    P, T = pad
    if not P and not T:
        return figure(W, H, look, pose, draw_scale)
    img = canvas(W + 2 * P, H + 2 * T)
    img.alpha_composite(figure(W + 2 * P, H + T, look, pose, draw_scale, room=(P, T)), (0, 0))
    return img


def padded_placement(position, camera, pad, scale, player):
    """Position and camera point that keep a padded figure where the unpadded one stood.
    A character is drawn scaled about the middle of its frame, which the padding keeps on the
    figure, so the position moves by the padding; its box (and the camera's midpoint) grows
    from the top left corner, so the camera point takes back pad x (scale - 1)."""
    P, T = pad
    pos = [position[0] - P, position[1] - T]
    dx, dy = P * (scale - 1), T * (scale - 1)
    cam = [camera[0] + (dx if player else -dx), camera[1] - dy]
    return pos, [int(round(v)) for v in cam]


MISS_TINT = (70, 60, 160)


def idle_poses(n=14):
    # a bob that settles and then holds, long enough for the player's return to idle at frame 10
    bobs = ([0, 4, 8, 8, 6, 4, 2, 1, 0] + [0] * n)[:n]
    return [{"bob": b, "arms": (-14 + b, 14 - b)} for b in bobs]


def sing_poses(direction, tint=None, frames=3):
    arms = SING_ARMS[direction]
    lean = SING_LEAN[direction]
    out = []
    for k in range(frames):
        f = 1.0 - 0.15 * k
        out.append({"lean": (lean[0] * f, lean[1] * f), "arms": (arms[0] * f, arms[1] * f),
                    "mouth": "open" if k < 2 else "o", "arrow": direction,
                    "tint": tint, "eyes": "closed" if tint else "open"})
    return out


def build_character(out_dir, name, image, look, size, anims_extra=(), scale=1.0, flip_x=False,
                    position=(0, 0), camera=(0, 0), icon="face", colors=(255, 0, 0),
                    sing_duration=4, misses=False, prefix="", pixel=False, gf=False,
                    idle_prefix=None, draw_scale=1.0, write_atlas=True, sing_word="NOTE"):
    """Writes images/<image>.png/.xml (when write_atlas) and characters/<name>.json."""
    W, H = size
    atlas = Atlas()
    anims = []
    queued = []  # (prefix name, poses), drawn once the room every pose needs is known

    def add(game, prefix_name, poses, fps=24, loop=False, indices=None):
        queued.append((prefix_name, poses))
        a = {"anim": game, "name": prefix_name, "fps": fps, "loop": loop, "indices": indices or [],
             "offsets": [0, 0]}
        anims.append(a)

    if gf:
        left = [{"bob": b, "lean": (-6, 0), "arms": (-40, 10), "thump": i == 0}
                for i, b in enumerate((0, 5, 8, 6, 3, 1))]
        right = [{"bob": b, "lean": (6, 0), "arms": (-10, 40), "thump": i == 0}
                 for i, b in enumerate((0, 5, 8, 6, 3, 1))]
        add("danceLeft", prefix + " dance left", left)
        add("danceRight", prefix + " dance right", right)
        for dname in DIR:
            add("sing" + dname, prefix + " sing " + dname, sing_poses(dname, frames=2))
        add("sad", prefix + " sad", [{"mouth": "sad", "eyes": "closed", "bob": b, "fx": "sweat"}
                                      for b in (6, 8, 6)])
        add("cheer", prefix + " cheer", [{"arms": (-150, 150), "mouth": "grin", "fx": "sparkle",
                                          "bob": b} for b in (-4, -8, -4)])
        add("hey", prefix + " hey", [{"arms": (-150, 150), "mouth": "grin", "fx": "sparkle",
                                      "bob": b} for b in (-4, -8, -4)])
        add("scared", prefix + " scared", [{"arms": (-60, 60), "mouth": "o", "eyes": "wide",
                                            "shake": k, "fx": "sweat"} for k in (-4, 4, -2, 2)],
            loop=True)
        # (name, label[, loop]): a pose that ends (say, hair settling) must not loop, or the
        # special animation it plays as never finishes and the dancing never comes back
        for extra in anims_extra:
            game, lbl = extra[0], extra[1]
            loop = extra[2] if len(extra) > 2 else True
            add(game, prefix + " " + lbl, [{"arms": (-120, 30), "bob": b, "lean": (8, 0)}
                                           for b in (0, 3, 6)], loop=loop)
    else:
        add("idle", idle_prefix or (prefix + " idle dance"), idle_poses())
        for dname in DIR:
            add("sing" + dname, prefix + " " + sing_word + " " + dname, sing_poses(dname))
        if misses:
            for dname in DIR:
                add("sing" + dname + "miss", prefix + " NOTE " + dname + " MISS",
                    sing_poses(dname, tint=MISS_TINT, frames=2))
        for game in anims_extra:
            if isinstance(game, tuple):
                # (name, prefix label, pose, loop): a pose of its own
                gname, lbl, pose = game[0], game[1], game[2]
                add(gname, prefix + " " + lbl, [dict(pose, bob=b) for b in (0, 3, 6, 3)],
                    loop=game[3] if len(game) > 3 else False)
            elif game == "hey":
                add("hey", prefix + " HEY", [{"arms": (-150, 150), "mouth": "grin", "fx": "sparkle",
                                              "bob": b} for b in (-2, -6, -4)])
            elif game == "scared":
                add("scared", prefix + " shaking", [{"arms": (-60, 60), "mouth": "o", "eyes": "wide",
                                                     "shake": k, "fx": "sweat"}
                                                    for k in (-4, 4, -2, 2)], loop=True)
            elif game == "hurt":
                add("hurt", prefix + " hit", [{"tint": (200, 40, 40), "eyes": "x", "mouth": "o",
                                               "lean": (-10 * k, 0)} for k in (1, 0.6, 0.2)])
            elif game == "bfCatch":
                add("bfCatch", prefix + " catching GF", [{"lean": (-8 * k, 6 * k), "bob": 6 * k,
                                                          "arms": (-90 - 10 * k, 90 + 10 * k),
                                                          "mouth": "o", "eyes": "wide"}
                                                         for k in range(4)])
    pad = fitting_pad(W, H, look, [p for _, poses in queued for p in poses], draw_scale)
    for prefix_name, poses in queued:
        frames = [padded(W, H, look, p, draw_scale, pad) for p in poses]
        if pixel:
            frames = [pixelate(f) for f in frames]
        atlas.add(prefix_name, frames, trim=True)
    # A prefix matches every frame name it starts: "X NOTE LEFT" would take the frames of
    # "X NOTE LEFT MISS" too. The frame numbers start with 0, so "X NOTE LEFT0" takes its own.
    labels = [a["name"] for a in anims]
    for a in anims:
        if any(other != a["name"] and other.startswith(a["name"]) for other in labels):
            a["name"] += "0"
    position, camera = padded_placement(position, camera, pad, scale, flip_x)
    if write_atlas:
        atlas.write("%s/images/%s.png" % (out_dir, image))
    data = {
        "animations": anims,
        "no_antialiasing": bool(pixel),
        "image": image,
        "position": list(position),
        "healthicon": icon,
        "flip_x": flip_x,
        "healthbar_colors": list(colors),
        "camera_position": list(camera),
        "sing_duration": sing_duration,
        "scale": scale,
    }
    write_json("%s/characters/%s.json" % (out_dir, name), data)
    return data


def death_character(out_dir, name, image, look, size, prefix, draw_scale=1.0, scale=1.0,
                    pixel=False, flip_x=True, icon="bf", colors=(49, 176, 209), position=(0, 350)):
    W, H = size
    atlas = Atlas()
    anims = []
    queued = []

    def add(game, pname, poses, loop=False):
        queued.append((pname, poses))
        anims.append({"anim": game, "name": pname, "fps": 24, "loop": loop, "indices": [],
                      "offsets": [0, 0]})

    fall = [{"tint": (90, 90, 200), "eyes": "x", "mouth": "o", "lean": (-3 * k, 3 * k),
             "bob": 4 * k, "arms": (-40 - 10 * k, 40 + 10 * k)} for k in range(8)]
    # the game-over camera starts to follow at frame 12 of this animation: fall, then lie
    # still (repeated frames share one picture) for one second in all
    fall += [fall[-1]] * 16
    add("firstDeath", prefix + " dies", fall)
    add("deathLoop", prefix + " Dead Loop", [{"tint": (90, 90, 200), "eyes": "x", "mouth": "sad",
                                             "lean": (-21, 21), "bob": 28 + b, "arms": (-110, 110)}
                                            for b in (0, 2, 4, 2)], loop=True)
    add("deathConfirm", prefix + " Dead confirm", [{"eyes": "closed", "mouth": "grin",
                                                   "lean": (-21, 21), "bob": 28, "arms": (-150, 150),
                                                   "fx": "sparkle", "alpha": a}
                                                  for a in (1.0, 1.0, 0.9, 0.7, 0.5)])
    pad = fitting_pad(W, H, look, [p for _, poses in queued for p in poses], draw_scale)
    for pname, poses in queued:
        frames = [padded(W, H, look, p, draw_scale, pad) for p in poses]
        if pixel:
            frames = [pixelate(f) for f in frames]
        atlas.add(pname, frames, trim=True)
    position, camera = padded_placement(position, (0, 0), pad, scale, flip_x)
    atlas.write("%s/images/%s.png" % (out_dir, image))
    write_json("%s/characters/%s.json" % (out_dir, name), {
        "animations": anims, "no_antialiasing": bool(pixel), "image": image,
        "position": list(position), "healthicon": icon, "flip_x": flip_x,
        "healthbar_colors": list(colors), "camera_position": list(camera), "sing_duration": 4,
        "scale": scale})


_BUST_TOP = {}


def bust(W, look, pose):
    """A dialogue portrait frame: head and shoulders of the figure at twice its size, W x 330.
    A tall head (a cap, hair) starts the frame higher, so its top is never cut."""
    key = (W, json.dumps(look, sort_keys=True))
    if key not in _BUST_TOP:
        box = figure(W, 1000, look, {}, 2.0).getchannel("A").getbbox()
        _BUST_TOP[key] = min(330, box[1] - 8) if box else 330
    top = _BUST_TOP[key]
    return figure(W, 1000, look, pose, 2.0).crop((0, top, W, top + 330))


def pixelate(img):
    """Hard-edged alpha and a reduced palette, for pixel-art characters."""
    a = img.getchannel("A").point(lambda v: 255 if v > 110 else 0)
    rgb = img.convert("RGB").quantize(colors=16, method=Image.Quantize.MEDIANCUT,
                                      dither=Image.Dither.NONE).convert("RGB")
    out = rgb.convert("RGBA")
    out.putalpha(a)
    return out


def write_json(path, data, indent="\t"):
    import os
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(json.dumps(data, indent=indent, ensure_ascii=False) + "\n")


def speaker_character(out_dir, name, image, look, size):
    """The speaker character: fires "shoot1".."shoot4" (1, 2 to one side, 3, 4 to the other)."""
    W, H = size
    atlas = Atlas()
    anims = []

    def add(game, pname, poses, loop=False):
        atlas.add(pname, [figure(W, H, look, p, 1.0) for p in poses], trim=True)
        anims.append({"anim": game, "name": pname, "fps": 24, "loop": loop, "indices": [],
                      "offsets": [0, 0]})

    add("idle", "Pico speaker idle", idle_poses(4))
    for k, (arms, lean) in enumerate((((-95, 20), (-10, 0)), ((-80, 30), (-8, 0)),
                                      ((-20, 95), (10, 0)), ((-30, 80), (8, 0))), start=1):
        poses = []
        for f in range(6):
            kick = max(0, 3 - f) * 3
            poses.append({"arms": arms, "lean": (lean[0] - (kick if lean[0] < 0 else -kick), 0),
                          "mouth": "grin" if f < 2 else "smile", "eyes": "closed" if f < 2 else "open",
                          "fx": "sparkle" if f == 0 else None})
        add("shoot%d" % k, "Pico shoot %d" % k, poses)
    atlas.write("%s/images/%s.png" % (out_dir, image))
    write_json("%s/characters/%s.json" % (out_dir, name), {
        "animations": anims, "no_antialiasing": False, "image": image, "position": [80, 242],
        "healthicon": "pico", "flip_x": False, "healthbar_colors": [183, 216, 85],
        "camera_position": [0, 0], "sing_duration": 4, "scale": 1.0})
