"""Front-end pictures: studio logo, main menu layers, bitmap-font alphabet, title screen,
story menu pieces and the loading picture."""
import math
from PIL import Image, ImageDraw
from draw import (Atlas, canvas, rgba, shade, save_png, text_center, label_image, panel, font,
                  draw_arrow)
import hud

W, H = 1280, 720


def studio_logo(path):
    img = canvas(900, 720)
    d = ImageDraw.Draw(img)
    cx, cy = 450, 330
    d.ellipse((cx - 170, cy - 170, cx + 170, cy + 170), fill=rgba("#FF8A3D"),
              outline=rgba("#1A1A2E"), width=12)
    # a fox-like mark: two ears and a face made of triangles
    d.polygon([(cx - 120, cy - 60), (cx - 70, cy - 150), (cx - 30, cy - 70)], fill=rgba("#FFFFFF"),
              outline=rgba("#1A1A2E"))
    d.polygon([(cx + 120, cy - 60), (cx + 70, cy - 150), (cx + 30, cy - 70)], fill=rgba("#FFFFFF"),
              outline=rgba("#1A1A2E"))
    d.polygon([(cx - 130, cy - 40), (cx + 130, cy - 40), (cx, cy + 120)], fill=rgba("#FFFFFF"),
              outline=rgba("#1A1A2E"), width=8)
    d.ellipse((cx - 60, cy - 20, cx - 30, cy + 10), fill=rgba("#1A1A2E"))
    d.ellipse((cx + 30, cy - 20, cx + 60, cy + 10), fill=rgba("#1A1A2E"))
    d.ellipse((cx - 14, cy + 70, cx + 14, cy + 95), fill=rgba("#1A1A2E"))
    text_center(d, (cx, 590), "MARBLEFOX STUDIOS", 64, fill="#1A1A2E", outline="#FFFFFF", stroke=4)
    save_png(img, path)


MENU_TOP, MENU_STEP, MENU_LEFT, MENU_RIGHT, MENU_H, MENU_GLOW = 267, 77, 70, 550, 58, 9


def menu_cover(y):
    """The area an entry picture covers: its button and the glow around it."""
    return (MENU_LEFT - MENU_GLOW - 4, y - MENU_GLOW, MENU_RIGHT + MENU_GLOW + 4,
            y + MENU_H + MENU_GLOW)


def hsv_tone(col, sat, val):
    """The colour with its HSV saturation and value scaled (value capped at 1)."""
    import colorsys
    r, g, b = rgba(col)[:3]
    h, s, v = colorsys.rgb_to_hsv(r / 255.0, g / 255.0, b / 255.0)
    r, g, b = colorsys.hsv_to_rgb(h, min(1.0, s * sat), min(1.0, v * val))
    return (int(round(r * 255)), int(round(g * 255)), int(round(b * 255)), 255)


def calm_button(im, y, text, col):
    d = ImageDraw.Draw(im)
    d.rounded_rectangle((MENU_LEFT, y, MENU_RIGHT, y + MENU_H), radius=22,
                        fill=hsv_tone(col, 0.55, 0.6), outline=rgba("#1A1A2E"), width=5)
    d.rounded_rectangle((MENU_LEFT + 8, y + 7, MENU_RIGHT - 8, y + MENU_H // 2), radius=14,
                        fill=hsv_tone(col, 0.5, 0.68))
    text_center(d, ((MENU_LEFT + MENU_RIGHT) // 2, y + MENU_H // 2 + 1), text, 38,
                fill="#B4AECB", outline="#1A1A2E", stroke=4)


def lit_button(bg, y, text, col):
    """The selected look, drawn into the background: a warm glow, a light rim and a bright
    face with white lettering."""
    from PIL import ImageFilter
    glow = canvas(W, H)
    d = ImageDraw.Draw(glow)
    d.rounded_rectangle((MENU_LEFT - 7, y - 7, MENU_RIGHT + 7, y + MENU_H + 7), radius=29,
                        fill=rgba("#FFF6B0"))
    glow = glow.filter(ImageFilter.GaussianBlur(2.5))
    x0, y0, x1, y1 = menu_cover(y)
    mask = canvas(W, H)
    ImageDraw.Draw(mask).rectangle((x0, y0, x1 - 1, y1 - 1), fill=rgba("#FFFFFF"))
    bg.alpha_composite(Image.composite(glow, canvas(W, H), mask.getchannel("A")))
    d = ImageDraw.Draw(bg)
    d.rounded_rectangle((MENU_LEFT, y, MENU_RIGHT, y + MENU_H), radius=22,
                        fill=hsv_tone(col, 1.3, 1.6), outline=rgba("#FFFFFF"), width=5)
    d.rounded_rectangle((MENU_LEFT + 8, y + 7, MENU_RIGHT - 8, y + MENU_H // 2), radius=14,
                        fill=hsv_tone(col, 0.6, 1.8))
    text_center(d, ((MENU_LEFT + MENU_RIGHT) // 2, y + MENU_H // 2 + 1), text, 38,
                fill="#FFFFFF", outline="#1A1A2E", stroke=4)


def menu_pictures(images):
    bg = canvas(W, H, "#2D1B69")
    d = ImageDraw.Draw(bg)
    for i in range(0, W + H, 80):
        d.line((i, 0, i - H, H), fill=rgba("#3A2485"), width=30)
    for i in range(12):
        x, y = (i * 137) % W, (i * 211) % H
        d.ellipse((x - 6, y - 6, x + 6, y + 6), fill=rgba("#FFE14D", 160))
    entries = [("gameplay", "QUICK START", "#FFB020"), ("freeplay", "FREEPLAY", "#3FA7D6"),
               ("options", "OPTIONS", "#6B46C1"), ("twitter", "SOCIAL", "#00ACEE"),
               ("credits", "CREDITS", "#E0457B")]
    # The menu shows the selected entry at alpha 0.55 and the others opaque. Each entry picture
    # is a calm button on an opaque copy of the background around it; the background itself
    # holds the lit version of every button under that copy. An opaque (idle) entry hides the
    # lit button; the see-through selected one lets it shine through, glow and all.
    plain = bg.copy()
    for i, (key, text, col) in enumerate(entries):
        y = MENU_TOP + i * MENU_STEP
        lit_button(bg, y, text, col)
        im = canvas(W, H)
        im.paste(plain.crop(menu_cover(y)), menu_cover(y)[:2])
        calm_button(im, y, text, col)
        save_png(im, images + "/mainmenu/menu_%s.png" % key)
    save_png(bg, images + "/mainmenu/BG.png")
    logo = canvas(W, H)
    d = ImageDraw.Draw(logo)
    d.rounded_rectangle((40, 30, 620, 250), radius=40, fill=rgba("#FF4F8B"), outline=rgba("#1A1A2E"),
                        width=10)
    text_center(d, (330, 105), "GRUMB FACE", 72, fill="#FFFFFF", outline="#1A1A2E", stroke=6)
    text_center(d, (330, 190), "JIVVIN'", 84, fill="#FFE14D", outline="#1A1A2E", stroke=6)
    save_png(logo, images + "/mainmenu/logoMenu.png")
    sp = canvas(W, H)
    d = ImageDraw.Draw(sp)
    d.rounded_rectangle((860, 250, 1200, 690), radius=30, fill=rgba("#3B3B4F"),
                        outline=rgba("#1A1A2E"), width=10)
    for cy, r in ((360, 80), (560, 110)):
        d.ellipse((1030 - r, cy - r, 1030 + r, cy + r), fill=rgba("#1E1E28"),
                  outline=rgba("#9EA0B8"), width=10)
        d.ellipse((1030 - r // 3, cy - r // 3, 1030 + r // 3, cy + r // 3), fill=rgba("#9EA0B8"))
    save_png(sp, images + "/mainmenu/speaker.png")
    pg = canvas(W, H)
    d = ImageDraw.Draw(pg)
    d.rounded_rectangle((860, 60, 1200, 200), radius=30, fill=rgba("#12FA05"),
                        outline=rgba("#1A1A2E"), width=8)
    text_center(d, (1030, 130), "PLAY!", 70, fill="#FFFFFF", outline="#1A1A2E", stroke=6)
    save_png(pg, images + "/mainmenu/play_game.png")


def alphabet(path):
    """The bitmap font; drawn by lettering.py."""
    import lettering
    lettering.make(path)


def title_screen(images, assets):
    a = Atlas()
    frames = []
    for k in range(6):
        s = 1.0 + 0.06 * max(0, 3 - k) / 3
        im = canvas(700, 420)
        d = ImageDraw.Draw(im)
        w, h = 560 * s, 300 * s
        d.rounded_rectangle((350 - w / 2, 210 - h / 2, 350 + w / 2, 210 + h / 2), radius=50,
                            fill=rgba("#FF4F8B"), outline=rgba("#1A1A2E"), width=12)
        text_center(d, (350, 160), "GRUMB FACE", int(78 * s), fill="#FFFFFF", outline="#1A1A2E",
                    stroke=7)
        text_center(d, (350, 265), "JIVVIN'", int(92 * s), fill="#FFE14D", outline="#1A1A2E",
                    stroke=7)
        frames.append(im)
    a.add("logo bumpin", frames)
    a.write(images + "/logoBumpin.png")
    # dancing figure: 31 frames of a left/right sway
    import characters as ch
    from looks import GF
    a = Atlas()
    frames = []
    for i in range(31):
        side = -1 if (i < 15 or i == 30) else 1
        ph = (i % 15) / 15.0
        bob = 8 * math.sin(ph * math.pi)
        frames.append(ch.figure(330, 420, GF, {"bob": bob, "lean": (6 * side, 0),
                                               "arms": (-40 if side < 0 else -10,
                                                        10 if side < 0 else 40)}, 1.0))
    a.add("gfDance", frames, trim=True)
    a.write(images + "/gfDanceTitle.png")
    a = Atlas()
    idle = []
    for k in range(6):
        im = canvas(720, 110)
        d = ImageDraw.Draw(im)
        text_center(d, (360, 55), "PRESS ENTER TO BEGIN", 50,
                    fill=shade("#FFFFFF", 1.0) if k % 3 else "#FFE14D", outline="#1A1A2E", stroke=6)
        idle.append(im)
    a.add("ENTER IDLE", idle)
    pressed = []
    for k in range(4):
        im = canvas(720, 110)
        d = ImageDraw.Draw(im)
        text_center(d, (360, 55), "PRESS ENTER TO BEGIN", 50,
                    fill="#FFFFFF" if k % 2 else "#00FFFF", outline="#1A1A2E", stroke=6)
        pressed.append(im)
    a.add("ENTER PRESSED", pressed)
    im = canvas(720, 110)
    d = ImageDraw.Draw(im)
    text_center(d, (360, 55), "PRESS ENTER TO BEGIN", 50, fill="#FFFFFF", outline="#1A1A2E",
                stroke=6)
    a.add("ENTER FREEZE", [im])
    a.add("Press Enter to Begin", [im])
    a.write(images + "/titleEnter.png")


def portal_logo(path):
    """The made-up game portal of the title intro ("Pixel Porch")."""
    img = canvas(460, 300)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((20, 20, 440, 280), radius=36, fill=rgba("#2EC4B6"), outline=rgba("#1A1A2E"),
                        width=10)
    d.polygon([(230, 46), (120, 120), (340, 120)], fill=rgba("#FFE14D"), outline=rgba("#1A1A2E"))
    text_center(d, (230, 170), "PIXEL", 64, fill="#FFFFFF", outline="#1A1A2E", stroke=6)
    text_center(d, (230, 232), "PORCH", 64, fill="#FFFFFF", outline="#1A1A2E", stroke=6)
    save_png(img, path)


def loading_picture(path):
    img = canvas(1280, 720, "#FFCAD7")
    d = ImageDraw.Draw(img)
    text_center(d, (640, 360), "LOADING...", 110, fill="#FFFFFF", outline="#1A1A2E", stroke=9)
    save_png(img, path)


def story_menu(images):
    a = Atlas()
    lock = canvas(70, 90)
    d = ImageDraw.Draw(lock)
    d.arc((12, 4, 58, 56), 180, 360, fill=rgba("#1A1A2E"), width=10)
    d.rounded_rectangle((6, 36, 64, 86), radius=8, fill=rgba("#FFB020"), outline=rgba("#1A1A2E"),
                        width=5)
    a.add("lock", [lock])
    for side, lane in (("left", 0), ("right", 3)):
        for pname, f in (("arrow " + side, "#FFFFFF"), ("arrow push " + side, "#FFE14D")):
            im = canvas(60, 80)
            d = ImageDraw.Draw(im)
            draw_arrow(d, 30, 40, 56, lane, f, width=5)
            a.add(pname, [im])
    a.write(images + "/campaign_menu_UI_assets.png")
    # the difficulty picture sits between the arrows: 308 pixels at most
    for dn, col in (("easy", "#12FA05"), ("normal", "#FFE14D"), ("hard", "#F9393F")):
        save_png(fit_label(dn.upper(), 64, 300, fill=col, outline="#1A1A2E", pad=8, stroke=6),
                 images + "/menudifficulties/%s.png" % dn)
    save_png(label_image("TRACKS", 44, fill="#E55777", outline="#1A1A2E", pad=4, stroke=4),
             images + "/Menu_Tracks.png")
    bg = canvas(1280, 386, "#F9CF51")  # the story menu's band: y 56 to 442
    d = ImageDraw.Draw(bg)
    d.rectangle((0, 300, 1280, 386), fill=rgba("#E8B43A"))
    save_png(bg, images + "/menubackgrounds/menu_stage.png")
    for key, text in (("tutorial", "TUTORIAL"), ("week1", "WEEK 1")):
        save_png(week_title(text), images + "/storymenu/%s.png" % key)


def fit_label(text, size, max_w, **kw):
    """A label at the given size, or smaller until it is at most max_w wide."""
    img = label_image(text, size, **kw)
    while img.size[0] > max_w and size > 8:
        size -= 2
        img = label_image(text, size, **kw)
    return img


def week_title(text):
    """A week's title in the story menu. The difficulty arrows stand right of the first title
    (its width + 10, then 376 further, 60 wide), so a title is 370 pixels wide at most."""
    return fit_label(text, 72, 370, fill="#FFFFFF", outline="#1A1A2E", pad=6, stroke=6)


# The story menu puts its three characters at x 170, 490 and 810, y 70, each scaled about the
# middle of its frame. Every menu character stands on the same floor line of the yellow band
# (MENU_FLOOR), is no taller than MENU_TALLEST, and is centred on its slot (x + 150).
MENU_FLOOR, MENU_TALLEST, MENU_SLOT_Y, MENU_SLOT_HALF = 418, 330, 70, 150


def menu_characters(images, looks):
    import characters as ch
    import json
    import os
    for name, look, size, image, idle_prefix in looks:
        # a character whose file names one prefix for both plays no confirm animation
        image = image or "Menu_" + name
        idle_prefix = idle_prefix or name.upper() + " menu idle"
        confirm_prefix = idle_prefix if image == "Menu_Dad" else name.upper() + " menu confirm"
        # drawn on a taller canvas, so no head or raised arm is cut off, then all frames are
        # cut to the box that holds every one of them
        fw, fh = size[0], size[1] + 140
        idle = [ch.figure(fw, fh, look, p, 1.0) for p in ch.idle_poses(4)]
        conf = []
        if confirm_prefix != idle_prefix:
            conf = [ch.figure(fw, fh, look, {"arms": (-150, 150), "mouth": "grin",
                                             "fx": "sparkle", "bob": b}, 1.0)
                    for b in (-4, -8, -4)]
        boxes = [f.getbbox() for f in idle + conf]
        top = max(0, min(b[1] for b in boxes) - 6)
        idle_top = min(f.getbbox()[1] for f in idle)
        idle = [f.crop((0, top, fw, fh)) for f in idle]
        conf = [f.crop((0, top, fw, fh)) for f in conf]
        a = Atlas()
        a.add(idle_prefix, idle, trim=False)
        if conf:
            a.add(confirm_prefix, conf, trim=False)
        a.write(images + "/menucharacters/%s.png" % image)
        h = fh - top
        feet = fh - 8 - top  # the figure's ground line in the cut frame
        scale = min(0.7, MENU_TALLEST / float(feet - (idle_top - top)))
        scale = math.floor(scale * 100) / 100.0
        # drawn top = slot y - offset y + h (1 - scale) / 2; the feet go to the floor line
        oy = MENU_SLOT_Y + h * (1 - scale) / 2 + scale * feet - MENU_FLOOR
        ox = (fw - 2 * MENU_SLOT_HALF) / 2.0
        data = {"image": image, "scale": scale, "position": [int(round(ox)), int(round(oy))],
                "idle_anim": idle_prefix, "confirm_anim": confirm_prefix, "flipX": False}
        p = images + "/menucharacters/%s.json" % name
        os.makedirs(os.path.dirname(p), exist_ok=True)
        with open(p, "w", encoding="utf-8", newline="\n") as f:
            f.write(json.dumps(data, indent="\t") + "\n")


# The play state shows the card at 0.55 about its middle, stopped with its left 423 px past the
# screen's left edge: a tab that comes in from the edge, lettered in the part that shows.
CARD_SHOWN = 423


def song_card(path, title, color):
    img = canvas(900, 160)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((-60, 4, 895, 155), radius=30, fill=rgba(color, 230),
                        outline=rgba("#1A1A2E"), width=8)
    cx, room = (CARD_SHOWN + 895) // 2, 895 - CARD_SHOWN - 40
    size = 60
    while size > 24 and font(size).getbbox(title.upper(), stroke_width=6)[2] > room:
        size -= 2
    text_center(d, (cx, 58), title.upper(), size, fill="#FFFFFF", outline="#1A1A2E", stroke=6)
    text_center(d, (cx, 122), "original song", 30, fill="#1A1A2E", outline="#FFFFFF", stroke=2)
    save_png(img, path)


ACHIEVEMENTS = [("solvik_night_play", "#6B46C1"), ("week1_nomiss", "#6B46C1"),
                ("week2_nomiss", "#2B6CB0"), ("week3_nomiss", "#F6AD55"),
                ("week4_nomiss", "#FF7EB6"), ("week5_nomiss", "#E53E3E"),
                ("week6_nomiss", "#F7A8C8"), ("week7_nomiss", "#6B8F4E"), ("ur_bad", "#718096"),
                ("ur_good", "#FFE14D"), ("roadkill_enthusiast", "#C81E3C"),
                ("oversinging", "#00ACEE"), ("hype", "#12FA05"), ("two_keys", "#3FA7D6"),
                ("toastie", "#B07A5A"), ("debugger", "#1A1A2E")]


def achievements(images):
    for i, (name, col) in enumerate(ACHIEVEMENTS):
        img = canvas(150, 150)
        d = ImageDraw.Draw(img)
        d.rounded_rectangle((4, 4, 146, 146), radius=26, fill=rgba(col), outline=rgba("#000000"),
                            width=6)
        d.ellipse((35, 22, 115, 102), fill=rgba("#FFE14D"), outline=rgba("#000000"), width=5)
        text_center(d, (75, 62), str(i + 1), 40, fill="#1A1A2E", outline="#FFFFFF", stroke=2)
        text_center(d, (75, 124), name.split("_")[0][:8].upper(), 20, fill="#FFFFFF",
                    outline="#000000", stroke=2)
        save_png(img, images + "/achievements/%s.png" % name)
    img = canvas(150, 150)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((4, 4, 146, 146), radius=26, fill=rgba("#4A5568"), outline=rgba("#000000"),
                        width=6)
    text_center(d, (75, 75), "?", 90, fill="#A0AEC0", outline="#000000", stroke=4)
    save_png(img, images + "/achievements/lockedachievement.png")


def checkbox(images):
    def box(fill_frac, checked, s=1.0):
        img = canvas(150, 150)
        d = ImageDraw.Draw(img)
        w = 100 * s
        d.rounded_rectangle((75 - w / 2, 75 - w / 2, 75 + w / 2, 75 + w / 2), radius=18,
                            fill=rgba("#FFFFFF"), outline=rgba("#1A1A2E"), width=8)
        if fill_frac > 0:
            k = fill_frac
            pts = [(45, 78), (45 + 22 * min(1, k * 2), 78 + 24 * min(1, k * 2))]
            if k > 0.5:
                pts.append((67 + 45 * (k - 0.5) * 2, 102 - 70 * (k - 0.5) * 2))
            d.line(pts, fill=rgba("#12B020"), width=14, joint="curve")
        return img
    a = Atlas()
    a.add("checkbox", [box(0, False)])
    a.add("checkbox anim", [box(k / 6.0, True, 1 + 0.05 * (k % 2)) for k in range(1, 7)])
    a.add("checkbox anim reverse", [box(1 - k / 6.0, False) for k in range(0, 6)])
    a.add("checkbox finish", [box(1, True)])
    a.write(images + "/checkboxanim.png")


def menu_desat(path):
    img = canvas(1280, 720, "#E2E2E2")
    d = ImageDraw.Draw(img)
    for i in range(0, 1280 + 720, 90):
        d.line((i, 0, i - 720, 720), fill=rgba("#CFCFCF"), width=34)
    save_png(img, path)


def speech_bubble(images):
    def bubble(w, h, angry=False, center=False, grow=1.0):
        img = canvas(1240, 400)
        d = ImageDraw.Draw(img)
        bw, bh = w * grow, h * grow
        x0, y0 = (1240 - bw) / 2, 60 + (h - bh) / 2
        # The tail points up at the speaker: the bubble as drawn serves a speaker on the right
        # (one on the left gets it mirrored), the middle one a speaker in the centre. It is
        # drawn outlined first, then the bubble, then its fill again over the bubble's edge.
        tx = 620 + ((0 if center else 300) * grow)
        lean = 0 if center else 10
        tail = [(tx - 40 * grow, y0 + 14), (tx + 40 * grow, y0 + 14), (tx + lean, y0 - 60 * grow)]
        d.polygon(tail, fill=rgba("#FFFFFF"), outline=rgba("#000000"), width=8)
        if angry:
            pts = []
            for k in range(28):
                ang = 2 * math.pi * k / 28
                r = 1.0 if k % 2 else 0.88
                pts.append((620 + math.cos(ang) * bw / 2 * r, 60 + h / 2 + math.sin(ang) * bh / 2 * r))
            d.polygon(pts, fill=rgba("#FFFFFF"), outline=rgba("#000000"))
        else:
            d.rounded_rectangle((x0, y0, x0 + bw, y0 + bh), radius=60, fill=rgba("#FFFFFF"),
                                outline=rgba("#000000"), width=8)
        inner = [(tx - 34 * grow, y0 + 16), (tx + 34 * grow, y0 + 16),
                 (tx + lean, y0 - 60 * grow + 12)]
        d.polygon(inner, fill=rgba("#FFFFFF"))
        return img
    a = Atlas()
    a.add("speech bubble normal", [bubble(1160, 300)] * 2)
    a.add("Speech Bubble Normal Open", [bubble(1160, 300, grow=g) for g in (0.3, 0.6, 0.9)])
    a.add("AHH speech bubble", [bubble(1160, 300, angry=True)] * 2)
    a.add("speech bubble loud open", [bubble(1160, 300, angry=True, grow=g) for g in (0.3, 0.6, 0.9)])
    a.add("speech bubble middle", [bubble(1160, 300, center=True)] * 2)
    a.add("Speech Bubble Middle Open", [bubble(1160, 300, center=True, grow=g)
                                        for g in (0.3, 0.6, 0.9)])
    a.add("AHH Speech Bubble middle", [bubble(1160, 300, angry=True, center=True)] * 2)
    a.add("speech bubble Middle loud open", [bubble(1160, 300, angry=True, center=True, grow=g)
                                             for g in (0.3, 0.6, 0.9)])
    a.write(images + "/speech_bubble.png")


def portraits(images, looks):
    import characters as ch
    import json
    import os
    # 100 px down: the busts' cut edge stands behind the speech bubble
    for name, look, pos, side in (("bf", looks["BF"], [0, 100], "right"),
                                  ("gf", looks["GF"], [0, 100], "center"),
                                  ("dad", looks["DAD"], [0, 100], "left")):
        lk = dict(look)
        lk["speaker"] = False
        a = Atlas()
        anims = []
        for expr, pose in (("talk", {"mouth": "open"}), ("happy", {"mouth": "grin"}),
                           ("sad", {"mouth": "sad", "eyes": "closed"})):
            talk = [ch.bust(400, lk, dict(pose, bob=b)) for b in (0, 4)]
            idle = [ch.bust(400, lk, dict(pose, mouth="smile" if expr != "sad" else "sad"))]
            a.add("%s %s talk" % (name, expr), talk)
            a.add("%s %s idle" % (name, expr), idle)
            anims.append({"anim": expr, "loop_name": "%s %s talk" % (name, expr),
                          "loop_offsets": [0, 0], "idle_name": "%s %s idle" % (name, expr),
                          "idle_offsets": [0, 0]})
        a.write(images + "/dialogue/%s_portrait.png" % name)
        data = {"animations": anims, "no_antialiasing": False, "image": "%s_portrait" % name,
                "position": pos, "scale": 1, "dialogue_pos": side}
        p = images + "/dialogue/%s.json" % name
        os.makedirs(os.path.dirname(p), exist_ok=True)
        with open(p, "w", encoding="utf-8", newline="\n") as f:
            f.write(json.dumps(data, indent="\t") + "\n")


def event_arrow(path):
    img = canvas(40, 40)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((2, 2, 37, 37), radius=8, fill=rgba("#FFE14D"), outline=rgba("#000000"),
                        width=3)
    text_center(d, (20, 20), "E", 24, fill="#1A1A2E", outline="#FFFFFF", stroke=1)
    save_png(img, path)


CREDIT_ICONS = [("studio", "#FF8A3D", "S"), ("team", "#3FA7D6", "T"), ("engine", "#6B46C1", "E"),
                ("contributor", "#12B020", "C"), ("base", "#E0457B", "B"), ("face", "#A0AEC0", "?")]


def credit_icons(images):
    for name, col, letter in CREDIT_ICONS:
        img = canvas(150, 150)
        d = ImageDraw.Draw(img)
        d.ellipse((6, 6, 144, 144), fill=rgba(col), outline=rgba("#000000"), width=6)
        text_center(d, (75, 75), letter, 80, fill="#FFFFFF", outline="#000000", stroke=5)
        save_png(img, images + "/credits/%s.png" % name)


def chart_quant(path):
    """The chart editor's snap marker: one frame per snap of its table."""
    a = Atlas()
    frames = []
    for i, q in enumerate((4, 8, 12, 16, 20, 24, 32, 48, 64, 96, 192)):
        img = canvas(34, 24)
        d = ImageDraw.Draw(img)
        hue = ["#F9393F", "#3FA7D6", "#C24B99", "#12FA05", "#FFB020", "#6B46C1", "#FFE14D",
               "#00FFFF", "#FF7EB6", "#A0AEC0", "#FFFFFF"][i]
        d.polygon([(0, 2), (26, 2), (33, 12), (26, 21), (0, 21)], fill=rgba(hue),
                  outline=rgba("#000000"))
        text_center(d, (14, 12), str(q), 11, fill="#000000", outline="#FFFFFF", stroke=1)
        frames.append(img)
    a.add("chart_quant", frames)
    a.write(path)
