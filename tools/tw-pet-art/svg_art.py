#!/usr/bin/env python3
"""Writes the labs' SVG artwork into src/labs/assets: the mice, pads and
keyboard skins on the 920 x 454 canvas, and for each vector character its
back drawing (canvas), paw (72 x 60) and strip of seven faces (2100 x 200,
cells centred at 150 ... 1950: neutral, tap, focus, combo, bonus, sleep,
cover). Everything is drawn from simple invented shapes in the manifest's
colours; no text. Run from anywhere: python3 tools/tw-pet-art/svg_art.py
"""
import json
import os

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
ASSETS = os.path.join(ROOT, "src", "labs", "assets")
MANIFEST = os.path.join(ROOT, "src", "labs", "builtin", "manifest.json")
INK = "#1d2c53"

CANVAS = '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 920 454">'


def write(rel, body, head=CANVAS):
    path = os.path.join(ASSETS, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(head + body + "</svg>\n")


def n(v):
    return ("%.1f" % v).rstrip("0").rstrip(".")


# ---- mice and pads ------------------------------------------------------------

MICE = {
    "milk": ("#fbf8f1", "#d9d2c4", "#8fb8de"),
    "midnight": ("#2c3553", "#1b2138", "#6f86c9"),
    "peach": ("#ffc9a8", "#e89a7b", "#fff1e6"),
    "sage": ("#b9cfae", "#86a47c", "#f3f7ea"),
    "lilac": ("#d5c4f2", "#a58ed6", "#fbf5ff"),
    "citrus": ("#ffe27a", "#e6b43a", "#fffbe3"),
    "abyss": ("#1f4d5c", "#12313c", "#5ad0d8"),
}


def mouse(body, shade, accent):
    # A rounded body around the click point (126, 329), two buttons and a wheel.
    return (
        f'<path d="M92 330 C92 296 108 282 126 282 C144 282 160 296 160 330 '
        f'L160 372 C160 404 144 418 126 418 C108 418 92 404 92 372 Z" '
        f'fill="{body}" stroke="{INK}" stroke-width="4"/>'
        f'<path d="M94 346 Q126 356 158 346" fill="none" stroke="{shade}" stroke-width="3"/>'
        f'<line x1="126" y1="284" x2="126" y2="350" stroke="{shade}" stroke-width="3"/>'
        f'<rect x="140" y="316" width="12" height="26" rx="6" fill="{accent}" '
        f'stroke="{INK}" stroke-width="2.5"/>'
        f'<ellipse cx="114" cy="386" rx="9" ry="5" fill="{shade}" opacity="0.5"/>'
    )


PADS = {
    "ocean": ("#8cc7ee", "#5fa6d6", "waves"),
    "mint": ("#b8ead4", "#86cdb0", "plain"),
    "cherry": ("#ffd3dc", "#f29bb0", "dots"),
    "sage": ("#d3e2c4", "#a7c08f", "leaves"),
    "lilac": ("#e3d8fb", "#b9a6ea", "dots"),
    "citrus": ("#fff0b0", "#f2cd5c", "rings"),
    "abyss": ("#244f63", "#17384a", "waves"),
}


def pad(base, edge, pattern):
    out = (
        f'<rect x="32" y="272" width="200" height="168" rx="26" fill="{edge}"/>'
        f'<rect x="38" y="278" width="188" height="156" rx="21" fill="{base}"/>'
    )
    if pattern == "waves":
        for y in (300, 410):
            out += (
                f'<path d="M52 {y} q15 -10 30 0 t30 0 t30 0 t30 0 t30 0" fill="none" '
                f'stroke="{edge}" stroke-width="4" stroke-linecap="round" opacity="0.7"/>'
            )
    elif pattern == "dots":
        for x, y in ((60, 300), (200, 302), (58, 414), (204, 412), (196, 380)):
            out += f'<circle cx="{x}" cy="{y}" r="7" fill="{edge}"/>'
    elif pattern == "leaves":
        for x, y, a in ((62, 304, -30), (198, 410, 40), (204, 300, 10)):
            out += (
                f'<ellipse cx="{x}" cy="{y}" rx="13" ry="6" fill="{edge}" '
                f'transform="rotate({a} {x} {y})"/>'
            )
    elif pattern == "rings":
        for x, y in ((64, 306), (200, 408)):
            out += f'<circle cx="{x}" cy="{y}" r="11" fill="none" stroke="{edge}" stroke-width="4"/>'
    return out


# ---- keyboard skins -----------------------------------------------------------


def skin(colors, tone):
    # The plate spans x 257 ... 889 and y 307 ... 436; the caps are drawn on it.
    plate, rim = colors[0], colors[5]
    out = (
        f'<rect x="257" y="307" width="632" height="129" rx="18" fill="{rim}"/>'
        f'<rect x="257" y="307" width="632" height="124" rx="18" fill="{plate}"/>'
    )
    if tone == "stripe":
        out += f'<rect x="275" y="310" width="596" height="4" rx="2" fill="{rim}" opacity="0.6"/>'
    elif tone == "glow":
        for i, o in enumerate((0.35, 0.25, 0.15)):
            out += (
                f'<rect x="{263 + 4 * i}" y="{311 + 2 * i}" width="{620 - 8 * i}" '
                f'height="4" rx="2" fill="{rim}" opacity="{o}"/>'
            )
    elif tone == "dots":
        out += f'<circle cx="872" cy="318" r="4" fill="{rim}"/>'
    return out


SKIN_TONES = {
    "sky": "plain", "obsidian": "plain", "matcha": "plain", "sakura": "stripe", "tide": "stripe",
    "sunset": "stripe", "aurora": "glow", "graphite": "stripe", "terminal": "dots",
}

# ---- vector characters ---------------------------------------------------------

# Kinds: ears and body shape. cx is the body's centre on the canvas.
CHARACTERS = {
    "niangao-cat": ("cat", "#f7b6c2"),
    "manman-capybara": ("capybara", "#a8674a"),
    "diandian-robot": ("robot", "#6fc5ff"),
    "zhezhe": ("bird", "#ffd36e"),
    "mikan-cat": ("cat", "#ff9f5a"),
    "luna-cat": ("cat", "#ffd36e"),
    "mugi-shiba": ("dog", "#fff3e3"),
    "pancake-corgi": ("corgi", "#fff3e3"),
    "cocoa-pup": ("pup", "#9b6440"),
}
SHARED_PAW = ("mikan-cat", "mugi-shiba", "pancake-corgi", "cocoa-pup")

CX = 370


def body_path(top):
    # A soft dome from the board's edge up to `top`.
    return (
        f"M{CX - 190} 330 C{CX - 196} 220 {CX - 150} {top} {CX} {top} "
        f"C{CX + 150} {top} {CX + 196} 220 {CX + 190} 330 Z"
    )


def ears(kind, coat, shade, accent):
    if kind == "cat":
        return "".join(
            f'<path d="M{CX + s * 150} 120 L{CX + s * 132} 30 L{CX + s * 70} 82 Z" fill="{coat}" '
            f'stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
            f'<path d="M{CX + s * 136} 104 L{CX + s * 128} 52 L{CX + s * 90} 84 Z" fill="{accent}"/>'
            for s in (-1, 1)
        )
    if kind in ("dog", "corgi"):
        tall = 18 if kind == "corgi" else 40
        return "".join(
            f'<path d="M{CX + s * 156} 130 Q{CX + s * 150} {tall} {CX + s * 92} 76 Z" '
            f'fill="{coat}" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
            f'<path d="M{CX + s * 138} 112 Q{CX + s * 136} {tall + 40} {CX + s * 104} 86 Z" '
            f'fill="{shade}"/>'
            for s in (-1, 1)
        )
    if kind == "pup":
        return "".join(
            f'<path d="M{CX + s * 120} 70 C{CX + s * 200} 60 {CX + s * 214} 170 {CX + s * 180} 210 '
            f'C{CX + s * 160} 200 {CX + s * 140} 130 {CX + s * 110} 96 Z" fill="{accent}" '
            f'stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
            for s in (-1, 1)
        )
    if kind == "capybara":
        return "".join(
            f'<ellipse cx="{CX + s * 118}" cy="70" rx="20" ry="16" fill="{shade}" '
            f'stroke="{INK}" stroke-width="5"/>'
            for s in (-1, 1)
        )
    if kind == "robot":
        return (
            f'<line x1="460" y1="40" x2="430" y2="80" stroke="{INK}" stroke-width="6" '
            f'stroke-linecap="round"/><circle cx="460" cy="36" r="12" fill="{accent}" '
            f'stroke="{INK}" stroke-width="5"/>'
        )
    if kind == "bird":
        return (
            f'<path d="M{CX - 20} 66 Q{CX - 10} 20 {CX + 6} 56 Q{CX + 22} 14 {CX + 30} 64 Z" '
            f'fill="{accent}" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
        )
    return ""


def back(kind, coat, shade, accent):
    top = 60
    out = ears(kind, coat, shade, accent)
    if kind == "robot":
        out += (
            f'<rect x="{CX - 180}" y="{top + 16}" width="360" height="260" rx="70" fill="{coat}" '
            f'stroke="{INK}" stroke-width="6"/>'
            f'<rect x="{CX - 140}" y="{top + 60}" width="280" height="160" rx="46" fill="{shade}"/>'
        )
    else:
        out += f'<path d="{body_path(top)}" fill="{coat}" stroke="{INK}" stroke-width="6"/>'
        out += (
            f'<path d="M{CX - 120} 330 C{CX - 120} 250 {CX - 60} 228 {CX} 228 '
            f'C{CX + 60} 228 {CX + 120} 250 {CX + 120} 330 Z" fill="{shade}" opacity="0.55"/>'
        )
    if kind == "corgi":
        out += f'<path d="M{CX - 30} {top + 4} Q{CX} 150 {CX + 30} {top + 4} Z" fill="#fff3e3"/>'
    if kind == "capybara":
        out += f'<ellipse cx="{CX}" cy="196" rx="70" ry="44" fill="{shade}" opacity="0.6"/>'
    if kind == "bird":
        out += (
            f'<path d="M{CX + 150} 200 Q{CX + 220} 170 {CX + 212} 240 Z" fill="{shade}" '
            f'stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
        )
    return out


def paw(coat, bean):
    return (
        f'<ellipse cx="36" cy="30" rx="30" ry="21" fill="{coat}" stroke="{INK}" stroke-width="4"/>'
        f'<ellipse cx="36" cy="35" rx="11" ry="8" fill="{bean}"/>'
        + "".join(f'<circle cx="{x}" cy="22" r="4.5" fill="{bean}"/>' for x in (22, 36, 50))
    )


def eye(x, y, mood, k, blush):
    """One eye (and its cheek) in cell coordinates, for mood k."""
    if k == 0:  # neutral: round dots with a shine
        return (f'<circle cx="{n(x)}" cy="{n(y)}" r="11" fill="{INK}"/>'
                f'<circle cx="{n(x + 4)}" cy="{n(y - 4)}" r="3.5" fill="#ffffff"/>')
    if k == 1:  # tap: wide open
        return (f'<circle cx="{n(x)}" cy="{n(y)}" r="14" fill="{INK}"/>'
                f'<circle cx="{n(x + 5)}" cy="{n(y - 5)}" r="5" fill="#ffffff"/>')
    if k == 2:  # focus: flattened, looking down at the keys
        return (f'<ellipse cx="{n(x)}" cy="{n(y + 3)}" rx="13" ry="8" fill="{INK}"/>'
                f'<path d="M{n(x - 16)} {n(y - 12)} L{n(x + 16)} {n(y - 8)}" stroke="{INK}" '
                f'stroke-width="5" stroke-linecap="round"/>')
    if k == 3:  # combo: happy arcs
        return (f'<path d="M{n(x - 14)} {n(y + 4)} Q{n(x)} {n(y - 16)} {n(x + 14)} {n(y + 4)}" '
                f'fill="none" stroke="{INK}" stroke-width="6" stroke-linecap="round"/>')
    if k == 4:  # bonus: four-pointed stars
        s = 15
        return (f'<path d="M{n(x)} {n(y - s)} Q{n(x + 3)} {n(y - 3)} {n(x + s)} {n(y)} '
                f'Q{n(x + 3)} {n(y + 3)} {n(x)} {n(y + s)} Q{n(x - 3)} {n(y + 3)} {n(x - s)} {n(y)} '
                f'Q{n(x - 3)} {n(y - 3)} {n(x)} {n(y - s)} Z" fill="{INK}"/>'
                f'<ellipse cx="{n(x)}" cy="{n(y + 26)}" rx="16" ry="7" fill="{blush}" opacity="0.6"/>')
    if k == 5:  # sleep: closed, drooping
        return (f'<path d="M{n(x - 13)} {n(y)} Q{n(x)} {n(y + 10)} {n(x + 13)} {n(y)}" '
                f'fill="none" stroke="{INK}" stroke-width="5" stroke-linecap="round"/>')
    # cover: shut tight
    return (f'<path d="M{n(x - 14)} {n(y - 5)} L{n(x)} {n(y + 2)} L{n(x + 14)} {n(y - 5)}" '
            f'fill="none" stroke="{INK}" stroke-width="5" stroke-linecap="round" '
            f'stroke-linejoin="round"/>')


def mouth(x, y, k):
    if k in (1, 4):  # open
        r = 9 if k == 1 else 12
        return (f'<path d="M{n(x - r)} {n(y)} Q{n(x)} {n(y + 2 * r)} {n(x + r)} {n(y)} Z" '
                f'fill="#e8616d" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>')
    if k == 2:
        return (f'<line x1="{n(x - 7)}" y1="{n(y + 3)}" x2="{n(x + 7)}" y2="{n(y + 3)}" '
                f'stroke="{INK}" stroke-width="4" stroke-linecap="round"/>')
    if k == 5:
        return (f'<circle cx="{n(x)}" cy="{n(y + 4)}" r="5" fill="none" stroke="{INK}" '
                f'stroke-width="3.5"/><circle cx="{n(x + 44)}" cy="{n(y - 44)}" r="7" fill="none" '
                f'stroke="#8fb8de" stroke-width="3"/><circle cx="{n(x + 60)}" cy="{n(y - 66)}" '
                f'r="4.5" fill="none" stroke="#8fb8de" stroke-width="3"/>')
    return (f'<path d="M{n(x - 12)} {n(y)} Q{n(x - 6)} {n(y + 8)} {n(x)} {n(y)} '
            f'Q{n(x + 6)} {n(y + 8)} {n(x + 12)} {n(y)}" fill="none" stroke="{INK}" '
            f'stroke-width="4" stroke-linecap="round"/>')


def faces(eyes, blush):
    # The face's top-left corner sits at canvas (220, 70).
    (lx, ly), (rx, ry) = [(x - 220, y - 70) for x, y in eyes]
    mx, my = (lx + rx) / 2, max(ly, ry) + 34
    out = ""
    for k in range(7):
        dx = 300 * k
        cell = eye(lx + dx, ly, None, k, blush) + eye(rx + dx, ry, None, k, blush)
        out += f'<g>{cell}{mouth(mx + dx, my, k)}</g>'
    return out


def main():
    with open(MANIFEST, encoding="utf-8") as f:
        manifest = json.load(f)
    for part in manifest["mouse"]:
        name = os.path.splitext(os.path.basename(part["layers"][0]))[0]
        write(part["layers"][0], mouse(*MICE[name]))
    for part in manifest["pad"]:
        name = os.path.splitext(os.path.basename(part["layers"][0]))[0]
        write(part["layers"][0], pad(*PADS[name]))
    for part in manifest["board"]:
        write(part["layers"][0], skin(part["colors"], SKIN_TONES[part["id"]]))
    shared = paw("#fff3e3", "#f2a7a7")
    for part in manifest["characters"]:
        if part.get("tile") is not None:
            continue
        kind, accent = CHARACTERS[part["id"]]
        coat, shade = part["coat"], part["shade"]
        back_layer, paw_layer, _, _, face_layer = part["layers"]
        write(back_layer, back(kind, coat, shade, accent))
        paw_body = shared if part["id"] in SHARED_PAW else paw(coat, accent)
        write(paw_layer, paw_body, '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 72 60">')
        blush = shade  # differs per character, so no two strips are alike
        write(face_layer, faces(part["anchors"]["eyes"], blush),
              '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 2100 200">')


if __name__ == "__main__":
    main()
