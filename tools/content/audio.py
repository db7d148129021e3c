"""Small deterministic synthesizer: notes, drums and OGG output through oggenc."""
import os
import subprocess
import numpy as np

RATE = 44100


def silence(sec):
    return np.zeros(int(round(sec * RATE)), dtype=np.float64)


def env_adsr(n, a=0.005, d=0.05, s=0.6, r=0.05):
    e = np.full(n, s)
    na, nd, nr = int(a * RATE), int(d * RATE), int(r * RATE)
    na = min(na, n)
    e[:na] = np.linspace(0, 1, na, endpoint=False) if na else e[:na]
    nd = min(nd, n - na)
    if nd > 0:
        e[na:na + nd] = np.linspace(1, s, nd, endpoint=False)
    nr = min(nr, n)
    if nr > 0:
        e[n - nr:] *= np.linspace(1, 0, nr)
    return e


def midi_hz(m):
    return 440.0 * 2 ** ((m - 69) / 12.0)


def tone(freq, sec, wave="square", vol=0.3, env=None, slide=0.0):
    n = max(1, int(round(sec * RATE)))
    t = np.arange(n) / RATE
    f = freq * (1 + slide * t / max(sec, 1e-6))
    ph = 2 * np.pi * np.cumsum(f) / RATE
    if wave == "sine":
        y = np.sin(ph)
    elif wave == "square":
        y = np.sign(np.sin(ph)) * 0.7
    elif wave == "saw":
        y = 2 * ((ph / (2 * np.pi)) % 1.0) - 1
    elif wave == "tri":
        y = 2 * np.abs(2 * ((ph / (2 * np.pi)) % 1.0) - 1) - 1
    elif wave == "pulse":
        y = np.where(((ph / (2 * np.pi)) % 1.0) < 0.25, 0.7, -0.7)
    else:
        raise ValueError(wave)
    if env is None:
        env = env_adsr(n)
    if len(env) < n:
        env = np.concatenate([env, np.zeros(n - len(env))])
    return y * env[:n] * vol


def noise(sec, vol=0.3, seed=1, decay=30.0):
    n = max(1, int(round(sec * RATE)))
    rng = np.random.RandomState(seed)
    y = rng.uniform(-1, 1, n)
    return y * np.exp(-np.arange(n) / RATE * decay) * vol


def kick(vol=0.8):
    n = int(0.18 * RATE)
    t = np.arange(n) / RATE
    f = 50 + 110 * np.exp(-t * 30)
    ph = 2 * np.pi * np.cumsum(f) / RATE
    return np.sin(ph) * np.exp(-t * 18) * vol


def snare(vol=0.5, seed=2):
    y = noise(0.16, vol, seed, decay=22)
    body = tone(190, 0.08, "tri", vol * 0.5, env=np.exp(-np.arange(int(0.08 * RATE)) / RATE * 40))
    y[:len(body)] += body
    return y


def hat(vol=0.18, seed=3):
    y = noise(0.05, vol, seed, decay=70)
    return np.diff(np.concatenate([[0], y]))  # crude high-pass


def mix_at(buf, clip, t):
    i = int(round(t * RATE))
    if i >= len(buf) or i < 0:
        return
    j = min(len(buf), i + len(clip))
    buf[i:j] += clip[:j - i]


def serial_for(path):
    """Stream serial from the file name, so adding a file never changes the others."""
    import zlib
    return zlib.crc32(path.replace(os.sep, "/").split("assets/")[-1].encode()) & 0x7FFFFFFF


def write_ogg(samples, path, serial=None, quality=-1):
    """Writes mono samples as a one-channel OGG (the mixer plays it on both sides)."""
    if serial is None:
        serial = serial_for(path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    peak = np.max(np.abs(samples)) if len(samples) else 0
    if peak > 0.98:
        samples = samples * (0.98 / peak)
    pcm = (np.clip(samples, -1, 1) * 32767).astype("<i2")
    cmd = ["oggenc", "-Q", "-r", "-B", "16", "-C", "1", "-R", str(RATE), "-q", str(quality),
           "-s", str(serial), "-o", path, "-"]
    subprocess.run(cmd, input=pcm.tobytes(), check=True)
