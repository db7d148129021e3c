#!/usr/bin/python3
"""Makes the game's base content under assets/ (the build writes the manifests).

Run from the project root:  /usr/bin/python3 tools/content/gen.py
Re-running gives byte-identical files: fixed seeds, no timestamps, no PNG metadata,
fixed OGG stream serials.
"""
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import hud  # noqa: E402
import characters as ch  # noqa: E402
import songs  # noqa: E402
import sfx  # noqa: E402
import ui  # noqa: E402
import stages  # noqa: E402
import cutscenes  # noqa: E402
import weeks  # noqa: E402
import video  # noqa: E402
import uikit  # noqa: E402
import testmod  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
A = os.path.join(ROOT, "assets")
IMG = os.path.join(A, "images")

from looks import BF, GF, DAD, GRUMB  # noqa: E402


def only(what):
    return len(sys.argv) < 2 or what in sys.argv[1:]


def make_hud():
    hud.note_skin(IMG + "/NOTE_assets.png")
    hud.note_skin(IMG + "/HURTNOTE_assets.png", hurt=True)
    hud.splash_skin(IMG + "/noteSplashes.png")
    hud.splash_skin(IMG + "/HURTnoteSplashes.png", hurt=True)
    hud.pixel_note_sheets(IMG + "/pixelUI/NOTE_assets.png", IMG + "/pixelUI/NOTE_assetsENDS.png")
    hud.pixel_note_sheets(IMG + "/pixelUI/HURTNOTE_assets.png",
                          IMG + "/pixelUI/HURTNOTE_assetsENDS.png", hurt=True)
    hud.grade_images(IMG)
    hud.countdown_images(IMG)
    hud.bars(IMG)


def make_icons():
    d = IMG + "/icons"
    hud.icon(d + "/icon-bf.png", BF["body"], hair=BF["cap"])
    hud.icon(d + "/icon-bf-old.png", "#8FB8DE", hair="#5A6B7C")
    hud.icon(d + "/icon-bf-pixel.png", BF["body"], hair=BF["cap"], pixel=True)
    hud.icon(d + "/icon-gf.png", GF["body"], hair=GF["hair"])
    hud.icon(d + "/icon-gf-pixel.png", GF["body"], hair=GF["hair"], pixel=True)
    hud.icon(d + "/icon-dad.png", DAD["body"], kind="square", hair=DAD["hair"])
    hud.icon(d + "/icon-pico.png", "#F6AD55", hair="#7B341E")
    hud.icon(d + "/icon-bf-grumb.png", GRUMB["body"], kind="square", hair=GRUMB["hair"])
    hud.icon(d + "/icon-face.png", "#A0AEC0")
    weeks.make_icons(IMG)


# The girlfriends (on a 330 x 420 canvas) at 1.0; the offset keeps the speaker's foot where
# 1.2 put it (a character is scaled about the middle of its frame).
GF_SCALE, GF_POS = 1.0, (0, 42)

# the passing train blows the girlfriend's hair, then lets it fall back
HAIR = [("hairBlow", "hair blowing"), ("hairFall", "hair falling", False)]


def make_more_characters():
    gf_car = dict(GF)
    gf_car.update({"label": "GF", "body": "#D53F8C"})
    ch.build_character(A, "gf-car", "characters/gfCar", gf_car, (330, 420), gf=True, prefix="GF car",
                       anims_extra=HAIR,
                       icon="gf", colors=(165, 0, 77), scale=GF_SCALE,
                       position=GF_POS)
    gf_x = dict(GF)
    gf_x.update({"body": "#E53E3E", "hair": "#FFFFFF", "hair_back": "#B3123E", "label": "GF"})
    ch.build_character(A, "gf-christmas", "characters/gfChristmas", gf_x, (330, 420), gf=True,
                       prefix="GF christmas", icon="gf", colors=(165, 0, 77), scale=GF_SCALE,
                       position=GF_POS)
    gf_t = dict(GF)
    gf_t.update({"body": "#6B8F4E", "label": "GF"})
    # the stress intro looks up "GF Dancing at Gunpoint" in this atlas
    ch.build_character(A, "gf-tankmen", "characters/gfTankmen", gf_t, (330, 420), gf=True,
                       prefix="GF", icon="gf", colors=(165, 0, 77), scale=GF_SCALE,
                       position=GF_POS, anims_extra=[("gunpoint", "Dancing at Gunpoint")])
    ch.build_character(A, "gf-pixel", "characters/gfPixel", GF, (58, 72), gf=True,
                       prefix="GF pixel", icon="gf-pixel", colors=(165, 0, 77), scale=6,
                       pixel=True, draw_scale=1 / 6.0, camera=(-145, -180))
    pico = {"body": "#F6AD55", "skin": "#FFE0C4", "hair": "#7B341E", "legs": "#2D3748",
            "label": "PICO", "speaker": True, "head_r": 50, "body_h": 120, "body_w": 100,
            "face_dir": 0}
    ch.speaker_character(A, "pico-speaker", "characters/picoSpeaker", pico, (380, 420))
    ch.death_character(A, "bf-pixel-dead", "characters/bfPixelsDEAD", BF, (52, 58), "BF pixel",
                       draw_scale=1 / 6.0, scale=6, pixel=True, icon="bf-pixel")
    both = dict(BF)
    both.update({"label": "BF+GF", "hair_back": GF["hair"]})
    ch.death_character(A, "bf-holding-gf-dead", "characters/bfHoldingGF-DEAD", both, (300, 330),
                       "BF holding GF")


def make_grumb():
    ch.build_character(A, "bf-grumb", "characters/GRUMB_assets", GRUMB, (320, 440), prefix="Grumb",
                       anims_extra=("hey",), misses=True, icon="bf-grumb", colors=(0, 170, 255),
                       scale=1.15, position=(0, 60))


def make_characters():
    ch.build_character(A, "bf", "characters/BOYFRIEND", BF, (300, 330),
                       anims_extra=("hey", "scared", "hurt", "bfCatch"), misses=True, prefix="BF",
                       idle_prefix="BF idle dance", flip_x=True, position=(0, 350),
                       camera=(0, 0), icon="bf", colors=(49, 176, 209), scale=1.1)
    ch.death_character(A, "bf-dead", "characters/BOYFRIEND_DEAD", BF, (300, 330), "BF")
    ch.build_character(A, "gf", "characters/GF_assets", GF, (330, 420), gf=True, prefix="GF",
                       anims_extra=HAIR,
                       position=GF_POS, camera=(0, 0), icon="gf", colors=(165, 0, 77), scale=GF_SCALE)
    # the character editor's template names this atlas and its prefixes
    # 1.0 on a 340 x 560 canvas; (0, 70) keeps the feet where the earlier 1.25 put them (a
    # character is scaled about the middle of its frame)
    ch.build_character(A, "dad", "characters/DADDY_DEAREST", DAD, (340, 560), prefix="Dad",
                       sing_word="Sing Note",
                       anims_extra=("hey",), position=(0, 70), camera=(0, 0), icon="dad",
                       colors=(175, 102, 206), sing_duration=6.1, scale=1.0)


SONGS = [
    # name, folder, bpm, sections, key, minor, seed, opponent, gf, stage, speed, voice waves,
    # note density per phrase
    songs.SongPlan("Tutorial", "tutorial", 100, 17, 0, False, 101, "gf", "gf", "stage", 1.0,
                   "square", "sine", [0.15, 0.3, 0.45, 0.5], intro=1),
    songs.SongPlan("Bopeebo", "bopeebo", 110, 21, 2, False, 202, "dad", "gf", "stage", 1.3,
                   "square", "saw", [0.3, 0.45, 0.55], intro=1),
    # speeds up halfway through, so the week also carries a tempo change
    songs.SongPlan("Fresh", "fresh", 120, 21, 7, False, 303, "dad", "gf", "stage", 1.6,
                   "square", "saw", [0.4, 0.55, 0.6], intro=1, bpm_changes={9: 132}),
    songs.SongPlan("Who's the Best", "whos-the-best", 128, 21, 4, True, 505, "bf-grumb", "gf",
                   "stageGrumb", 1.5, "square", "pulse", [0.35, 0.5, 0.6], intro=1),
    songs.SongPlan("Dad Battle", "dad-battle", 150, 25, 9, True, 404, "dad", "gf", "stage", 2.0,
                   "pulse", "saw", [0.45, 0.6, 0.7], intro=1),
]

CARD_COLORS = {"Tutorial": "#E0457B", "Bopeebo": "#6B46C1", "Fresh": "#3FA7D6",
               "Dad Battle": "#F9393F", "Who's the Best": "#00AAFF"}


def make_songs():
    plans = {p.folder: p for p in SONGS}

    def at(folder, beat):
        return round(plans[folder].time_at_beat(beat) * 1000.0, 3)
    for plan in SONGS:
        songs.build(plan, A)
        ui.song_card(IMG + "/cardSong/song-%s.png" % plan.name, plan.name, CARD_COLORS[plan.name])
    songs.events_file(A + "/data/bopeebo/events.json", [
        [at("bopeebo", 4), [["Set GF Speed", "1", ""]]],
        [at("bopeebo", 31), [["Hey!", "bf", "0.6"]]],
        [at("bopeebo", 32), [["Add Camera Zoom", "0.03", "0.05"]]],
        [at("bopeebo", 47), [["Hey!", "gf", "0.6"]]],
        [at("bopeebo", 63), [["Hey!", "", "0.6"], ["Add Camera Zoom", "", ""]]],
        [at("bopeebo", 64), [["Play Animation", "hey", "dad"]]],
        [at("bopeebo", 79), [["Screen Shake", "0.2, 0.005", "0.2, 0.003"]]],
    ])
    songs.events_file(A + "/data/fresh/events.json", [
        [at("fresh", 4), [["Set GF Speed", "2", ""]]],
        [at("fresh", 36), [["Set GF Speed", "1", ""], ["Add Camera Zoom", "0.03", "0.04"]]],
        [at("fresh", 52), [["Change Scroll Speed", "1.1", "1"]]],
        [at("fresh", 68), [["Set GF Speed", "2", ""], ["Change Scroll Speed", "1", "1"]]],
    ])
    weeks.make_songs(A, SONGS)


def make_front_end():
    ui.studio_logo(IMG + "/logoStudios.png")
    ui.menu_pictures(IMG)
    ui.alphabet(IMG + "/alphabet.png")
    ui.title_screen(IMG, A)
    ui.loading_picture(IMG + "/jivvay.png")
    ui.portal_logo(IMG + "/pixelporch_logo.png")
    ui.story_menu(IMG)
    ui.menu_characters(IMG, [("bf", BF, (300, 330), None, None), ("gf", GF, (330, 420), None, None),
                             ("dad", DAD, (340, 560), "Menu_Dad", "M Dad Idle")])
    ui.event_arrow(IMG + "/eventArrow.png")
    ui.chart_quant(IMG + "/chart_quant.png")
    ui.achievements(IMG)
    ui.credit_icons(IMG)
    ui.checkbox(IMG)
    ui.menu_desat(IMG + "/menuDesat.png")
    ui.speech_bubble(IMG)
    ui.portraits(IMG, {"BF": BF, "GF": GF, "DAD": DAD})
    weeks.menu_art(IMG)
    weeks.make_dialogue(A)
    songs.write_json(IMG + "/gfDanceTitle.json", {
        "titlex": 20, "titley": 20, "startx": 280, "starty": 576, "gfx": 700, "gfy": 60,
        "backgroundSprite": "", "bpm": 102})
    os.makedirs(A + "/data", exist_ok=True)
    with open(A + "/data/introText.txt", "w", newline="\n") as f:
        # no line feed after the last line: an empty line would be an intro line too
        f.write("made here--with love\nfour arrows--one beat\nno samples--all synth\n"
                "press enter--start jivvin")


def make_fonts():
    os.makedirs(A + "/fonts", exist_ok=True)
    shutil.copyfile("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", A + "/fonts/grumb.ttf")
    shutil.copyfile("/usr/share/doc/fonts-dejavu-core/copyright", A + "/fonts/grumb.LICENSE.txt")
    # the pixel dialogue's font: DotGothic16 (OFL, no reserved name) cut down to printable ASCII
    from fontTools import subset
    opts = subset.Options()
    opts.recalc_timestamp = False
    opts.name_IDs = ["*"]
    font = subset.load_font("/usr/share/fonts/truetype/dotgothic16/DotGothic16-Regular.ttf", opts)
    sub = subset.Subsetter(opts)
    sub.populate(unicodes=range(0x20, 0x7F))
    sub.subset(font)
    subset.save_font(font, A + "/fonts/pixel.ttf", opts)
    shutil.copyfile("/usr/share/doc/fonts-dotgothic16/copyright", A + "/fonts/pixel.LICENSE.txt")


def main():
    os.chdir(ROOT)
    if only("hud"):
        make_hud()
    if only("icons"):
        make_icons()
    if only("characters"):
        make_characters()
        make_more_characters()
        make_grumb()
        weeks.make_characters(A)
    if only("songs"):
        make_songs()
    if only("sounds"):
        sfx.make_all(A, 5000)
    if only("data"):
        weeks.make_weeks(A)
    if only("front"):
        make_front_end()
    if only("stages"):
        looks = {"BF": BF, "GF": GF, "DAD": DAD}
        stages.stage_default(IMG)
        stages.stage_spotlight(IMG)
        stages.stage_spooky(IMG)
        stages.stage_philly(IMG)
        stages.stage_limo(IMG, looks)
        stages.stage_mall(IMG, looks)
        stages.stage_school(IMG, looks)
        stages.stage_grumb(IMG)
        stages.stage_tank(IMG, looks)
        stages.stage_files(A, songs.write_json)
        cutscenes.make(IMG, looks)
        stages.pixel_dialogue(IMG, looks)
    if only("fonts"):
        make_fonts()
    if only("videos"):
        video.make_all(A)
    if only("uikit"):
        uikit.make(A)
    if only("testmod"):
        testmod.make(ROOT, A)


if __name__ == "__main__":
    main()
