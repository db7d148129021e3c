"""The bitmap font "alphabet": a condensed, outlined lettering drawn from DejaVu Sans Bold.

Two styles share one atlas:
- bold: white capitals, digits and symbols with a dark outline and a short drop shadow. The
  game puts a bold glyph's top at the letter's y (after the per-character nudge of the letter
  table), so every bold frame starts at the same distance above the cap line, less its nudge.
- normal: dark upper- and lower-case letters with a thin light outline. The game puts the
  bottom of every normal frame 110 pixels below the letter's y (after its nudge), so every
  normal frame ends at the same distance below the baseline, plus its nudge.
Frames are cut tight around the ink (the game advances the pen by the frame width), so the
letters sit outline to outline.

Everything is drawn four times larger and reduced with premultiplied averaging.
"""
import math
import numpy as np
from PIL import Image, ImageDraw
from draw import Atlas, font, rgba

SS = 4  # supersampling factor

# animation base name -> the character drawn
SYMBOLS = {"&": "&", "(": "(", ")": ")", "*": "*", "+": "+", "-": "-", "<": "<", ">": ">",
           "apostrophe": "'", "quote": '"', "exclamation": "!", "question": "?", "period": ".",
           "start quote": "\u201c", "end quote": "\u201d", ":": ":", ";": ";", "]": "]",
           "^": "^", "comma": ",", "back slash": "\\", "forward slash": "/", "~": "~", "_": "_",
           "#": "#", "$": "$", "%": "%", "@": "@", "[": "[", "|": "|"}

# per-character nudges of the game's letter table, [x, y]; the game moves a letter up by y
NUDGE_BOLD = {"&": 2, "(": 5, ")": 5, "+": -12, "-": -30, "<": 4, ">": 4, "quote": 0,
              "exclamation": 10, "question": 4, "period": -44, "start quote": -5,
              "end quote": -5}
NUDGE_NORMAL = {"*": 28, "+": 7, "-": 16, "apostrophe": 32, "quote": 32, "start quote": 24,
                "end quote": 24, ":": 2, ";": -2, "]": -1, "^": 28, "comma": -6,
                "back slash": 0, "forward slash": 0, "~": 16}


class Style:
    def __init__(self, em, squeeze, embolden, outline, shadow, fill_top, fill_bottom, line,
                 shadow_color=None, bearing=1):
        self.em = em              # font size in pixels
        self.squeeze = squeeze    # horizontal scale of the letter shapes
        self.embolden = embolden  # extra width of vertical strokes, pixels
        self.outline = outline    # outline radius, pixels
        self.shadow = shadow      # drop-shadow offset (dx, dy), pixels
        self.fill_top = rgba(fill_top)
        self.fill_bottom = rgba(fill_bottom)
        self.line = rgba(line)
        self.shadow_color = rgba(shadow_color or line)
        self.bearing = bearing    # clear columns left and right of the ink
        f = font(em * SS)
        self.cap = -f.getbbox("H", anchor="ls")[1] / SS   # cap height above the baseline
        self.descent = f.getbbox("gjpqy", anchor="ls")[3] / SS
        self.top = int(math.ceil(self.cap + em * 0.35 + outline + 2))  # baseline row in a cell
        self.height = self.top + int(math.ceil(self.descent + em * 0.2 + outline + 6))


def _hmax(a, w):
    """Running maximum over a horizontal window of half-width w (0 <= w)."""
    out = a.copy()
    for k in range(1, w + 1):
        out[:, k:] = np.maximum(out[:, k:], a[:, :-k])
        out[:, :-k] = np.maximum(out[:, :-k], a[:, k:])
    return out


def _dilate(a, r):
    """Grey dilation by a disk of radius r (in array pixels)."""
    if r <= 0:
        return a.copy()
    rows = [a]
    cur = a
    for k in range(1, r + 1):
        nxt = cur.copy()
        nxt[:, k:] = np.maximum(nxt[:, k:], a[:, :-k])
        nxt[:, :-k] = np.maximum(nxt[:, :-k], a[:, k:])
        rows.append(nxt)
        cur = nxt
    out = np.zeros_like(a)
    h = a.shape[0]
    for dy in range(-r, r + 1):
        w = int(math.floor(math.sqrt(max(0.0, r * r - dy * dy)) + 0.5))
        src = rows[w]
        if dy >= 0:
            out[dy:, :] = np.maximum(out[dy:, :], src[:h - dy, :])
        else:
            out[:dy, :] = np.maximum(out[:dy, :], src[-dy:, :])
    return out


def _shift(a, dx, dy):
    out = np.zeros_like(a)
    h, w = a.shape
    out[max(0, dy):h + min(0, dy), max(0, dx):w + min(0, dx)] = \
        a[max(0, -dy):h - max(0, dy), max(0, -dx):w - max(0, dx)]
    return out


def _cell(ch, st):
    """The glyph drawn in a cell of st.height rows with its baseline at row st.top (1x).
    Returns a float RGBA array (premultiplied colours), 0..1."""
    f = font(st.em * SS)
    l, t, r, b = f.getbbox(ch, anchor="ls")
    margin = int(math.ceil(st.outline + st.embolden + abs(st.shadow[0]) + 4)) * SS
    h = st.height * SS
    img = Image.new("L", (int(math.ceil(r - l)) + 8 * SS, h), 0)
    ImageDraw.Draw(img).text((4 * SS - l, st.top * SS), ch, font=f, fill=255, anchor="ls")
    sq = img.resize((max(1, int(round(img.size[0] * st.squeeze))), h), Image.LANCZOS)
    sw = sq.size[0]
    w = sw + 2 * margin
    w += (-w) % SS
    fill = np.zeros((h, w), np.float32)
    fill[:, margin:margin + sw] = np.asarray(sq, np.float32) / 255.0
    fill = np.clip(fill, 0, 1)
    fill = _hmax(fill, int(round(st.embolden * SS / 2)))
    ring = _dilate(fill, int(round(st.outline * SS)))
    back = ring
    if st.shadow != (0, 0):
        back = np.maximum(ring, _shift(ring, st.shadow[0] * SS, st.shadow[1] * SS))
    # colour: the fill runs from fill_top at the cap line to fill_bottom at the baseline
    rows = np.arange(h, dtype=np.float32)[:, None] / SS
    k = np.clip((rows - (st.top - st.cap)) / max(1.0, st.cap), 0, 1)
    top = np.array(st.fill_top[:3], np.float32) / 255.0
    bot = np.array(st.fill_bottom[:3], np.float32) / 255.0
    fill_rgb = top[None, None, :] * (1 - k[..., None]) + bot[None, None, :] * k[..., None]
    line = np.array(st.line[:3], np.float32) / 255.0
    shade = np.array(st.shadow_color[:3], np.float32) / 255.0
    is_ring = (ring > 0).astype(np.float32)
    edge_rgb = line[None, None, :] * is_ring[..., None] + shade[None, None, :] * (1 - is_ring[..., None])
    rgb = fill_rgb * fill[..., None] + edge_rgb * (1 - fill[..., None])
    alpha = np.maximum(back, fill)
    pre = np.concatenate([rgb * alpha[..., None], alpha[..., None]], axis=2)
    # reduce by SS with premultiplied averaging
    pre = pre.reshape(h // SS, SS, w // SS, SS, 4).mean(axis=(1, 3))
    return pre


def _to_image(pre):
    a = pre[..., 3:4]
    rgb = np.where(a > 1e-6, pre[..., :3] / np.maximum(a, 1e-6), 0)
    out = np.concatenate([rgb, a], axis=2)
    return Image.fromarray(np.clip(np.round(out * 255), 0, 255).astype(np.uint8), "RGBA")


def _columns(pre, st):
    ink = np.nonzero(pre[..., 3].max(axis=0) > 2 / 255.0)[0]
    if len(ink) == 0:
        return 0, 1
    return max(0, ink[0] - st.bearing), min(pre.shape[1], ink[-1] + 1 + st.bearing)


def _rows(pre):
    ink = np.nonzero(pre[..., 3].max(axis=1) > 2 / 255.0)[0]
    return ink[0], ink[-1] + 1


def bold_glyph(ch, st, nudge=0):
    """Frame of a bold glyph: it starts `outline` rows above the cap line, moved by the nudge
    (the game draws the frame `nudge` pixels higher); ink that would be cut off moves down."""
    pre = _cell(ch, st)
    x0, x1 = _columns(pre, st)
    y0, y1 = _rows(pre)
    ref = int(round(st.top - st.cap - st.outline))
    ft = ref - nudge
    if y0 < ft:
        move = ft - y0
        pre = np.concatenate([np.zeros((move,) + pre.shape[1:], pre.dtype), pre[:-move]])
        y0, y1 = y0 + move, y1 + move
    y1 = max(y1, st.top + st.outline + st.shadow[1]) if ch.isalnum() else y1
    return _to_image(pre[ft:y1, x0:x1])


def normal_glyph(ch, st, nudge=0):
    """Frame of a normal glyph: it ends at the common line below the baseline, moved up by the
    nudge (the game draws the frame `nudge` pixels higher); ink that would be cut off moves up."""
    pre = _cell(ch, st)
    x0, x1 = _columns(pre, st)
    y0, y1 = _rows(pre)
    fb = st.top + int(math.ceil(st.descent + st.outline)) - nudge
    if y1 > fb:
        move = y1 - fb
        pre = np.concatenate([pre[move:], np.zeros((move,) + pre.shape[1:], pre.dtype)])
        y0, y1 = y0 - move, y1 - move
    return _to_image(pre[y0:fb, x0:x1])


BOLD = Style(em=68, squeeze=0.66, embolden=1.5, outline=4, shadow=(2, 3), fill_top="#FFFFFF",
             fill_bottom="#E4E9F7", line="#1A1A2E")
NORMAL = Style(em=54, squeeze=0.84, embolden=1.0, outline=2, shadow=(0, 0), fill_top="#1A1A2E",
               fill_bottom="#2A2A48", line="#FFFFFF", bearing=0)


def make(path):
    a = Atlas()
    for c in "abcdefghijklmnopqrstuvwxyz":
        a.add(c + " bold", [bold_glyph(c.upper(), BOLD)])
        a.add(c + " uppercase", [normal_glyph(c.upper(), NORMAL)])
        a.add(c + " lowercase", [normal_glyph(c, NORMAL)])
    for c in "0123456789":
        a.add(c + " bold", [bold_glyph(c, BOLD)])
        a.add(c + " normal", [normal_glyph(c, NORMAL)])
    for name, c in SYMBOLS.items():
        a.add(name + " bold", [bold_glyph(c, BOLD, NUDGE_BOLD.get(name, 0))])
        a.add(name + " normal", [normal_glyph(c, NORMAL, NUDGE_NORMAL.get(name, 0))])
    a.write(path)
