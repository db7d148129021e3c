#!/usr/bin/python3
"""Renders the content pictures into one PNG for review.

  /usr/bin/python3 tools/content/contact_sheet.py [--frames] [out.png] [path regex]

Every Sparrow atlas under assets/ gets a titled block: one tile per animation
prefix (its first frame, the prefix and the frame count), or with --frames one
tile per frame with its full frame name. Every other picture is shown whole.
Pictures are scaled to fit a tile (small ones are enlarged without smoothing).
"""
import os
import re
import sys
import xml.etree.ElementTree as ET
from PIL import Image, ImageDraw, ImageFont

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
TILE = 150
LABEL = 30
FONT = ImageFont.truetype("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 10)
BOLD = ImageFont.truetype("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 14)


def checker(w, h):
    img = Image.new("RGBA", (w, h), (200, 200, 200, 255))
    d = ImageDraw.Draw(img)
    for y in range(0, h, 10):
        for x in range(0, w, 10):
            if (x // 10 + y // 10) % 2:
                d.rectangle((x, y, x + 9, y + 9), fill=(230, 230, 230, 255))
    return img


def tile(img, caption):
    t = checker(TILE, TILE + LABEL)
    im = img.copy()
    if im.size[0] * 2 <= TILE - 4 and im.size[1] * 2 <= TILE - 4:
        k = max(1, min((TILE - 4) // max(1, im.size[0]), (TILE - 4) // max(1, im.size[1])))
        im = im.resize((im.size[0] * k, im.size[1] * k), Image.NEAREST)
    im.thumbnail((TILE - 4, TILE - 4))
    t.alpha_composite(im, ((TILE - im.size[0]) // 2, (TILE - im.size[1]) // 2))
    d = ImageDraw.Draw(t)
    d.rectangle((0, TILE, TILE, TILE + LABEL), fill=(255, 255, 255, 255))
    lines = [caption[i:i + 24] for i in range(0, len(caption), 24)][:2]
    for k, ln in enumerate(lines):
        d.text((3, TILE + 2 + 12 * k), ln, font=FONT, fill=(0, 0, 0, 255))
    d.rectangle((0, 0, TILE - 1, TILE + LABEL - 1), outline=(90, 90, 90, 255))
    return t


def atlas_tiles(png, xml, every_frame=False):
    sheet = Image.open(png).convert("RGBA")
    groups = {}
    order = []
    for st in ET.parse(xml).getroot().iter("SubTexture"):
        name = st.get("name")
        m = re.match(r"^(.*?)(\d{4})$", name)
        prefix = m.group(1) if m else name
        if prefix not in groups:
            groups[prefix] = []
            order.append(prefix)
        x, y, w, h = (int(st.get(k)) for k in ("x", "y", "width", "height"))
        groups[prefix].append((name, sheet.crop((x, y, x + w, y + h))))
    if every_frame:
        return [tile(img, name) for p in order for (name, img) in groups[p]]
    return [tile(groups[p][0][1], "%s x%d" % (p, len(groups[p]))) for p in order]


def main():
    args = [a for a in sys.argv[1:] if a != "--frames"]
    every_frame = len(args) != len(sys.argv) - 1
    out = args[0] if args else os.path.join(ROOT, "build", "contact-sheet.png")
    filt = args[1] if len(args) > 1 else ""
    sections = []
    for dirpath, _, files in sorted(os.walk(os.path.join(ROOT, "assets"))):
        for f in sorted(files):
            if not f.endswith(".png"):
                continue
            p = os.path.join(dirpath, f)
            rel = os.path.relpath(p, ROOT)
            if filt and not re.search(filt, rel):
                continue
            xml = p[:-4] + ".xml"
            if os.path.exists(xml):
                sections.append((rel, atlas_tiles(p, xml, every_frame)))
            else:
                sections.append((rel, [tile(Image.open(p).convert("RGBA"), f)]))
    cols = 12
    width = cols * TILE
    rows = []
    singles = []
    for rel, tiles in sections:
        if not os.path.exists(os.path.join(ROOT, rel[:-4] + ".xml")):
            singles.append(tiles[0])
            continue
        rows.append(("atlas " + rel, tiles))
    if singles:
        rows.append(("pictures", singles))
    height = 0
    for _, tiles in rows:
        height += 22 + ((len(tiles) + cols - 1) // cols) * (TILE + LABEL)
    sheet = Image.new("RGBA", (width, max(1, height)), (255, 255, 255, 255))
    d = ImageDraw.Draw(sheet)
    y = 0
    for title, tiles in rows:
        d.text((4, y + 3), title, font=BOLD, fill=(0, 0, 0, 255))
        y += 22
        for i, t in enumerate(tiles):
            sheet.alpha_composite(t, ((i % cols) * TILE, y + (i // cols) * (TILE + LABEL)))
        y += ((len(tiles) + cols - 1) // cols) * (TILE + LABEL)
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    sheet.save(out)
    print("wrote", out, sheet.size)


if __name__ == "__main__":
    main()
