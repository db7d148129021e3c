"""Play-field and HUD pictures: note skins, splashes, grades, digits, countdown, bars."""
from PIL import ImageDraw
from draw import (Atlas, canvas, draw_arrow, rgba, shade, save_png, text_center, label_image,
                  panel, font)

LANE_COLORS = ["#C24B99", "#00FFFF", "#12FA05", "#F9393F"]
COLOR_WORDS = ["purple", "blue", "green", "red"]
DIR_WORDS = ["LEFT", "DOWN", "UP", "RIGHT"]
HURT_FILL = "#3A1020"

ARROW = 157  # frame size of a scrolling arrow / receptor


def arrow_frame(lane, fill, size=ARROW, glow=None, scale=0.86, outline="#000000"):
    img = canvas(size, size)
    d = ImageDraw.Draw(img)
    if glow:
        for r in range(6, 0, -1):
            d.ellipse((size / 2 - size * 0.07 * r, size / 2 - size * 0.07 * r,
                       size / 2 + size * 0.07 * r, size / 2 + size * 0.07 * r),
                      fill=rgba(glow, 18 * (7 - r)))
    draw_arrow(d, size / 2, size / 2, size * scale, lane, fill, outline=outline,
               width=max(2, size // 16))
    # inner highlight
    draw_arrow(d, size / 2, size / 2 - size * 0.02, size * scale * 0.55, lane,
               shade(fill, 1.35), outline=shade(fill, 0.7), width=max(1, size // 40))
    return img


def hold_piece(lane, fill, w=50, h=44):
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    d.rectangle((6, 0, w - 7, h - 1), fill=rgba(fill))
    d.line((6, 0, 6, h - 1), fill=rgba("#000000"), width=4)
    d.line((w - 7, 0, w - 7, h - 1), fill=rgba("#000000"), width=4)
    d.rectangle((w // 2 - 5, 0, w // 2 + 4, h - 1), fill=shade(fill, 1.3))
    return img


def hold_end(lane, fill, w=50, h=64):
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((6, -20, w - 7, h - 2), radius=20, fill=rgba(fill),
                        outline=rgba("#000000"), width=4)
    d.rectangle((w // 2 - 5, 0, w // 2 + 4, h - 22), fill=shade(fill, 1.3))
    return img


def note_skin(path, hurt=False, receptors=True):
    a = Atlas()
    for lane in range(4):
        col = COLOR_WORDS[lane]
        fill = HURT_FILL if hurt else LANE_COLORS[lane]
        arrow = arrow_frame(lane, fill, outline="#FF2030" if hurt else "#000000")
        if hurt:
            d = ImageDraw.Draw(arrow)
            d.line((50, 50, 107, 107), fill=rgba("#FF3040"), width=10)
            d.line((107, 50, 50, 107), fill=rgba("#FF3040"), width=10)
        a.add(col + "0", [arrow])
        a.add(col + " hold piece", [hold_piece(lane, fill)])
        a.add(col + " hold end", [hold_end(lane, fill)])
        if lane == 0:
            a.add("pruple end hold", [hold_end(lane, fill)])
    if receptors:
        grey = "#87A3AD"
        for lane in range(4):
            a.add("arrow" + DIR_WORDS[lane], [arrow_frame(lane, grey)])
        for lane in range(4):
            word = DIR_WORDS[lane].lower()
            fill = HURT_FILL if hurt else LANE_COLORS[lane]
            a.add(word + " press", [arrow_frame(lane, shade(fill, 0.55), scale=s)
                                    for s in (0.8, 0.78, 0.76, 0.78)])
            a.add(word + " confirm", [arrow_frame(lane, shade(fill, f), size=226, glow="#FFFFFF",
                                                  scale=s)
                                      for f, s in ((1.5, 0.62), (1.3, 0.64), (1.15, 0.62),
                                                   (1.0, 0.6))])
    a.write(path)


def splash_frame(fill, variant, step, size=340):
    img = canvas(size, size)
    d = ImageDraw.Draw(img)
    c = size / 2
    r0 = size * (0.16 + 0.09 * step)
    n = 8 if variant == 1 else 6
    import math
    for k in range(n):
        ang = 2 * math.pi * k / n + (0.3 if variant == 2 else 0)
        rr = r0 * (1.0 + 0.35 * (k % 2))
        x, y = c + math.cos(ang) * rr, c + math.sin(ang) * rr
        blob = size * (0.085 - 0.016 * step)
        if blob <= 2:
            continue
        d.ellipse((x - blob, y - blob, x + blob, y + blob), fill=rgba(fill, 255 - 50 * step),
                  outline=rgba("#FFFFFF", 255 - 50 * step), width=3)
    if step < 2:
        rr = r0 * 0.7
        d.ellipse((c - rr, c - rr, c + rr, c + rr), outline=rgba(shade(fill, 1.4), 200),
                  width=max(2, 10 - 4 * step))
    return img


def splash_skin(path, hurt=False):
    a = Atlas()
    order = [1, 2, 0, 3]
    for v in (1, 2):
        for lane in order:
            fill = "#FF2040" if hurt else LANE_COLORS[lane]
            a.add("note splash %s %d" % (COLOR_WORDS[lane], v),
                  [splash_frame(fill, v, s) for s in range(4)], trim=True)
    a.write(path)


def pixel_note_sheets(base, ends_path, hurt=False):
    cell = 17
    img = canvas(cell * 4, cell * 5)
    d = ImageDraw.Draw(img)
    grey = "#87A3AD"
    for lane in range(4):
        fill = HURT_FILL if hurt else LANE_COLORS[lane]
        rows = [grey, fill, shade(fill, 0.55), shade(fill, 1.5), shade(fill, 1.2)]
        for r, f in enumerate(rows):
            cx, cy = lane * cell + cell / 2, r * cell + cell / 2
            draw_arrow(d, cx - 0.5, cy - 0.5, 15, lane, f, width=1)
    save_png(img, base)
    e = canvas(7 * 4, 6 * 2)
    d = ImageDraw.Draw(e)
    for lane in range(4):
        fill = HURT_FILL if hurt else LANE_COLORS[lane]
        x = lane * 7
        d.rectangle((x + 1, 0, x + 5, 5), fill=rgba(fill))
        d.line((x + 1, 0, x + 1, 5), fill=rgba("#000000"))
        d.line((x + 5, 0, x + 5, 5), fill=rgba("#000000"))
        d.rectangle((x + 1, 6, x + 5, 9), fill=rgba(fill))
        d.line((x + 1, 6, x + 1, 9), fill=rgba("#000000"))
        d.line((x + 5, 6, x + 5, 9), fill=rgba("#000000"))
        d.line((x + 1, 10, x + 5, 10), fill=rgba("#000000"))
    save_png(e, ends_path)


GRADES = [("sick", "SICK!!", "#6CF0FF"), ("good", "GOOD!", "#7CFF6B"), ("bad", "BAD", "#FFB347"),
          ("shit", "SHIT", "#B07A5A")]


def grade_images(images):
    for key, word, col in GRADES:
        img = label_image(word, 96, fill=col, outline="#1A1A2E", pad=10, stroke=9)
        save_png(img, "%s/%s.png" % (images, key))
        save_png(pixel_label(word.rstrip("!"), col), "%s/pixelUI/%s-pixel.png" % (images, key))
    save_png(label_image("COMBO", 80, fill="#FFE14D", outline="#1A1A2E", pad=8, stroke=8),
             images + "/combo.png")
    save_png(pixel_label("COMBO", "#FFE14D"), images + "/pixelUI/combo-pixel.png")
    for n in range(10):
        img = canvas(90, 110)
        d = ImageDraw.Draw(img)
        text_center(d, (45, 55), str(n), 96, fill="#FFFFFF", outline="#1A1A2E", stroke=8)
        save_png(img, "%s/num%d.png" % (images, n))
        save_png(pixel_digit(n), "%s/pixelUI/num%d-pixel.png" % (images, n))


# 3x5 pixel font for the pixel HUD pieces
PIX = {
    "0": "111101101101111", "1": "010110010010111", "2": "111001111100111",
    "3": "111001111001111", "4": "101101111001001", "5": "111100111001111",
    "6": "111100111101111", "7": "111001001001001", "8": "111101111101111",
    "9": "111101111001111", "A": "010101111101101", "B": "110101110101110",
    "C": "011100100100011", "D": "110101101101110", "E": "111100110100111",
    "G": "011100101101011", "H": "101101111101101", "I": "111010010010111",
    "K": "101101110101101", "M": "101111111101101", "O": "010101101101010",
    "R": "110101110101101", "S": "011100010001110", "T": "111010010010010",
    "Y": "101101010010010", "!": "010010010000010", " ": "000000000000000",
    "?": "111001011000010", "P": "110101110100100", "N": "110101101101101",
    "L": "100100100100111", "U": "101101101101111", "W": "101101111111101",
    "F": "111100110100100", "V": "101101101101010",
}


def pixel_text(s, fill, outline="#000000", scale=1):
    w = len(s) * 5 + 1
    img = canvas(w + 2, 8)
    px = img.load()
    fc, oc = rgba(fill), rgba(outline)
    pts = set()
    for i, ch in enumerate(s):
        pat = PIX.get(ch.upper(), PIX["?"])
        for k, bit in enumerate(pat):
            if bit == "1":
                pts.add((2 + i * 5 + k % 3, 1 + k // 3))
    for (x, y) in pts:
        for dx, dy in ((-1, 0), (1, 0), (0, -1), (0, 1)):
            q = (x + dx, y + dy)
            if q not in pts and 0 <= q[0] < img.size[0] and 0 <= q[1] < img.size[1]:
                px[q] = oc
    for p in pts:
        px[p] = fc
    return img


def pixel_label(s, fill):
    return pixel_text(s, fill)


def pixel_digit(n):
    return pixel_text(str(n), "#FFFFFF")


def countdown_images(images):
    for key, word, col in (("ready", "READY?", "#FFD84D"), ("set", "SET...", "#7FE0FF"),
                           ("go", "GO!", "#FF5C8A")):
        img = label_image(word, 130, fill=col, outline="#1A1A2E", pad=12, stroke=11)
        save_png(img, "%s/%s.png" % (images, key))
    for key, word, col in (("ready", "READY", "#FFD84D"), ("set", "SET", "#7FE0FF"),
                           ("date", "GO!", "#FF5C8A")):
        save_png(pixel_text(word, col), "%s/pixelUI/%s-pixel.png" % (images, key))


def bars(images):
    img = canvas(601, 19, "#000000")
    d = ImageDraw.Draw(img)
    d.rectangle((0, 0, 600, 18), outline=rgba("#FFFFFF"), width=2)
    save_png(img, images + "/healthBar.png")
    img = canvas(400, 20, "#000000")
    d = ImageDraw.Draw(img)
    d.rectangle((0, 0, 399, 19), outline=rgba("#FFFFFF"), width=2)
    save_png(img, images + "/timeBar.png")


def face(d, cx, cy, r, fill, losing=False, kind="round", hair=None, label=None):
    """Simple cartoon face used for health icons and menu art."""
    o = rgba("#000000")
    if kind == "square":
        d.rounded_rectangle((cx - r, cy - r, cx + r, cy + r), radius=r // 3, fill=rgba(fill),
                            outline=o, width=5)
    else:
        d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=rgba(fill), outline=o, width=5)
    if hair:
        d.chord((cx - r, cy - r - 6, cx + r, cy + r * 0.4), 180, 360, fill=rgba(hair),
                outline=o, width=5)
    ey = cy - r * 0.12
    for sx in (-1, 1):
        ex = cx + sx * r * 0.36
        if losing:
            k = r * 0.13
            d.line((ex - k, ey - k, ex + k, ey + k), fill=o, width=5)
            d.line((ex - k, ey + k, ex + k, ey - k), fill=o, width=5)
        else:
            d.ellipse((ex - r * 0.11, ey - r * 0.16, ex + r * 0.11, ey + r * 0.16),
                      fill=rgba("#FFFFFF"), outline=o, width=3)
            d.ellipse((ex - r * 0.05, ey - r * 0.06, ex + r * 0.05, ey + r * 0.1), fill=o)
    my = cy + r * 0.42
    if losing:
        d.arc((cx - r * 0.35, my - r * 0.05, cx + r * 0.35, my + r * 0.4), 200, 340, fill=o,
              width=5)
    else:
        d.chord((cx - r * 0.4, my - r * 0.3, cx + r * 0.4, my + r * 0.22), 0, 180,
                fill=rgba("#7A1020"), outline=o, width=4)
    if label:
        text_center(d, (cx, cy + r * 0.98), label, max(12, int(r * 0.32)), fill="#FFFFFF",
                    outline="#000000", stroke=3)


def icon(path, fill, kind="round", hair=None, pixel=False):
    """A health icon: no lettering, since the player's icon is drawn mirrored and the bottom of
    the icon sits over the score line."""
    img = canvas(300, 150)
    d = ImageDraw.Draw(img)
    face(d, 75, 72, 60, fill, False, kind, hair)
    face(d, 225, 72, 60, shade(fill, 0.75), True, kind, hair)
    if pixel:
        img = img.resize((50, 25), resample=0).resize((300, 150), resample=0)
    save_png(img, path)
