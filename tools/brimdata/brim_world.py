"""What makes the harbour more than one flat picture: the quay's foreground, drawn in a level of
its own in front of the objects; a pennant that waves on a mast, frame by frame; the spray that
the waves throw up at the pier's end; and the settings that let the player zoom in and scroll.

The pictures are drawn through Pillow like the places of brim_art.py; the elements are the
location's settings as the game reads them.
"""
import math
import xml.etree.ElementTree as ET

from PIL import Image, ImageDraw

# The level folders of the harbour, back to front: the painted sea, the quay with what the
# player searches, and the foreground that stands in front of both.
LEVELS = ("Sea", "Quay", "Front")
# Where the pennant waves: at the top of the red boat's mast.
PENNANT_RECT = (988, 1058, 214, 256)
PENNANT_FRAMES = 6
PENNANT_FRAME_TIME = 0.12
# The spray at the end of the pier, where the waves break on its posts.
SPRAY_POSITION = (770, 520)
SPRAY_FILE = "spray.pyro"
SPRAY_EFFECT = ("PYRO" "\x00\x40\x02\x00" "\nemitter spray\n  blend add\n  rate 70\n  life 0.6 1.2\n"
                "  speed 70 150\n  direction 270\n  spread 60\n  gravity 0 160\n  size 16 5\n"
                "  color 0.85 0.95 1 0.9 0.6 0.8 1 0\n  duration 3\n  seed 21\nend\n")
# How far the player may zoom in, by the right mouse button dragged to the right.
MAX_ZOOM = 3


def _element(tag, *children, text=None):
    element = ET.Element(tag)
    element.extend(children)
    if text is not None:
        element.text = str(text)
    return element


def _leaves(**keys):
    return [_element(key, text=value) for key, value in keys.items()]


def paint_front(size, seed):
    """The quay's foreground: a fishing net hung from the top left corner, a mooring post with a
    life ring on the right and a rope sagging between two posts along the bottom."""
    w, h = size
    picture = Image.new("RGBA", size, (0, 0, 0, 0))
    draw = ImageDraw.Draw(picture)
    # The net: a mesh of knotted cord that thins out toward its hem.
    hem = [(150 + x, 40 + int(170 * math.sin(math.pi * x / 260))) for x in range(0, 261, 10)]
    for i in range(0, 260, 18):
        bottom = 40 + int(170 * math.sin(math.pi * i / 260))
        draw.line([(150 + i, 0), (150 + i + 12, bottom)], fill=(70, 60, 40, 230), width=2)
    for j in range(0, 210, 16):
        points = [(x, min(y, j)) for x, y in hem]
        draw.line(points, fill=(80, 68, 45, 220), width=2)
    draw.line([(140, 4), (420, 4)], fill=(90, 60, 35, 255), width=8)
    # The posts and the rope between them.
    for x in (160, 1160):
        draw.rectangle([x, 440, x + 44, h], fill=(95, 62, 38, 255), outline=(55, 35, 20, 255), width=3)
        draw.ellipse([x - 4, 428, x + 48, 456], fill=(110, 74, 45, 255), outline=(55, 35, 20, 255), width=3)
    rope = [(182 + x, 470 + int(70 * math.sin(math.pi * x / 1000))) for x in range(0, 1001, 20)]
    draw.line(rope, fill=(200, 175, 120, 255), width=7)
    # The life ring on the right post.
    ring = (1140, 480, 1224, 564)
    draw.ellipse(ring, fill=(235, 235, 230, 255))
    for start in (0, 90, 180, 270):
        draw.pieslice(ring, start, start + 45, fill=(215, 40, 35, 255))
    draw.ellipse([ring[0] + 22, ring[1] + 22, ring[2] - 22, ring[3] - 22], fill=(0, 0, 0, 0))
    return picture


def pennant_frames(size, count):
    """A pennant that waves on the top of a mast: count pictures, the wave one step further along
    in each. The mast's top stands at the pictures' left edge."""
    w, h = size
    flag_height = h * 2 // 3
    frames = []
    for frame in range(count):
        picture = Image.new("RGBA", size, (0, 0, 0, 0))
        draw = ImageDraw.Draw(picture)
        draw.rectangle([0, 0, 4, h - 1], fill=(80, 60, 40, 255))
        phase = 2 * math.pi * frame / count
        top, bottom = [], []
        for x in range(5, w, 4):
            lift = 5 * math.sin(phase + x / 9) * x / w
            half = (flag_height / 2 - 4) * (1 - 0.75 * x / w)
            top.append((x, flag_height / 2 - half + lift))
            bottom.append((x, flag_height / 2 + half + lift))
        draw.polygon(top + bottom[::-1], fill=(240, 200, 40, 255))
        stripe = [(x, y + (b - y) * 0.4) for (x, y), (_, b) in zip(top, bottom)]
        draw.line(stripe, fill=(30, 90, 170, 255), width=5)
        frames.append(picture)
    return frames


def pennant_settings(extract_id):
    """The pennant's animation: the frames in a loop from the moment the level begins."""
    speed = _element("ObjectAnimation", _element("ObjectId", text="TimelineSpeed"),
                     _element("KeyFrame", *_leaves(Type="speed", Frame=0, FrameTime=PENNANT_FRAME_TIME)))
    frames = _element("ObjectAnimation", _element("ObjectId", text="LocAnimationSprite"),
                      _element("KeyFrame", *_leaves(Type="spriteframe", Frame=0, FrameIndex=0)),
                      _element("KeyFrame", *_leaves(Type="spriteframe", Frame=PENNANT_FRAMES, FrameIndex=PENNANT_FRAMES)))
    timeline = _element("TimelineAnimation", *_leaves(FrameCount=PENNANT_FRAMES, Loop="true"), speed, frames)
    return _element("Object%d" % extract_id, *_leaves(StartCondition="OnEnter"), timeline)


def location_settings(zoom):
    """The keys of a location's own settings that this module decides: whether the player may
    zoom in, and, for the harbour, its particles."""
    settings = [_element("Options", *_leaves(ZoomEnabled="true" if zoom else "false"))]
    if zoom:
        # The spray is drawn in the quay's level, behind the foreground; it starts again as soon
        # as its file's three seconds are over.
        sample = _element("ParticleSample", *_leaves(Name="spray", File=SPRAY_FILE, Layer=LEVELS[1],
                                                     Position="%d, %d" % SPRAY_POSITION, RestartDelay=0))
        settings.append(_element("Particles", sample))
    return settings
