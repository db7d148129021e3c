"""Writes manifest/<library>.json: the ids, paths and types of every packed asset.

Libraries: "shared" (assets/shared), "songs" (assets/songs), "videos" (assets/videos),
and "default" for everything else under assets/ (ids "assets/<key>"). Ids of the other
libraries are "<library>:assets/<library>/<key>". Song audio is listed in "default" too.
OGG files under music/ and songs/ are typed MUSIC, other OGG files SOUND; an existence
test for either sound type should accept both.
"""
import json
import os

LIBS = ("shared", "songs", "videos")


def asset_type(rel):
    ext = os.path.splitext(rel)[1].lower()
    if ext == ".png":
        return "IMAGE"
    if ext in (".ogg",):
        return "MUSIC" if "/music/" in "/" + rel or "/songs/" in "/" + rel else "SOUND"
    if ext == ".ttf":
        return "FONT"
    if ext == ".mp4":
        return "BINARY"
    return "TEXT"


def write(root):
    assets = os.path.join(root, "assets")
    libs = {name: [] for name in ("default",) + LIBS}
    for dirpath, dirs, files in os.walk(assets):
        dirs.sort()
        for f in sorted(files):
            rel = os.path.relpath(os.path.join(dirpath, f), root).replace(os.sep, "/")
            top = rel.split("/")[1]
            lib = top if top in LIBS else "default"
            ident = rel if lib == "default" else "%s:%s" % (lib, rel)
            libs[lib].append({"id": ident, "path": rel, "type": asset_type(rel)})
            if lib == "songs":
                # song audio is also reachable by its base path, which lookups fall back to
                libs["default"].append({"id": rel, "path": rel, "type": asset_type(rel)})
    os.makedirs(os.path.join(root, "manifest"), exist_ok=True)
    for lib, items in libs.items():
        data = {"name": lib, "rootPath": "./", "assets": items}
        with open(os.path.join(root, "manifest", lib + ".json"), "w", encoding="utf-8",
                  newline="\n") as fh:
            fh.write(json.dumps(data, indent="\t") + "\n")
