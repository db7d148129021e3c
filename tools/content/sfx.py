"""Sound effects and menu/pause/game-over music, all synthesized."""
import numpy as np
import audio as au


def seq(notes, wave="square", vol=0.3, gap=0.0):
    """notes: list of (midi or None, seconds)."""
    parts = []
    for m, d in notes:
        if m is None:
            parts.append(au.silence(d))
        else:
            parts.append(au.tone(au.midi_hz(m), d, wave, vol,
                                 env=au.env_adsr(int(d * au.RATE), 0.003, 0.04, 0.6, 0.03)))
        if gap:
            parts.append(au.silence(gap))
    return np.concatenate(parts)


def loop_music(bpm, bars, key, minor, seed, lead="square", drums=True, vol=1.0):
    rng = np.random.RandomState(seed)
    beat = 60.0 / bpm
    n = int(bars * 4 * beat * au.RATE)
    y = np.zeros(n)
    sc = [0, 2, 3, 5, 7, 8, 10] if minor else [0, 2, 4, 5, 7, 9, 11]
    prog = [0, 5, 3, 4] if not minor else [0, 5, 2, 6]
    root = 48 + key
    deg = 4
    for bar in range(bars):
        cd = prog[bar % 4]
        for b in range(4):
            t = (bar * 4 + b) * beat
            if drums:
                au.mix_at(y, au.kick(0.55), t) if b % 2 == 0 else au.mix_at(y, au.snare(0.3), t)
                au.mix_at(y, au.hat(0.12), t + beat / 2)
            f = au.midi_hz(root - 12 + sc[cd % 7] + 12 * (cd // 7))
            au.mix_at(y, au.tone(f, beat * 0.85, "tri", 0.3), t)
        for off in (0, 2, 4):
            dg = cd + off
            f = au.midi_hz(root + 12 + 12 * (dg // 7) + sc[dg % 7])
            au.mix_at(y, au.tone(f, beat * 4, "saw", 0.04,
                                 env=au.env_adsr(int(beat * 4 * au.RATE), 0.08, 0.4, 0.6, 0.2)),
                      bar * 4 * beat)
        for e in range(8):
            if rng.rand() < 0.25:
                continue
            deg = int(np.clip(deg + rng.choice([-2, -1, 0, 1, 2]), 0, 11))
            m = root + 24 + 12 * (deg // 7) + sc[deg % 7]
            d = beat / 2
            au.mix_at(y, au.tone(au.midi_hz(m), d * 0.9, lead, 0.12,
                                 env=au.env_adsr(int(d * 0.9 * au.RATE), 0.005, 0.05, 0.5, 0.03)),
                      (bar * 4) * beat + e * d)
    return y * vol


def train_passes():
    """A train rumbling closer for 4.7 s (the stage starts the train then), passing, then gone."""
    y = au.noise(8.0, 1.0, seed=23, decay=0.0)
    y = np.convolve(y, np.ones(12) / 12.0, mode="same")
    t = np.arange(len(y)) / au.RATE
    clack = 0.8 + 0.2 * (np.sin(2 * np.pi * 6 * t) > 0)
    env = np.where(t < 4.7, 0.08 + 0.5 * (t / 4.7) ** 2,
                   np.where(t < 7.0, 0.9 * clack, 0.9 * np.exp(-(t - 7.0) * 4)))
    return y * env


def make_all(A, serial_base):
    s = serial_base
    out = []

    def put(rel, y):
        nonlocal s
        out.append(rel)
        au.write_ogg(y, A + "/" + rel)
        s += 1

    # menu feedback
    put("sounds/scrollMenu.ogg", seq([(76, 0.05)], "square", 0.25))
    put("sounds/confirmMenu.ogg", seq([(72, 0.07), (76, 0.07), (79, 0.07), (84, 0.35)], "square",
                                      0.25))
    put("sounds/cancelMenu.ogg", seq([(67, 0.08), (60, 0.2)], "square", 0.25))
    # countdown
    for name, m in (("intro3", 69), ("intro2", 69), ("intro1", 69), ("introGo", 81)):
        put("sounds/%s.ogg" % name, seq([(m, 0.25 if name == "introGo" else 0.15)], "tri", 0.45))
        put("sounds/%s-pixel.ogg" % name, seq([(m, 0.18)], "pulse", 0.3))
    # play sounds
    for i in (1, 2, 3):
        put("sounds/missnote%d.ogg" % i, au.tone(au.midi_hz(40 + 3 * i), 0.22, "saw", 0.35,
                                                 slide=-0.4))
    put("sounds/hitsound.ogg", au.noise(0.05, 0.4, seed=11, decay=90) +
        au.tone(2000, 0.05, "sine", 0.2, env=np.exp(-np.arange(int(0.05 * au.RATE)) / 400.0)))
    put("sounds/snj_loss_sfx.ogg", np.concatenate([au.tone(au.midi_hz(64), 0.25, "square", 0.3,
                                                            slide=-0.2),
                                                    au.tone(au.midi_hz(52), 0.9, "square", 0.3,
                                                            slide=-0.5)]))
    put("sounds/snj_loss_sfx-pixel.ogg", seq([(64, 0.15), (60, 0.15), (55, 0.15), (48, 0.5)],
                                             "pulse", 0.3))
    put("sounds/thunder_1.ogg", au.noise(1.6, 0.6, seed=21, decay=2.5))
    put("sounds/thunder_2.ogg", au.noise(1.9, 0.6, seed=22, decay=2.0))
    put("sounds/train_passes.ogg", train_passes())
    put("sounds/Lights_Shut_off.ogg", au.tone(90, 0.4, "square", 0.3, slide=-0.5))
    put("sounds/Lights_Turn_On.ogg", au.tone(90, 0.4, "square", 0.3, slide=1.0))
    put("sounds/dancerdeath.ogg", au.noise(0.5, 0.5, seed=24, decay=8))
    # the limo stage's passing car
    for i in (0, 1):
        put("sounds/carPass%d.ogg" % i, au.noise(1.2, 0.35, seed=26 + i, decay=2.5) +
            au.tone(110 + 30 * i, 1.2, "saw", 0.12, slide=-0.5))
    put("sounds/ANGRY.ogg", seq([(50, 0.2), (49, 0.4)], "saw", 0.35))
    put("sounds/Metronome_Tick.ogg", au.tone(1500, 0.04, "sine", 0.4,
                                             env=np.exp(-np.arange(int(0.04 * au.RATE)) / 300.0)))
    # tank-week intro
    put("sounds/wellWellWell.ogg", seq([(48, 0.3), (48, 0.3), (55, 0.6)], "saw", 0.3))
    put("sounds/killYou.ogg", seq([(43, 0.25), (41, 0.25), (36, 0.7)], "saw", 0.3))
    put("sounds/bfBeep.ogg", seq([(84, 0.12), (88, 0.2)], "square", 0.25))
    put("sounds/tankSong2.ogg", loop_music(140, 5, 2, True, 37, lead="saw", vol=0.8))
    put("sounds/stressCutscene.ogg", loop_music(120, 18, 4, True, 38, lead="pulse", vol=0.7))
    put("music/DISTORTO.ogg", loop_music(90, 4, 3, True, 39, lead="saw", drums=False, vol=0.7))
    # the tank stage's game-over lines: short gruff phrases
    rng = np.random.RandomState(43)
    for i in range(1, 26):
        phrase = [(int(rng.randint(36, 48)), float(rng.choice([0.12, 0.18, 0.25])))
                  for _ in range(int(rng.randint(3, 7)))]
        put("sounds/tankDeath/tankDeath-%d.ogg" % i, seq(phrase, "saw", 0.3, gap=0.03))
    # pixel week
    # longer than the thorns intro's white fade (3.2 s + 1.6 s), which ends before it does
    put("sounds/Senpai_Dies.ogg", np.concatenate([au.noise(1.2, 0.5, seed=40, decay=1.5),
                                                  seq([(60, 0.4), (55, 0.4), (52, 0.5), (48, 0.8),
                                                       (43, 1.3), (36, 1.2)], "pulse", 0.3)]))
    put("music/Lunchbox.ogg", loop_music(100, 4, 0, False, 41, lead="pulse", vol=0.8))
    put("music/LunchboxScary.ogg", loop_music(100, 4, 0, True, 42, lead="pulse", drums=False,
                                              vol=0.8))
    # chart editor hit sounds when the player side is the girlfriend
    for i, m in enumerate((72, 74, 79, 76), start=1):
        put("sounds/GF_%d.ogg" % i, seq([(m, 0.12)], "sine", 0.4))
    # dialogue
    put("sounds/dialogue.ogg", seq([(84, 0.03)], "pulse", 0.15))
    put("sounds/dialogueClose.ogg", seq([(76, 0.06), (69, 0.1)], "tri", 0.3))
    put("sounds/clickText.ogg", seq([(88, 0.04)], "square", 0.2))
    put("sounds/pixelText.ogg", seq([(81, 0.03)], "pulse", 0.15))
    put("sounds/ANGRY_TEXT_BOX.ogg", seq([(45, 0.12), (44, 0.2)], "saw", 0.35))
    # the title screen's jingles (the third one runs 3.2 s)
    put("sounds/JingleGrumb.ogg", seq([(67, 0.12), (72, 0.12), (76, 0.12), (79, 0.5)], "square", 0.3))
    put("sounds/JingleSolvik.ogg", seq([(62, 0.15), (65, 0.15), (69, 0.15), (74, 0.6)], "tri", 0.35))
    put("sounds/JingleKinet.ogg", seq([(60, 0.2), (64, 0.2), (67, 0.2), (72, 0.2), (67, 0.2), (72, 0.2),
                                       (76, 0.4), (79, 0.4), (84, 1.2)], "pulse", 0.3))
    put("sounds/JingleJivvin.ogg", seq([(72, 0.1), (71, 0.1), (72, 0.1), (79, 0.1), (84, 0.6)], "square",
                                       0.3))
    # music
    put("music/offsetSong.ogg", loop_music(128, 8, 0, False, 36, lead="sine"))
    put("music/freakyMenu.ogg", loop_music(102, 8, 5, False, 31))
    # the pause tracks: the shared copies for songs, the base ones for lookups without a level
    # (the options screen's preview, a song started without the loading screen)
    breakfast = loop_music(90, 8, 0, False, 32, lead="tri", drums=False)
    tea_time = loop_music(96, 8, 7, False, 33, lead="sine", drums=False)
    for folder in ("shared/music", "music"):
        put(folder + "/breakfast.ogg", breakfast)
        put(folder + "/tea-time.ogg", tea_time)
    put("shared/music/gameOver.ogg", loop_music(80, 4, 9, True, 34, lead="tri", drums=False,
                                                vol=0.9))
    put("shared/music/gameOverEnd.ogg", seq([(69, 0.15), (73, 0.15), (76, 0.15), (81, 1.2)],
                                            "square", 0.3))
    put("shared/music/gameOver-pixel.ogg", loop_music(80, 4, 9, True, 35, lead="pulse",
                                                      drums=False, vol=0.9))
    put("shared/music/gameOverEnd-pixel.ogg", seq([(69, 0.12), (73, 0.12), (76, 0.12), (81, 1.0)],
                                                  "pulse", 0.3))
    return out
