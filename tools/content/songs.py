"""Songs: synthesized instrumental and voices tracks with charts placed from the same
tempo grid, so every note falls on the music's steps."""
import json
import os
import numpy as np
import audio as au

SCALE_MAJOR = [0, 2, 4, 5, 7, 9, 11]
SCALE_MINOR = [0, 2, 3, 5, 7, 8, 10]


class SongPlan:
    def __init__(self, name, folder, bpm, sections, key, minor, seed, player2, gf, stage,
                 speed, lead_wave, opp_wave, pattern, intro=1, bpm_changes=None, player1="bf"):
        self.name, self.folder, self.bpm = name, folder, bpm
        self.player1 = player1
        self.sections, self.key, self.minor, self.seed = sections, key, minor, seed
        self.player2, self.gf, self.stage, self.speed = player2, gf, stage, speed
        self.lead_wave, self.opp_wave, self.pattern = lead_wave, opp_wave, pattern
        self.intro = intro  # sections of instrumental before the first phrase
        # tempo map: section index -> new tempo from the start of that section
        self.bpm_changes = dict(bpm_changes or {})
        self.sec_bpm, self.sec_start = [], []
        t, cur = 0.0, bpm
        for s in range(sections):
            cur = self.bpm_changes.get(s, cur)
            self.sec_bpm.append(cur)
            self.sec_start.append(t)
            t += 16 * self.sec_step(s)
        self.end = t
        self.length = t + 1.0

    def sec_step(self, s):
        """Seconds per step in section s."""
        return 60.0 / self.sec_bpm[s] / 4

    def time_at(self, sec, step):
        """Seconds at a step inside a section."""
        return self.sec_start[sec] + step * self.sec_step(sec)

    def time_at_beat(self, beat):
        return self.time_at(int(beat) // 4, (beat % 4) * 4)

    def scale(self):
        return SCALE_MINOR if self.minor else SCALE_MAJOR


def make_phrases(plan):
    """One two-section phrase per call; the answer repeats it with small changes.
    A phrase is a list of (step, length in steps, scale degree)."""
    rng = np.random.RandomState(plan.seed)
    phrases = []
    n_pairs = (plan.sections - plan.intro) // 4 + 1
    for p in range(n_pairs):
        notes = []
        step = 0
        deg = rng.randint(0, 5)
        density = plan.pattern[min(p, len(plan.pattern) - 1)]
        while step < 32:
            if step % 16 >= 14:
                step += 1
                continue
            r = rng.rand()
            if r < density:
                length = 2 if rng.rand() < 0.6 else 1
            elif r < density + 0.25:
                length = 4
            else:
                length = 6 if (step % 16) + 6 <= 16 else 4
            if step % 16 + length > 16:
                length = 16 - step % 16
            deg = int(np.clip(deg + rng.choice([-2, -1, -1, 0, 1, 1, 2]), 0, 9))
            notes.append((step, length, deg))
            step += length
            if rng.rand() < 0.2 and step % 4:
                step += 1
        phrases.append(notes)
    return phrases


def lane_of(prev_deg, deg, idx):
    if prev_deg is None:
        return idx % 4
    if deg > prev_deg + 1:
        return 2
    if deg > prev_deg:
        return 3
    if deg < prev_deg - 1:
        return 1
    if deg < prev_deg:
        return 0
    return (idx * 3) % 4


def build(plan, out_assets):
    phrases = make_phrases(plan)
    # section owners: intro sections belong to the opponent with no notes; then
    # pairs of sections: opponent calls (2 sections), player answers (2 sections)
    owners = []
    sec_notes = [[] for _ in range(plan.sections)]
    voice_events = []  # (time s, len s, midi, side)
    for s in range(plan.sections):
        k = s - plan.intro
        owners.append(k >= 0 and (k // 2) % 2 == 1)
    root = 60 + plan.key
    sc = plan.scale()

    def midi_of(deg, octave_shift=0):
        return root + 12 * (deg // 7 + octave_shift) + sc[deg % 7]

    for s in range(plan.intro, plan.sections, 4):
        ph = phrases[(s - plan.intro) // 4]
        for side, base_sec in (("dad", s), ("bf", s + 2)):
            prev = None
            for i, (st, ln, deg) in enumerate(ph):
                sec = base_sec + st // 16
                if sec >= plan.sections - 1:
                    continue
                t_steps = sec * 16 + st % 16
                lane = lane_of(prev, deg, i)
                prev = deg
                step_s = plan.sec_step(sec)
                sustain = (ln - 1) * step_s * 1000.0 if ln >= 3 else 0
                sec_notes[sec].append((t_steps, lane, sustain, side, ln))
                voice_events.append((plan.time_at(sec, st % 16), ln * step_s,
                                     midi_of(deg, 0 if side == "bf" else -1), side))
    # charts
    diffs = {"": 1.0, "-normal": 0.75, "-easy": 0.5}
    sections_json = {}
    for suffix, keep in diffs.items():
        notes_json = []
        for s in range(plan.sections):
            must = owners[s]
            rows = []
            for (t_steps, lane, sus, side, ln) in sec_notes[s]:
                if keep < 1.0:
                    on_beat = t_steps % 4 == 0
                    half = t_steps % 2 == 0
                    if keep == 0.5 and not on_beat:
                        continue
                    if keep == 0.75 and not half:
                        continue
                col = lane if ((side == "bf") == must) else lane + 4
                rows.append([plan.time_at(s, t_steps % 16) * 1000.0, col, sus])
            notes_json.append({"sectionNotes": rows, "sectionBeats": 4, "typeOfSection": 0,
                               "mustHitSection": must, "gfSection": False, "altAnim": False,
                               "changeBPM": s in plan.bpm_changes, "bpm": plan.sec_bpm[s]})
        song = {"song": plan.name, "notes": notes_json, "events": [], "bpm": plan.bpm,
                "needsVoices": True, "speed": plan.speed * (0.85 if suffix == "-easy" else 1.0),
                "player1": plan.player1, "player2": plan.player2, "gfVersion": plan.gf,
                "stage": plan.stage, "arrowSkin": "", "splashSkin": "noteSplashes",
                "validScore": True}
        sections_json[suffix] = song
        write_json("%s/data/%s/%s%s.json" % (out_assets, plan.folder, plan.folder, suffix),
                   {"song": song})
    render_audio(plan, voice_events, "%s/songs/%s" % (out_assets, plan.folder))
    return sections_json


def render_audio(plan, voice_events, folder):
    n = int(plan.length * au.RATE)
    inst = np.zeros(n)
    voc = np.zeros(n)
    root = 48 + plan.key
    sc = plan.scale()
    prog = [0, 5, 3, 4] if not plan.minor else [0, 5, 2, 6]
    total_beats = plan.sections * 4
    k_clip, s_clip, h_clip = au.kick(), au.snare(), au.hat()
    for b in range(total_beats):
        sec = b // 4
        beat = plan.sec_step(sec) * 4
        t = plan.time_at(sec, (b % 4) * 4)
        au.mix_at(inst, k_clip if b % 2 == 0 or sec >= plan.intro else k_clip * 0.6, t)
        if b % 2 == 1 and sec >= plan.intro // 2:
            au.mix_at(inst, s_clip, t)
        for h in (0, 0.5):
            au.mix_at(inst, h_clip, t + h * beat)
        chord_deg = prog[sec % len(prog)]
        bass = au.midi_hz(root - 12 + 12 * (chord_deg // 7) + sc[chord_deg % 7])
        au.mix_at(inst, au.tone(bass, beat * 0.9, "tri", 0.32,
                                env=au.env_adsr(int(beat * 0.9 * au.RATE), 0.005, 0.1, 0.7, 0.05)),
                  t)
        if b % 4 == 0:
            for off in (0, 2, 4):
                dg = chord_deg + off
                f = au.midi_hz(root + 12 + 12 * (dg // 7) + sc[dg % 7])
                ln = beat * 4
                au.mix_at(inst, au.tone(f, ln, "saw", 0.045,
                                        env=au.env_adsr(int(ln * au.RATE), 0.05, 0.3, 0.5, 0.3)), t)
    # closing hit
    au.mix_at(inst, au.kick(0.9), plan.end)
    for (t, ln, midi, side) in voice_events:
        wave = plan.lead_wave if side == "bf" else plan.opp_wave
        f = au.midi_hz(midi)
        nlen = int(ln * au.RATE * 0.95)
        tt = np.arange(nlen) / au.RATE
        vib = 1 + 0.006 * np.sin(2 * np.pi * 5.5 * tt) * np.minimum(1, tt * 4)
        ph = 2 * np.pi * np.cumsum(f * vib) / au.RATE
        if wave == "square":
            y = np.sign(np.sin(ph)) * 0.5 + np.sin(ph) * 0.3
        elif wave == "pulse":
            y = np.where((ph / (2 * np.pi)) % 1.0 < 0.3, 0.6, -0.6)
        elif wave == "saw":
            y = (2 * ((ph / (2 * np.pi)) % 1.0) - 1) * 0.7
        else:
            y = np.sin(ph) + 0.3 * np.sin(2 * ph)
        y *= au.env_adsr(nlen, 0.01, 0.08, 0.75, 0.04) * 0.28
        au.mix_at(voc, y, t)
    au.write_ogg(inst, folder + "/Inst.ogg")
    au.write_ogg(voc, folder + "/Voices.ogg")


def write_json(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(json.dumps(data, indent="\t") + "\n")


def events_file(path, events):
    write_json(path, {"song": {"events": events}})
