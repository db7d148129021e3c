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
