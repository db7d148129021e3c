"""The test mod: a mod folder whose scripts change what the tutorial draws.

Written to tests/data/mods/jivvin-test-mod/ (not under mods/, so the game
never loads it by itself; the script test points a game root at it):

- stages/stage.lua: a panel from the mod's own images in the middle of the
  HUD, and, once the song starts, a custom substate that draws a badge top
  right;
- custom_notetypes/Glow Note.lua: tints its notes and, when the opponent
  sings the first one, marks the bottom-left corner;
- custom_events/Flash Panel.lua: marks the bottom-right corner in the colour
  of its first value;
- data/tutorial/tutorial.json: the tutorial chart with its first two notes of
  the type "Glow Note" and a "Flash Panel" event at one second;
- images/jivvinPanel.png: the panel.

Each mark (the panel too) is a block of a known colour at a known place, so a picture
of the modded song differs from the plain one exactly there.
"""
import json
import os

from PIL import Image, ImageDraw

import draw
import songs

NAME = "jivvin-test-mod"

# Places and colours the test checks (HUD pixels: x, y, width, height).
PANEL = (580, 170, 120, 100, "#FF8800")
BADGE = (1080, 40, 160, 90, "#3366FF")
GLOW_MARK = (40, 560, 160, 90, "#33CC66")
EVENT_MARK = (1080, 560, 160, 90, "#FFCC00")

STAGE_LUA = """-- The test mod's stage: a panel from the mod's images, and a badge drawn by
-- a custom substate above everything.
function onCreate()
    makeLuaSprite('modPanel', 'jivvinPanel', %(px)d, %(py)d)
    setObjectCamera('modPanel', 'hud')
    addLuaSprite('modPanel', true)
end

-- Not from onCreatePost: the screen's entering wipe would replace it.
function onSongStart()
    openCustomSubstate('modBadge')
end

function onCustomSubstateCreate(name)
    if name ~= 'modBadge' then return end
    runHaxeCode([[
        var badge = new FlxSprite(%(bx)d, %(by)d);
        badge.makeGraphic(%(bw)d, %(bh)d, %(bcolor)d);
        CustomSubstate.instance.add(badge);
    ]])
end
"""

NOTE_LUA = """-- "Glow Note": its notes are tinted, and the first one the opponent sings
-- marks the corner.
function onCreate()
    for i = 0, getProperty('unspawnNotes.length') - 1 do
        if getPropertyFromGroup('unspawnNotes', i, 'noteType') == 'Glow Note' then
            setPropertyFromGroup('unspawnNotes', i, 'color', getColorFromHex('FF66FF'))
        end
    end
end

function opponentNoteHit(id, lane, noteType, sustain)
    if noteType == 'Glow Note' and not luaSpriteExists('glowMark') then
        makeLuaSprite('glowMark', nil, %(x)d, %(y)d)
        makeGraphic('glowMark', %(w)d, %(h)d, '%(color)s')
        setObjectCamera('glowMark', 'hud')
        addLuaSprite('glowMark', true)
    end
end
"""

EVENT_LUA = """-- "Flash Panel": value 1 is the colour of the mark it puts in the corner.
function onEvent(name, value1, value2)
    if name ~= 'Flash Panel' then return end
    makeLuaSprite('eventMark', nil, %(x)d, %(y)d)
    makeGraphic('eventMark', %(w)d, %(h)d, value1)
    setObjectCamera('eventMark', 'hud')
    addLuaSprite('eventMark', true)
end
"""


def _argb(hex_rgb):
    """The opaque colour as the signed 32-bit number hscript reads."""
    v = 0xFF000000 | int(hex_rgb[1:], 16)
    return v - (1 << 32)


def _write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def _panel(path):
    x, y, w, h, color = PANEL
    img = Image.new("RGBA", (w, h), color)
    d = ImageDraw.Draw(img)
    # A dark frame round the panel; the test reads its middle.
    d.rectangle([0, 0, w - 1, h - 1], outline="#402000", width=5)
    draw.save_png(img, path)


def make(root, assets):
    out = os.path.join(root, "tests", "data", "mods", NAME)
    px, py, _, _, _ = PANEL
    bx, by, bw, bh, bcolor = BADGE
    _write(os.path.join(out, "stages", "stage.lua"),
           STAGE_LUA % {"px": px, "py": py, "bx": bx, "by": by, "bw": bw, "bh": bh, "bcolor": _argb(bcolor)})
    gx, gy, gw, gh, gcolor = GLOW_MARK
    _write(os.path.join(out, "custom_notetypes", "Glow Note.lua"),
           NOTE_LUA % {"x": gx, "y": gy, "w": gw, "h": gh, "color": gcolor[1:]})
    ex, ey, ew, eh, _ = EVENT_MARK
    _write(os.path.join(out, "custom_events", "Flash Panel.lua"), EVENT_LUA % {"x": ex, "y": ey, "w": ew, "h": eh})
    _panel(os.path.join(out, "images", "jivvinPanel.png"))

    with open(os.path.join(assets, "data", "tutorial", "tutorial.json"), encoding="utf-8") as f:
        chart = json.load(f)
    typed = 0
    for section in chart["song"]["notes"]:
        for note in section["sectionNotes"]:
            if typed < 2 and not section["mustHitSection"] and note[1] < 4:
                note[3:] = ["Glow Note"]
                typed += 1
    chart["song"]["events"] = [[1000, [["Flash Panel", EVENT_MARK[4][1:], ""]]]]
    songs.write_json(os.path.join(out, "data", "tutorial", "tutorial.json"), chart)
