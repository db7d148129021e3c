"""Scenery of the built-in stages: flat pictures and small atlases."""
import math
import numpy as np
from PIL import ImageDraw
from draw import Atlas, canvas, rgba, shade, save_png, text_center, label_image, panel


def gradient(w, h, top, bottom):
    t, b = rgba(top), rgba(bottom)
    arr = np.zeros((h, w, 4), dtype=np.uint8)
    for i in range(4):
        arr[:, :, i] = np.linspace(t[i], b[i], h).astype(np.uint8)[:, None]
    from PIL import Image
    return Image.fromarray(arr, "RGBA")


def stage_default(images):
    bg = gradient(2560, 1300, "#1B1642", "#3B2F7A")
    d = ImageDraw.Draw(bg)
    for i in range(0, 2560, 160):
        d.rectangle((i + 20, 200, i + 130, 1100), fill=rgba("#2A2260"), outline=rgba("#120E30"),
                    width=6)
    text_center(d, (1280, 150), "GRUMB FACE JIVVIN'", 90, fill="#6B5FB5", outline="#120E30", stroke=6)
    save_png(bg, images + "/stageback.png")
    fr = canvas(2650, 700)
    d = ImageDraw.Draw(fr)
    d.polygon([(200, 0), (2450, 0), (2650, 700), (0, 700)], fill=rgba("#6B3F23"),
              outline=rgba("#2B180C"))
    for k in range(1, 12):
        x0 = 200 + k * 2250 / 12
        x1 = k * 2650 / 12
        d.line((x0, 0, x1, 700), fill=rgba("#4A2A15"), width=6)
    d.rectangle((200, 0, 2450, 16), fill=rgba("#A0673F"))
    save_png(fr, images + "/stagefront.png")
    li = canvas(300, 900)
    d = ImageDraw.Draw(li)
    d.polygon([(150, 60), (290, 900), (10, 900)], fill=rgba("#FFF6C8", 70))
    d.rounded_rectangle((90, 0, 210, 90), radius=18, fill=rgba("#3B3B4F"), outline=rgba("#111111"),
                        width=6)
    d.ellipse((115, 50, 185, 100), fill=rgba("#FFF6C8"), outline=rgba("#111111"), width=4)
    save_png(li, images + "/stage_light.png")
    cu = canvas(2800, 1500)
    d = ImageDraw.Draw(cu)
    for side in (0, 1):
        x0 = 0 if side == 0 else 2800 - 520
        for k in range(6):
            xx = x0 + k * 90
            d.rectangle((xx, 0, xx + 100, 1500), fill=rgba(shade("#B3123E", 0.8 + 0.08 * (k % 2))),
                        outline=rgba("#4A0718"), width=4)
    d.rectangle((0, 0, 2800, 180), fill=rgba("#B3123E"), outline=rgba("#4A0718"), width=6)
    for k in range(0, 2800, 140):
        d.chord((k, 120, k + 140, 240), 0, 180, fill=rgba("#B3123E"), outline=rgba("#4A0718"),
                width=4)
    save_png(cu, images + "/stagecurtains.png")


# ---------------------------------------------------------------- generic painters

def sky(w, h, top, bottom, seed=0, stars=0, sun=None):
    img = gradient(w, h, top, bottom)
    d = ImageDraw.Draw(img)
    rng = np.random.RandomState(seed)
    for _ in range(stars):
        x, y, r = rng.randint(0, w), rng.randint(0, int(h * 0.7)), rng.randint(2, 5)
        d.ellipse((x - r, y - r, x + r, y + r), fill=rgba("#FFFFFF", 200))
    if sun:
        x, y, r, col = sun
        d.ellipse((x - r, y - r, x + r, y + r), fill=rgba(col), outline=rgba(shade(col, 0.7)),
                  width=max(2, r // 12))
    return img


def skyline(w, h, color, seed, windows=None, base=None, min_h=0.3, max_h=0.95, step=(60, 160),
            outline="#000000"):
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    rng = np.random.RandomState(seed)
    x = 0
    while x < w:
        bw = rng.randint(step[0], step[1])
        bh = int(h * rng.uniform(min_h, max_h))
        top = h - bh
        col = shade(color, rng.uniform(0.8, 1.15))
        d.rectangle((x, top, x + bw, h), fill=col, outline=rgba(outline), width=3)
        if windows:
            for wy in range(top + 14, h - 20, 34):
                for wx in range(x + 10, x + bw - 16, 26):
                    if rng.rand() < 0.55:
                        d.rectangle((wx, wy, wx + 12, wy + 16), fill=rgba(windows))
        x += bw + rng.randint(0, 18)
    if base:
        d.rectangle((0, h - 30, w, h), fill=rgba(base))
    return img


def band(w, h, color, stripe=None, top_line=None, seed=0, dots=None):
    img = canvas(w, h, color)
    d = ImageDraw.Draw(img)
    if stripe:
        for y in range(0, h, 40):
            d.line((0, y, w, y), fill=rgba(stripe), width=4)
    if top_line:
        d.rectangle((0, 0, w, 14), fill=rgba(top_line))
    if dots:
        rng = np.random.RandomState(seed)
        for _ in range(w * h // 9000):
            x, y, r = rng.randint(0, w), rng.randint(0, h), rng.randint(3, 9)
            d.ellipse((x - r, y - r, x + r, y + r), fill=rgba(dots))
    return img


def tree(w, h, leaf, trunk="#6B3F23", kind="round", lights=None, seed=0):
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    d.rectangle((w * 0.44, h * 0.6, w * 0.56, h - 1), fill=rgba(trunk), outline=rgba("#000000"),
                width=4)
    if kind == "pine":
        for k in range(4):
            y0 = h * (0.05 + 0.16 * k)
            half = w * (0.18 + 0.1 * k)
            d.polygon([(w / 2, y0), (w / 2 + half, y0 + h * 0.28), (w / 2 - half, y0 + h * 0.28)],
                      fill=rgba(shade(leaf, 1 - 0.06 * k)), outline=rgba("#000000"))
    else:
        d.ellipse((w * 0.08, h * 0.02, w * 0.92, h * 0.7), fill=rgba(leaf), outline=rgba("#000000"),
                  width=5)
    if lights:
        rng = np.random.RandomState(seed)
        for _ in range(30):
            x = rng.uniform(w * 0.25, w * 0.75)
            y = rng.uniform(h * 0.15, h * 0.65)
            d.ellipse((x - 6, y - 6, x + 6, y + 6), fill=rgba(lights[rng.randint(len(lights))]),
                      outline=rgba("#000000"), width=2)
    return img


def thing(w, h, fill, label=None, radius=None, label_size=None, outline="#000000"):
    return panel(w, h, fill, outline=outline, radius=radius, label=label,
                 label_size=label_size or max(10, min(w // max(1, len(label or "x")), h // 3)))


def crowd_frames(n, w, h, looks, frames, sway=8, arms_up=False):
    import characters as ch
    out = []
    for i in range(frames):
        ph = i / max(1, frames)
        img = canvas(w, h)
        for k, look in enumerate(looks):
            fw = w // len(looks)
            b = sway * math.sin(2 * math.pi * (ph + k * 0.17))
            arms = (-150, 150) if arms_up else (-30 + b * 2, 30 - b * 2)
            f = ch.figure(fw, h, look, {"bob": abs(b), "arms": arms, "lean": (b * 0.6, 0)},
                          h / 520.0)
            img.alpha_composite(f, (k * fw, 0))
        out.append(img)
    return out


def bob_frames(base, frames, amp=6, scale_amp=0.0):
    out = []
    w, h = base.size
    for i in range(frames):
        ph = math.sin(2 * math.pi * i / max(1, frames))
        img = canvas(w, h + amp * 2)
        s = 1 + scale_amp * ph
        b = base if s == 1 else base.resize((max(1, int(w * s)), max(1, int(h * s))))
        img.alpha_composite(b, ((w - b.size[0]) // 2, int(amp + amp * ph) + (h - b.size[1]) // 2))
        out.append(img)
    return out


def write_atlas(path, groups, trim=True):
    a = Atlas()
    for prefix, frames in groups:
        a.add(prefix, frames, trim=trim)
    a.write(path)


def write_packer(path, frames):
    cols = 5
    w, h = frames[0].size
    rows = (len(frames) + cols - 1) // cols
    sheet = canvas(cols * w, rows * h)
    lines = []
    for i, f in enumerate(frames):
        x, y = (i % cols) * w, (i // cols) * h
        sheet.alpha_composite(f, (x, y))
        lines.append("trees_%d = %d %d %d %d" % (i, x, y, w, h))
    save_png(sheet, path)
    with open(path[:-4] + ".txt", "w", newline="\n") as fh:
        fh.write("\n".join(lines) + "\n")


def pix(img, factor):
    """Pixel-art look: downscale by factor with hard edges."""
    w, h = img.size
    from PIL import Image
    small = img.resize((max(1, w // factor), max(1, h // factor)), resample=Image.NEAREST)
    return small


# ---------------------------------------------------------------- stages

def stage_spooky(I):
    base = sky(2200, 1300, "#0B1026", "#2B1B4D", seed=5, stars=60, sun=(1700, 260, 120, "#E8E4C9"))
    d = ImageDraw.Draw(base)
    d.polygon([(300, 1300), (700, 420), (1100, 1300)], fill=rgba("#1B1230"), outline=rgba("#000000"))
    d.rectangle((600, 600, 1700, 1300), fill=rgba("#3A2A4F"), outline=rgba("#000000"), width=8)
    d.polygon([(560, 600), (1150, 250), (1740, 600)], fill=rgba("#24183A"), outline=rgba("#000000"))
    for x in range(700, 1650, 180):
        d.rectangle((x, 700, x + 90, 840), fill=rgba("#FFB020"), outline=rgba("#000000"), width=5)
    d.rectangle((1050, 1000, 1250, 1300), fill=rgba("#1B1230"), outline=rgba("#000000"), width=6)
    # Full size: the stage shows the picture unscaled at (-200, -100).
    save_png(base, I + "/halloween_bg_low.png")
    lit = base.copy()
    dl = ImageDraw.Draw(lit)
    dl.line((1500, 0, 1420, 300, 1560, 420, 1460, 760), fill=rgba("#FFFFFF"), width=18)
    idle = [base]
    strike = [lit, Image_blend(base, lit, 0.5)]
    write_atlas(I + "/halloween_bg.png", [("halloweem bg", idle),
                                         ("halloweem bg lightning strike", strike)], trim=False)


def Image_blend(a, b, t):
    from PIL import Image
    return Image.blend(a, b, t)


def stage_philly(I):
    P = I + "/philly"
    save_png(sky(1400, 720, "#1A2A6C", "#B21F1F", seed=6, stars=30), P + "/sky.png")
    save_png(skyline(1500, 720, "#2E3159", 7, base="#1E2040"), P + "/city.png")
    win = canvas(1500, 720)
    d = ImageDraw.Draw(win)
    rng = np.random.RandomState(7)
    for _ in range(140):
        x, y = rng.randint(0, 1480), rng.randint(150, 690)
        d.rectangle((x, y, x + 12, y + 16), fill=rgba("#FFFFFF"))
    save_png(win, P + "/window.png")
    bt = canvas(2600, 900)
    d = ImageDraw.Draw(bt)
    d.rectangle((0, 560, 2600, 900), fill=rgba("#3F3F52"))
    for x in range(0, 2600, 120):
        d.rectangle((x, 520, x + 20, 640), fill=rgba("#2A2A38"), outline=rgba("#000000"), width=3)
    d.rectangle((0, 600, 2600, 620), fill=rgba("#8A7F6A"))
    save_png(bt, P + "/behindTrain.png")
    tr = canvas(2400, 420)
    d = ImageDraw.Draw(tr)
    for k in range(4):
        x = k * 600
        d.rounded_rectangle((x + 10, 40, x + 590, 380), radius=30, fill=rgba("#5A6B7C"),
                            outline=rgba("#000000"), width=8)
        for wx in range(x + 50, x + 560, 110):
            d.rectangle((wx, 90, wx + 70, 170), fill=rgba("#FFE9A8"), outline=rgba("#000000"), width=5)
        for cx in (x + 120, x + 470):
            d.ellipse((cx - 45, 330, cx + 45, 420), fill=rgba("#222222"), outline=rgba("#000000"),
                      width=5)
    text_center(d, (1200, 280), "CITY LINE", 80, fill="#FFE14D", outline="#000000", stroke=6)
    save_png(tr, P + "/train.png")
    st = band(2600, 500, "#4A4A5C", stripe=None, top_line="#8F8FA3")
    d = ImageDraw.Draw(st)
    for x in range(0, 2600, 200):
        d.rectangle((x, 240, x + 100, 256), fill=rgba("#E8E4C9"))
    full = canvas(2600, 1400)
    full.alpha_composite(st, (0, 900))
    save_png(full, P + "/street.png")
    save_png(gradient(2000, 400, "#FFFFFF00", "#FFFFFFFF"), P + "/gradient.png")
    pt = canvas(24, 24)
    ImageDraw.Draw(pt).ellipse((2, 2, 22, 22), fill=rgba("#FFFFFF"))
    save_png(pt, P + "/particle.png")


def stage_limo(I, looks):
    save_png(sky(2400, 1100, "#FF7E5F", "#FEB47B", seed=8, sun=(1200, 700, 300, "#FFE14D")),
             I + "/limo/limoSunset.png")
    pole = canvas(60, 1200)
    d = ImageDraw.Draw(pole)
    d.rectangle((20, 0, 40, 1200), fill=rgba("#8F8FA3"), outline=rgba("#000000"), width=3)
    save_png(pole, I + "/gore/metalPole.png")
    cold = canvas(120, 120)
    d = ImageDraw.Draw(cold)
    d.ellipse((10, 10, 110, 110), fill=rgba("#FFF6C8", 160), outline=rgba("#FFFFFF"), width=4)
    save_png(cold, I + "/gore/coldHeartKiller.png")

    def limo_body(w, h, col):
        img = canvas(w, h)
        d = ImageDraw.Draw(img)
        d.rounded_rectangle((10, h * 0.35, w - 10, h * 0.85), radius=40, fill=rgba(col),
                            outline=rgba("#000000"), width=8)
        d.rounded_rectangle((w * 0.2, h * 0.12, w * 0.75, h * 0.45), radius=30, fill=rgba(shade(col, 0.8)),
                            outline=rgba("#000000"), width=8)
        for cx in (w * 0.18, w * 0.8):
            d.ellipse((cx - h * 0.14, h * 0.7, cx + h * 0.14, h * 0.98), fill=rgba("#222222"),
                      outline=rgba("#000000"), width=6)
        return img
    bgl = limo_body(2000, 320, "#FF7EB6")
    write_atlas(I + "/limo/bgLimo.png", [("background limo pink", bob_frames(bgl, 3, 3))])
    drive = limo_body(2400, 500, "#F4F4F8")
    write_atlas(I + "/limo/limoDrive.png", [("Limo stage", bob_frames(drive, 3, 3))])
    car = limo_body(700, 260, "#E53E3E")
    save_png(car, I + "/limo/fastCarLol.png")
    dancer_look = dict(looks["GF"])
    dancer_look.update({"speaker": False, "body": "#FF7EB6", "label": "", "hair": "#7B341E",
                        "hair_back": "#7B341E"})
    import characters as ch
    frames = []
    for i in range(30):
        side = -1 if i < 15 else 1
        b = 6 * math.sin(math.pi * (i % 15) / 15)
        frames.append(ch.figure(300, 420, dancer_look, {"bob": b, "lean": (6 * side, 0),
                                                        "arms": (-150 if side < 0 else -20,
                                                                 20 if side < 0 else 150)}, 0.8))
    write_atlas(I + "/limo/limoDancer.png", [("bg dancer sketch PINK", frames)])
    part = lambda col, w, h: [thing(w, h, col, radius=w // 3) for _ in range(1)]
    groups = [("Henchmen on rail", bob_frames(thing(220, 140, "#FF7EB6", "oops", 30), 2, 2)),
              ("henchmen death", bob_frames(thing(220, 140, "#B3123E", "ouch", 30), 2, 2))]
    for infix in (" ", " 2 "):
        for piece, (w, h) in (("leg", (60, 120)), ("arm", (50, 110)), ("head", (90, 90))):
            base = thing(w, h, "#FF7EB6", radius=w // 2)
            frames = []
            for k in range(6):
                frames.append(base.rotate(-60 * k, expand=True))
            groups.append(("hench %s spin%sPINK" % (piece, infix), frames))
    write_atlas(I + "/gore/noooooo.png", groups)
    blood = []
    for k in range(5):
        img = canvas(200, 200)
        d = ImageDraw.Draw(img)
        r = 20 + 14 * k
        d.ellipse((100 - r, 100 - r, 100 + r, 100 + r), fill=rgba("#C81E3C", 255 - 40 * k))
        blood.append(img)
    write_atlas(I + "/gore/stupidBlood.png", [("blood", blood)])


def stage_mall(I, looks):
    C = I + "/christmas"
    # wide enough that the far wall (scroll factor 0.2) still fills the view on the player's side
    walls = band(4000, 1400, "#3B2F7A")
    d = ImageDraw.Draw(walls)
    for x in range(0, 4000, 300):
        d.rectangle((x + 40, 200, x + 260, 700), fill=rgba("#FFE9A8"), outline=rgba("#000000"),
                    width=6)
    text_center(d, (1200, 110), "MALL", 120, fill="#FF4F8B", outline="#000000", stroke=8)
    save_png(walls, C + "/bgWalls.png")
    crowd_looks = []
    palette = ["#3FA7D6", "#E0457B", "#12FA05", "#FFB020", "#6B46C1", "#F6AD55"]
    for k, col in enumerate(palette):
        lk = dict(looks["BF"])
        lk.update({"body": col, "label": "", "cap": None, "mic": False,
                   "hair": palette[(k + 2) % 6]})
        crowd_looks.append(lk)
    write_atlas(C + "/upperBop.png", [("Upper Crowd Bob", crowd_frames(6, 1800, 420, crowd_looks, 6))])
    esc = canvas(2600, 1500)
    d = ImageDraw.Draw(esc)
    d.polygon([(300, 1400), (900, 400), (1100, 400), (500, 1400)], fill=rgba("#8F8FA3"),
              outline=rgba("#000000"))
    d.polygon([(2300, 1400), (1700, 400), (1500, 400), (2100, 1400)], fill=rgba("#8F8FA3"),
              outline=rgba("#000000"))
    save_png(esc, C + "/bgEscalator.png")
    save_png(tree(700, 1100, "#2F855A", kind="pine", lights=["#F9393F", "#FFE14D", "#00FFFF"],
                  seed=9), C + "/christmasTree.png")
    write_atlas(C + "/bottomBop.png", [
        ("Bottom Level Boppers Idle", crowd_frames(5, 2000, 520, crowd_looks[:5], 6)),
        ("Bottom Level Boppers HEY", crowd_frames(5, 2000, 520, crowd_looks[:5], 3, arms_up=True))])
    save_png(band(2800, 500, "#F4F4F8", top_line="#FFFFFF", dots="#DDE6F0", seed=10),
             C + "/fgSnow.png")
    santa = dict(looks["DAD"])
    santa.update({"body": "#E53E3E", "label": "HO HO", "horns": None, "hair": "#FFFFFF",
                  "cap": "#E53E3E", "mic": False})
    import characters as ch
    write_atlas(C + "/santa.png", [("santa idle in fear",
                                    [ch.figure(420, 640, santa, {"shake": s, "eyes": "wide",
                                                                 "mouth": "o", "arms": (-60, 60)},
                                               1.0) for s in (-3, 3, -2, 2)])])
    evil = sky(2400, 1400, "#000000", "#4A0718", seed=11, stars=40)
    save_png(evil, C + "/evilBG.png")
    save_png(tree(700, 1100, "#4A0718", kind="pine", lights=["#FF0000"], seed=12),
             C + "/evilTree.png")
    save_png(band(2600, 500, "#BFC7D5", top_line="#E8EDF5", dots="#8F8FA3", seed=13),
             C + "/evilSnow.png")


def stage_school(I, looks):
    W = I + "/weeb"
    save_png(sky(256, 160, "#7FD3FF", "#FFD3E8", seed=14, sun=(200, 40, 16, "#FFF6C8")),
             W + "/weebSky.png")
    sc = canvas(256, 160)
    d = ImageDraw.Draw(sc)
    d.rectangle((40, 40, 216, 120), fill=rgba("#F4E3C1"), outline=rgba("#000000"))
    for x in range(52, 206, 20):
        d.rectangle((x, 52, x + 10, 64), fill=rgba("#7FD3FF"), outline=rgba("#000000"))
        d.rectangle((x, 80, x + 10, 92), fill=rgba("#7FD3FF"), outline=rgba("#000000"))
    d.polygon([(30, 40), (128, 18), (226, 40)], fill=rgba("#B3123E"), outline=rgba("#000000"))
    save_png(sc, W + "/weebSchool.png")
    stt = canvas(256, 160)
    d = ImageDraw.Draw(stt)
    d.rectangle((0, 118, 256, 160), fill=rgba("#A0A0B8"), outline=rgba("#000000"))
    d.rectangle((0, 114, 256, 118), fill=rgba("#6B8F4E"))
    save_png(stt, W + "/weebStreet.png")
    tb = canvas(256, 160)
    d = ImageDraw.Draw(tb)
    for x in range(0, 256, 40):
        d.ellipse((x, 60, x + 44, 110), fill=rgba("#F7A8C8"), outline=rgba("#000000"))
    save_png(tb, W + "/weebTreesBack.png")
    frames = []
    for k in range(19):
        img = canvas(128, 128)
        d = ImageDraw.Draw(img)
        d.rectangle((58, 70, 70, 127), fill=rgba("#6B3F23"), outline=rgba("#000000"))
        sway = int(3 * math.sin(2 * math.pi * k / 19))
        d.ellipse((14 + sway, 8, 114 + sway, 84), fill=rgba("#F7A8C8"), outline=rgba("#000000"))
        frames.append(img)
    write_packer(W + "/weebTrees.png", frames)
    petals = []
    for k in range(8):
        img = canvas(256, 160)
        d = ImageDraw.Draw(img)
        rng = np.random.RandomState(15)
        for _ in range(24):
            x = (rng.randint(0, 256) + k * 6) % 256
            y = (rng.randint(0, 160) + k * 9) % 160
            d.ellipse((x, y, x + 3, y + 2), fill=rgba("#FFB7D5"))
        petals.append(img)
    write_atlas(W + "/petals.png", [("PETALS ALL", petals)], trim=False)
    import characters as ch
    girls = []
    for col in ("#FF7EB6", "#7FD3FF", "#FFE14D"):
        lk = dict(looks["GF"])
        lk.update({"speaker": False, "body": col, "label": ""})
        girls.append(lk)

    def crowd(mad):
        out = []
        for i in range(30):
            side = -1 if i < 15 else 1
            b = 4 * math.sin(math.pi * (i % 15) / 15)
            # small figures standing at row 87: shown 6 times larger from y 190, on the far
            # edge of the street (y 708)
            img = canvas(300, 110)
            for k, lk in enumerate(girls):
                f = ch.figure(100, 88, lk, {"bob": b, "lean": (3 * side, 0),
                                             "mouth": "sad" if mad else "smile",
                                             "arms": (-20, 20) if mad else (-40 * (side < 0) - 10,
                                                                            10 + 40 * (side > 0))},
                              0.11)
                img.alpha_composite(f, (k * 100, 0))
            out.append(ch.pixelate(img))
        return out
    write_atlas(W + "/bgFreaks.png", [("BG girls group", crowd(False)),
                                      ("BG fangirls dissuaded", crowd(True))])
    senpai = dict(looks["DAD"])
    senpai.update({"body": "#F7A8C8", "label": "", "horns": None, "hair": "#FFB020"})
    # pixel art at a sixth of its size: the thorns intro shows it at 6x
    write_atlas(W + "/senpaiCrazy.png", [("Senpai Pre Explosion",
                                          [ch.pixelate(ch.figure(420, 640, senpai,
                                                                 {"shake": s, "eyes": "wide", "mouth": "o"},
                                                                 1.0).resize((70, 106)))
                                           for s in (-4, 4, -6, 6, -2)])])
    # shown at 6 times about its middle from (400, 200): 320 x 200 reaches past the camera's
    # right and lower edges on the player's side
    evil = sky(320, 200, "#000000", "#4A0718", seed=16)
    d = ImageDraw.Draw(evil)
    d.rectangle((72, 60, 248, 140), fill=rgba("#2B0A12"), outline=rgba("#FF2040"))
    save_png(evil, W + "/animatedEvilSchool_low.png")
    ev = []
    for k in range(4):
        img = evil.copy()
        d = ImageDraw.Draw(img)
        d.line((0, 40 + k * 30, 320, 40 + k * 30), fill=rgba("#FF2040", 120), width=2)
        ev.append(img)
    write_atlas(W + "/animatedEvilSchool.png", [("background 2", ev)], trim=False)
    gh = []
    for k in range(6):
        img = canvas(300, 110)
        d = ImageDraw.Draw(img)
        for g in range(3):
            x = 20 + g * 95 + (k % 2) * 4
            d.ellipse((x, 20, x + 70, 100), fill=rgba("#B3123E", 200), outline=rgba("#000000"))
            d.ellipse((x + 18, 45, x + 28, 55), fill=rgba("#FFFFFF"))
            d.ellipse((x + 42, 45, x + 52, 55), fill=rgba("#FFFFFF"))
        gh.append(img)
    write_atlas(W + "/bgGhouls.png", [("BG freaks glitch instance", gh)])


def stage_grumb(I):
    S = I + "/stages/stageGrumb"
    GW = 1500  # shown at 1.5 times, wide enough for the camera between the singers
    GH = 700   # and tall enough that the park's ground reaches below the player's camera
    save_png(sky(GW, GH, "#5EC8F2", "#D8F3FF", seed=17, sun=(880, 110, 60, "#FFE14D")),
             S + "/sky.png")
    cl = canvas(GW, GH)
    d = ImageDraw.Draw(cl)
    for (x, y, r) in ((150, 120, 50), (220, 110, 60), (600, 160, 45), (680, 150, 55),
                      (940, 90, 40), (1250, 130, 55), (1380, 100, 45)):
        d.ellipse((x - r * 1.6, y - r, x + r * 1.6, y + r), fill=rgba("#FFFFFF"),
                  outline=rgba("#B8D8E8"), width=3)
    save_png(cl, S + "/clouds.png")
    for name, seed in (("cityLeft", 18), ("cityRight", 19)):
        img = canvas(GW, GH)
        sk = skyline(520, 330, "#7A86B8", seed, windows="#FFF6C8", step=(40, 100))
        img.alpha_composite(sk, (0 if name == "cityLeft" else GW - 520, 170))
        save_png(img, S + "/%s.png" % name)
    sh = canvas(GW, GH)
    d = ImageDraw.Draw(sh)
    for x in range(-20, GW + 20, 70):
        d.ellipse((x, 430, x + 110, 540), fill=rgba("#3F8F4E"), outline=rgba("#1E4A26"), width=4)
    save_png(sh, S + "/shrubbery.png")
    pk = canvas(GW, GH)
    d = ImageDraw.Draw(pk)
    d.rectangle((0, 500, GW, GH + 4), fill=rgba("#7BC95A"), outline=rgba("#3F8F4E"), width=4)
    d.rectangle((0, 540, GW, 560), fill=rgba("#D8C9A0"))
    save_png(pk, S + "/park.png")
    chr_ = canvas(GW, GH)
    d = ImageDraw.Draw(chr_)
    d.rounded_rectangle((460, 470, 640, 500), radius=8, fill=rgba("#B07A5A"), outline=rgba("#000000"),
                        width=4)
    for x in (470, 620):
        d.rectangle((x, 500, x + 10, 560), fill=rgba("#6B3F23"), outline=rgba("#000000"), width=2)
    d.rounded_rectangle((460, 400, 640, 470), radius=8, fill=rgba("#B07A5A"), outline=rgba("#000000"),
                        width=4)
    save_png(chr_, S + "/chair.png")
    fs = canvas(GW, GH)
    d = ImageDraw.Draw(fs)
    for x in range(-40, GW + 40, 120):
        d.ellipse((x, 540, x + 170, 660), fill=rgba("#2F6B3A"), outline=rgba("#163A1E"), width=5)
    save_png(fs, S + "/frontShrubbery.png")
    who = sky(2400, 1300, "#1A1A2E", "#6B46C1", seed=20, stars=80)
    d = ImageDraw.Draw(who)
    # about a screen wide at the stage's zoom, so the camera shows the whole line
    text_center(d, (1200, 460), "WHO'S THE BEST?", 96, fill="#FFE14D", outline="#000000", stroke=8)
    d.rectangle((0, 1050, 2400, 1300), fill=rgba("#2D1B69"))
    save_png(who, I + "/stages/stageWho/who.png")


def stage_tank(I, looks):
    save_png(sky(2000, 1100, "#F6AD55", "#FFE9A8", seed=21, sun=(1500, 300, 140, "#FFF6C8")),
             I + "/tankSky.png")
    cl = canvas(1800, 400)
    d = ImageDraw.Draw(cl)
    for (x, y, r) in ((200, 150, 60), (700, 220, 80), (1300, 140, 70)):
        d.ellipse((x - r * 2, y - r, x + r * 2, y + r), fill=rgba("#FFF6E0"), outline=rgba("#E8C99A"),
                  width=4)
    save_png(cl, I + "/tankClouds.png")
    mt = canvas(2200, 700)
    d = ImageDraw.Draw(mt)
    for (x, hh) in ((0, 500), (500, 620), (1100, 450), (1600, 580)):
        d.polygon([(x, 700), (x + 350, 700 - hh), (x + 700, 700)], fill=rgba("#B07A5A"),
                  outline=rgba("#6B3F23"))
    save_png(mt, I + "/tankMountains.png")
    save_png(skyline(2000, 600, "#A0673F", 22, windows="#6B3F23", min_h=0.25, max_h=0.7),
             I + "/tankBuildings.png")
    save_png(skyline(2000, 600, "#8A5A3A", 23, min_h=0.1, max_h=0.45, step=(80, 220)),
             I + "/tankRuins.png")
    smoke = []
    for k in range(5):
        img = canvas(500, 700)
        d = ImageDraw.Draw(img)
        for j in range(5):
            r = 70 + 10 * ((j + k) % 3)
            y = 600 - j * 120
            d.ellipse((200 - r + 10 * math.sin(j + k), y - r, 200 + r, y + r),
                      fill=rgba("#D8CFC0", 170), outline=rgba("#A89F90", 170), width=3)
        smoke.append(img)
    write_atlas(I + "/smokeLeft.png", [("SmokeBlurLeft", smoke)])
    write_atlas(I + "/smokeRight.png", [("SmokeRight", [s.transpose(0) for s in smoke])])
    tw = canvas(300, 700)
    d = ImageDraw.Draw(tw)
    d.rectangle((40, 120, 260, 260), fill=rgba("#8A5A3A"), outline=rgba("#000000"), width=6)
    d.polygon([(20, 120), (150, 30), (280, 120)], fill=rgba("#6B3F23"), outline=rgba("#000000"))
    for x in (70, 230):
        d.line((x, 260, x - 30, 700), fill=rgba("#6B3F23"), width=16)
    write_atlas(I + "/tankWatchtower.png", [("watchtower gradient color", bob_frames(tw, 4, 2))])
    tank = canvas(700, 340)
    d = ImageDraw.Draw(tank)
    d.rounded_rectangle((40, 160, 660, 300), radius=40, fill=rgba("#6B8F4E"), outline=rgba("#000000"),
                        width=8)
    d.rounded_rectangle((200, 70, 480, 170), radius=30, fill=rgba("#5A7A40"), outline=rgba("#000000"),
                        width=8)
    d.rectangle((470, 100, 690, 130), fill=rgba("#5A7A40"), outline=rgba("#000000"), width=6)
    for x in range(90, 640, 90):
        d.ellipse((x - 32, 250, x + 32, 314), fill=rgba("#333333"), outline=rgba("#000000"), width=5)
    write_atlas(I + "/tankRolling.png", [("BG tank w lighting", bob_frames(tank, 4, 3))])
    # The ground's upper part stays clear, so the far layers and the rolling tank show above it.
    ground = canvas(2800, 900)
    ground.alpha_composite(band(2800, 540, "#C9A46A", top_line="#A0673F", dots="#B08A50", seed=24), (0, 360))
    save_png(ground, I + "/tankGround.png")
    fg_layers = [("tank0", "fg", "#3FA7D6"), ("tank1", "fg", "#E0457B"), ("tank2", "foreground", "#FFB020"),
            ("tank3", "fg", "#12FA05"), ("tank4", "fg", "#6B46C1"), ("tank5", "fg", "#F6AD55")]
    for name, prefix, col in fg_layers:
        lk = dict(looks["BF"])
        lk.update({"body": col, "label": "", "mic": False, "cap": "#6B8F4E"})
        write_atlas(I + "/%s.png" % name, [(prefix, crowd_frames(3, 600, 420, [lk, lk], 4))])
    sold = dict(looks["BF"])
    sold.update({"body": "#6B8F4E", "cap": "#5A7A40", "label": "", "mic": False})
    import characters as ch
    run = [ch.figure(300, 330, sold, {"lean": (10, 0), "arms": (-60 + 30 * (k % 2), 60 - 30 * (k % 2)),
                                      "bob": 4 * (k % 2)}, 1.0) for k in range(6)]
    shot1 = [ch.figure(300, 330, sold, {"lean": (-10 * k, 5 * k), "eyes": "x", "mouth": "o",
                                        "alpha": 1 - 0.15 * k}, 1.0) for k in range(5)]
    shot2 = [ch.figure(300, 330, sold, {"lean": (10 * k, 5 * k), "eyes": "x", "mouth": "o",
                                        "alpha": 1 - 0.15 * k}, 1.0) for k in range(5)]
    write_atlas(I + "/tankmanKilled1.png", [("tankman running", run), ("Dorvin Shot 1", shot1),
                                            ("Dorvin Shot 2", shot2)])


def stage_files(A, write_json):
    common = {"directory": "", "defaultZoom": 0.9, "isPixelStage": False, "boyfriend": [770, 100],
              "girlfriend": [400, 130], "opponent": [100, 100], "hide_girlfriend": False,
              "camera_boyfriend": [0, 0], "camera_opponent": [0, 0], "camera_girlfriend": [0, 0],
              "camera_speed": 1}
    # Framing (tests/game/StageFramingTest.cpp): with the camera on a singer, that singer is
    # wholly on the screen and the girlfriend's head is too. The opponent aim sits 100 above a
    # singer's middle, so tall opponents take a lower aim (camera_opponent y).
    over = {
        "stage": {"camera_opponent": [0, 50]},
        "spooky": {"defaultZoom": 1.0, "camera_opponent": [60, 50]},
        "philly": {"defaultZoom": 1.0},
        "limo": {"defaultZoom": 0.9, "boyfriend": [1030, -120], "girlfriend": [400, 130]},
        "mall": {"defaultZoom": 0.8, "boyfriend": [970, 100], "camera_opponent": [60, 0]},
        "mallEvil": {"defaultZoom": 0.95, "boyfriend": [1090, 100], "opponent": [100, 20],
                     "camera_opponent": [0, 50]},
        # the pixel singers stand on the street (its top edge is at y 708)
        "school": {"defaultZoom": 1.05, "isPixelStage": True, "boyfriend": [970, 497],
                   "girlfriend": [580, 468], "opponent": [100, 134]},
        "schoolEvil": {"defaultZoom": 1.05, "isPixelStage": True, "boyfriend": [970, 497],
                       "girlfriend": [580, 468], "opponent": [100, 230]},
        "tank": {"defaultZoom": 0.9, "boyfriend": [810, 100], "girlfriend": [200, 105],
                 "opponent": [20, 100]},
        "stageGrumb": {"defaultZoom": 0.85, "boyfriend": [1270, 100], "girlfriend": [900, 200],
                       "opponent": [600, 100], "camera_boyfriend": [0, 115],
                       "camera_opponent": [0, 115], "camera_girlfriend": [0, 115]},
        "stageWho": {"defaultZoom": 0.9},
    }
    for name, o in over.items():
        data = dict(common)
        data.update(o)
        write_json("%s/stages/%s.json" % (A, name), data)


def pixel_dialogue(I, looks):
    """The pixel week's dialogue box, portraits and pointer (drawn small, shown at 5.4x).

    The box and the portraits are screen-sized canvases (210 wide: 1134 px on screen): the
    box body sits low, under the text the game types at y 500, and the portraits stand above
    it, the left speaker left of the middle and the right one (placed at x 0) to the right."""
    import characters as ch
    P = I + "/weeb/pixelUI"

    def box(w, h, fill, edge, grow):
        img = canvas(w, h)
        d = ImageDraw.Draw(img)
        bw, bh = int(w * 0.85 * grow), int(h * 0.36 * grow)
        x0, y0 = (w - bw) // 2, h - bh - 4
        d.rectangle((x0, y0, x0 + bw - 1, y0 + bh - 1), fill=rgba(fill), outline=rgba(edge))
        d.rectangle((x0 + 2, y0 + 2, x0 + bw - 3, y0 + bh - 3), outline=rgba(shade(edge, 1.4)))
        return img

    for key, prefix, fill, edge, n in (("dialogueBox-pixel", "Text Box Appear", "#FFF6E0", "#3F2021", 5),
                                       ("dialogueBox-senpaiMad", "SENPAI ANGRY IMPACT SPEECH",
                                        "#FFE0E0", "#8A1020", 5),
                                       ("dialogueBox-evil", "Spirit Textbox spawn", "#2B0A12",
                                        "#FF2040", 12)):
        frames = [box(210, 128, fill, edge, min(1.0, 0.3 + 0.7 * k / (n - 1))) for k in range(n)]
        a = Atlas()
        a.add(prefix, frames, trim=False)
        a.add(prefix + " instance 1", frames, trim=False)
        a.write("%s/%s.png" % (P, key))
    hand = canvas(12, 10)
    d = ImageDraw.Draw(hand)
    d.polygon([(1, 1), (10, 5), (1, 9)], fill=rgba("#3F2021"))
    save_png(hand, P + "/hand_textbox.png")
    face = canvas(40, 40)
    d = ImageDraw.Draw(face)
    d.ellipse((4, 4, 36, 36), fill=rgba("#B3123E"), outline=rgba("#000000"))
    d.rectangle((12, 15, 16, 19), fill=rgba("#FFFFFF"))
    d.rectangle((24, 15, 28, 19), fill=rgba("#FFFFFF"))
    save_png(face, I + "/weeb/spiritFaceForward.png")
    senpai = dict(looks["DAD"])
    senpai.update({"body": "#F7A8C8", "label": "", "horns": None, "hair": "#FFB020"})
    for key, prefix, look, left in (("senpaiPortrait", "Senpai Portrait Enter", senpai, 14),
                                    ("bfPortrait", "Boyfriend portrait enter", looks["BF"], 104)):
        frames = []
        for k in range(4):
            f = ch.figure(400, 520, look, {"bob": 8 - 2 * k}, 1.0).crop((0, 0, 400, 300))
            f = ch.pixelate(f.resize((96, 72)))
            frame = canvas(210, 80)
            frame.alpha_composite(f, (left + (3 - k) * 3 * (1 if left < 50 else -1), 8))
            frames.append(frame)
        a = Atlas()
        a.add(prefix, frames, trim=False)
        a.write("%s/weeb/%s.png" % (I, key))


def stage_spotlight(I):
    """The spotlight and smoke of the "Dadbattle Spotlight" event."""
    sp = canvas(800, 1400)
    d = ImageDraw.Draw(sp)
    for k in range(10, 0, -1):
        w = 40 * k
        d.polygon([(400 - w * 0.2, 0), (400 + w * 0.2, 0), (400 + w, 1400), (400 - w, 1400)],
                  fill=rgba("#FFF6C8", 14))
    save_png(sp, I + "/spotlight.png")
    sm = canvas(1200, 400)
    d = ImageDraw.Draw(sm)
    rng = np.random.RandomState(25)
    for _ in range(26):
        x, y, r = rng.randint(60, 1140), rng.randint(120, 330), rng.randint(50, 110)
        d.ellipse((x - r * 1.4, y - r, x + r * 1.4, y + r), fill=rgba("#E8E4F0", 90))
    save_png(sm, I + "/smoke.png")
