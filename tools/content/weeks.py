"""The story weeks after the first: their singers, songs, events, week files, menu art,
icons, song cards, dialogue files and portraits, and the school week's line files."""
import json
import os

import characters as ch
import hud
import songs
import ui
from draw import canvas, label_image, rgba, save_png, shade
from looks import BF, GF, DAD
from PIL import ImageDraw

# ---------------------------------------------------------------------------------------
# singers

PUMPKIN = {"body": "#F6893B", "skin": "#FFF1E0", "hair": "#2D1B4E", "legs": "#2D1B4E",
           "label": "BOO", "face_dir": 1, "head_r": 48, "body_h": 100, "body_w": 90, "leg_h": 80,
           "arm_len": 80}
GHOST = {"body": "#E8E4F0", "skin": "#FFFFFF", "hair": "#8A7FB0", "legs": "#5A4F80",
         "label": "HUSH", "label_fill": "#2D1B4E", "face_dir": 1, "head_r": 52, "body_h": 110,
         "body_w": 92, "leg_h": 90, "arm_len": 82}
SPOOKY = dict(PUMPKIN, pair=GHOST)
MONSTER = {"body": "#4A7A3A", "skin": "#B7E08A", "hair": "#1F3A14", "legs": "#1F3A14",
           "horns": "#E8E0C8", "label": "GRRR", "face_dir": 1, "head_r": 66, "body_h": 230,
           "body_w": 150, "leg_h": 150, "arm_len": 130, "mic": True}
PICO = {"body": "#F6AD55", "skin": "#FFE0C4", "hair": "#7B341E", "legs": "#2D3748",
        "label": "PICO", "face_dir": 1, "mic": True, "head_r": 54, "body_h": 150, "body_w": 105}
MOM = {"body": "#C53070", "skin": "#FFE4EC", "hair": "#1A1033", "hair_back": "#1A1033",
       "legs": "#2A0F1F", "label": "MOM", "face_dir": 1, "mic": True, "head_r": 56,
       "body_h": 190, "body_w": 115, "leg_h": 140, "arm_len": 110}
MOM_X = dict(MOM, body="#2F855A", label="MOM")
DAD_X = dict(DAD, body="#C81E3C", label="DAD", hair="#FFFFFF")
PARENTS = dict(MOM_X, pair=DAD_X)
MONSTER_X = dict(MONSTER, body="#C81E3C", hair="#FFFFFF", label="GRRR")
BF_CAR = dict(BF, body="#2B6CB0")
BF_X = dict(BF, body="#2F855A", cap="#C81E3C")
BF_GF = dict(BF, label="BF+GF", hair_back=GF["hair"])
SENPAI = dict(DAD, body="#F7A8C8", label="", horns=None, hair="#FFB020", legs="#3A2A5A",
              head_r=58, body_h=170, leg_h=120)
SENPAI_MAD = dict(SENPAI, body="#E0457B", hair="#E08A00")
SPIRIT = {"body": "#3B0A1A", "skin": "#FF4060", "hair": "#7A0020", "legs": "#200008",
          "label": "", "face_dir": 1, "head_r": 62, "body_h": 200, "body_w": 130, "leg_h": 120,
          "arm_len": 120}
TANKMAN = {"body": "#4A5A3A", "skin": "#F2D2B0", "hair": "#1A1A1A", "cap": "#3A4A2A",
           "legs": "#2A3320", "label": "TANK", "face_dir": 1, "mic": True, "head_r": 58,
           "body_h": 190, "body_w": 130, "leg_h": 130, "arm_len": 115}

UGH = ("ugh", "ugh", {"arms": (-60, 150), "mouth": "sad", "eyes": "closed"})


def make_characters(A):
    c = ch.build_character
    c(A, "spooky", "characters/spooky_kids_assets", SPOOKY, (460, 400), gf=True, prefix="spooky",
      icon="spooky", colors=(213, 126, 0), position=(0, 230))
    # the monster at 0.8 of its 360 x 600 canvas, scaled about the middle: +60 keeps the feet
    c(A, "monster", "characters/Monster_Assets", MONSTER, (360, 600), prefix="monster",
      icon="monster", colors=(243, 255, 110), position=(0, 80), sing_duration=6, scale=0.8)
    c(A, "pico", "characters/Pico_assets", PICO, (320, 460), prefix="Pico",
      icon="pico", colors=(183, 216, 85), position=(0, 170), anims_extra=("hey",))
    c(A, "mom-car", "characters/momCar", MOM, (330, 520), prefix="Mom", icon="mom",
      colors=(216, 85, 142), position=(0, 60))
    c(A, "bf-car", "characters/bfCar", BF_CAR, (300, 330), prefix="BF car", misses=True,
      anims_extra=("hey",), idle_prefix="BF car idle dance", flip_x=True, position=(0, 350),
      icon="bf", colors=(49, 176, 209), scale=1.1)
    c(A, "parents-christmas", "characters/mom_dad_christmas_assets", PARENTS, (620, 580),
      prefix="Parent Christmas", icon="parents", colors=(175, 75, 145), position=(-400, 20),
      sing_duration=6)
    c(A, "monster-christmas", "characters/monsterChristmas", MONSTER_X, (360, 600),
      prefix="monster christmas", icon="monster", colors=(243, 255, 110), position=(0, 140),
      sing_duration=6, scale=0.8)
    c(A, "bf-christmas", "characters/bfChristmas", BF_X, (300, 330), prefix="BF christmas",
      misses=True, anims_extra=("hey",), idle_prefix="BF christmas idle dance", flip_x=True,
      position=(0, 350), icon="bf", colors=(49, 176, 209), scale=1.1)
    # A character is drawn scaled about the middle of its frame while its box grows from the
    # top left corner: at 6x the picture's middle is 2.5 frames up and left of the box's, so
    # the pixel singers' camera points are moved there.
    c(A, "bf-pixel", "characters/bfPixel", BF, (52, 58), prefix="BF pixel", misses=True,
      anims_extra=("hey",), idle_prefix="BF pixel idle", flip_x=True, position=(0, 60), icon="bf-pixel",
      camera=(130, -145),
      colors=(123, 214, 246), scale=6, pixel=True, draw_scale=1 / 6.0)
    c(A, "senpai", "characters/senpai", SENPAI, (60, 76), prefix="Senpai", icon="senpai-pixel",
      colors=(255, 170, 111), position=(150, 360), scale=6, pixel=True, draw_scale=1 / 6.0,
      camera=(-150, -190))
    c(A, "senpai-angry", "characters/senpaiAngry", SENPAI_MAD, (60, 76), prefix="Angry Senpai",
      icon="senpai-pixel", colors=(255, 170, 111), position=(150, 360), scale=6, pixel=True,
      draw_scale=1 / 6.0, camera=(-150, -190))
    c(A, "spirit", "characters/spirit", SPIRIT, (70, 80), prefix="spirit", icon="spirit-pixel",
      colors=(255, 60, 110), position=(250, 250), scale=6, pixel=True, draw_scale=1 / 6.0,
      camera=(-175, -200))
    c(A, "tankman", "characters/tankmanCaptain", TANKMAN, (360, 540), prefix="Tankman",
      icon="tankman", colors=(225, 225, 225), position=(0, 140), anims_extra=("hey", UGH))
    c(A, "bf-holding-gf", "characters/bfAndGF", BF_GF, (300, 330), prefix="BF with GF",
      misses=True, idle_prefix="BF with GF idle", anims_extra=("hey", "bfCatch"), flip_x=True,
      position=(0, 350), icon="bf", colors=(49, 176, 209), scale=1.1)


def make_icons(I):
    d = I + "/icons"
    hud.icon(d + "/icon-spooky.png", PUMPKIN["body"], hair=PUMPKIN["hair"])
    hud.icon(d + "/icon-monster.png", MONSTER["body"], kind="square", hair=MONSTER["hair"])
    hud.icon(d + "/icon-mom.png", MOM["body"], hair=MOM["hair"])
    hud.icon(d + "/icon-parents.png", DAD_X["body"], kind="square", hair=MOM["hair"])
    hud.icon(d + "/icon-senpai-pixel.png", SENPAI["body"], hair=SENPAI["hair"],
             pixel=True)
    hud.icon(d + "/icon-spirit-pixel.png", SPIRIT["skin"], kind="square", hair=SPIRIT["hair"],
             pixel=True)
    hud.icon(d + "/icon-tankman.png", TANKMAN["body"], kind="square", hair=TANKMAN["cap"])


# ---------------------------------------------------------------------------------------
# songs

P = songs.SongPlan
SONGS = [
    # name, folder, bpm, sections, key, minor, seed, opponent, gf, stage, speed, voice waves,
    # note density per phrase
    P("Spookeez", "spookeez", 148, 33, 5, True, 611, "spooky", "gf", "spooky", 1.8,
      "square", "pulse", [0.35, 0.5, 0.6, 0.6], intro=1),
    P("South", "south", 164, 37, 2, True, 612, "spooky", "gf", "spooky", 2.0,
      "square", "pulse", [0.45, 0.55, 0.65], intro=1),
    P("Monster", "monster", 96, 25, 10, True, 613, "monster", "gf", "spooky", 1.7,
      "square", "saw", [0.3, 0.45, 0.55], intro=1),
    P("Pico", "pico", 152, 33, 7, False, 621, "pico", "gf", "philly", 1.9,
      "square", "square", [0.4, 0.5, 0.6], intro=1),
    P("Philly Nice", "philly-nice", 172, 37, 0, False, 622, "pico", "gf", "philly", 2.1,
      "square", "square", [0.45, 0.6, 0.65], intro=1),
    P("Blammed", "blammed", 162, 37, 9, True, 623, "pico", "gf", "philly", 2.2,
      "pulse", "square", [0.45, 0.6, 0.7], intro=1),
    P("Satin Panties", "satin-panties", 112, 25, 4, False, 631, "mom-car", "gf-car", "limo",
      1.6, "square", "sine", [0.35, 0.5, 0.6], intro=1, player1="bf-car"),
    P("High", "high", 126, 29, 1, True, 632, "mom-car", "gf-car", "limo", 1.8,
      "square", "sine", [0.4, 0.55, 0.6], intro=1, player1="bf-car"),
    P("Milf", "milf", 176, 41, 6, True, 633, "mom-car", "gf-car", "limo", 2.4,
      "pulse", "sine", [0.5, 0.6, 0.7], intro=1, player1="bf-car", bpm_changes={21: 186}),
    P("Cocoa", "cocoa", 102, 25, 3, False, 641, "parents-christmas", "gf-christmas", "mall",
      1.5, "square", "saw", [0.3, 0.45, 0.55], intro=1, player1="bf-christmas"),
    P("Eggnog", "eggnog", 148, 33, 8, False, 642, "parents-christmas", "gf-christmas", "mall",
      1.9, "square", "saw", [0.4, 0.55, 0.6], intro=1, player1="bf-christmas"),
    P("Winter Horrorland", "winter-horrorland", 158, 37, 1, True, 643, "monster-christmas",
      "gf-christmas", "mallEvil", 2.2, "pulse", "saw", [0.45, 0.6, 0.7], intro=1,
      player1="bf-christmas"),
    P("Senpai", "senpai", 142, 29, 0, False, 651, "senpai", "gf-pixel", "school", 1.6,
      "pulse", "pulse", [0.35, 0.45, 0.55], intro=1, player1="bf-pixel"),
    P("Roses", "roses", 118, 25, 5, True, 652, "senpai-angry", "gf-pixel", "school", 1.7,
      "pulse", "pulse", [0.4, 0.5, 0.6], intro=1, player1="bf-pixel"),
    P("Thorns", "thorns", 188, 41, 11, True, 653, "spirit", "gf-pixel", "schoolEvil", 2.3,
      "pulse", "saw", [0.5, 0.6, 0.7], intro=1, player1="bf-pixel"),
    P("Ugh", "ugh", 158, 33, 9, True, 661, "tankman", "gf-tankmen", "tank", 2.1,
      "square", "saw", [0.4, 0.55, 0.6], intro=1),
    P("Guns", "guns", 183, 37, 2, True, 662, "tankman", "gf-tankmen", "tank", 2.4,
      "square", "saw", [0.45, 0.6, 0.65], intro=1),
    P("Stress", "stress", 176, 41, 7, True, 663, "tankman", "pico-speaker", "tank", 2.4,
      "square", "saw", [0.5, 0.6, 0.7], intro=1, player1="bf-holding-gf"),
    # the song the chart editor opens without a chart
    P("Test", "test", 150, 9, 0, False, 671, "dad", "gf", "stage", 1.5,
      "square", "saw", [0.4, 0.5], intro=1),
    # long enough for its zoom steps, which run from step 1024 to 1277
    P("Videogames", "videogames", 196, 83, 4, False, 681, "dad", "gf", "stageWho", 2.0,
      "square", "pulse", [0.35, 0.45, 0.5, 0.55, 0.6], intro=1),
]

CARD = {"Spookeez": "#F6893B", "South": "#8A7FB0", "Monster": "#4A7A3A", "Pico": "#F6AD55",
        "Philly Nice": "#D69E2E", "Blammed": "#E53E3E", "Satin Panties": "#C53070",
        "High": "#9B2C6A", "Milf": "#702459", "Cocoa": "#C81E3C", "Eggnog": "#2F855A",
        "Winter Horrorland": "#1A3A5A", "Senpai": "#F7A8C8", "Roses": "#E0457B",
        "Thorns": "#3B0A1A", "Ugh": "#4A5A3A", "Guns": "#6B8F4E", "Stress": "#2A3320",
        "Test": "#718096", "Videogames": "#00AAFF"}

# song folder -> [(beat, [[event, value1, value2], ...]), ...]
EVENTS = {
    "spookeez": [(4, [["Set GF Speed", "1", ""]]), (64, [["Add Camera Zoom", "0.03", "0.05"]]),
                 (95, [["Hey!", "bf", "0.7"]])],
    "south": [(36, [["Screen Shake", "0.25, 0.006", "0.25, 0.004"]]),
              (100, [["Add Camera Zoom", "0.04", "0.06"]])],
    "monster": [(36, [["Camera Follow Pos", "560", "420"]]), (52, [["Camera Follow Pos", "", ""]])],
    "pico": [(36, [["Hey!", "", "0.6"]]), (68, [["Add Camera Zoom", "", ""]])],
    "philly-nice": [(4, [["Set GF Speed", "2", ""]]), (68, [["Set GF Speed", "1", ""]])],
    "blammed": [(36, [["Philly Glow", "1", ""]]), (38, [["Philly Glow", "2", ""]]),
                (52, [["Philly Glow", "1", ""]]), (54, [["Philly Glow", "2", ""]]),
                (68, [["Philly Glow", "0", ""]]), (100, [["Philly Glow", "1", ""]]),
                (116, [["Philly Glow", "0", ""]])],
    "satin-panties": [(68, [["Hey!", "gf", "0.8"]])],
    "high": [(36, [["Kill Henchmen", "", ""]]), (84, [["Kill Henchmen", "", ""]])],
    "milf": [(20, [["Kill Henchmen", "", ""]]), (84, [["Change Scroll Speed", "1.1", "2"]]),
             (100, [["Kill Henchmen", "", ""]]), (132, [["Change Scroll Speed", "1", "1"]])],
    "cocoa": [(36, [["Hey!", "", "0.8"]]), (68, [["Hey!", "gf", "0.8"]])],
    "eggnog": [(52, [["Hey!", "", "0.6"]]), (100, [["Hey!", "", "0.6"]]),
               (124, [["Play Animation", "hey", "bf"]])],
    "winter-horrorland": [(4, [["Screen Shake", "0.3, 0.005", ""]]),
                          (68, [["Add Camera Zoom", "0.05", "0.08"]])],
    "senpai": [(68, [["Hey!", "bf", "0.6"]])],
    "roses": [(36, [["BG Freaks Expression", "", ""]]), (68, [["Add Camera Zoom", "", ""]])],
    "thorns": [(36, [["Trigger BG Ghouls", "", ""]]), (68, [["Trigger BG Ghouls", "", ""]]),
               (100, [["Trigger BG Ghouls", "", ""]]),
               (132, [["Screen Shake", "0.2, 0.005", "0.2, 0.003"]])],
    "ugh": [(36, [["Play Animation", "ugh", "dad"]]), (68, [["Play Animation", "ugh", "dad"]]),
            (100, [["Play Animation", "ugh", "dad"]])],
    "guns": [(36, [["Add Camera Zoom", "0.03", "0.04"]]),
             (84, [["Change Scroll Speed", "1.15", "1"]]),
             (116, [["Change Scroll Speed", "1", "1"]])],
    "stress": [(68, [["Camera Follow Pos", "700", "450"]]), (84, [["Camera Follow Pos", "", ""]]),
               (132, [["Hey!", "bf", "0.6"]])],
    "dad-battle": [(4, [["Camera Follow Pos", "", ""]]), (36, [["Add Camera Zoom", "0.04", "0.06"]]),
                   (52, [["Dadbattle Spotlight", "1", ""]]), (56, [["Dadbattle Spotlight", "3", ""]]),
                   (60, [["Dadbattle Spotlight", "2", ""]]), (66, [["Dadbattle Spotlight", "0", ""]]),
                   (68, [["Alt Idle Animation", "gf", ""]]), (95, [["Hey!", "bf", "0.8"]])],
}


def speaker_chart(plan, path):
    """The speaker's shots on the tank stage: a row every two beats of the singing sections,
    lanes 0-1 shoot to one side and 2-3 to the other."""
    import numpy as np
    rng = np.random.RandomState(plan.seed + 1)
    sections = []
    for s in range(plan.sections):
        rows = []
        if s >= plan.intro and s < plan.sections - 1:
            for b in (0, 2):
                rows.append([round(plan.time_at(s, b * 4) * 1000.0, 3), int(rng.randint(0, 4)), 0])
        sections.append({"sectionNotes": rows, "sectionBeats": 4, "typeOfSection": 0,
                         "mustHitSection": False, "gfSection": False, "altAnim": False,
                         "changeBPM": False, "bpm": plan.bpm})
    songs.write_json(path, {"song": {"song": plan.name, "notes": sections, "events": [],
                                     "bpm": plan.bpm, "needsVoices": False, "speed": 1,
                                     "player1": "bf", "player2": "pico-speaker",
                                     "gfVersion": "gf", "validScore": False}})


def make_songs(A, week1_plans):
    plans = {p.folder: p for p in SONGS + week1_plans}
    for plan in SONGS:
        songs.build(plan, A)
        ui.song_card(A + "/images/cardSong/song-%s.png" % plan.name, plan.name, CARD[plan.name])
    for folder, evs in EVENTS.items():
        plan = plans[folder]
        songs.events_file(A + "/data/%s/events.json" % folder,
                          [[round(plan.time_at_beat(b) * 1000.0, 3), items] for b, items in evs])
    speaker_chart(plans["stress"], A + "/data/stress/picospeaker.json")


# ---------------------------------------------------------------------------------------
# weeks

WEEKS = [
    # file, story name, week name, menu opponent, background, colour, songs (name, icon)
    ("week2", "Haunted Hill", "Week 2", "spooky", "halloween", (34, 51, 153),
     [("Spookeez", "spooky"), ("South", "spooky"), ("Monster", "monster")]),
    ("week3", "Rooftop Rivals", "Week 3", "pico", "philly", (148, 22, 83),
     [("Pico", "pico"), ("Philly Nice", "pico"), ("Blammed", "pico")]),
    ("week4", "Highway Harmony", "Week 4", "mom", "limo", (252, 150, 215),
     [("Satin Panties", "mom"), ("High", "mom"), ("Milf", "mom")]),
    ("week5", "Frosted Mall", "Week 5", "parents-christmas", "christmas", (160, 209, 255),
     [("Cocoa", "parents"), ("Eggnog", "parents"), ("Winter Horrorland", "monster")]),
    ("week6", "Pixel Crush", "Week 6", "senpai", "school", (255, 120, 191),
     [("Senpai", "senpai-pixel"), ("Roses", "senpai-pixel"), ("Thorns", "spirit-pixel")]),
    ("week7", "Tank Yard Tunes", "Week 7", "tankman", "tank", (246, 182, 4),
     [("Ugh", "tankman"), ("Guns", "tankman"), ("Stress", "tankman")]),
]


def week_file(A, name, story, week_name, chars, background, before, color, song_rows):
    songs.write_json(A + "/weeks/%s.json" % name, {
        "songs": [[s, icon, list(color)] for s, icon in song_rows],
        "weekCharacters": chars, "weekBackground": background, "weekBefore": before,
        "storyName": story, "weekName": week_name, "freeplayColor": list(color),
        "startUnlocked": True, "hiddenUntilUnlocked": False, "hideStoryMode": False,
        "hideFreeplay": False, "difficulties": "Easy, Normal, Hard"})


def make_weeks(A):
    week_file(A, "tutorial", "Learn the Ropes", "Tutorial", ["", "bf", "gf"], "stage", "",
              (165, 0, 77), [("Tutorial", "gf")])
    week_file(A, "week1", "Purple Horns", "Week 1", ["dad", "bf", "gf"], "stage", "tutorial",
              (146, 113, 253), [("Bopeebo", "dad"), ("Fresh", "dad"), ("Dad Battle", "dad")])
    before = "week1"
    for (name, story, week_name, opp, bg, color, rows) in WEEKS:
        week_file(A, name, story, week_name, [opp, "bf", "gf"], bg, before, color, rows)
        before = name
    with open(A + "/weeks/weekList.txt", "w", newline="\n") as f:
        f.write("\n".join(["tutorial", "week1"] + [w[0] for w in WEEKS]) + "\n")


MENU_LOOKS = [("spooky", SPOOKY, (460, 400)), ("pico", PICO, (320, 460)), ("mom", MOM, (330, 520)),
              ("parents-christmas", PARENTS, (620, 580)), ("senpai", SENPAI, (340, 540)),
              ("tankman", TANKMAN, (360, 540))]


def menu_art(I):
    ui.menu_characters(I, [(n, look, size, None, None) for n, look, size in MENU_LOOKS])
    titles = {"week2": "WEEK 2", "week3": "WEEK 3", "week4": "WEEK 4", "week5": "WEEK 5",
              "week6": "WEEK 6", "week7": "WEEK 7"}
    for key, text in titles.items():
        save_png(ui.week_title(text), I + "/storymenu/%s.png" % key)
    backs = {"halloween": ("#2D1B4E", "#F6893B"), "philly": ("#1A2A4A", "#D69E2E"),
             "limo": ("#FF7EB6", "#702459"), "christmas": ("#A0D1FF", "#C81E3C"),
             "school": ("#FFC8E0", "#7BC96F"), "tank": ("#E8B070", "#4A5A3A")}
    for key, (sky, ground) in backs.items():
        img = canvas(1280, 386, sky)  # the story menu's band: y 56 to 442
        d = ImageDraw.Draw(img)
        for k in range(12):
            d.rectangle((0, 24 * k, 1280, 24 * k + 23), fill=rgba(shade(sky, 1.0 - 0.03 * k)))
        d.rectangle((0, 300, 1280, 386), fill=rgba(ground))
        d.rectangle((0, 296, 1280, 304), fill=rgba(shade(ground, 0.7)))
        save_png(img, I + "/menubackgrounds/menu_%s.png" % key)


# ---------------------------------------------------------------------------------------
# dialogue

PORTRAITS = [
    # name, look, side
    ("spooky", SPOOKY, "left"), ("pico", PICO, "left"), ("mom", MOM, "left"),
    ("parents-christmas", PARENTS, "left"), ("tankman", TANKMAN, "left"),
]

# song folder -> lines (portrait, expression, box state, text)
DIALOGUE = {
    "tutorial": [("gf", "happy", "normal", "Hey, you made it! Ready to learn the ropes?"),
                 ("bf", "talk", "normal", "Beep!"),
                 ("gf", "talk", "normal", "Press the arrow keys or A, S, W, D as arrows hit the top row."),
                 ("gf", "happy", "normal", "Hold the key for the long ones. Enter pauses!"),
                 ("bf", "happy", "normal", "Bap bop!")],
    "bopeebo": [("dad", "talk", "normal", "So you want to sing with my daughter?"),
                ("bf", "talk", "normal", "Beep bop!"),
                ("dad", "sad", "angry", "Then you sing against me first!"),
                ("gf", "happy", "normal", "Go easy on him, Dad.")],
    "fresh": [("dad", "talk", "normal", "Not bad for a beginner."),
              ("dad", "happy", "normal", "Let us pick up the pace."),
              ("bf", "talk", "normal", "Skee-dop!")],
    "dad-battle": [("dad", "sad", "angry", "Enough warming up!"),
                   ("bf", "sad", "normal", "Beep..."),
                   ("gf", "talk", "normal", "You can do it!")],
    "spookeez": [("spooky", "happy", "normal", "Trick or treat! Or sing with us!"),
                 ("bf", "talk", "normal", "Bop!"),
                 ("spooky", "talk", "normal", "Keep up with both of us, if you can.")],
    "south": [("spooky", "sad", "normal", "That was a fluke."),
              ("spooky", "talk", "angry", "Again!")],
    "pico": [("pico", "talk", "normal", "You are the one everyone keeps talking about?"),
             ("bf", "talk", "normal", "Beep!"),
             ("pico", "happy", "normal", "Show me what you have got on this roof.")],
    "philly-nice": [("pico", "talk", "normal", "Nice moves. Mine are nicer."),
                    ("gf", "happy", "normal", "Oh, it is on.")],
    "blammed": [("pico", "sad", "angry", "No more holding back!"),
                ("bf", "sad", "normal", "Bap...")],
    "satin-panties": [("mom", "talk", "normal", "So you are the singer my daughter likes."),
                      ("bf", "talk", "normal", "Beep bop?"),
                      ("mom", "happy", "normal", "Let us see if you can sing on the highway.")],
    "high": [("mom", "talk", "normal", "The road is long. Keep the beat.")],
    "cocoa": [("parents-christmas", "happy", "normal", "Happy holidays! Care for a song?"),
              ("bf", "talk", "normal", "Skee-bap!"),
              ("gf", "happy", "normal", "Hi Mom, hi Dad!")],
    "eggnog": [("parents-christmas", "talk", "normal", "One more for the season."),
               ("bf", "happy", "normal", "Beep!")],
}


def portrait_sheet(I, name, look, side):
    lk = dict(look)
    lk["speaker"] = False
    from draw import Atlas
    a = Atlas()
    anims = []
    wide = 600 if look.get("pair") else 400
    for expr, pose in (("talk", {"mouth": "open"}), ("happy", {"mouth": "grin"}),
                       ("sad", {"mouth": "sad", "eyes": "closed"})):
        talk = [ch.bust(wide, lk, dict(pose, bob=b)) for b in (0, 4)]
        idle = [ch.bust(wide, lk, dict(pose, mouth="smile" if expr != "sad" else "sad"))]
        a.add("%s %s talk" % (name, expr), talk)
        a.add("%s %s idle" % (name, expr), idle)
        anims.append({"anim": expr, "loop_name": "%s %s talk" % (name, expr),
                      "loop_offsets": [0, 0], "idle_name": "%s %s idle" % (name, expr),
                      "idle_offsets": [0, 0]})
    a.write(I + "/dialogue/%s_portrait.png" % name)
    write(I + "/dialogue/%s.json" % name,
          {"animations": anims, "no_antialiasing": False, "image": "%s_portrait" % name,
           "position": [0, 100], "scale": 1, "dialogue_pos": side})


# story mode opens each song's dialogue once, before the countdown
DIALOGUE_SCRIPT = """local shown = false
function onStartCountdown()
    if isStoryMode and not seenCutscene and not shown then
        shown = true
        startDialogue('dialogue', 'breakfast')
        return Function_Stop
    end
    return Function_Continue
end
"""


def make_dialogue(A):
    I = A + "/images"
    for name, look, side in PORTRAITS:
        portrait_sheet(I, name, look, side)
    for folder, lines in DIALOGUE.items():
        write(A + "/data/%s/dialogue.json" % folder, {"dialogue": [
            {"portrait": p, "expression": e, "text": t, "boxState": b, "speed": 0.05}
            for (p, e, b, t) in lines]})
        with open(A + "/data/%s/dialogue.lua" % folder, "w", newline="\n") as f:
            f.write(DIALOGUE_SCRIPT)
    for folder, lines in PIXEL_LINES.items():
        os.makedirs(A + "/data/" + folder, exist_ok=True)
        with open(A + "/data/%s/%sDialogue.txt" % (folder, folder), "w", newline="\n") as f:
            f.write("\n".join(":%s:%s" % (who, text) for who, text in lines) + "\n")


# the school week's line files: ":speaker:text", "dad" on the left and "bf" on the right
PIXEL_LINES = {
    "senpai": [("dad", "Oh, a visitor at the school gate?"),
               ("dad", "They say you can really sing. Let us find out."),
               ("bf", "Beep bop!"),
               ("dad", "Ha! Then keep up with me.")],
    "roses": [("dad", "That went far too well for you."),
              ("dad", "I am not in the mood for games anymore."),
              ("bf", "Bap?")],
    "thorns": [("dad", "You are still here, inside the old tune."),
               ("dad", "Nobody leaves this song until it ends."),
               ("bf", "..."),
               ("dad", "Then sing. Sing with me until the last note.")],
}


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(json.dumps(data, indent="\t", ensure_ascii=False) + "\n")
