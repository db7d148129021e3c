"""Short cutscene videos: frames drawn here, a synthesized sound track, encoded by ffmpeg
(H.264 + AAC in MP4) with one thread and bit-exact flags, so a re-run gives the same bytes.
The encoder's info units and name tags are dropped, so the files carry no metadata."""
import math
import os
import subprocess
import tempfile
import wave

import numpy as np
from PIL import Image, ImageDraw

import audio as au
from draw import font, rgba

W, H, FPS = 640, 360, 24

# name, seconds, sky top, sky bottom, ground, title, seed
VIDEOS = [
    ("ugh", 3.0, "#E8B070", "#F6D7A0", "#6B5A3A", "UGH", 701),
    ("guns", 3.0, "#C87850", "#F0B080", "#5A4A30", "GUNS", 702),
    ("stress", 4.0, "#5A2A2A", "#C86040", "#3A2A20", "STRESS", 703),
]


def _tank(d, x, y, s, body, dark):
    d.rounded_rectangle((x - 70 * s, y - 28 * s, x + 70 * s, y + 14 * s), radius=int(10 * s),
                        fill=rgba(body), outline=rgba("#000000"), width=3)
    d.rounded_rectangle((x - 34 * s, y - 56 * s, x + 30 * s, y - 26 * s), radius=int(8 * s),
                        fill=rgba(body), outline=rgba("#000000"), width=3)
    d.rectangle((x + 28 * s, y - 46 * s, x + 96 * s, y - 38 * s), fill=rgba(dark),
                outline=rgba("#000000"))
    for k in range(5):
        wx = x - 56 * s + k * 28 * s
        d.ellipse((wx - 12 * s, y + 2 * s, wx + 12 * s, y + 26 * s), fill=rgba(dark),
                  outline=rgba("#000000"), width=2)


def frame(i, n, top, bottom, ground, title, rng_dust):
    t = i / float(n - 1)
    img = Image.new("RGB", (W, H))
    d = ImageDraw.Draw(img)
    a, b = rgba(top), rgba(bottom)
    for y in range(0, 260, 4):
        k = y / 260.0
        d.rectangle((0, y, W, y + 3), fill=tuple(int(a[c] + (b[c] - a[c]) * k) for c in range(3)))
    for k in range(6):  # far hills drifting left
        hx = (k * 150 - t * 60) % (W + 150) - 75
        d.ellipse((hx - 110, 200, hx + 110, 320), fill=rgba(ground, 255)[:3])
    d.rectangle((0, 260, W, H), fill=rgba(ground)[:3])
    for k in range(40):  # dust the tank kicks up
        px = (rng_dust[k, 0] * W + t * 300 * rng_dust[k, 2]) % W
        py = 265 + rng_dust[k, 1] * 80
        r = 2 + 3 * rng_dust[k, 2]
        d.ellipse((px - r, py - r, px + r, py + r), fill=(200, 180, 140))
    tx = -120 + t * (W + 240)
    _tank(d, tx, 250 + 3 * math.sin(i * 0.9), 1.0, "#6B8F4E", "#2A3320")
    # the title grows in, holds, then the picture fades to black
    size = int(24 + 50 * min(1.0, t * 3))
    f = font(size)
    box = d.textbbox((0, 0), title, font=f, stroke_width=4)
    d.text(((W - (box[2] - box[0])) / 2, 60 - box[1]), title, font=f, fill=(255, 255, 255),
           stroke_width=4, stroke_fill=(26, 26, 46))
    fade = min(1.0, t * 6, (1 - t) * 5)
    if fade < 1:
        img = Image.eval(img, lambda v: int(v * max(0.0, fade)))
    return img


def soundtrack(seconds, seed):
    rng = np.random.RandomState(seed)
    n = int(seconds * au.RATE)
    y = au.noise(seconds, 0.12, seed=seed, decay=0.2)[:n]
    y = np.convolve(y, np.ones(40) / 40.0, mode="same")  # a low rumble
    beat = 60.0 / 120
    t = 0.0
    while t < seconds - 0.3:
        au.mix_at(y, au.kick(0.5), t)
        m = 45 + int(rng.choice([0, 3, 5, 7]))
        au.mix_at(y, au.tone(au.midi_hz(m), beat * 0.8, "saw", 0.12), t)
        t += beat
    ramp = np.minimum(1.0, np.minimum(np.arange(n) / (0.2 * au.RATE),
                                      (n - np.arange(n)) / (0.5 * au.RATE)))
    return y * ramp


def write_wav(samples, path):
    pcm = (np.clip(samples, -1, 1) * 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(au.RATE)
        w.writeframes(pcm.tobytes())


def encode(name, seconds, top, bottom, ground, title, seed, out):
    n = int(seconds * FPS)
    rng = np.random.RandomState(seed)
    dust = rng.rand(40, 3)
    with tempfile.TemporaryDirectory() as tmp:
        raw = os.path.join(tmp, "frames.rgb")
        with open(raw, "wb") as f:
            for i in range(n):
                f.write(frame(i, n, top, bottom, ground, title, dust).tobytes())
        wav = os.path.join(tmp, "sound.wav")
        write_wav(soundtrack(seconds, seed), wav)
        os.makedirs(os.path.dirname(out), exist_ok=True)
        subprocess.run([
            "ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-threads", "1",
            "-f", "rawvideo", "-pix_fmt", "rgb24", "-s", "%dx%d" % (W, H), "-r", str(FPS),
            "-i", raw, "-i", wav,
            "-map", "0:v", "-map", "1:a", "-map_metadata", "-1", "-map_chapters", "-1",
            "-c:v", "libx264", "-preset", "medium", "-crf", "30", "-pix_fmt", "yuv420p",
            "-x264-params", "threads=1:lookahead-threads=1:sliced-threads=0",
            "-flags:v", "+bitexact", "-bsf:v", "filter_units=remove_types=6",
            "-c:a", "aac", "-b:a", "48k", "-ac", "1", "-flags:a", "+bitexact",
            "-metadata:s:v:0", "encoder=", "-metadata:s:a:0", "encoder=",
            "-fflags", "+bitexact", "-shortest", out], check=True)


def make_all(A):
    for (name, seconds, top, bottom, ground, title, seed) in VIDEOS:
        encode(name, seconds, top, bottom, ground, title, seed, A + "/videos/%s.mp4" % name)
