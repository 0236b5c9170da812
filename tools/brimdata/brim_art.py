"""The pictures a player searches: objects rendered from Debian's colour emoji font, and the
places they are strewn over, painted from gradients, textures, shapes and light.

Everything is drawn through Pillow with seeded random numbers, so two runs give the same
pixels; pictures are saved without time chunks.
"""
import math
import random

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

EMOJI_FONT = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"
# The font's colour glyphs are bitmaps of this one size; other sizes are scaled from it.
EMOJI_SIZE = 109

_font = None
_glyphs = {}


def emoji_font():
    global _font
    if _font is None:
        try:
            _font = ImageFont.truetype(EMOJI_FONT, EMOJI_SIZE)
        except OSError as error:
            raise SystemExit("cannot read %s (Debian package fonts-noto-color-emoji): %s" % (EMOJI_FONT, error))
    return _font


def glyph(character):
    """The character's colour picture, cropped to its opaque pixels."""
    if character not in _glyphs:
        canvas = Image.new("RGBA", (EMOJI_SIZE + 40, EMOJI_SIZE + 40), (0, 0, 0, 0))
        ImageDraw.Draw(canvas).text((4, 4), character, font=emoji_font(), embedded_color=True)
        box = canvas.getchannel("A").getbbox()
        if box is None:
            raise SystemExit("the emoji font has no picture of U+%04X" % ord(character[0]))
        _glyphs[character] = canvas.crop(box)
    return _glyphs[character]


def object_picture(character, longest, angle, shade=1.0):
    """The character's picture turned by angle degrees, its longer side longest pixels, and
    darkened to shade of its brightness."""
    picture = glyph(character)
    scale = longest / max(picture.size)
    picture = picture.resize((max(1, round(picture.width * scale)), max(1, round(picture.height * scale))),
                             Image.LANCZOS)
    if angle:
        picture = picture.rotate(angle, resample=Image.BICUBIC, expand=True)
        picture = picture.crop(picture.getchannel("A").getbbox())
    if shade < 1.0:
        alpha = picture.getchannel("A")
        dark = Image.eval(picture.convert("RGB"), lambda v: int(v * shade))
        picture = dark.convert("RGBA")
        picture.putalpha(alpha)
    return picture


def click_point(picture):
    """A point well inside the picture's opaque part, nearest its middle: where a click
    surely lands on the object and not beside it."""
    solid = picture.getchannel("A").point(lambda a: 255 if a > 200 else 0).filter(ImageFilter.MinFilter(9))
    if solid.getbbox() is None:
        solid = picture.getchannel("A").point(lambda a: 255 if a > 200 else 0)
    middle_x, middle_y = picture.width / 2, picture.height / 2
    best, best_distance = None, None
    pixels = solid.load()
    for y in range(picture.height):
        for x in range(picture.width):
            if pixels[x, y]:
                distance = (x - middle_x) ** 2 + (y - middle_y) ** 2
                if best_distance is None or distance < best_distance:
                    best, best_distance = (x, y), distance
    if best is None:
        raise SystemExit("an object picture without an opaque pixel")
    return best


def save(picture, path):
    picture.save(path, "PNG", optimize=False, compress_level=6)


# ---------------------------------------------------------------- painting helpers

def vertical_gradient(size, top, bottom):
    picture = Image.new("RGB", size)
    draw = ImageDraw.Draw(picture)
    for y in range(size[1]):
        t = y / max(1, size[1] - 1)
        draw.line([(0, y), (size[0], y)], fill=tuple(round(a + (b - a) * t) for a, b in zip(top, bottom)))
    return picture


def texture(size, seed, strength, blur):
    """Soft grain: seeded noise, blurred, as a grey picture round 128."""
    rng = random.Random(seed)
    small = (max(1, size[0] // 4), max(1, size[1] // 4))
    noise = Image.frombytes("L", small, bytes(128 + rng.randint(-strength, strength) for _ in range(small[0] * small[1])))
    return noise.resize(size, Image.BICUBIC).filter(ImageFilter.GaussianBlur(blur))


def grain(picture, seed, strength=24, blur=1.5):
    """The picture with a grain laid over it, lighter and darker round its own colours."""
    grey = texture(picture.size, seed, strength, blur).convert("RGB")
    return ImageChops.overlay(picture, grey)


def light(picture, centre, radius, colour, strength):
    """A pool of light: a radial glow of colour added round centre."""
    mask = Image.new("L", picture.size, 0)
    inner = radius // 2
    ImageDraw.Draw(mask).ellipse([centre[0] - inner, centre[1] - inner, centre[0] + inner, centre[1] + inner],
                                 fill=int(255 * strength))
    mask = mask.filter(ImageFilter.GaussianBlur(radius / 2))
    return Image.composite(Image.new("RGB", picture.size, colour), picture, mask)


def shade(picture, polygon, darkness):
    """A shadow over the polygon, soft at its edges."""
    mask = Image.new("L", picture.size, 0)
    ImageDraw.Draw(mask).polygon(polygon, fill=int(255 * darkness))
    mask = mask.filter(ImageFilter.GaussianBlur(12))
    return Image.composite(Image.new("RGB", picture.size, (0, 0, 0)), picture, mask)


def planks(draw, box, colour, count, vertical=False, seed=0):
    rng = random.Random(seed)
    left, top, right, bottom = box
    span = (right - left) if vertical else (bottom - top)
    for i in range(count):
        tone = tuple(max(0, min(255, c + rng.randint(-8, 8))) for c in colour)
        a = (left if vertical else top) + span * i // count
        b = (left if vertical else top) + span * (i + 1) // count
        if vertical:
            draw.rectangle([a, top, b - 2, bottom], fill=tone)
        else:
            draw.rectangle([left, a, right, b - 2], fill=tone)


# ---------------------------------------------------------------- the places

def paint_room(size, seed):
    """A room: papered wall with a window of daylight, a wooden floor, shelves, a table and a
    cupboard, a lamp's glow and the shadow under the table."""
    w, h = size
    floor_top = int(h * 0.62)
    picture = vertical_gradient(size, (150, 120, 95), (105, 80, 65))
    draw = ImageDraw.Draw(picture)
    for x in range(0, w, 48):
        draw.line([(x, 0), (x, floor_top)], fill=(128, 100, 80), width=3)
    planks(draw, (0, floor_top, w, h), (120, 78, 44), 9, seed=seed)
    draw.rectangle([0, floor_top - 14, w, floor_top], fill=(80, 52, 34))
    # The window, the sky behind it and its cross.
    draw.rectangle([520, 60, 840, 330], fill=(70, 50, 35))
    picture.paste(vertical_gradient((290, 240), (120, 170, 230), (220, 235, 250)), (535, 75))
    draw.rectangle([680, 75, 694, 315], fill=(70, 50, 35))
    draw.rectangle([535, 190, 825, 202], fill=(70, 50, 35))
    # Shelves on the left, a cupboard on the right, a table in the middle.
    for y in (180, 330):
        draw.rectangle([120, y, 440, y + 16], fill=(95, 60, 35))
        draw.polygon([(120, y + 16), (440, y + 16), (430, y + 26), (130, y + 26)], fill=(70, 45, 28))
    draw.rectangle([960, 120, 1250, floor_top + 60], fill=(110, 70, 40), outline=(60, 40, 25), width=6)
    draw.line([(1105, 120), (1105, floor_top + 60)], fill=(60, 40, 25), width=5)
    for x in (1080, 1130):
        draw.ellipse([x - 8, 380, x + 8, 396], fill=(200, 170, 80))
    draw.rectangle([420, 470, 900, 500], fill=(135, 85, 45))
    for x in (440, 860):
        draw.rectangle([x, 500, x + 22, 690], fill=(105, 65, 35))
    picture = shade(picture, [(420, 690), (920, 690), (960, 760), (380, 760)], 0.45)
    picture = shade(picture, [(1250, 120), (1330, 160), (1330, floor_top + 90), (1250, floor_top + 60)], 0.5)
    picture = light(picture, (680, 520), 360, (255, 240, 200), 0.35)
    picture = light(picture, (250, 110), 150, (255, 200, 120), 0.45)
    return grain(picture, seed)


def sky_and_sea(size, sea_top, sky, water, waves, seed):
    """A sky over the sea from sea_top down, each a gradient (top colour, bottom colour), with
    waves = (count, colour) of little arcs strewn over the water."""
    w, h = size
    picture = vertical_gradient(size, *sky)
    picture.paste(vertical_gradient((w, h - sea_top), *water), (0, sea_top))
    draw = ImageDraw.Draw(picture)
    rng = random.Random(seed)
    count, colour = waves
    for _ in range(count):
        x, y = rng.randint(0, w), rng.randint(sea_top + 5, h)
        length = rng.randint(20, 60)
        draw.arc([x, y, x + length, y + 10], 200, 340, fill=colour, width=2)
    return picture


def paint_harbour(size, seed):
    """A harbour: evening sky, the sea with its waves, a pier of planks, boats and crates, a
    lighthouse and its beam."""
    w, h = size
    sea_top = int(h * 0.45)
    picture = sky_and_sea(size, sea_top, ((250, 170, 110), (140, 160, 200)), ((50, 110, 150), (20, 50, 80)),
                          (160, (170, 210, 230)), seed)
    draw = ImageDraw.Draw(picture)
    draw.ellipse([1020, 150, 1140, 270], fill=(255, 230, 160))
    draw.polygon([(1200, sea_top), (1230, 90), (1270, 90), (1300, sea_top)], fill=(235, 230, 220))
    for y in (150, 230, 310):
        draw.rectangle([1215, y, 1285, y + 24], fill=(190, 40, 40))
    draw.rectangle([1220, 60, 1280, 92], fill=(250, 240, 150))
    # The pier reaches in from the left; posts stand in the water.
    draw.polygon([(0, 470), (760, 470), (820, h), (0, h)], fill=(130, 95, 60))
    planks(draw, (0, 470, 800, h), (140, 100, 62), 24, vertical=True, seed=seed + 1)
    for x in range(40, 760, 120):
        draw.rectangle([x, 440, x + 18, 480], fill=(90, 60, 40))
    for x, y, colour in ((880, 420, (200, 60, 50)), (1060, 520, (60, 120, 170))):
        draw.polygon([(x, y), (x + 220, y), (x + 180, y + 60), (x + 40, y + 60)], fill=colour)
        draw.line([(x + 110, y), (x + 110, y - 170)], fill=(80, 60, 40), width=6)
        draw.polygon([(x + 116, y - 160), (x + 116, y - 20), (x + 200, y - 20)], fill=(240, 235, 220))
    for x, y in ((120, 360), (230, 380), (160, 300)):
        draw.rectangle([x, y, x + 100, y + 90], fill=(150, 110, 60), outline=(90, 60, 30), width=4)
    picture = shade(picture, [(0, 600), (800, 600), (820, h), (0, h)], 0.35)
    picture = light(picture, (1250, 76), 220, (255, 250, 190), 0.5)
    return grain(picture, seed, strength=18)


def paint_attic(size, seed):
    """An attic: a slanted roof of beams, a round window whose dusty light falls across the
    boards, trunks and a rocking chair in the gloom."""
    w, h = size
    picture = vertical_gradient(size, (70, 55, 45), (40, 30, 25))
    draw = ImageDraw.Draw(picture)
    planks(draw, (0, int(h * 0.7), w, h), (95, 70, 50), 7, seed=seed)
    for x in range(-200, w + 200, 170):
        draw.line([(x, 0), (x + 260, int(h * 0.7))], fill=(60, 42, 30), width=22)
    draw.rectangle([0, 60, w, 90], fill=(55, 38, 28))
    draw.ellipse([600, 120, 780, 300], fill=(200, 210, 220), outline=(50, 35, 25), width=12)
    draw.line([(690, 120), (690, 300)], fill=(50, 35, 25), width=8)
    draw.line([(600, 210), (780, 210)], fill=(50, 35, 25), width=8)
    # The beam of light from the window to the floor.
    beam = Image.new("L", size, 0)
    ImageDraw.Draw(beam).polygon([(610, 260), (780, 240), (1100, 780), (700, 800)], fill=90)
    picture = Image.composite(Image.new("RGB", size, (255, 235, 190)), picture, beam.filter(ImageFilter.GaussianBlur(20)))
    draw = ImageDraw.Draw(picture)
    for box in ((120, 500, 380, 640), (1000, 520, 1280, 660)):
        draw.rectangle(box, fill=(110, 65, 35), outline=(50, 30, 20), width=6)
        draw.rectangle([box[0], box[1] + 30, box[2], box[1] + 42], fill=(150, 120, 60))
    draw.arc([420, 540, 620, 700], 0, 180, fill=(70, 45, 30), width=10)
    draw.rectangle([450, 430, 590, 600], outline=(70, 45, 30), width=10)
    picture = shade(picture, [(0, 0), (400, 0), (300, h), (0, h)], 0.4)
    return grain(picture, seed, strength=28)


def paint_garden(size, seed):
    """A garden at night: a starry sky with the moon, trees and hedges, a path of stones, a
    pond and a shed with a lit window."""
    w, h = size
    horizon = int(h * 0.5)
    picture = vertical_gradient(size, (10, 15, 45), (35, 55, 80))
    picture.paste(vertical_gradient((w, h - horizon), (35, 80, 45), (20, 50, 25)), (0, horizon))
    draw = ImageDraw.Draw(picture)
    rng = random.Random(seed)
    for _ in range(220):
        x, y = rng.randint(0, w), rng.randint(0, horizon - 20)
        r = rng.choice((1, 1, 2))
        draw.ellipse([x - r, y - r, x + r, y + r], fill=(255, 255, 230))
    draw.ellipse([1120, 50, 1220, 150], fill=(245, 240, 210))
    for x, top, radius in ((150, 160, 140), (420, 210, 110), (1240, 230, 130), (900, 250, 90)):
        draw.rectangle([x - 16, top + radius - 20, x + 16, horizon + 40], fill=(60, 40, 25))
        draw.ellipse([x - radius, top - radius // 2, x + radius, top + radius], fill=(25, 70, 35))
    for x in range(0, w, 90):
        draw.ellipse([x - 30, horizon - 40, x + 80, horizon + 40], fill=(30, 85, 40))
    draw.ellipse([560, 560, 900, 700], fill=(40, 70, 110))
    for _ in range(60):
        x, y = rng.randint(0, w), rng.randint(horizon, h)
        draw.ellipse([x, y, x + rng.randint(8, 22), y + rng.randint(5, 12)], fill=(100, 110, 90))
    draw.polygon([(960, horizon + 20), (1060, horizon - 80), (1160, horizon + 20)], fill=(90, 40, 30))
    draw.rectangle([980, horizon + 20, 1140, horizon + 160], fill=(120, 80, 50))
    draw.rectangle([1030, horizon + 50, 1080, horizon + 100], fill=(255, 210, 110))
    picture = light(picture, (1055, horizon + 75), 150, (255, 210, 120), 0.4)
    picture = light(picture, (1170, 100), 170, (200, 210, 255), 0.3)
    return grain(picture, seed, strength=20)


def paint_cabin(size, seed):
    """A ship's cabin: a low ceiling of beams over walls of planks, round portholes with the sea
    behind them, a hanging lamp, a chart table and a sea chest."""
    w, h = size
    floor_top = int(h * 0.66)
    picture = vertical_gradient(size, (110, 72, 42), (80, 52, 32))
    draw = ImageDraw.Draw(picture)
    planks(draw, (0, 60, w, floor_top), (118, 78, 46), 18, vertical=True, seed=seed)
    planks(draw, (0, floor_top, w, h), (96, 62, 36), 6, seed=seed + 1)
    draw.rectangle([0, 0, w, 60], fill=(60, 38, 22))
    for x in range(0, w, 200):
        draw.rectangle([x, 0, x + 36, 80], fill=(52, 32, 18))
    draw.rectangle([0, floor_top - 16, w, floor_top], fill=(62, 40, 24))
    # Portholes: brass rings round the evening sea.
    for cx in (300, 680, 1060):
        sea = vertical_gradient((150, 150), (240, 170, 120), (40, 90, 140))
        ImageDraw.Draw(sea).rectangle([0, 80, 150, 150], fill=(35, 80, 120))
        hole = Image.new("L", (150, 150), 0)
        ImageDraw.Draw(hole).ellipse([0, 0, 149, 149], fill=255)
        picture.paste(sea, (cx - 75, 140), hole)
        draw.ellipse([cx - 86, 129, cx + 86, 301], outline=(200, 160, 70), width=14)
        for angle in range(0, 360, 45):
            bx = cx + 86 * math.cos(math.radians(angle))
            by = 215 + 86 * math.sin(math.radians(angle))
            draw.ellipse([bx - 5, by - 5, bx + 5, by + 5], fill=(150, 115, 45))
    # The chart table with its chart, the chest, and the lamp on its chain.
    draw.rectangle([380, 470, 960, 500], fill=(130, 84, 46))
    draw.rectangle([470, 440, 840, 472], fill=(225, 205, 160))
    draw.line([(500, 450), (800, 462)], fill=(150, 80, 60), width=3)
    for x in (400, 920):
        draw.rectangle([x, 500, x + 22, 690], fill=(96, 60, 32))
    draw.rectangle([1040, 520, 1300, 680], fill=(100, 60, 30), outline=(50, 30, 16), width=6)
    draw.rectangle([1040, 560, 1300, 574], fill=(170, 130, 60))
    draw.line([(680, 60), (680, 330)], fill=(60, 50, 40), width=4)
    draw.rectangle([655, 330, 705, 390], fill=(230, 200, 110), outline=(90, 70, 40), width=5)
    picture = shade(picture, [(380, 690), (960, 690), (1000, 760), (340, 760)], 0.45)
    picture = light(picture, (680, 360), 420, (255, 220, 150), 0.4)
    return grain(picture, seed, strength=22)


def paint_bay(size, seed):
    """A bay with a lighthouse: a tall striped tower on its rocks in the middle of the view, its
    beam across the dusk, the sea and a sandy shore in front."""
    w, h = size
    sea_top = int(h * 0.5)
    picture = sky_and_sea(size, sea_top, ((60, 70, 130), (240, 160, 120)), ((60, 110, 150), (25, 60, 95)),
                          (120, (160, 200, 225)), seed)
    draw = ImageDraw.Draw(picture)
    # The rocks and the tower, its red bands, the gallery and the lamp room.
    draw.polygon([(480, sea_top + 40), (560, sea_top - 30), (800, sea_top - 40), (900, sea_top + 50)], fill=(80, 75, 70))
    draw.polygon([(600, sea_top - 30), (640, 120), (720, 120), (760, sea_top - 30)], fill=(240, 236, 226))
    for y in (170, 260, 350):
        top_half = (y - 120) / (sea_top - 150)
        inset = 40 * (1 - top_half)
        draw.polygon([(600 + inset - 6, y + 40), (600 + inset, y), (760 - inset, y), (760 - inset + 6, y + 40)],
                     fill=(200, 45, 45))
    draw.rectangle([618, 104, 742, 122], fill=(60, 60, 70))
    draw.rectangle([640, 50, 720, 104], fill=(255, 240, 150), outline=(60, 60, 70), width=6)
    draw.polygon([(630, 52), (680, 10), (730, 52)], fill=(180, 40, 40))
    beam = Image.new("L", size, 0)
    ImageDraw.Draw(beam).polygon([(700, 70), (w, 0), (w, 220)], fill=110)
    picture = Image.composite(Image.new("RGB", size, (255, 245, 190)), picture, beam.filter(ImageFilter.GaussianBlur(18)))
    draw = ImageDraw.Draw(picture)
    # The shore in front, with a boat drawn up on it.
    draw.polygon([(0, 600), (500, 640), (w, 610), (w, h), (0, h)], fill=(215, 190, 140))
    draw.polygon([(900, 600), (1120, 600), (1080, 650), (940, 650)], fill=(60, 110, 160))
    picture = light(picture, (680, 78), 240, (255, 250, 190), 0.55)
    return grain(picture, seed, strength=18)


PAINTERS = {"room": paint_room, "harbour": paint_harbour, "attic": paint_attic, "garden": paint_garden,
            "cabin": paint_cabin, "bay": paint_bay}


def strew(picture, characters, count, seed):
    """Strews count objects of the characters over the picture at sizes and angles that vary,
    some in shade."""
    rng = random.Random(seed)
    w, h = picture.size
    for _ in range(count):
        character = characters[rng.randrange(len(characters))]
        item = object_picture(character, rng.randint(44, 96), rng.randint(-40, 40), rng.choice((1.0, 1.0, 0.85, 0.6)))
        picture.paste(item, (rng.randint(0, w - item.width), rng.randint(0, h - item.height)), item)
    return picture


def paint_shed_window(size):
    """The garden shed's lit window, the opener of its close-up: warm glass in a frame."""
    picture = Image.new("RGBA", size, (0, 0, 0, 0))
    draw = ImageDraw.Draw(picture)
    draw.rectangle([0, 0, size[0] - 1, size[1] - 1], fill=(90, 55, 30, 255))
    draw.rectangle([5, 5, size[0] - 6, size[1] - 6], fill=(255, 215, 120, 255))
    draw.line([(size[0] // 2, 5), (size[0] // 2, size[1] - 6)], fill=(90, 55, 30, 255), width=4)
    draw.line([(5, size[1] // 2), (size[0] - 6, size[1] // 2)], fill=(90, 55, 30, 255), width=4)
    return picture


def paint_shed_inside(size, seed, characters):
    """The close-up of the shed: its lamp-lit planks, a shelf and a workbench with tools, in a
    dark frame."""
    w, h = size
    picture = vertical_gradient(size, (150, 105, 60), (95, 65, 40))
    draw = ImageDraw.Draw(picture)
    planks(draw, (0, 0, w, h), (140, 95, 55), 10, vertical=True, seed=seed)
    draw.rectangle([30, h // 3, w - 30, h // 3 + 14], fill=(85, 55, 30))
    draw.rectangle([20, h - 110, w - 20, h - 90], fill=(110, 70, 40))
    picture = light(picture, (w // 2, 40), w // 2, (255, 225, 150), 0.5)
    rng = random.Random(seed)
    for index, character in enumerate(characters):
        item = object_picture(character, rng.randint(54, 80), rng.randint(-20, 20))
        x = 40 + index * (w - 80) // len(characters)
        y = (h // 3 - item.height) if index % 2 else (h - 90 - item.height)
        picture.paste(item, (x, y), item)
    picture = grain(picture, seed, strength=16)
    framed = Image.new("RGBA", (w + 16, h + 16), (40, 25, 15, 255))
    framed.paste(picture, (8, 8))
    return framed
