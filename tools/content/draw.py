"""Drawing helpers and the Sparrow atlas writer used by the content generator.

Everything is deterministic: no randomness without an explicit seed, no
timestamps, PNGs written without metadata.
"""
import os
from PIL import Image, ImageDraw, ImageFont

FONT_DIR = "/usr/share/fonts/truetype/dejavu"
_font_cache = {}


def font(size, bold=True):
    key = (size, bold)
    if key not in _font_cache:
        name = "DejaVuSans-Bold.ttf" if bold else "DejaVuSans.ttf"
        _font_cache[key] = ImageFont.truetype(os.path.join(FONT_DIR, name), size)
    return _font_cache[key]


def rgba(c, a=255):
    if isinstance(c, str):
        c = c.lstrip("#")
        if len(c) == 8:
            a = int(c[6:8], 16)
        return (int(c[0:2], 16), int(c[2:4], 16), int(c[4:6], 16), a)
    if len(c) == 3:
        return (c[0], c[1], c[2], a)
    return tuple(c)


def shade(c, f):
    c = rgba(c)
    if f >= 1:
        return tuple(min(255, int(v + (255 - v) * (f - 1))) for v in c[:3]) + (c[3],)
    return tuple(int(v * f) for v in c[:3]) + (c[3],)


def canvas(w, h, bg=(0, 0, 0, 0)):
    return Image.new("RGBA", (int(w), int(h)), rgba(bg))


def save_png(img, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.save(path, format="PNG", optimize=True)


def text_center(d, xy, s, size, fill="#ffffff", outline="#000000", stroke=None, bold=True):
    f = font(size, bold)
    if stroke is None:
        stroke = max(1, size // 10)
    d.text(xy, s, font=f, fill=rgba(fill), anchor="mm", stroke_width=stroke,
           stroke_fill=rgba(outline))


def label_image(s, size, fill="#ffffff", outline="#000000", pad=6, stroke=None):
    f = font(size)
    if stroke is None:
        stroke = max(1, size // 10)
    box = f.getbbox(s, stroke_width=stroke)
    w = box[2] - box[0] + pad * 2
    h = box[3] - box[1] + pad * 2
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    d.text((pad - box[0], pad - box[1]), s, font=f, fill=rgba(fill), stroke_width=stroke,
           stroke_fill=rgba(outline))
    return img


def panel(w, h, fill, outline="#000000", radius=None, width=None, label=None, label_size=None,
          label_fill="#ffffff"):
    img = canvas(w, h)
    d = ImageDraw.Draw(img)
    if width is None:
        width = max(2, min(w, h) // 20)
    if radius is None:
        radius = min(w, h) // 6
    d.rounded_rectangle((width // 2, width // 2, w - 1 - width // 2, h - 1 - width // 2),
                        radius=radius, fill=rgba(fill), outline=rgba(outline), width=width)
    if label:
        text_center(d, (w / 2, h / 2), label, label_size or max(8, h // 3), fill=label_fill)
    return img


# Arrow polygon pointing up in a unit box (0..1); rotated for other lanes.
_ARROW_UP = [(0.5, 0.06), (0.94, 0.5), (0.68, 0.5), (0.68, 0.94), (0.32, 0.94), (0.32, 0.5),
             (0.06, 0.5)]
# rotation per lane in quarter turns clockwise from up: left, down, up, right
LANE_TURNS = [3, 2, 0, 1]


def arrow_points(cx, cy, size, lane):
    pts = []
    t = LANE_TURNS[lane]
    for (x, y) in _ARROW_UP:
        u, v = x - 0.5, y - 0.5
        for _ in range(t):
            u, v = -v, u
        pts.append((cx + u * size, cy + v * size))
    return pts


def draw_arrow(d, cx, cy, size, lane, fill, outline="#000000", width=None):
    if width is None:
        width = max(1, int(size / 14))
    pts = arrow_points(cx, cy, size, lane)
    d.polygon(pts, fill=rgba(fill))
    d.line(pts + [pts[0]], fill=rgba(outline), width=width, joint="curve")


class Atlas:
    """Collects named frames and writes one PNG with its Sparrow XML."""

    def __init__(self):
        self.frames = []  # (name, image, trim) in insertion order

    def add(self, prefix, images, trim=False):
        for i, img in enumerate(images):
            self.frames.append(("%s%04d" % (prefix, i), img, trim))

    def add_frame(self, name, img, trim=False):
        self.frames.append((name, img, trim))

    def write(self, png_path, max_width=2048, pad=2):
        placed = []
        x = y = row_h = 0
        sheet_w = 0
        seen = {}  # identical frames share one area of the sheet
        for name, img, trim in self.frames:
            key = (img.size, img.tobytes(), trim)
            if key in seen:
                p = seen[key]
                placed.append((name,) + p[1:])
                continue
            fx = fy = 0
            fw, fh = img.size
            crop = img
            if trim:
                bb = img.getbbox()
                if bb and bb != (0, 0, fw, fh):
                    crop = img.crop(bb)
                    fx, fy = -bb[0], -bb[1]
            w, h = crop.size
            if x + w > max_width and x > 0:
                x = 0
                y += row_h + pad
                row_h = 0
            placed.append((name, crop, x, y, w, h, fx, fy, fw, fh,
                           (fx, fy, fw, fh) != (0, 0, w, h)))
            seen[key] = placed[-1]
            x += w + pad
            row_h = max(row_h, h)
            sheet_w = max(sheet_w, x)
        sheet_h = y + row_h
        sheet = canvas(max(1, sheet_w - pad), max(1, sheet_h))
        for p in placed:
            sheet.paste(p[1], (p[2], p[3]))  # repeated frames paste the same pixels again
        save_png(sheet, png_path)
        base = os.path.basename(png_path)
        lines = ['<?xml version="1.0" encoding="utf-8"?>',
                 '<TextureAtlas imagePath="%s">' % base]
        for (name, _, x, y, w, h, fx, fy, fw, fh, trimmed) in placed:
            esc = (name.replace("&", "&amp;").replace('"', "&quot;").replace("<", "&lt;")
                   .replace(">", "&gt;"))
            if trimmed:
                lines.append('\t<SubTexture name="%s" x="%d" y="%d" width="%d" height="%d" '
                             'frameX="%d" frameY="%d" frameWidth="%d" frameHeight="%d"/>'
                             % (esc, x, y, w, h, fx, fy, fw, fh))
            else:
                lines.append('\t<SubTexture name="%s" x="%d" y="%d" width="%d" height="%d"/>'
                             % (esc, x, y, w, h))
        lines.append("</TextureAtlas>")
        with open(png_path[:-4] + ".xml", "w", encoding="utf-8", newline="\n") as f:
            f.write("\n".join(lines) + "\n")
