#!/usr/bin/env python3
"""Makes Brimlock's demonstration game data from nothing but this script and Debian tools.

    make_brim_data.py OUTPUT VELMOPAK

OUTPUT receives the data folder: loose descriptions, texts and scripts under "GameData",
the pictures, sounds and effects packed by VELMOPAK into "gfx.pak", "sfx.pak" and "fx.pak",
the intro clip under "GameData/video", and "positions.json" with the window rectangles of
the buttons placed and a point on each search object (for the playthrough test). The
interface is drawn by ImageMagick, the places and their objects by Pillow from the colour emoji
font (brim_art.py), sounds by SoX and the intro by ffmpeg (brim_sound.py), fonts rendered from
DejaVu. Two runs give the same bytes: PNGs carry no time chunks, random pictures and noises have
fixed seeds, and ffmpeg runs bit-exact.
"""
import concurrent.futures
import io
import json
import math
import os
import re
import random
import shutil
import subprocess
import sys
import time
import xml.etree.ElementTree as ET
import zlib

try:
    from PIL import Image, ImageDraw, ImageFilter
except ImportError:
    # Debian's Pillow (python3-pil) belongs to Debian's Python; another python3 first on the
    # path hands the work over to it.
    if os.path.realpath(sys.executable) != os.path.realpath("/usr/bin/python3") and os.path.exists("/usr/bin/python3"):
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    raise SystemExit("make_brim_data.py needs Pillow: install the Debian package python3-pil (scripts/setup.sh)")

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import brim_art  # noqa: E402
import brim_world  # noqa: E402
import brim_sound  # noqa: E402

WINDOW = (800, 600)
FONT_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"
LABEL_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
# A blank at which no line breaks: it keeps a number with its unit ("15 s").
NBSP = "\u00a0"
# The code points every font holds: printable ASCII, and every letter a player's name may have
# in the Latin script, Latin-1 (from the no-break space on; U+0080 to U+009F are control codes)
# and Latin Extended-A. The build stops when the source font lacks one of them.
FONT_REQUIRED = list(range(0x20, 0x7F)) + list(range(0xA0, 0x180))
# Greek and Cyrillic names show too: every code point of these blocks that the source font draws.
FONT_WHERE_DRAWN = list(range(0x370, 0x400)) + list(range(0x400, 0x500))
# Each font: point size, cell width and height, and whether its letters have a dark rim. The
# big font flies over the places, pale sky and dark night alike, so it has one.
# The fonts: point size, cell width and height, whether a dark rim outlines the letters, their
# colour. The dim one writes the amount of a tool not held.
FONTS = {"gfx/fonts/Main": (16, 10, 20, False, "white"), "gfx/fonts/Big": (24, 15, 30, True, "white"),
         "gfx/fonts/Dim": (16, 10, 20, False, "rgb(150,150,150)")}
PNG_DEFINES = ["-define", "png:exclude-chunks=date,time", "+set", "date:create", "+set", "date:modify"]
# The packages' key: a fixed time instead of the clock's.
PACKAGE_TIME = "1767225600"


# ---------------------------------------------------------------- small helpers

def colour_of(name):
    """A colour of its own for every name, the same on every run."""
    h = zlib.crc32(name.encode())
    return "rgb(%d,%d,%d)" % (60 + h % 160, 60 + (h >> 8) % 160, 60 + (h >> 16) % 160)


def run(command, env=None):
    result = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, env=env)
    if result.returncode != 0:
        raise SystemExit("%s failed (%d): %s" % (command[0], result.returncode, result.stderr.strip()))


def E(tag, *children, text=None):
    """An element with children; strings and numbers become the element's text."""
    element = ET.Element(tag)
    for child in children:
        if isinstance(child, ET.Element):
            element.append(child)
        elif child is not None:
            element.text = str(child)
    if text is not None:
        element.text = str(text)
    return element


def K(**keys):
    """Leaf elements in the given order."""
    return [E(key, value) for key, value in keys.items()]


def node(tag, *groups):
    """An element whose children are given as lists of elements."""
    element = ET.Element(tag)
    for group in groups:
        for child in group if isinstance(group, list) else [group]:
            element.append(child)
    return element


class Data:
    """The staging folder with the writers of each kind of file."""

    def __init__(self, root):
        self.root = root
        self.pictures = []  # ImageMagick sub-commands, run in batches
        self.sounds = []
        self.positions = {}
        self.sizes = {}  # picture name: its size, so that no picture is drawn twice in two sizes

    def path(self, relative):
        full = os.path.join(self.root, relative)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        return full

    def write(self, relative, text):
        with open(self.path(relative), "w", encoding="utf-8", newline="\n") as stream:
            stream.write(text)

    def write_xml(self, relative, root):
        ET.indent(root)
        self.write(relative, '<?xml version="1.0" encoding="utf-8"?>\n' + ET.tostring(root, encoding="unicode") + "\n")

    def claim(self, name, size):
        if self.sizes.setdefault(name, size) != size:
            raise SystemExit("%s drawn in two sizes, %s and %s" % (name, self.sizes[name], size))

    # Pictures: each a parenthesised ImageMagick step that writes one PNG.
    def picture(self, name, size, draw):
        self.claim(name, size)
        self.pictures.append(["("] + draw(size) + ["-write", "PNG32:" + self.path(name + ".png"), "+delete", ")"])

    def plain(self, name, size, colour=None, label=None, gravity="center"):
        colour = colour or colour_of(name)
        def draw(size):
            steps = ["-size", "%dx%d" % size, "xc:" + colour]
            if label:
                steps += ["-font", LABEL_FONT, "-pointsize", str(label_size(label, size)), "-fill", "white",
                          "-gravity", gravity, "-annotate", "+6+0" if gravity == "west" else "+0+0", escape_label(label)]
            return steps
        self.picture(name, size, draw)

    def art(self, name, picture):
        """A picture drawn through Pillow, written at once."""
        self.claim(name, picture.size)
        brim_art.save(picture, self.path(name + ".png"))

    def flush_pictures(self):
        batch = 60
        for start in range(0, len(self.pictures), batch):
            command = ["convert"] + PNG_DEFINES
            for steps in self.pictures[start:start + batch]:
                command += steps
            run(command + ["xc:none", "null:"])
        self.pictures = []

    def place(self, screen, name, rect):
        self.positions.setdefault(screen, {})[name] = list(rect)


def label_size(label, size):
    """The point size at which a label fits its picture: half the height, at most 18, and small
    enough that the text keeps a few pixels from either edge (a DejaVu Sans Bold letter is
    about 0.7 of the point size wide)."""
    fitting = int((size[0] - 8) / (0.7 * max(1, len(label))))
    return max(7, min(size[1] // 2, 18, fitting))


def escape_label(text):
    """ImageMagick reads "%" escapes, a leading "@" as a file and backslashes in label texts."""
    text = text.replace("\\", "\\\\").replace("%", "%%")
    return "\\" + text if text.startswith("@") else text


# ---------------------------------------------------------------- fonts

def source_font_code_points(font_file):
    """The code points the font file draws, as fontconfig reads its character map."""
    try:
        ranges = subprocess.run(["fc-query", "--format=%{charset}", font_file], stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, text=True, check=True).stdout.split()
    except (OSError, subprocess.CalledProcessError) as error:
        raise SystemExit("cannot read the characters of %s with fc-query (Debian packages fontconfig and "
                         "fonts-dejavu-core): %s" % (font_file, error))
    drawn = set()
    for part in ranges:
        first, _, last = part.partition("-")
        drawn.update(range(int(first, 16), int(last or first, 16) + 1))
    return drawn


def font_chars(font_file):
    """The characters of every font, in code order: all of FONT_REQUIRED, and those of
    FONT_WHERE_DRAWN that the source font has."""
    drawn = source_font_code_points(font_file)
    missing = [code for code in FONT_REQUIRED if code not in drawn]
    if missing:
        raise SystemExit("%s has no picture of %s, which every font of the game must hold" %
                         (font_file, ", ".join("U+%04X" % code for code in missing)))
    return [chr(code) for code in FONT_REQUIRED + [c for c in FONT_WHERE_DRAWN if c in drawn]]


def make_font(data, name, chars, pointsize, cell_width, cell_height, rim, colour):
    """A DejaVu Sans Mono font of the characters in cells of equal width, one row, with its
    description, which it writes; with a rim, each letter stands on a dark outline of itself.
    Answers the ImageMagick command that draws the font's picture."""
    # Each letter is written on a clear cell of its own: one font face serves them all, where
    # a label would load it again for each of the hundreds of letters.
    glyphs = ["-background", "none", "-font", FONT_FILE, "-pointsize", str(pointsize), "-gravity", "center"]
    for char in chars:
        text = escape_label(char)
        glyphs += ["(", "-size", "%dx%d" % (cell_width, cell_height), "xc:none"]
        if rim:
            glyphs += ["-fill", "rgb(20,20,40)", "-stroke", "rgb(20,20,40)", "-strokewidth", "4",
                       "-annotate", "+0+0", text]
        glyphs += ["-fill", colour, "-stroke", "none", "-annotate", "+0+0", text, ")"]
    quoted = ", ".join("'%s'" % c for c in chars)
    rects = ", ".join("(%d,0,%d,%d)" % (i * cell_width, cell_width, cell_height) for i in range(len(chars)))
    data.write(name + ".txt", "Define CharList ( %s )\nDefine WidthList ( %s )\nDefine RectList ( %s )\n"
               "Define OffsetList ( %s )\n" % (quoted, ", ".join([str(cell_width)] * len(chars)), rects,
                                               ", ".join(["(0,0)"] * len(chars))))
    return ["convert"] + PNG_DEFINES + glyphs + ["+append", "PNG32:" + data.path(name + "_.png")]


def make_fonts(data):
    """Every font of FONTS; ImageMagick draws each letter on its own, so the fonts are drawn
    side by side."""
    chars = font_chars(FONT_FILE)
    commands = [make_font(data, name, chars, *look) for name, look in FONTS.items()]
    with concurrent.futures.ThreadPoolExecutor(len(commands)) as pool:
        # list() hands an error of any command on to the caller.
        list(pool.map(run, commands))


# ---------------------------------------------------------------- T-objects

BUTTON = (120, 34)
# The words on the buttons, English and German, by the buttons' names. Arrows are the same in
# both languages.
BUTTON_LABELS = {
    "Achievements": ("Trophies", "Trophäen"), "Back": ("Back", "Zurück"), "BrowseLeft": ("< Back", "< Zurück"),
    "BrowseRight": ("Next >", "Weiter >"), "Buy": ("Buy", "Kaufen"), "BuyTools": ("Buy tools", "Werkzeuge"),
    "Cancel": ("Cancel", "Abbruch"), "ChangePlayer": ("Change player", "Spieler wechseln"),
    "ChooseBox": ("Choose box", "Kiste wählen"), "ChooseLevel": ("Choose level", "Level wählen"),
    "Close": ("Close", "Schließen"), "CloseProgram": ("Quit", "Beenden"), "Credits": ("Credits", "Mitwirkende"),
    "Delete": ("Delete", "Löschen"), "Exit": ("Quit", "Beenden"), "Forward": ("Next", "Weiter"),
    "Instructions": ("Instructions", "Anleitung"), "Language": ("Language", "Sprache"), "Later": ("Later", "Später"),
    "Left": ("<", "<"), "MainMenu": ("Main menu", "Hauptmenü"), "Menu": ("Menu", "Menü"), "Never": ("Never", "Nie"),
    "NewPlayer": ("New", "Neu"), "NextLevel": ("Next level", "Weiter"), "No": ("No", "Nein"), "OK": ("OK", "OK"),
    "Pause": ("Pause", "Pause"), "Play": ("Play", "Spielen"), "Rate": ("Rate", "Bewerten"),
    "RateGame": ("Rate the game", "Bewerten"),
    "Resolution": ("Resolution", "Auflösung"), "Restart": ("Restart", "Neustart"), "Right": (">", ">"),
    "ScrollDown": ("v", "v"), "ScrollUp": ("^", "^"), "SendMail": ("E-mail", "E-Mail"),
    "Settings": ("Settings", "Einstellungen"), "SkipLevel": ("Skip level", "Überspringen"),
    "TellAFriend": ("Tell a friend", "Weitersagen"),
    "TryAgain": ("Retry", "Nochmal"), "Upload": ("Send", "Senden"), "Use": ("Use", "Nutzen"),
    "UseWeb": ("Website", "Webseite"), "Yes": ("Yes", "Ja"),
}


def text_object(name, position, width, height, text=None, text_id=None, font="gfx/fonts/Main", extra=(),
                by_path=False):
    """A text object with its text, the id of its text, or else an empty text that its screen
    fills (an object without either shows the text its own path names, which only by_path wants)."""
    children = K(Source=font, WordWrap=1, Position=position, Width=width, Height=height)
    if text is None and text_id is None and not by_path:
        text = ""
    if text is not None:
        children.append(E("Text", text))
    if text_id is not None:
        children.append(E("TextId", text_id))
    return node(name, children, list(extra))


# The face of every button: standing, under the mouse, pressed and greyed. Dark enough that the
# white caption reads on each; a greyed button is dull grey, so that it shows it does nothing now.
BUTTON_FACES = {"_s": "rgb(44,70,120)", "_m": "rgb(62,98,160)", "_p": "rgb(30,46,84)", "_g": "rgb(80,80,80)"}


def button_pictures(data, size):
    """The pictures of a button of that size: a rounded face with a pale rim in each state. The
    label is no part of them: the button's caption writes it in the player's language."""
    source = "gfx/buttons/face_%dx%d" % size
    if source in data.sizes:
        return source
    for state, colour in BUTTON_FACES.items():
        data.picture(source + state, size, lambda size, colour=colour: [
            "-size", "%dx%d" % size, "xc:none", "-fill", colour, "-stroke", "rgb(200,210,230)", "-strokewidth", "2",
            "-draw", "roundrectangle 1,1 %d,%d 6,6" % (size[0] - 2, size[1] - 2)])
    return source


def button_caption(name, size):
    """The caption that writes a button's label, centred on it, in the player's language."""
    check_label_fits(name, size[0])
    return node("Caption", K(Source="gfx/fonts/Main", WordWrap=0, HAlignment="center", Position="left 0, top 0",
                             TextId="framework/Buttons/" + name))


def check_label_fits(name, width):
    """Every language's label keeps a few pixels from either edge of the button."""
    cell = FONTS["gfx/fonts/Main"][1]
    for label in BUTTON_LABELS[name]:
        if len(label) * cell > width - 6:
            raise SystemExit("the label %r of the button %s is wider than its %d pixels" % (label, name, width))


# What a button sounds like under the mouse and when it is pressed.
BUTTON_CUES = ["button_over", "button_press"]


def button_sounds():
    return [E("SoundMouseover", E("Event", BUTTON_CUES[0])), E("SoundPressed", E("Event", BUTTON_CUES[1]))]


def button(data, screen, name, x, y, origin=(0, 0), size=BUTTON, caption=None):
    """A button at (x, y) of its screen, whose top-left corner lies at origin in the window,
    captioned with its label unless it brings a caption of its own."""
    data.place(screen, name, (origin[0] + x, origin[1] + y, size[0], size[1]))
    return node(name, K(Source=button_pictures(data, size), Position="left %d, top %d" % (x, y)),
                button_sounds(), caption if caption is not None else button_caption(name, size))


def spread_arrows(data, screen, left, right, pages, dot_distance):
    """The screens that page put their arrows outside the row of page dots: each moves out by
    half the row's width."""
    spread = round((pages - 1) * dot_distance / 2)
    data.positions[screen][left][0] -= spread
    data.positions[screen][right][0] += spread


def image(data, name, source, x, y, size, colour=None, label=None):
    data.plain(source, size, colour, label)
    return node(name, K(Source=source, Position="left %d, top %d" % (x, y)))


def star_picture(data, source, size, colour):
    """A five-pointed star with a dark rim on a clear ground."""
    w, h = size
    points = []
    for n in range(10):
        radius = (w / 2 - 1) * (1.0 if n % 2 == 0 else 0.45)
        angle = math.pi * (n / 5.0 - 0.5)
        points.append("%.1f,%.1f" % (w / 2 + radius * math.cos(angle), h / 2 + 1 + radius * math.sin(angle)))
    data.picture(source, size, lambda size: [
        "-size", "%dx%d" % size, "xc:none", "-fill", colour, "-stroke", "rgb(60,40,0)", "-strokewidth", "1",
        "-draw", "polygon " + " ".join(points)])


def emblem(data, source, size, emoji, plate):
    """An emoji's picture on a round plate of the colour, with a pale rim."""
    picture = Image.new("RGBA", size, (0, 0, 0, 0))
    ImageDraw.Draw(picture).ellipse([1, 1, size[0] - 2, size[1] - 2], fill=plate + (255,), outline=(235, 230, 215, 255),
                                    width=2)
    symbol = brim_art.object_picture(emoji, min(size) * 2 // 3, 0)
    picture.alpha_composite(symbol, ((size[0] - symbol.width) // 2, (size[1] - symbol.height) // 2))
    data.art(source, picture)


def popup_origin(size):
    return ((WINDOW[0] - size[0]) // 2, (WINDOW[1] - size[1]) // 2)


# The panel colour of the popups that have no picture of their own: the message box's.
POPUP_PANEL = "28285A"


def popup_frame(width, height, panel=POPUP_PANEL):
    """A popup in the middle of the window, on a panel of its own colour unless it draws one."""
    frame = K(Width=width, Height=height, Position="center", Center="center")
    return frame + K(BackgroundColor=panel) if panel else frame


def message_node(name, header, message, buttons, default):
    return node(name, [E("Header", E("TextId", header)), E("Message", E("TextId", message))],
                K(Buttons=buttons, DefaultButton=default))


# ---------------------------------------------------------------- framework screens

def loading_screen(data):
    return node("Loading", K(ProgressDirection="leftright"), E("TObjects", node("TImage", [
        image(data, "ProgressBarFull", "gfx/loading/full", 250, 500, (300, 24), "rgb(250,160,0)"),
        image(data, "ProgressBarEmpty", "gfx/loading/empty", 250, 500, (300, 24), "rgb(60,60,60)")])))


# The menu's buttons are wide enough for "Achievements" and "ChangePlayer" at full size.
MENU_BUTTON = (170, 34)
MENU_BUTTONS = ["Play", "Settings", "Credits", "Instructions", "Achievements", "ChangePlayer", "RateGame",
                "TellAFriend", "Exit"]


def main_menu(data, screen_name, buttons, extra_messages):
    # The game's title stands between the welcome line and the first button.
    data.picture("gfx/menu/background", WINDOW, lambda size: [
        "-size", "%dx%d" % size, "gradient:rgb(40,66,104)-rgb(18,30,52)", "-font", LABEL_FONT, "-pointsize", "44",
        "-fill", "rgb(240,210,120)", "-gravity", "north", "-annotate", "+0+56", "Brimlock"])
    objects = [node("TImage", [node("Background", K(Source="gfx/menu/background", Position="left 0, top 0"))]),
               node("TText", [text_object("Welcome1", "left 20, top 20", 500, 30,
                                          text_id="framework/Screens/Menu/Welcome"),
                              text_object("Version", "left 20, top 560", 300, 20,
                                          text="{GameMajor}.{GameMinor}.{GameBuild}")]),
               node("TButton", [button(data, screen_name, name, (WINDOW[0] - MENU_BUTTON[0]) // 2, 120 + 52 * i,
                                                size=MENU_BUTTON) for i, name in enumerate(buttons)])]
    # The game reads the menu's questions from "TMessage" beside the objects.
    return node(screen_name, E("TObjects", *objects), node("TMessage", extra_messages) if extra_messages else [])


# The names in the high-score table before anyone has played: one for every row, since a row
# without a name of its own shows the engine's stand-in player, "Default".
HIGH_SCORE_NAMES = ["Ada", "Ben", "Cid", "Dot", "Eve", "Fay", "Gus", "Hal", "Ivy", "Jon"]


def high_scores(data):
    rows = len(HIGH_SCORE_NAMES)
    defaults = K(**{"Value%d" % n: 100 * (rows + 1 - n) for n in range(1, rows + 1)})
    return node("HighScores", K(BackgroundColor="203040", Type="points", TableSize=rows, OffsetPositions=30,
                                OffsetPoints=30), node("DefaultValues", defaults), E("TObjects",
        node("TText", [node("TText", K(Source="gfx/fonts/Main", WordWrap=0, Width=200, Height=20)),
                       node("Positions", K(Position="left 100, top 100", Text="#")),
                       node("Names", K(Position="left 160, top 100", Text="name")),
                       node("Values", K(Position="left 420, top 100", Text="score"))]),
        node("TButton", [button(data, "HighScores", "Close", 660, 540)])))


def crash_screen(data):
    origin = (0, 0)
    def panel(name, objects):
        return node(name, K(Width=400, Height=300), E("TObjects", *objects))
    def message(name):
        return node("TText", [text_object("Message", "left 20, top 20", 360, 60,
                                          text_id="framework/Screens/CrashHandling/" + name)])
    wait = panel("Wait", [message("Question"),
                          node("TImage", [image(data, "ProgressEmpty", "gfx/crash/track", 50, 100, (300, 20)),
                                          image(data, "ProgressDone", "gfx/crash/block", 50, 100, (40, 20))]),
                          node("TButton", [button(data, "CrashHandling", "Upload", 20, 200, origin),
                                           button(data, "CrashHandling", "Cancel", 260, 200, origin)])])
    fail = panel("Fail", [node("TText", [text_object("Reason", "left 20, top 20", 360, 160)]),
                          node("TButton", [button(data, "CrashHandling", name, 10 + 96 * i, 240, origin, (90, 34))
                                           for i, name in enumerate(["TryAgain", "UseWeb", "SendMail", "Cancel"])])])
    success = panel("Success", [message("Uploaded"),
                                node("TButton", [button(data, "CrashHandling", "OK", 140, 200, origin)])])
    return node("CrashHandling", K(BackgroundColor="203040"),
                E("TObjects", node("TPanel", [wait, fail, success])))


def popup_transition():
    """The front end's popup effect: the background and the elements grow in and shrink out."""
    return node("Transition", K(Type="popupfx", Duration=0.3),
                node("InAnimations", K(Background="PopIn", Element="PopIn")),
                node("OutAnimations", K(Background="PopOut", Element="PopOut")))


def scale_animation(name, start, end):
    def key_frame(kind, frame, value):
        return node("KeyFrame", K(Type=kind, Frame=frame), value)
    speed = node("ObjectAnimation", K(ObjectId="TimelineSpeed"), key_frame("speed", 0, K(FrameTime=0.3)))
    sprite = node("ObjectAnimation", K(ObjectId="TimelineSprite"),
                  key_frame("scale", 0, K(Scale="%s, %s" % (start, start))),
                  key_frame("scale", 1, K(Scale="%s, %s" % (end, end))))
    return node("Animation", K(Name=name), node("TimelineAnimation", K(FrameCount=1), speed, sprite))


def animations_xml(data):
    popups = node("ScreenAnimation", K(ScreenName="development/Screens/PopupTransition"),
                  scale_animation("PopIn", 0.6, 1), scale_animation("PopOut", 1, 0.6))
    # The award popup's trophy icon grows in, then stays.
    awards = node("ScreenAnimation", K(ScreenName="development/Screens/MatchAnimations"),
                  scale_animation("Open", 0.2, 1), scale_animation("Show", 1, 1))
    data.write_xml("GameData/xml/animations.xml", node("animations", popups, awards))


# The message box lays its answers out in a row, DISTANCE apart, centred in the window; a
# question of one line of text puts the row's top here.
MESSAGE_DISTANCE = 20
QUESTION_BUTTONS_TOP = 308
# The tallest a message box grows.
MESSAGE_MOST = 560


def message_popup(data):
    # The tutorial question of a new player's first Play: scripted runs answer it.
    left = (WINDOW[0] - 2 * BUTTON[0] - MESSAGE_DISTANCE) // 2
    for i, name in enumerate(["Yes", "No"]):
        data.place("TutorialQuestion", name, (left + i * (BUTTON[0] + MESSAGE_DISTANCE), QUESTION_BUTTONS_TOP) + BUTTON)
    # The box grows with its text, up to the top picture's height and the box's own: a long
    # message (such as the start's about saved games that cannot be opened, in German) keeps
    # its lines and its buttons on the box.
    data.plain("gfx/message/top", (440, MESSAGE_MOST - 16), "rgb(40,40,90)")
    # The box's foot is the box's own colour to its last row: the box has no rim on its other
    # sides either.
    data.plain("gfx/message/bottom", (440, 16), "rgb(40,40,90)")
    return node("Message", popup_frame(440, MESSAGE_MOST, panel=None), popup_transition(),
                K(SourceTop="gfx/message/top", SourceBottom="gfx/message/bottom", OffsetButton=10, OffsetBottom=10,
                  DistanceButton=MESSAGE_DISTANCE),
                E("TObjects",
                  node("TText", [node("TText", K(Source="gfx/fonts/Main")),
                                 node("Header", K(Position="center 0, top 10", Center="0.5, 0", Width=420, Height=30)),
                                 node("Message", K(Position="center 0, top 50", Center="0.5, 0", Width=400, Height=20))]),
                  node("TButton", [node(name, K(Source=button_pictures(data, BUTTON)), button_sounds(),
                                        button_caption(name, BUTTON)) for name in ["OK", "Yes", "No", "Cancel"]])))




def entry_box(data):
    data.plain("gfx/entry_false_s", (24, 24), "rgb(90,90,90)")
    data.plain("gfx/entry_true_s", (24, 24), "rgb(0,200,200)", "x")


def name_field(data):
    """The field for a new player's name: a framed box, and a caret where the next letter goes."""
    data.picture("gfx/edit/frame", (428, 30), lambda size: [
        "-size", "%dx%d" % size, "xc:rgb(15,20,40)", "-fill", "none", "-stroke", "rgb(220,220,230)",
        "-draw", "rectangle 0,0 %d,%d" % (size[0] - 1, size[1] - 1)])
    data.plain("gfx/edit/caret", (2, 20), "rgb(255,255,255)")
    frame = node("TImage", [node("EditFrame", K(Source="gfx/edit/frame", Position="left 6, top 65"))])
    edit = node("TEdit", [node("Edit", K(Source="gfx/fonts/Main", Position="left 10, top 70", Width=420, Height=20),
                               node("Cursor", K(Source="gfx/edit/caret")))])
    return [frame, edit]


def new_player_popup(data):
    origin = popup_origin((440, 200))
    return node("NewPlayer", popup_frame(440, 200), popup_transition(), E("TObjects",
        node("TText", [text_object("Header", "left 10, top 10", 420, 30, text_id="framework/Popups/NewPlayer/Header")]),
        *name_field(data),
        node("TButton", [button(data, "NewPlayer", "OK", 80, 150, origin),
                         button(data, "NewPlayer", "Cancel", 240, 150, origin)])))


def player_rows(data):
    """A player's line of the list: a box at its left and a band under the name, so that a
    click anywhere on the name selects the player."""
    for state, band, box in (("false", "rgba(255,255,255,0.06)", "rgb(90,90,90)"),
                             ("true", "rgba(0,200,200,0.25)", "rgb(0,200,200)")):
        data.picture("gfx/player_row_%s_s" % state, (334, 24), lambda size, band=band, box=box: [
            "-size", "%dx%d" % size, "xc:" + band, "-fill", box, "-draw", "rectangle 0,0 23,23"])


def select_player_popup(data):
    origin = popup_origin((440, 420))
    entry_box(data)
    player_rows(data)
    # The first player's name, right of its box.
    data.place("SelectPlayer", "FirstName", (origin[0] + 44, origin[1] + 10, 200, 24))
    return node("SelectPlayer", popup_frame(440, 420), K(EntriesCount=7, OffsetEntries=32, TextSelectedColor="FFFF00"),
                E("TObjects",
                  node("TCheckBox", [node("Entry", K(Source="gfx/player_row", Position="left 10, top 10"))]),
                  node("TText", [text_object("Entry", "left 44, top 10", 300, 20)]),
                  node("TButton", [button(data, "SelectPlayer", name, 10 + 106 * i, 370, origin, (100, 34))
                                   for i, name in enumerate(["OK", "Cancel", "Delete", "NewPlayer"])]),
                  node("TMessage", [message_node("DeletePlayer", "framework/Common/Question",
                                                 "framework/Messages/DeletePlayer", "yes, no", "no")])))


# The credits after the voices: each part of the game, its title and who made it.
CREDITS = {
    "Places": (("Places", "Orte"), ("Painted by the build, with Pillow", "Vom Build gemalt, mit Pillow")),
    "Objects": (("Objects", "Dinge"), ("Noto Color Emoji", "Noto Color Emoji")),
    "Letters": (("Letters", "Schrift"), ("DejaVu fonts", "DejaVu-Schriften")),
    "Sounds": (("Sounds and music", "Klänge und Musik"), ("Made with SoX", "Gemacht mit SoX")),
    "Film": (("Intro", "Vorspann"), ("Made with ffmpeg", "Gemacht mit ffmpeg")),
    "Thanks": (("Thanks", "Dank"), ("To everyone who plays", "Allen, die spielen")),
}


def credits_screen(data):
    # The lines stand one below another in the order given and roll up through the panel, which
    # stacks them afresh when the voices are hidden in a language without them. The head holds
    # the names, the build and the voices, which end with a thin rule.
    data.plain("gfx/credits/rule", (200, 2), "rgb(120,140,170)")
    centred = K(HAlignment="center")
    # A title stands out from the lines in its own colour.
    title = K(HAlignment="center", Color="F0C060")
    head = node("Head", K(Width=500), E("TObjects",
        node("TText", [text_object("Names", "left 0, top 0", 500, 20, text_id="framework/Screens/Credits/Names",
                                   extra=centred),
                       text_object("Version1", "left 0, top 0", 500, 20, text="Build {GameBuild}", extra=centred),
                       text_object("VoiceCap", "left 0, top 0", 500, 20, text_id="framework/Screens/Credits/VoiceCap",
                                   extra=title),
                       text_object("Voice", "left 0, top 0", 500, 20, by_path=True, extra=centred)]),
        node("TImage", [node("VoiceDelimiter", K(Source="gfx/credits/rule", Position="left 150, top 0"))])))
    # Who made what, a title and its line each, below the voices.
    roles = []
    for role in CREDITS:
        roles += [text_object(role + "Cap", "left 0, top 0", 500, 20, text_id="framework/Screens/Credits/%s/Title" % role,
                              extra=title),
                  text_object(role, "left 0, top 0", 500, 20, text_id="framework/Screens/Credits/%s/Text" % role,
                              extra=centred)]
    lines = [node("TPanel", [head]), node("TText", roles)]
    return node("Credits", K(BackgroundColor="102030", LogoSlideSpeed=200, LogoSlidingFadeRatio=0.3), E("TObjects",
        node("TImage", [image(data, "Logo", "gfx/credits/logo", 300, 40, (200, 100), None, "Brimlock")]),
        node("TText", [text_object("Version", "left 20, top 547", 400, 20,
                                   text="Version {GameMajor}.{GameMinor}.{GameBuild}")]),
        node("TScrollPanel", [node("ScrollPanel", K(Position="left 150, top 170", Width=500, Height=350,
                                                    ScrollSpeed=-40, ObjectsAutoOffset=8, AutoArrange=1),
                                   E("TObjects", *lines))]),
        node("TButton", [button(data, "Credits", "Close", 660, 540)])))


# What each page of the instructions says, its title and its text in English and German: what
# the game is and how a level plays, the tools and coins, the stars and trophies.
INSTRUCTION_PAGES = [
    (("Search and find", "Suchen und finden"),
     ("Brimlock is a hidden-object game. Choose a box, then one of its levels. Each level shows a place full of "
      "things: find the objects named on the list at the foot of the screen and click them. Some levels show "
      "pictures of the objects instead of their names. Click with care: many wrong clicks in a row cost a penalty.",
      "Brimlock ist ein Suchspiel. Wähle eine Kiste, dann eines ihrer Level. Jedes Level zeigt einen Ort voller "
      "Dinge: Finde die Dinge, die die Liste unten nennt, und klicke sie an. Manche Level zeigen Bilder der Dinge "
      "statt ihrer Namen. Klicke mit Bedacht: Viele falsche Klicks hintereinander kosten eine Strafe.")),
    (("Tools and coins", "Werkzeuge und Münzen"),
     ("Stuck? The tools at the bottom right help: the hint shows an object, the magnifier three, the hourglass "
      "slows the time, and more. Click a tool to use it. Every solved level pays coins. Spend them on more tools "
      "with the Buy tools button of the box screen.",
      "Nicht weiter? Die Werkzeuge unten rechts helfen: Der Tipp zeigt ein Ding, die Lupe drei, die Sanduhr "
      "bremst die Zeit, und mehr. Klicke ein Werkzeug an, um es zu nutzen. Jedes gelöste Level bringt Münzen. "
      "Kaufe damit Werkzeuge, mit dem Knopf Werkzeuge im Kistenbild.")),
    (("Stars and trophies", "Sterne und Trophäen"),
     ("A level gives up to three stars: one for finds quickly one after another, one for the starred object, "
      "and one for finishing before the expert time runs out. Trophies reward what you do on the way. The "
      "Trophies button of the main menu shows them all.",
      "Ein Level bringt bis zu drei Sterne: einen für schnelle Funde hintereinander, einen für das Ding mit "
      "Stern und einen, wenn du fertig bist, bevor die Expertenzeit abläuft. Trophäen belohnen, was du "
      "unterwegs tust. Der Knopf Trophäen im Hauptmenü zeigt sie alle.")),
]
# What each page of the instructions shows: searching, the tools, the trophies.
INSTRUCTION_EMOJI = {1: "\U0001F50D", 2: "\U0001F9F0", 3: "\U0001F3C6"}


def instruction_picture(data, index):
    """A page's picture: its emoji large on a framed panel."""
    picture = Image.new("RGBA", (240, 180), (0, 0, 0, 0))
    ImageDraw.Draw(picture).rounded_rectangle([0, 0, 239, 179], radius=14, fill=(36, 52, 88, 255),
                                              outline=(200, 210, 230, 255), width=3)
    symbol = brim_art.object_picture(INSTRUCTION_EMOJI[index], 130, 0)
    picture.alpha_composite(symbol, ((240 - symbol.width) // 2, (180 - symbol.height) // 2))
    source = "gfx/instructions/page%d" % index
    data.art(source, picture)
    return node("Picture", K(Source=source, Position="left 100, top 80"))


def instruction_page(data, index):
    texts = "framework/Screens/Instructions/Page%d/" % index
    return node("Page%d" % index, E("TObjects",
        node("TImage", [instruction_picture(data, index)]),
        node("TText", [text_object("Title", "left 380, top 80", 360, 30, text_id=texts + "Title", font="gfx/fonts/Big",
                                   extra=K(VAlignment="top")),
                       text_object("Text", "left 380, top 124", 360, 300, text_id=texts + "Text",
                                   extra=K(VAlignment="top"))])))


def instructions_screen(data):
    # "Menu" takes the place of "Back" on the first page, where there is no going back.
    buttons = [button(data, "Instructions", name, 20 + 140 * i, 540) for i, name in enumerate(["Back", "Forward", "Play"])]
    buttons.insert(0, button(data, "Instructions", "Menu", 20, 540))
    return node("Instructions", K(BackgroundColor="203050", Speed=0), E("TObjects", node("TButton", buttons)),
                node("SlideScreens", node("Transition", K(Type="Fade", Duration=0.25)),
                     [instruction_page(data, i) for i in (1, 2, 3)]))


def rate_screen(data):
    return node("RateGame", K(BackgroundColor="203040"), E("TObjects",
        node("TText", [text_object("Message", "left 200, top 200", 400, 120, text_id="framework/Screens/RateGame/Message")]),
        node("TButton", [button(data, "RateGame", "Rate", 200, 400), button(data, "RateGame", "Later", 340, 400),
                         button(data, "RateGame", "Never", 480, 400)])))


def intro_screen(data):
    data.plain("gfx/intro/slide", WINDOW, "rgb(20,20,40)", "Brimlock")
    # The film is made small and shown over the whole window.
    film = node("Film", E("TObjects", E("TVideo", node("Clip", K(Source="video/intro.ogv", FitToScreen="true")))))
    return node("Intro", K(Speed=0.5), node("SlideScreens", film, node("Picture", K(SlideSource="gfx/intro/slide"))))


# Each language's flag: a red cross on white; black, red and gold stripes.
FLAGS = {
    "EN": lambda size: ["-size", "%dx%d" % size, "xc:white", "-fill", "rgb(200,16,46)",
                        "-draw", "rectangle 34,0 45,47", "-draw", "rectangle 0,18 79,29"],
    "DE": lambda size: ["-size", "%dx%d" % size, "xc:rgb(20,20,20)", "-fill", "rgb(221,0,0)", "-draw", "rectangle 0,16 79,31",
                        "-fill", "rgb(255,206,0)", "-draw", "rectangle 0,32 79,47"],
}


def flag_panel(data):
    for language in LANGUAGES:
        data.picture("gfx/flags/flag_" + language, (80, 48), FLAGS[language])
    return node("TPanel", [node("FlagPanel", K(Width=200, Height=68, Position="left 20, top 20"),
                                E("TObjects", node("TImage", [node("Flag", K(Source="gfx/flags/flag_{lng}",
                                                                             Position="left 10, top 10"))])))])


def language_buttons(data, screen, origin):
    return node("TButton", [button(data, screen, name, 10 + 100 * i, 110, origin, (90, 34))
                            for i, name in enumerate(["Back", "Forward", "OK"])])


def language_screen(data):
    return node("Language", K(BackgroundColor="203040"),
                E("TObjects", flag_panel(data), language_buttons(data, "Language", (0, 0))))


def language_popup(data):
    return node("Language", popup_frame(420, 160), popup_transition(),
                E("TObjects", flag_panel(data), language_buttons(data, "LanguagePopup", popup_origin((420, 160)))))


def settings_popup(data):
    origin = popup_origin((600, 440))
    data.plain("gfx/slider_s", (20, 24), "rgb(220,220,220)")
    # The slider's own track is invisible: a groove under the thumb shows where it slides.
    data.picture("gfx/slider_track", (240, 8), lambda size: [
        "-size", "%dx%d" % size, "xc:none", "-fill", "rgb(20,24,40)", "-stroke", "rgb(140,150,190)",
        "-draw", "roundrectangle 0,0 %d,%d 3,3" % (size[0] - 1, size[1] - 1)])
    # The resolution list's rows alternate light and dark above a bottom row ("SOURCE_light",
    # "SOURCE_dark" and "SOURCE_bottom" of its "Dropdown" node).
    for shade, colour in (("light", "rgb(60,60,84)"), ("dark", "rgb(44,44,62)"), ("bottom", "rgb(36,36,52)")):
        data.plain("gfx/dropdown/row_" + shade, (300, 32), colour)
    # Under the title, a row for each switch with its label beside it.
    top = 56
    checks = [node(name, K(Source="gfx/entry", Position="left 20, top %d" % (top + 34 * i)), extra)
              for i, (name, extra) in enumerate([("Fullscreen", []), ("EffectsOff", []), ("Cursor", []),
                                                 ("MusicVolume", K(MusicFadeTime=0.5))])]
    labels = [text_object(name + "Label", "left 60, top %d" % (top + 34 * i), 300, 20,
                          text_id="framework/Popups/Settings/" + name)
              for i, name in enumerate(["Fullscreen", "EffectsOff", "Cursor", "MusicVolume"])]
    labels += [text_object("Title", "left 20, top 12", 560, 30, text_id="framework/Popups/Settings/Title",
                           font="gfx/fonts/Big", extra=K(HAlignment="center")),
               text_object("SoundVolumeLabel", "left 20, top 200", 200, 20,
                           text_id="framework/Popups/Settings/SoundVolume")]
    dropdown = node("ResolutionDropdown", K(Width=300, Height=160, Position="left 170, top 100"), E("TObjects",
        node("TPanel", [node("Resolution", K(Width=300, Height=160, Position="left 0, top 0"),
                             node("Dropdown", K(Source="gfx/dropdown/row", Position="left 0, top 0")),
                             E("TObjects",
                               node("TCheckBox", [node("Dropdown", K(Source="gfx/entry", Position="left 5, top 5"))]),
                               node("TText", [text_object("Dropdown", "left 40, top 5", 120, 20),
                                              text_object("RatioDropdown", "left 200, top 5", 80, 20)])))])))
    buttons = [button(data, "Settings", "Resolution", 20, 244, origin), button(data, "Settings", "Language", 20, 292, origin),
               button(data, "Settings", "OK", 320, 390, origin),
               button(data, "Settings", "Cancel", 460, 390, origin)]
    return node("Settings", popup_frame(600, 440), popup_transition(), E("TObjects",
        node("TCheckBox", checks),
        node("TImage", [node("SoundVolumeTrack", K(Source="gfx/slider_track", Position="left 230, top 206"))]),
        node("TSlider", [node("SoundVolume", K(Source="gfx/slider", Position="left 230, top 198", Width=240, Height=24))]),
        node("TText", labels + [text_object("ResolutionLabel", "left 160, top 250", 300, 20)]),
        node("TButton", buttons),
        node("TMessage", [message_node("ChangeEffects", "framework/Common/Question", "framework/Messages/ChangeEffects",
                                       "yes, no", "no")])), dropdown)


def cursor(data):
    """The game's own cursor: a white arrow with a dark rim, its hot spot at the tip."""
    data.picture("gfx/cursor", (16, 24), lambda size: [
        "-size", "%dx%d" % size, "xc:none", "-fill", "white", "-stroke", "rgb(20,20,20)", "-strokewidth", "1",
        "-draw", "polygon 0,0 0,19 5,15 9,23 12,22 8,14 14,14", "-stroke", "none"])
    return node("TCursor", node("CursorStd", K(Source="gfx/cursor", ClickPoint="0, 0")))


def framework_xml(data):
    menu_messages = [message_node("CheckTutorial", "framework/Common/Question", "framework/Messages/CheckTutorial",
                                  "yes, no", "yes"),
                     message_node("ConfirmReset", "framework/Common/Question", "framework/Messages/ConfirmReset",
                                  "yes, no", "no")]
    screens = node("Screens", [loading_screen(data),
                               main_menu(data, "Menu", ["ChangePlayer", "Exit", "Play"], []),
                               main_menu(data, "MainMenu", MENU_BUTTONS, menu_messages),
                               crash_screen(data), high_scores(data), rate_screen(data), intro_screen(data), language_screen(data),
                               credits_screen(data), instructions_screen(data), trophy_room(data)])
    popups = node("Popups", [message_popup(data), new_player_popup(data), select_player_popup(data),
                             language_popup(data), settings_popup(data),
                             node("ConfirmVideoMode", K(Buttons="yes, no", DefaultButton="no", DisplayTime=10))])
    # Nothing listens at the upload's address unless a test starts a server there.
    crash = node("CrashHandling", K(Enable=1, AutoURL="http://127.0.0.1:8765/crash",
                                    ManualURL="http://127.0.0.1:8765/crash/manual", SendTo="crash@brimlock.invalid"))
    music = node("TMusic", K(MainMusic="gamemusic_menu"))
    locale = node("Locale", K(Active=1, StandardLanguage="EN", Languages=",".join(LANGUAGES)))
    # The game plays in a window of its world's size, drawn through OpenGL; the debug log tells
    # what it did, and the playthrough test reads it. A screen of another shape shows the whole
    # world in its proportions, with stripes beside it.
    context = node("GameContext", node("Window", K(Fullscreen="false"), node("Resolutions", K(FixedModes="800x600"))),
                   node("Renderer", K(UseGL="true", LimitFrameRate="true")),
                   node("GameWorld", K(Width=800, Height=600, KeepAspectRatio="stripes")))
    game = K(DebugLog="true", GameTitle="Brimlock", Company="Velmocore", Project="Brimlock")
    # The page that a friend told of is sent to.
    urls = node("URLs", K(TellAFriendURL="http://brimlock.example/"))
    data.write_xml("GameData/xml/framework.xml",
                   node("framework", game, context, screens, popups, crash, music, locale, cursor(data), urls))


# ---------------------------------------------------------------- project data

TOOLS = ["tool_%d" % n for n in range(1, 9)]
LANGUAGES = ["EN", "DE"]
BOXES = ["box_mill", "box_harbour"]


# The width of a word of the list, and of its strike.
WORD_WIDTH = 146


def check_word_fits(*words):
    """Every language's name of a search object stands on one line of its column in the list."""
    cell = FONTS["gfx/fonts/Main"][1]
    for word in words:
        if len(word) * cell > WORD_WIDTH:
            raise SystemExit("the name %r is wider than the %d pixels of the list's column" % (word, WORD_WIDTH))


def game_ui(data):
    # Four columns of three names: room for the longest list, of twelve. The panel strikes a
    # word through the middle of the strike picture, so each word stands centred over its
    # strike, which runs through the middle of the word's line.
    word_texts = [node("TText", K(Source="gfx/fonts/Main", Width=WORD_WIDTH, Height=20, HAlignment="center"))]
    strikes = [node("TImage", K(Source="gfx/game/strike"))]
    data.plain("gfx/game/strike", (WORD_WIDTH, 3), "rgb(255,255,255)")
    for n in range(1, 13):
        left, top = 8 + 150 * ((n - 1) // 3), 8 + 26 * ((n - 1) % 3)
        word_texts.append(E("ItemText%d" % n, E("Position", "left %d, top %d" % (left, top))))
        strikes.append(E("ItemStrike%d" % n, E("Position", "left %d, top %d" % (left, top + 10))))
    word_list = node("WordList", K(Width=620, Height=90, BackgroundColor="202838"),
                     E("Properties", *K(StrikeAnimationTime=0.5, FadeTime=0.5, StrikeFadeLevel=0.3)),
                     node("TText", word_texts), node("TImage", strikes),
                     E("TSound", E("SoundHODone", E("Event", "ho_done"))))
    # The first level's tutorial points at the list.
    for name in ("WordList", "PictureList"):
        data.place("GameUI", name, (0, PANEL_TOP - 100, 620, 90))
    picture_list = node("PictureList", K(Width=620, Height=90, BackgroundColor="202838"),
                        E("Properties", *K(ThumbnailSize="64, 64", ThumbnailMinIndent=20, FadeTime=0.5, SlideSpeed=50)),
                        # Each thumbnail shows its object's picture; the sample's own is only a place holder.
                        node("SampleImage", K(Source="gfx/game/insert", Position="left 0, top 10")),
                        node("SampleCounterText", K(Source="gfx/fonts/Main", Width=40, Height=20)))
    panel = ui_panel(data)
    # The body grows with its message, up to eight lines, and is cut to it.
    data.plain("gfx/tutorial/back", (300, TUTORIAL_BODY), "rgb(40,90,40)")
    tutorial = node("TutorialPopup", K(Width=300, Height=TUTORIAL_BODY + TUTORIAL_STEM, Position="center",
                                       SourceTop="gfx/tutorial/back", SourceBottom=tutorial_stem(data),
                                       OffsetBottom=TUTORIAL_FOOT, CloseOnOutsideClick=0),
                    E("TObjects",
                      node("TText", [text_object("Message", "center 0, top 10", 280, 20, extra=[E("Center", "0.5, 0")])]
                           + tutorial_foot_texts()),
                      node("TImage", tutorial_arrows(data)),
                      node("TCheckBox", [node("DontShow", K(Source="gfx/entry", Position=tutorial_foot("left 10", 64)))])))
    remark = node("RemarkUI", popup_frame(500, 160, panel="4A3520"), K(CadiAppearEvent="remark_appear",
                                                                       OffsetBottom=50),
                  E("Placeholder", E("Face", E("Position", "left 10, top 10"))),
                  E("TObjects", node("TText", [text_object("Message", "left 80, top 10", 400, 20)])))
    loading = text_object("LoadingText", "left 10, top 10", 200, 20, text_id="Screens/GameUI/Loading")
    # The keeper who speaks the remarks: an old man's face.
    emblem(data, "gfx/project/game/story/keeper", (60, 60), "\U0001F474", (150, 100, 60))
    emblem(data, "gfx/game/coin", (32, 32), COIN_EMOJI, (120, 90, 20))
    buttons = [button(data, "GameUI", "Menu", 700, 8, size=(90, 34)), button(data, "GameUI", "Pause", 600, 8, size=(90, 34))]
    extras = [node("TImage", [node("Coin", K(Source="gfx/game/coin", Position="left 400, top 200"))]),
              node("TFlyingText", [node(name, K(Source="gfx/fonts/Big", TextId="Screens/GameUI/" + name,
                                                Position="left 300, top 260", Width=300, Height=30, FlySpeed="0, -30",
                                                FadeSpeed=0.8)) for name in ("CoinFound", "ExpertTimeExpires")]),
              node("TParticleEmitter", [node(name, K(Source="fx/found.pyro", Position="left 400, top 200"))
                                        for name in ("CoinFound", "SpecialSearchActive")])]
    return node("GameUI", node("Properties", K(PauseFadeDuration=0.5, PauseFadeTransparensy=0)),
                E("TObjects", node("TPanel", [panel]), node("TButton", buttons), *extras),
                E("HOModi", node("TPanel", [word_list, picture_list])), tutorial, remark, loading)


PANEL_TOP = 500
# The panel's three bars, of the expert time, the starred object and the frenzy, one under the
# other beside the texts, by their left and top in the panel.
PANEL_BAR = (200, 16)
BAR_PLACES = {"TimeProgressBarFull": (180, 4), "SpecialSearchProgress": (180, 28), "FrenzyProgress": (180, 52)}
# The tools row: eight slots from the panel's middle to its right edge.
TOOLS_LEFT = 390
TOOL_STEP = 51
TOOL_BUTTON = (48, 22)
BUY_BUTTON = (48, 20)
TOOL_ATLAS = "gfx/tools/icons"
TOOL_ICON = 48
# A tool's sprites: its icon, and its row pictures while it can be used, while none is held and
# while it cannot be used.
TOOL_STATES = ("", "_a", "_i", "_d")
# The emoji each tool shows: a bulb, a magnifier, a compass, an hourglass, a broom, a snowflake,
# a wand and a flashlight.
TOOL_EMOJI = {"tool_1": "\U0001F4A1", "tool_2": "\U0001F50D", "tool_3": "\U0001F9ED", "tool_4": "\u23F3",
              "tool_5": "\U0001F9F9", "tool_6": "\u2744", "tool_7": "\U0001FA84", "tool_8": "\U0001F526"}


def tool_atlas(data):
    """The tools' icons, one atlas: a row of the four sprites of each tool, the emoji on a round
    plate, bright while the tool can be used and grey while it cannot."""
    sprites = []
    atlas = Image.new("RGBA", (TOOL_ICON * len(TOOL_STATES), TOOL_ICON * len(TOOLS)), (0, 0, 0, 0))
    draw = ImageDraw.Draw(atlas)
    for row, tool in enumerate(TOOLS):
        emoji = brim_art.object_picture(TOOL_EMOJI[tool], TOOL_ICON - 12, 0)
        grey = emoji.convert("LA").convert("RGBA")
        for column, state in enumerate(TOOL_STATES):
            sprites.append(E("sprite"))
            sprites[-1].attrib.update(n=tool + state, x=str(column * TOOL_ICON), y=str(row * TOOL_ICON),
                                      w=str(TOOL_ICON), h=str(TOOL_ICON))
            x, y = column * TOOL_ICON, row * TOOL_ICON
            plate = {"": (70, 90, 140), "_a": (60, 150, 80), "_i": (150, 120, 50), "_d": (80, 80, 80)}[state]
            draw.ellipse([x + 1, y + 1, x + TOOL_ICON - 2, y + TOOL_ICON - 2], fill=plate + (255,),
                         outline=(230, 230, 230, 255), width=2)
            picture = grey if state == "_d" else emoji
            atlas.alpha_composite(picture, (x + (TOOL_ICON - picture.width) // 2, y + (TOOL_ICON - picture.height) // 2))
    data.art(TOOL_ATLAS, atlas)
    data.write_xml(TOOL_ATLAS + "_atlas.xml", node("TextureAtlas", sprites))


def ui_panel(data):
    """The in-game panel along the bottom: score, coins, time bars, stars, the task board and the tools row."""
    data.plain("gfx/game/bar", PANEL_BAR, "rgb(0,120,220)")
    star_picture(data, "gfx/game/star", (24, 24), "rgb(250,210,0)")
    data.plain("gfx/game/board", (640, 100), "rgb(60,40,20)")
    # Only a place: where the task board inserts its list.
    data.plain("gfx/game/insert", (1, 1), "none")
    # The apply button shows the amount held as its caption; it is grey while the tool cannot be
    # used, none held among them.
    data.plain("gfx/game/toolbutton_s", TOOL_BUTTON, "rgb(0,160,0)")
    data.plain("gfx/game/toolbutton_g", TOOL_BUTTON, "rgb(70,70,70)")
    # The buy button says "one more" without words: a bold plus across most of its height.
    for state, (face, plus) in {"_s": ("rgb(160,0,0)", "white"), "_g": ("rgb(90,90,90)", "rgb(170,170,170)")}.items():
        data.picture("gfx/game/buybutton" + state, BUY_BUTTON, lambda size, face=face, plus=plus: [
            "-size", "%dx%d" % size, "xc:" + face, "-fill", plus,
            "-draw", "rectangle %d,%d %d,%d" % (size[0] // 2 - 2, 3, size[0] // 2 + 1, size[1] - 4),
            "-draw", "rectangle %d,%d %d,%d" % (size[0] // 2 - 7, size[1] // 2 - 2, size[0] // 2 + 6, size[1] // 2 + 1)])
    tool_atlas(data)
    spark = K(Source="fx/found.pyro")
    samples = node("Samples", K(Offset=TOOL_STEP),
                   node("ApplyToolButton", K(Source="gfx/game/toolbutton", Position="left %d, top 52" % TOOLS_LEFT),
                        button_sounds(), node("Caption", K(Source="gfx/fonts/Main", Text="?", Width=40, Height=20, Position="left 5, top 1"))),
                   node("BuyToolButton", K(Source="gfx/game/buybutton", Position="left %d, top 77" % TOOLS_LEFT),
                        button_sounds()),
                   node("ToolImage", K(Source=TOOL_ATLAS, Position="left %d, top 2" % TOOLS_LEFT)),
                   node("ToolIsActive", spark), node("SpecialSearchActive", spark))
    for index, tool in enumerate(TOOLS):
        # Each tool of the row: its picture, under it the button that applies it, under that the
        # one that buys one more.
        data.place("GameUI", tool, (TOOLS_LEFT + TOOL_STEP * index, PANEL_TOP + 52) + TOOL_BUTTON)
        data.place("GameUI", tool + "_buy", (TOOLS_LEFT + TOOL_STEP * index, PANEL_TOP + 77) + BUY_BUTTON)
    texts = [node("TText", K(Source="gfx/fonts/Main", WordWrap=0, Width=150, Height=20)),
             node("Score", K(Position="left 10, top 4", Text="")), node("CoinBalance", K(Position="left 10, top 28", Text="")),
             # The starred object's line breaks into a second line where a language's words
             # are longer than the box, before the time bar and the stars at its right.
             node("SpecialSearch", K(Position="left 10, top 52", Text="", TextId="project/Panel/SpecialSearch",
                                     WordWrap=1, Height=40))]
    images = [node("TImage", K(Source="gfx/game/bar"))]
    # The time bar in its three looks: running, slowed by the hourglass, frozen by the ice clock.
    data.plain("gfx/game/bar_slow", PANEL_BAR, "rgb(230,150,20)")
    data.plain("gfx/game/bar_freeze", PANEL_BAR, "rgb(170,230,255)")
    images += [node(bar, K(Source=source, Position="left %d, top %d" % BAR_PLACES["TimeProgressBarFull"]))
               for bar, source in [("TimeProgressBarFull", "gfx/game/bar"), ("TimeProgressBarSlow", "gfx/game/bar_slow"),
                                   ("TimeProgressBarFreeze", "gfx/game/bar_freeze")]]
    images += [node(bar, K(Position="left %d, top %d" % BAR_PLACES[bar])) for bar in ("SpecialSearchProgress", "FrenzyProgress")]
    # The tutorials of the time, the starred object and the frenzy point at their bars.
    for bar, (left, top) in BAR_PLACES.items():
        data.place("GameUI", bar, (left, PANEL_TOP + top) + PANEL_BAR)
    for index, star in enumerate(["StarFrenzyWordList", "StarSpecialWordList", "StarExpertWordList", "StarFrenzyPicture",
                                  "StarSpecialPicture", "StarExpertPicture"]):
        images.append(node(star, K(Source="gfx/game/star", Position="left %d, top 76" % (180 + 30 * (index % 3)))))
    emitters = [node("TParticleEmitter", spark)]
    emitters += [E(name) for name in ["FrenzyMode", "FrenzyProgress", "SpecialSearch", "ExpertTimeEnds", "Star2", "Star3"]]
    # The clock tools send a trail from their button to the time bar.
    emitters += [node("Trail_" + tool, K(Source="fx/trail.pyro")) for tool in ("tool_4", "tool_6")]
    emitters.append(node("Star1", K(StartOnEarn="true")))
    board = node("TaskBoard", K(Width=640, Height=100, Position="left 0, top -100"),
                 E("TObjects", node("TImage", [node("InsertPos", K(Source="gfx/game/insert"))])))
    return node("UI", K(Width=WINDOW[0], Height=100, Position="left 0, top %d" % PANEL_TOP, Tools=", ".join(TOOLS),
                        BackgroundColor="202838"),
                # Without both caption fonts the row would never switch its tools' pictures.
                node("Properties", K(ToolFontActive="gfx/fonts/Main", ToolFontNotAvailable="gfx/fonts/Dim")), samples,
                E("TObjects", node("TText", texts), node("TImage", images), node("TParticleEmitter", emitters),
                  node("TPanel", [board])))


def pause_popups(data):
    """The pause popup, the pause menu with its commands, the exit question and the award shade."""
    pause_origin = popup_origin((300, 160))
    pause = node("Pause", popup_frame(300, 160), popup_transition(), E("TObjects",
        node("TText", [text_object("Caption", "left 20, top 20", 260, 30, text_id="Popups/Pause/Caption")]),
        node("TButton", [button(data, "Pause", "OK", 90, 100, pause_origin)])))
    menu_origin = popup_origin((360, 480))
    commands = ["Settings", "Instructions", "Restart", "SkipLevel", "ChooseLevel", "ChooseBox", "MainMenu", "Exit"]
    menu = node("PauseMenu", popup_frame(360, 480), popup_transition(), E("TObjects",
        node("TText", [text_object("CoinBalanceValue", "left 20, top 14", 200, 20)]),
        node("TButton", [button(data, "PauseMenu", name, 100, 44 + 52 * i, menu_origin, (160, 40))
                         for i, name in enumerate(commands)])))
    exit_origin = popup_origin((400, 180))
    question = node("GameExit", popup_frame(400, 180), popup_transition(), E("TObjects",
        node("TText", [text_object("Message", "left 20, top 20", 360, 40, text_id="Popups/GameExit/Message")]),
        node("TButton", [button(data, "GameExit", name, 10 + 130 * i, 120, exit_origin)
                         for i, name in enumerate(["MainMenu", "CloseProgram", "Cancel"])])))
    # The level's end dims the scene behind its popups: the player sees where the level ended.
    return [pause, menu, question, node("GameAwardShade", K(BackgroundColor="000000A0"))]


# The tool popup and its buttons, which are high enough that the arrows of the tutorials of Buy
# and Use end well inside them.
TOOL_POPUP = (320, 232)
TOOL_POPUP_BUTTON = (96, 64)
# The largest backdrop a tooltip has: room for a line of 40 letters.
TOOLTIP_MOST = (420, 48)


def tool_popups(data):
    """The tool popup of the tools row and the panel's tooltip."""
    origin = popup_origin(TOOL_POPUP)
    texts = [node("TText", K(Source="gfx/fonts/Main", WordWrap=0, Width=200, Height=20, Color="FFFFFF"))]
    texts += [node(name, K(Position=position)) for name, position in
              (("Header", "left 64, top 10"), ("ToolDescription", "left 64, top 36"), ("CoinBalance", "left 10, top 70"),
               ("ToolCost", "left 10, top 96"), ("ToolAmount", "left 10, top 122"))]
    popup = node("ToolIngame", popup_frame(*TOOL_POPUP), popup_transition(),
                 E("Properties", *K(NonNullAmountColor="00FF00", NotEnoughCoinsColor="FF0000")),
                 node("ToolIconSample", K(Source=TOOL_ATLAS, Position="left 10, top 10")),
                 E("TObjects", node("TText", texts),
                   node("TButton", [button(data, "ToolIngame", name, 8 + 104 * i, 160, origin, TOOL_POPUP_BUTTON)
                                    for i, name in enumerate(["Buy", "Use", "Close"])])))
    # The tooltip cuts its backdrop from these pieces to the size of its text: the body at most
    # as large as the pictures, the right and bottom rims and their corner.
    pieces = {"Body": (TOOLTIP_MOST[0], TOOLTIP_MOST[1], "rgb(24,28,48)"),
              "Right": (4, TOOLTIP_MOST[1], "rgb(200,210,230)"), "Bottom": (TOOLTIP_MOST[0], 4, "rgb(200,210,230)"),
              "Corner": (4, 4, "rgb(200,210,230)")}
    for part, (width, height, colour) in pieces.items():
        data.plain("gfx/tooltip/" + part.lower(), (width, height), colour)
    tooltip = node("TooltipGame", E("TObjects",
        node("TImage", [node(part, K(Source="gfx/tooltip/" + part.lower())) for part in pieces]),
        node("TText", [node("Text", K(Source="gfx/fonts/Main", WordWrap=0, Position="left 6, top 4"))])))
    return popup, node("Tooltips", tooltip)


# A tutorial of the game points from a corner of its popup at what it explains; its body stands
# above that corner on a clear stem, so that it leaves the list and the tool buttons in sight.
# The buy buttons are the lowest targets: their tutorial's corner lies 142 below the list's top
# edge.
TUTORIAL_STEM = 145
# A tutorial's body, at its highest, and its foot below the message: the box that switches the
# tutorials off with its label, and the line that tells how to go on.
TUTORIAL_BODY = 240
TUTORIAL_FOOT = 70
TUTORIAL_ARROW_WIDTH = 20
# Where each arrow ends, from the side or corner of the popup that faces the target (the
# anchor, which the game puts at a fixed offset from the centre of what the tip explains): the
# tools' buttons and the tool popup's Use lie 40 to 45 right and 45 below a lower right corner;
# the panel's bars (16 high), the list and the tool popup's Buy (64 high) 16 to 45 below a lower
# left one, Buy 45 to its left; the mode slider 20 right and 65 below the bottom's middle; a
# box from 40 above the top's middle. Each arrow runs from its side of the stem, or from the
# popup's edge, to that point, so that a player who clicks where it ends clicks the control.
TUTORIAL_ARROW_ENDS = {"PP": (40, 45), "MP": (-40, 19), "0P": (20, 65), "0M": (0, -60)}
# Where each of those arrows starts, from the same anchor: down the stem at the body's corner
# or middle, or up from the top edge.
TUTORIAL_ARROW_STARTS = {"PP": (-10, -TUTORIAL_STEM), "MP": (10, -TUTORIAL_STEM), "0P": (0, -TUTORIAL_STEM),
                         "0M": (0, 0)}
# The anchor of each direction in the words of a place in the popup.
TUTORIAL_ANCHORS = {"PP": ("right", "bottom"), "MP": ("left", "bottom"), "0P": ("center", "bottom"),
                    "0M": ("center", "top")}
TUTORIAL_ARROW_COLOUR = (250, 200, 0, 255)


def tutorial_stem(data):
    """The clear stem below a tutorial's body, as wide as the body."""
    name = "gfx/tutorial/stem"
    data.plain(name, (300, TUTORIAL_STEM), "none")
    return name


def tutorial_arrow(start, end):
    """An arrow from start to end (points from the anchor), its point at end, and the place of
    its picture's top left corner from the anchor."""
    head = TUTORIAL_ARROW_WIDTH
    length = math.hypot(end[0] - start[0], end[1] - start[1])
    along = ((end[0] - start[0]) / length, (end[1] - start[1]) / length)
    across = (-along[1], along[0])
    base = (end[0] - along[0] * head, end[1] - along[1] * head)
    corners = [(base[0] + across[0] * head / 2, base[1] + across[1] * head / 2),
               (base[0] - across[0] * head / 2, base[1] - across[1] * head / 2)]
    points = [start, end] + corners
    left = math.floor(min(x for x, _ in points)) - 2
    top = math.floor(min(y for _, y in points)) - 2
    size = (math.ceil(max(x for x, _ in points)) - left + 3, math.ceil(max(y for _, y in points)) - top + 3)
    picture = Image.new("RGBA", size, (0, 0, 0, 0))
    draw = ImageDraw.Draw(picture)
    shift = lambda point: (point[0] - left, point[1] - top)  # noqa: E731
    draw.line([shift(start), shift(base)], fill=TUTORIAL_ARROW_COLOUR, width=4)
    draw.polygon([shift(end)] + [shift(corner) for corner in corners], fill=TUTORIAL_ARROW_COLOUR)
    return picture, (left, top)


def tutorial_arrows(data):
    """The arrows that a tip's direction enables, each from the popup to the target, and one
    beside the body's left side for a target to its left: an arrow inside the body would stand on
    the message's words."""
    arrows = []
    for direction, end in TUTORIAL_ARROW_ENDS.items():
        picture, (left, top) = tutorial_arrow(TUTORIAL_ARROW_STARTS[direction], end)
        name = "gfx/tutorial/arrow_" + direction.lower()
        data.art(name, picture)
        horizontal, vertical = TUTORIAL_ANCHORS[direction]
        arrows.append(("Arrow" + direction, name, "%s %d, %s %d" % (horizontal, left, vertical, top)))
    width = TUTORIAL_ARROW_WIDTH
    data.plain("gfx/tutorial/arrow", (width, width), "rgb(250,200,0)")
    arrows.append(("ArrowM0", "gfx/tutorial/arrow", "left -%d, top 40" % width))
    return [node(name, K(Source=source, Enabled=0, Position=position)) for name, source, position in arrows]


def tutorial_foot(left, above_stem):
    """A place in a tutorial's foot, below the message and above the stem, whose top stands
    that far above the stem: the foot follows the message however many lines it has."""
    return "%s, bottom -%d" % (left, above_stem + TUTORIAL_STEM)


def tutorial_foot_texts():
    """The foot of a tutorial: the label of its box that switches the tutorials off, and, since
    a tutorial holds up play until it is clicked, a line that says so (a click beside it closes
    it too, and counts where it lands)."""
    return [text_object("DontShowLabel", tutorial_foot("left 40", 62), 250, 20, text_id="Popups/Tutorial/DontShow"),
            text_object("HowToClose", tutorial_foot("center 0", 28), 280, 20, text_id="Popups/Tutorial/HowToClose",
                        extra=[E("Center", "0.5, 0")])]


def level_solved_buttons(data, origin):
    """The level-end popup's ways on: the next level, which is grey after a box's last level,
    and the box's level list, which is always open."""
    return [button(data, "LevelSolved", "ChooseLevel", 140, 270, origin, (140, 34)),
            button(data, "LevelSolved", "NextLevel", 290, 270, origin, (140, 34))]


def in_game_popups(data):
    penalty = node("ClickPenalty", popup_frame(300, 50), E("TObjects", node("TText", [
        text_object("Message", "left 5, top 10", 290, 20, text_id="Popups/ClickPenalty/Message")])))
    # The popup hands the bonus line's id, with a suffix for each bonus, to the text as a whole
    # id, its resource first; the line starts empty.
    texts = [text_object("Bonus", "left 10, top 10", 300, 20, text="", text_id="project/Popups/LevelSolved/Bonus"),
             text_object("BonusValue", "left 10, top 40", 300, 20),
             text_object("FinalScore", "left 10, top 70", 300, 20, text_id="Popups/LevelSolved/FinalScore"),
             text_object("FinalScoreValue", "left 10, top 100", 300, 20)]
    # Each star's line has room on its left for the star won.
    stars = []
    for star in (1, 2, 3):
        texts.append(text_object("Star%d" % star, "left 44, top %d" % (110 + 30 * star), 300, 20,
                                 text_id="Popups/LevelSolved/Star%d" % star))
        stars += [node(name + str(star), K(Source="gfx/game/star", Position="left 10, top %d" % (108 + 30 * star)))
                  for name in ("StarPicture", "StarWordList")]
    origin = popup_origin((440, 320))
    # Only its buttons end it: a stray click would leave for the level list unasked.
    solved = node("LevelSolved", popup_frame(440, 320) + K(CloseOnOutsideClick=0), popup_transition(),
                  E("Properties", E("NotWonColor", "0xFF9A9AAA")), E("TMessage", node("GameFinished", E("Header")), node("GameFinishedWithEveryStar", E("Header"))),
                  E("TObjects",
        node("TText", texts),
        node("TImage", [node("TimeProgressBarFull", K(Source="gfx/game/bar", Position="left 10, top 250"))] + stars),
        node("TButton", level_solved_buttons(data, origin))))
    select_origin = popup_origin((440, 420))
    data.plain("gfx/thumb_s", (20, 20), "rgb(200,0,0)")
    select = node("SelectLocation", popup_frame(440, 420), K(EntriesCount=7, OffsetEntries=32), E("TObjects",
        node("TCheckBox", [node("Entry", K(Source="gfx/entry", Position="left 10, top 10"))]),
        node("TText", [text_object("Entry", "left 44, top 10", 300, 20)]),
        node("TButton", [button(data, "SelectLocation", "OK", 10, 370, select_origin),
                         button(data, "SelectLocation", "Cancel", 140, 370, select_origin),
                         button(data, "SelectLocation", "ScrollUp", 380, 10, select_origin, (40, 34)),
                         button(data, "SelectLocation", "ScrollDown", 380, 300, select_origin, (40, 34))]),
        node("TSlider", [node("Slider", K(Source="gfx/thumb", Position="left 390, top 60", Width=20, Height=200))])))
    input_origin = popup_origin((440, 200))
    text_input = node("TextInputPopup", popup_frame(440, 200), E("TObjects",
        node("TText", [text_object("Caption", "left 10, top 10", 420, 20)]),
        node("TEdit", [node("Edit", K(Source="gfx/fonts/Main", Position="left 10, top 70", Width=420, Height=20))]),
        node("TButton", [button(data, "TextInputPopup", "OK", 80, 150, input_origin),
                         button(data, "TextInputPopup", "Cancel", 240, 150, input_origin)])))
    return [penalty, solved, select, text_input]


# The browse buttons, wide enough for "BrowseRight".
BROWSE = (110, 34)
# A padlock and a coin, the same in every language.
LOCK_EMOJI = "\U0001F512"
COIN_EMOJI = "\U0001FA99"
# Where the choose screens write the coin balance: right of the coin.
COINS_BALANCE = "left 690, top 13"


def star_counts(data, left, top):
    """The choose screens' counts of stars won, each after a star that tells which it counts:
    gold, green, and all of them. Answers the stars' images and the counts' texts."""
    legend, texts = [], []
    for row, (name, colour) in enumerate((("NumbersGold", "rgb(250,210,0)"), ("NumbersGreen", "rgb(0,200,80)"),
                                          ("StarsTotal", "rgb(235,235,245)"))):
        source = "gfx/counts/" + name.lower()
        star_picture(data, source, (16, 16), colour)
        legend.append(node(name + "Star", K(Source=source, Position="left %d, top %d" % (left, top + 24 * row + 2))))
        texts.append(text_object(name, "left %d, top %d" % (left + 22, top + 24 * row), 180, 20))
    return legend, texts


def coins_picture(data):
    """The choose screens' coin display: a dark band with a rim and a coin at its left."""
    picture = Image.new("RGBA", (170, 30), (0, 0, 0, 0))
    ImageDraw.Draw(picture).rounded_rectangle([0, 0, 169, 29], radius=8, fill=(40, 32, 16, 255),
                                              outline=(220, 180, 60, 255), width=2)
    coin = brim_art.object_picture(COIN_EMOJI, 24, 0)
    picture.alpha_composite(coin, (8, (30 - coin.height) // 2))
    data.art("gfx/boxes/coins", picture)


def choose_box(data):
    emblem(data, "gfx/boxes/lock", (48, 48), LOCK_EMOJI, (70, 70, 80))
    # The coin stands at the picture's left; the balance is written to its right.
    coins_picture(data)
    data.plain("gfx/boxes/gift", (24, 24), "rgb(0,200,200)")
    data.plain("gfx/boxes/dot", (10, 10), "rgb(120,120,120)")
    data.plain("gfx/boxes/activedot", (10, 10), "rgb(255,255,255)")
    legend, texts = star_counts(data, 10, 10)
    texts += [text_object("CoinsBalance", COINS_BALANCE, 100, 20),
             text_object("UnlockForCoins", "left 300, top 520", 300, 20, text_id="Screens/ChooseBox/Offer"),
             text_object("UnlockGift", "left 300, top 544", 300, 20, text_id="Screens/ChooseBox/Gift"),
             text_object("BoxName", "left 0, bottom 0", 200, 20)]
    images = [node("Display_Coins", K(Source="gfx/boxes/coins", Position="left 620, top 8")),
              # The box stands centred on its place, so that a picture of any size, and the
              # placeholder of a missing one, opens round the place's middle.
              node("Boxes", K(Source="gfx/boxes/" + BOXES[0], Position="left 400, top 220", Center="center",
                              WithOpaqueMask=1)),
              node("Lock", K(Source="gfx/boxes/lock", Position="left 76, top 76")),
              node("GiftDisplay", K(Source="gfx/boxes/gift", Position="left 270, top 544"))]
    unlock = button(data, "ChooseBox", "UnlockForCoins", 300, 480, size=(200, 34),
                    caption=node("Caption", K(Source="gfx/fonts/Main", WordWrap=0, HAlignment="center",
                                              TextId="Screens/ChooseBox/Unlock", Position="left 0, top 0")))
    buttons = [unlock, button(data, "ChooseBox", "BuyTools", 660, 480), button(data, "ChooseBox", "Close", 660, 540),
               button(data, "ChooseBox", "BrowseLeft", 295, 420, size=BROWSE),
               button(data, "ChooseBox", "BrowseRight", 395, 420, size=BROWSE)]
    effects = [node(name, K(Source="fx/unlock.pyro", EmitterName=emitter, Position="left 100, top 100"))
               for name, emitter in (("RemoveBoxLock", "first"), ("RemoveBoxLock2", "second"))]
    # The box in front stands there, whichever it is.
    for box in BOXES:
        data.place("ChooseBox", box, (300, 120, 200, 200))
    spread_arrows(data, "ChooseBox", "BrowseLeft", "BrowseRight", len(BOXES), 20)
    return node("ChooseBox", K(BackgroundColor="202838"),
                node("Properties", K(BoxDistance=650, DotsDistance=20, BoxSlideTime=0.5)), E("TObjects",
                    node("TPackedImage", images), node("TText", texts),
                    node("TImage", [node("Dot", K(Source="gfx/boxes/dot", Position="left 395, top 400")),
                                    node("ActiveDot", K(Source="gfx/boxes/activedot", Position="left 395, top 400"))]
                         + legend),
                    node("TParticleEmitter", effects), node("TButton", buttons)))


def choose_level(data):
    """The levels of a box as thumbnails over the box's background, with the mode slider."""
    # Room below the thumbnail for its row of stars.
    data.plain("gfx/chooselevel/frame", (176, 128), "rgb(230,230,230)")
    emblem(data, "gfx/chooselevel/locked", (48, 48), LOCK_EMOJI, (70, 70, 80))
    stars = []
    for colour, tint in (("Gold", "rgb(250,210,0)"), ("Green", "rgb(0,200,80)")):
        for state in ("ActiveTrue", "DisableFalse", "ActiveFalse", "DisableTrue"):
            source = "gfx/chooselevel/%sstar%s" % (colour.lower(), state)
            star_picture(data, source, (16, 16), tint if state.endswith("True") else "rgb(80,80,80)")
            stars.append(node("%sStar%s" % (colour, state), K(Source=source, Position="left %d, top 96" %
                                                              (8 if colour == "Gold" else 96))))
    samples = node("Samples", node("Background", K(Source="gfx/chooselevel/bg_", Position="left 0, top 0")),
                   node("ThumbSample", K(Source="gfx/thumbnails/", Position="left 120, top 140")),
                   # The frames stand in the window, a grid of their own behind the thumbnails: each
                   # 8 pixels round the first thumbnail's place, one step further per column and row.
                   node("TImage", [node("ThumbFrame", K(Source="gfx/chooselevel/frame", Position="left 112, top 132")),
                                   node("ThumbLocked", K(Source="gfx/chooselevel/locked", Position="left 56, top 24"))]
                        + stars),
                   node("TParticleEmitter", [node(name, K(Source="fx/found.pyro", Position="left 8, top 104",
                                                          StartDelay=0.2)) for name in ("GoldStar", "GreenStar")]))
    for levels in BOX_LEVELS.values():
        for index, level in enumerate(levels):
            data.place("ChooseLevel", level, (120 + 200 * index, 140, 160, 96))
    data.plain("gfx/chooselevel/slider_s", (24, 24), "rgb(220,220,220)")
    data.plain("gfx/chooselevel/dot", (10, 10), "rgb(120,120,120)")
    data.plain("gfx/chooselevel/activedot", (10, 10), "rgb(255,255,255)")
    legend, texts = star_counts(data, 20, 20)
    # The mode switch: each mode's box and name at either end of a track, along which the knob
    # slides between the two names.
    texts += [text_object("Wordmode", "left 230, top 500", 110, 20, text_id="Screens/ChooseLevel/Wordmode"),
              text_object("Picturemode", "left 490, top 500", 140, 20, text_id="Screens/ChooseLevel/Picturemode"),
              text_object("CoinsBalance", COINS_BALANCE, 100, 20)]
    checks = [node(name, K(Source="gfx/entry", Position="left %d, top 496" % x))
              for name, x in (("WordListModeActive", 200), ("PictureListModeActive", 460))]
    data.place("ChooseLevel", "PictureListModeActive", (460, 496, 24, 24))
    # The tutorials of the modes point at the slider.
    data.place("ChooseLevel", "Slider", (350, 496, 100, 24))
    data.plain("gfx/chooselevel/track", (100, 8), "rgb(90,90,110)")
    legend.append(node("ModeTrack", K(Source="gfx/chooselevel/track", Position="left 350, top 504")))
    buttons = [button(data, "ChooseLevel", "Close", 660, 540), button(data, "ChooseLevel", "BuyTools", 660, 480),
               button(data, "ChooseLevel", "BrowseLeft", 20, 540, size=BROWSE),
               button(data, "ChooseLevel", "BrowseRight", 140, 540, size=BROWSE)]
    # One row of three: a box holds three levels, and the screen draws its frames three to a row.
    return node("ChooseLevel", K(BackgroundColor="102030"),
                node("Properties", K(ColumnsCount=3, RowsCount=1, XStep=200, YStep=160, StarStep=20, DotOffset=20,
                                     Window="100, 700, 120, 460", TutorialPause=20)),
                # The pictures first, so that the knob slides over its track.
                E("TObjects",
                  node("TImage", [node("Dot", K(Source="gfx/chooselevel/dot", Position="left 395, top 470")),
                                  node("ActiveDot", K(Source="gfx/chooselevel/activedot", Position="left 395, top 470"))]
                       + legend),
                  node("TText", texts), node("TCheckBox", checks),
                  node("TSlider", [node("Slider", K(Source="gfx/chooselevel/slider", Position="left 350, top 496",
                                                    Width=100, Height=24))]),
                  node("TButton", buttons)),
                samples)


SHOP_ROWS = 4
SHOP_STEP = 170


def tools_shop(data):
    origin = popup_origin((700, 400))
    hidden = K(Enabled=0)
    # Four tools side by side make a page; the first's buy button stands where the sample does.
    # The positions name the buy buttons of both pages: a tool of the second page is bought
    # after BrowseRight.
    for index, tool in enumerate(TOOLS):
        data.place("ToolsShop", tool, (origin[0] + 20 + SHOP_STEP * (index % SHOP_ROWS), origin[1] + 230) + BUTTON)
    return node("ToolsShop", popup_frame(700, 400), popup_transition(),
                node("Properties", K(RowsCount=SHOP_ROWS, ToolsOffsetX=SHOP_STEP, ToolsCount=len(TOOLS),
                                     NonNullAmountColor="80FF80")),
                node("ToolIconSample", K(Source=TOOL_ATLAS, Position="left 20, top 40")),
                E("TMessage", node("NotEnoughCoins", E("Header"))), E("TObjects",
                    node("TText", [text_object("CoinBalance", "left 10, top 10", 200, 20),
                                   text_object("ToolNameSample", "left 20, top 100", SHOP_STEP - 10, 20, extra=hidden),
                                   # Three lines: the longest description, in German, takes them all.
                                   text_object("ToolDescriptionSample", "left 20, top 122", SHOP_STEP - 10, 60,
                                               extra=hidden),
                                   text_object("ToolCostSample", "left 20, top 184", SHOP_STEP - 10, 20, extra=hidden),
                                   text_object("ToolAmountSample", "left 20, top 206", SHOP_STEP - 10, 20, extra=hidden)]),
                    node("TButton", [button(data, "ToolsShop", "BrowseLeft", 10, 350, origin, BROWSE),
                                     button(data, "ToolsShop", "BrowseRight", 580, 350, origin, BROWSE),
                                     node("BuyButtonSample", K(Source=button_pictures(data, BUTTON), Position="left 20, top 230"),
                                          hidden, button_sounds(), button_caption("Buy", BUTTON)),
                                     button(data, "ToolsShop", "Close", 290, 350, origin)])))


def flying_text(key, text_id):
    return node(key, K(Source="gfx/fonts/Big", TextId=text_id, Position="left 400, top 300", Width=300, Height=30,
                       FlySpeed="0, -40", FadeSpeed=0.8))


def burst(key, source="fx/found.pyro"):
    return node(key, K(Source=source, Position="left 400, top 300"))


def tools_node():
    """Every tool of the shop with its keys and the effects that mark its start and its end."""
    effects = {
        "tool_1": [],
        "tool_2": [],
        "tool_3": [burst("StartEffect"), flying_text("StartEffectText", "Tools/tool_3/Effect"),
                   flying_text("EndEffectText", "Tools/tool_3/End")],
        "tool_4": [burst("StartEffect", "fx/hint.pyro"), burst("EndEffect")],
        "tool_5": [flying_text("StartEffectText", "Tools/tool_5/Effect")],
        "tool_6": [burst("StartEffect", "fx/frost.pyro"), burst("EndEffect")],
        "tool_7": [],
        "tool_8": [burst("StartEffect")],
    }
    # A level pays about 2,000 to 2,600 coins with three stars (SCORE_FORMULA): a tool costs a
    # good share of that, so that the player chooses what to buy.
    # The two clocks exclude each other: a freeze on top of a slowing would waste the slowing.
    keys = {"tool_1": K(Cost=400, InitialAmount=3, StartDelay=0.2, ShowObjectsCount=1, TimeLimit=2),
            "tool_2": K(Cost=1000, StartDelay=0.4, ShowObjectsCount=3, TimeLimit=3),
            "tool_3": K(Cost=600, TimeLimit=30),
            "tool_4": K(Cost=800, TimeLimit=30, BlockedBy="tool_6"),
            "tool_5": K(Cost=800, InitialAmount=1, StartDelay=0.2, RemoveObjectsCount=3),
            "tool_6": K(Cost=1200, TimeLimit=15, BlockedBy="tool_4"),
            "tool_7": K(Cost=1500, TimeLimit=20),
            "tool_8": K(Cost=1200, InitialAmount=1, TimeLimit=3, BlockedBy="tool_1", NightOnly=1)}
    return node("Tools", [node(tool, keys[tool], node("Effects", effects[tool])) for tool in TOOLS])


# The trophies: id, its keys, English and German title and text. One of each kind that
# play can win, and those that the game collects by name when the player rates the game or tells
# a friend from the menu; each text says what the game asks. Every trophy that a level's play or
# its end wins is named by the award popup at the level's end, one after another in the order
# won (IsModal); the tools' trophies, won while the search goes on, show their icon over the
# game at once, and so does the night owl's. The night owl's ten minutes are more than any test
# plays, so that it never shows up in a test by the clock.
TROPHIES = [
    ("Swift", K(HOTime=30, IsModal=1), ("Swift eye", "Flinkes Auge"),
     ("Solve a level within 30" + NBSP + "seconds.", "Löse ein Level in 30" + NBSP + "Sekunden.")),
    ("Streak", K(HOCount=3, HOPeriod=5, IsModal=1), ("Streak", "Serie"),
     ("Find 3 objects in 5" + NBSP + "seconds.", "Finde 3 Dinge in 5" + NBSP + "Sekunden.")),
    ("Miller", K(SolvedBoxName="box_mill", IsModal=1), ("Miller", "Müller"),
     ('Solve all levels of box "The mill" with words and pictures.',
      'Löse alle Level der Kiste "Die Mühle" mit Wörtern und Bildern.')),
    ("Perfect", K(PerfectLevelsCount=1, Stars="gold", IsModal=1), ("Perfect", "Perfekt"),
     ("Win all stars of a level.", "Gewinne alle Sterne eines Levels.")),
    ("Saver", K(CoinsBalance=1000, IsModal=1), ("Saver", "Sparer"), ("Earn 1000 coins.", "Verdiene 1000 Münzen.")),
    ("Helper", K(UsedTool="tool_1", Count=3), ("Helper", "Helfer"), ("Use the hint three times.", "Nutze den Tipp dreimal.")),
    ("Magician", K(UsedTool="tool_7"), ("Magician", "Zauberer"), ("Use the magic wand.", "Nutze den Zauberstab.")),
    ("Captain", K(PerfectBoxName="box_harbour", Stars="gold", IsModal=1), ("Captain", "Kapitän"),
     ("All stars of the harbour's word lists.", "Alle Sterne der Wortlisten im Hafen.")),
    ("Collector", K(TrophyCount=5, Total=1, IsModal=1), ("Collector", "Sammler"),
     ("Win five trophies.", "Gewinne fünf Trophäen.")),
    ("NightOwl", K(PlayStartHour=22, PlayEndHour=6, PlayDurationMinutes=10), ("Night owl", "Nachteule"),
     ("Play ten minutes between 22:00 and 6:00.", "Spiele zehn Minuten zwischen 22 und 6 Uhr.")),
    ("Poet", [], ("Poet", "Dichter"), ("Rate the game.", "Bewerte das Spiel.")),
    ("TellAFriend", [], ("Friendly", "Freundlich"), ("Tell a friend.", "Erzähle es einem Freund.")),
]
ICON = 64
TROPHY_ATLAS = "gfx/trophies/icons"


# The picture of each trophy: an eye, lightning, a sheaf, a star, a money bag, helping hands,
# a crystal ball, an anchor, a cup, an owl, a quill, a letter and a backpack.
TROPHY_EMOJI = {"Swift": "\U0001F441", "Streak": "\u26A1", "Miller": "\U0001F33E", "Perfect": "\u2B50",
                "Saver": "\U0001F4B0", "Helper": "\U0001F91D", "Magician": "\U0001F52E", "Captain": "\u2693",
                "Collector": "\U0001F3C6", "NightOwl": "\U0001F989", "Poet": "\u2712", "TellAFriend": "\U0001F48C",
                "GearUp": "\U0001F392"}


def trophies_node(data):
    """The trophies and their icon atlas: id + "_a" collected, its picture on a gold medal;
    id + "_d" not yet, grey on a grey one. A picture reads the same in every language."""
    sprites = []
    atlas = Image.new("RGBA", (ICON * len(TROPHIES), 2 * ICON), (0, 0, 0, 0))
    draw = ImageDraw.Draw(atlas)
    for index, (name, _, _, _) in enumerate(TROPHIES):
        emoji = brim_art.object_picture(TROPHY_EMOJI[name], ICON - 22, 0)
        for row, (suffix, plate) in enumerate((("_a", (205, 160, 50)), ("_d", (90, 90, 90)))):
            sprites.append(E("sprite"))
            sprites[-1].attrib.update(n=name + suffix, x=str(index * ICON), y=str(row * ICON), w=str(ICON), h=str(ICON))
            x, y = index * ICON, row * ICON
            draw.ellipse([x + 2, y + 2, x + ICON - 3, y + ICON - 3], fill=plate + (255,), outline=(240, 230, 200, 255),
                         width=3)
            picture = emoji if suffix == "_a" else emoji.convert("LA").convert("RGBA")
            atlas.alpha_composite(picture, (x + (ICON - picture.width) // 2, y + (ICON - picture.height) // 2))
    data.art(TROPHY_ATLAS, atlas)
    data.write_xml(TROPHY_ATLAS + "_atlas.xml", node("TextureAtlas", sprites))
    return node("Trophies", [node(name, keys) for name, keys, _, _ in TROPHIES])


def trophy_icon_popup():
    return node("TrophyIcon", K(Width=96, Height=96, Position="left 690, top 50"), E("Properties", E("ShowTime", 2)),
                E("Placeholder", node("Icon", K(Source=TROPHY_ATLAS, Position="left 16, top 16"))),
                E("TObjects", node("TImage", [node("Frame", K(Source="gfx/trophies/frame", Position="left 8, top 8"))])))


def award_popup(data):
    origin = popup_origin((440, 320))
    data.place("GameAward", "close", (origin[0], origin[1], 440, 320))
    texts = [text_object("Caption", "left 20, top 20", 400, 30, text_id="Popups/GameAward/Caption", extra=K(Alpha=0)),
             text_object("AwardName", "left 20, top 60", 400, 30, extra=K(Alpha=0)),
             text_object("HowToClose", "left 20, top 280", 400, 20, text_id="Popups/GameAward/HowToClose",
                         extra=K(Alpha=0))]
    return node("GameAward", popup_frame(440, 320), popup_transition(),
                E("Properties", *K(Timing="0.3, 0.6, 1", TextFadeDuration=0.5)),
                E("Sample", node("Trophy", K(Source=TROPHY_ATLAS, Position="left 188, top 130",
                                             OpenAnimation="Open", ShowAnimation="Show"))),
                E("TObjects", node("TText", texts),
                  node("TParticleEmitter", [node("NewTrophy", K(Source="fx/award.pyro", EmitterName="sparks",
                                                                Position="left 220, top 160"))])))


def trophy_room(data):
    data.plain("gfx/trophies/frame", (80, 80), "rgb(200,170,60)")
    data.plain("gfx/trophies/dot", (12, 12), "rgb(200,200,200)")
    data.plain("gfx/trophies/activedot", (12, 12), "rgb(255,80,0)")
    # Two columns of three trophies make a page; the icons of the next page wait outside the
    # window, to the right.
    texts = [text_object("IconsInsertPos", "left 0, top 0", 10, 10, text=""),
             text_object("IconCaption", "left 140, top 80", 220, 20),
             # A text of three lines grows down from under its title.
             text_object("IconText", "left 140, top 80", 220, 60, extra=K(VAlignment="top")),
             text_object("Numbers", "left 20, top 20", 200, 20)]
    buttons = [button(data, "TrophyRoom", "Left", 270, 540, size=(70, 34)),
               button(data, "TrophyRoom", "Right", 460, 540, size=(70, 34)), button(data, "TrophyRoom", "Close", 660, 540)]
    spread_arrows(data, "TrophyRoom", "Left", "Right", -(-len(TROPHIES) // (2 * 3)), 24)
    return node("TrophyRoom", K(BackgroundColor="303040"),
                node("Properties", K(ColumnsCount=2, RowsCount=3, XStep=360, YStep=140, CaptionYOffset=0,
                                     CapTextOffset=6, DotOffset=24, PageSlideTime=0.4, NotCollectedAlpha=0.5,
                                     Window="40, 60, 760, 500")),
                E("TObjects", node("TText", texts),
                  node("TImage", [node("Icon", K(Source=TROPHY_ATLAS, Position="left 60, top 80")),
                                  node("Dot", K(Source="gfx/trophies/dot", Position="left 394, top 520")),
                                  node("ActiveDot", K(Source="gfx/trophies/activedot", Position="left 394, top 520"))]),
                  node("TButton", buttons)))


def location_effects(data):
    """The location screen's effect objects: the vanish bursts and trails of found objects, the
    advice sparkles, and the marker of a passage that leads on."""
    data.plain("gfx/locations/marker", (40, 40), "rgb(255,255,255)", ">")
    emitters = [node(name, K(Source=source, Position="left 0, top 0")) for name, source in
                (("SearchObjectVanishBang", "fx/found.pyro"), ("SearchObjectVanishByTool_tool_5", "fx/award.pyro"),
                 ("SearchObjectVanishByTool_tool_7", "fx/hint.pyro"),
                 ("SearchObjectFoundTrail", "fx/trail.pyro"), ("SpecialSearchObjectFoundTrail", "fx/trail.pyro"),
                 ("glow", "fx/hint.pyro"), ("Sparks", "fx/found.pyro"))]
    return E("Effects", E("AdviceEffectMapping", E("Glints", "glow")), node("TParticleEmitter", emitters),
             node("TImage", [node("ActivePassage", K(Source="gfx/locations/marker", Size=40, MaxScale=3))]))


def flashlight_picture(data):
    """The flashlight that lights a location in night mode. The night drawer lays it on the scene
    in black weighted by its alpha, and draws nothing of the scene beyond its square: so it is
    clear around the pointer and turns smoothly opaque well before the square's edge, which
    then does not show."""
    def draw(size):
        half = size[0] / 2 - 0.5
        ramp = "min(max((hypot(i-%g,j-%g)-%g)/%g,0),1)" % (half, half, size[0] * 0.09, size[0] * 0.35)
        return ["-size", "%dx%d" % size, "xc:black", "-alpha", "set", "-channel", "A",
                "-fx", "%s*%s*(3-2*%s)" % (ramp, ramp, ramp), "+channel"]
    data.picture("gfx/locations/flashlight", (256, 256), draw)


# What a level pays, as coins: 500 a star, 20 an object of its list (with 2 more for its starred
# object and 1 for each find in a frenzy), 2 a second of its expert time left and 100 a trophy
# won in it. The stars weigh most, so that every level pays about the same for the same play,
# the harbour with its short expert time too: all three stars within 30 seconds pay 2,000 (the
# harbour's words) to 2,580 (the mill's pictures), and so each tool costs a level's pay or a
# good share of it. The bonus coin of a level adds 50.
SCORE_FORMULA = K(CoinPoints=50, TimeLeftPoints=2, ObjectPoints=20, StarPoints="500, 500, 500", AchievementPoints=100)


def project_xml(data):
    parameters = node("GameParameters",
                      node("LevelExpirationTime", K(Default="300, 400", harbour="120, 150")),
                      node("BoxUnlockCost", K(Default=800, box_harbour=500)),
                      node("ClickPenalty", K(WrongClicksCount=5, TimeFrame=2, PenaltyTime=5)),
                      E("DefaultSearchObjectsAmount", 8), node("ScoreFormula", SCORE_FORMULA))
    # The right mouse button dragged to the right zooms in where a location's settings allow it.
    location_parameters = node("LocationParameters", K(StandardSize="1360, 800", EnableMouseZoom="true",
                                                        MaxZoom=brim_world.MAX_ZOOM))
    flashlight_picture(data)
    location = node("Location", K(BackgroundColor="000000"), location_effects(data),
                    E("TImage", node("FlashlightNormal", K(Source="gfx/locations/flashlight"))))
    screens = node("Screens", game_ui(data), location, E("Game", E("Cache")), choose_box(data), choose_level(data))
    tool_popup, tooltips = tool_popups(data)
    popups = in_game_popups(data) + pause_popups(data) + [tools_shop(data), trophy_icon_popup(), award_popup(data),
                                                          tool_popup]
    # A found object swells, shrinks and fades, then bursts and sends a trail to the panel.
    vanish = node("SearchObjectVanish", K(ZOrderTop=1, InflateScale=1.5, DeflateScale=0.2, InflateTime=0.3,
                                          DeflateTime=0.3, InflateRotationSpeed=40, DeflateRotationSpeed=40,
                                          TrailSpeed=900))
    hints = node("HintEffect", [node(tool, K(Source="fx/hint.pyro", Position="left 0, top 0")) for tool in ("tool_1", "tool_2")])
    effects = E("Effects", node("FlashlightNight", K(Saturation=0.3)), vanish, hints,
                node("LocationFade", K(DefaultFadeDuration=0.5)))
    project = node("project", screens, node("Popups", popups), tooltips, effects, location_parameters, parameters,
                   tools_node(), trophies_node(data))
    data.write_xml("GameData/xml/project.xml", project)


# ---------------------------------------------------------------- locations, levels, boxes

# The demonstration locations: name, the painted place, English and German title, and the
# search objects of its list as (emoji, English, German). Decoys are strewn over each place
# besides: objects that the list never asks for.
LOCATIONS = [
    ("mill", "room", ("Old mill", "Alte Mühle"),
     [("\u2615", "Cup", "Tasse"), ("\U0001F511", "Key", "Schlüssel"), ("\U0001F514", "Bell", "Glocke"),
      ("\U0001F3A9", "Hat", "Hut"), ("\U0001F4D5", "Book", "Buch"), ("\u2702", "Scissors", "Schere"),
      ("\U0001F48D", "Ring", "Ring"), ("\u23F0", "Clock", "Wecker"), ("\U0001F453", "Glasses", "Brille"),
      ("\U0001F9F5", "Thread", "Garn")]),
    ("attic", "attic", ("Attic", "Dachboden"),
     [("\u231B", "Hourglass", "Sanduhr"), ("\U0001F9F8", "Teddy", "Teddy"), ("\U0001FA9E", "Mirror", "Spiegel"),
      ("\U0001F3BB", "Violin", "Geige"), ("\U0001F4DC", "Scroll", "Schriftrolle"), ("\U0001F5DD", "Latchkey", "Bartschlüssel"),
      ("\U0001F9E6", "Socks", "Socken"), ("\U0001FA86", "Doll", "Puppe")]),
    ("garden", "garden", ("Night garden", "Nachtgarten"),
     [("\U0001F344", "Mushroom", "Pilz"), ("\U0001F40C", "Snail", "Schnecke"), ("\U0001F989", "Owl", "Eule"),
      ("\U0001F33B", "Sunflower", "Sonnenblume"), ("\U0001F438", "Frog", "Frosch"), ("\U0001F350", "Pear", "Birne"),
      ("\U0001F994", "Hedgehog", "Igel"), ("\U0001F41E", "Ladybird", "Marienkäfer"), ("\U0001F9E4", "Gloves", "Handschuhe")]),
    ("harbour", "harbour", ("Harbour", "Hafen"),
     [("\u2693", "Anchor", "Anker"), ("\U0001F41F", "Fish", "Fisch"), ("\U0001F41A", "Shell", "Muschel"),
      ("\U0001F6A9", "Flag", "Flagge"), ("\U0001F97E", "Boot", "Stiefel"), ("\U0001F980", "Crab", "Krabbe"),
      ("\U0001F9ED", "Compass", "Kompass"), ("\U0001F3A3", "Rod", "Angel"), ("\U0001F419", "Octopus", "Krake")]),
    ("cabin", "cabin", ("Captain's cabin", "Kapitänskajüte"),
     [("\U0001FA81", "Kite", "Drachen"), ("\U0001F388", "Balloon", "Ballon"), ("\U0001F576", "Sunglasses", "Sonnenbrille"),
      ("\U0001F34C", "Banana", "Banane"), ("\U0001F9C0", "Cheese", "Käse"), ("\U0001F369", "Donut", "Krapfen"),
      ("\u231A", "Watch", "Armbanduhr"), ("\U0001F4F1", "Phone", "Handy"), ("\U0001FA91", "Chair", "Stuhl")]),
    ("lighthouse", "bay", ("Lighthouse bay", "Leuchtturmbucht"),
     [("\U0001F99E", "Lobster", "Hummer"), ("\U0001F42C", "Dolphin", "Delfin"), ("\U0001F422", "Turtle", "Schildkröte"),
      ("\U0001F986", "Duck", "Ente"), ("\U0001F420", "Goldfish", "Goldfisch"), ("\u26F1", "Parasol", "Sonnenschirm"),
      ("\U0001F3D0", "Volleyball", "Volleyball"), ("\U0001F349", "Melon", "Melone")]),
]
# The bonus object of each location: never on a list, it is what the special search stars
# (one search object a level, for the second star), so that every level can win all stars.
BONUS = {"mill": ("\U0001F36F", "Honey", "Honig"), "attic": ("\U0001F3A8", "Palette", "Palette"),
         "garden": ("\U0001F98B", "Butterfly", "Schmetterling"), "harbour": ("\U0001F99C", "Parrot", "Papagei"),
         "cabin": ("\U0001F5FA", "Map", "Karte"), "lighthouse": ("\U0001F9A9", "Flamingo", "Flamingo")}
# The levels of each box, in the order the player opens them.
BOX_LEVELS = {"box_mill": ["mill", "attic", "garden"], "box_harbour": ["harbour", "cabin", "lighthouse"]}
# What is strewn round the listed objects; none of them is ever on a list.
DECOYS = [chr(c) for c in (0x1F34E, 0x1F381, 0x1F4E6, 0x1F3B2, 0x1F4F7, 0x1F56F, 0x1F9F2, 0x1F4A1, 0x1F9F6, 0x1F3BA,
                           0x1F4FB, 0x1F34B, 0x1F9C1, 0x1F36A, 0x1F95B, 0x1F9F9, 0x1F9FA, 0x1F4CE, 0x1F58A, 0x1F4D0,
                           0x1F9F7, 0x1F3C8, 0x1F3BE, 0x1FA80, 0x1F9E9, 0x1F3AF, 0x1F4BC, 0x1F45F, 0x1F9E2, 0x1F302,
                           0x1F56F, 0x1F4EF, 0x1F3B8, 0x1F941, 0x1F9EA, 0x1F52D, 0x1F4FF, 0x1F3C6, 0x1F950, 0x1F955)]
DECOY_COUNT = 52
# What hangs in the garden shed, which its close-up shows.
SHED_TOOLS = [chr(c) for c in (0x1F528, 0x1FA9A, 0x1F9FA, 0x1FAB4, 0x1F526, 0x1FA9C)]
# The scripted scene's lantern, which its script shows.
LANTERN = ("\U0001F3EE", "Lantern", "Laterne")
SCENE = "attic"
NIGHT = "garden"
# The location the player may zoom into and scroll about, drawn in three level folders, with
# a waving pennant and the spray of the waves; its compass stands at one of three places, which
# the game chooses.
ZOOMED = "harbour"
WANDERER = ("Compass", 3)
WORLD = (1360, 800)
# The part of the world in which the listed objects lie: what the window shows of it above the
# word list, away from the buttons at the top.
SEARCH_AREA = (190, 1060, 80, 500)


def world_random(name):
    return random.Random(zlib.crc32(name.encode()))


def object_places(name, count):
    """Where the listed objects of a location lie, and last where its bonus object lies: each in
    a cell of its own of a grid over the search area, at a place of the cell that varies. The
    bonus object's cell is drawn apart, so that it leaves the others where they were."""
    rng = world_random(name + "/places")
    columns, rows = 4, 3
    cells = rng.sample(range(columns * rows), count)
    width = (SEARCH_AREA[1] - SEARCH_AREA[0]) // columns
    height = (SEARCH_AREA[3] - SEARCH_AREA[2]) // rows
    places = [(SEARCH_AREA[0] + width * (cell % columns) + rng.randint(0, width // 3),
               SEARCH_AREA[2] + height * (cell // columns) + rng.randint(0, height // 4)) for cell in cells]
    bonus = world_random(name + "/bonus").choice([cell for cell in range(columns * rows) if cell not in cells])
    return places + [(SEARCH_AREA[0] + width * (bonus % columns) + width // 6,
                      SEARCH_AREA[2] + height * (bonus // columns) + height // 8)]


def window_rect(rect):
    """Where a rectangle of the location lands in the window: the location screen scales the
    location so that it covers the window, and shows the middle of it."""
    scale = max(WINDOW[0] / WORLD[0], WINDOW[1] / WORLD[1])
    left = (WINDOW[0] - WORLD[0] * scale) / 2
    top = (WINDOW[1] - WORLD[1] * scale) / 2
    return [round(left + rect[0] * scale), round(top + rect[2] * scale), round((rect[1] - rect[0]) * scale),
            round((rect[3] - rect[2]) * scale)]


def picture_mask(location, english):
    """The picture by which the picture list shows an object of the location."""
    return "gfx/project/game/picturemasks/%s/%s" % (location, english.lower())


def layer(kind, name, *children, **keys):
    element = node("Group", K(Type=kind, Name=name))
    for key, value in keys.items():
        element.append(E(key, value))
    for child in children:
        element.append(child)
    return element


def position_text(rect):
    return "%d,%d,%d,%d" % rect


class Ids:
    """Extract ids, unique over the whole game: the vocabulary is shared by every location."""

    def __init__(self):
        self.next = 1

    def take(self):
        self.next += 1
        return self.next - 1


def door_picture(size):
    """The attic's door: planks in a frame, a handle, and a gap of light below."""
    picture = Image.new("RGBA", size, (0, 0, 0, 0))
    draw = ImageDraw.Draw(picture)
    w, h = size
    draw.rectangle([0, 0, w - 1, h - 1], fill=(70, 45, 28, 255))
    for i in range(4):
        draw.rectangle([8 + i * (w - 16) // 4, 8, 6 + (i + 1) * (w - 16) // 4, h - 14],
                       fill=(118 + 6 * (i % 2), 76, 44, 255))
    draw.rectangle([8, h // 3, w - 8, h // 3 + 10], fill=(80, 52, 30, 255))
    draw.ellipse([w - 30, h // 2, w - 16, h // 2 + 14], fill=(215, 180, 80, 255))
    draw.rectangle([4, h - 10, w - 5, h - 4], fill=(255, 220, 140, 255))
    return picture


def write_location(data, ids, vocabulary, name, kind, title, objects):
    gfx = "gfx/locations/%s/" % name
    rng = world_random(name)
    scene = brim_art.PAINTERS[kind](WORLD, rng.randint(0, 9999))
    brim_art.strew(scene, DECOYS, DECOY_COUNT, rng.randint(0, 9999))
    data.art(gfx + "background", scene)
    data.art("gfx/thumbnails/" + name, scene.resize((160, 96), Image.LANCZOS))
    whole_world = position_text((0, WORLD[0], 0, WORLD[1]))
    level_children = [layer("Background", "background", ExtractId=ids.take(), Source=gfx + "background",
                            Position=whole_world)]
    search_ids = []
    # The settings give each search object its text id, which names it in the vocabulary.
    object_settings = []

    def place(source, picture, left, top):
        """The picture at (left, top) of the world; the positions file names a point on it."""
        data.art(source, picture)
        x, y = brim_art.click_point(picture)
        data.place("location_" + name, source.rsplit("/", 1)[1], window_rect((left + x - 1, left + x + 1, top + y - 1, top + y + 1)))
        return (left, left + picture.width, top, top + picture.height)

    def named_object(kind, character, english, german, where, settings=()):
        # A few of the objects lie in shade; each has a size and an angle of its own.
        picture = brim_art.object_picture(character, rng.randint(58, 88), rng.randint(-35, 35),
                                          0.65 if rng.random() < 0.25 else 1.0)
        extract = ids.take()
        rect = place(gfx + english.lower(), picture, *where)
        level_children.append(layer(kind, english.lower(), ExtractId=extract, Source=gfx + english.lower(),
                                    Position=position_text(rect)))
        vocabulary.append(("ID%d" % extract, english, german))
        object_settings.append(node("Object%d" % extract, K(TextId="ID%d" % extract), list(settings)))
        return "ID%d" % extract

    def wandering_object(character, english, german, places):
        """An object drawn at each of its places, one layer a place; the game shows it at one."""
        picture = brim_art.object_picture(character, rng.randint(58, 88), rng.randint(-35, 35))
        extract = ids.take()
        for number, where in enumerate(places, start=1):
            source = "%s%s_%d" % (gfx, english.lower(), number)
            rect = place(source, picture, *where)
            level_children.append(layer("SearchObject", "%s %d" % (english.lower(), number), ExtractId=extract,
                                        Source=source, Position=position_text(rect), MultiPosition="true"))
        vocabulary.append(("ID%d" % extract, english, german))
        # The picture list would look for a picture named after the first place's layer; the
        # object has one picture wherever it stands.
        object_settings.append(node("Object%d" % extract, K(TextId="ID%d" % extract,
                                                           ThumbnailImage=picture_mask(name, english))))
        return "ID%d" % extract

    extra_places = {SCENE: 1, ZOOMED: WANDERER[1] - 1}.get(name, 0)
    places = object_places(name, len(objects) + extra_places)
    bonus_place = places.pop()
    for (character, english, german), where in zip(objects, places):
        if name == ZOOMED and english == WANDERER[0]:
            search_ids.append(wandering_object(character, english, german, [where] + places[len(objects):]))
        else:
            search_ids.append(named_object("SearchObject", character, english, german, where))
        # The picture list shows the object upright, in the game's picture mask folder.
        data.art(picture_mask(name, english), brim_art.object_picture(character, 64, 0))
    named_object("SearchObjectOptional", *BONUS[name], bonus_place)
    data.art(picture_mask(name, BONUS[name][1]), brim_art.object_picture(BONUS[name][0], 64, 0))
    if name == SCENE:
        # The lantern is not on the list: the script shows it. A script could ask for it in a
        # picture list too.
        named_object("Image", *LANTERN, places[-1], K(InitiallyExisting="false"))
        data.art(picture_mask(name, LANTERN[1]), brim_art.object_picture(LANTERN[0], 64, 0))
        # The door to the night garden stays shut: a passage lets no one out while a search
        # runs, and the attic is nothing but its search. A click on it sounds the lock.
        door = place(gfx + "door", door_picture((110, 250)), 1100, 250)
        door_id = ids.take()
        level_children.append(layer("LocationPassage", "door", ExtractId=door_id, Source=gfx + "door",
                                    Position=position_text(door)))
        object_settings.append(node("Object%d" % door_id, K(GotoLocation=NIGHT, InitiallyOpen="false",
                                                           ClosedCadiSound="location_locked", EnterCadiSound="open_sound")))
    if name == NIGHT:
        # The shed's lit window opens a close-up of the shed's inside.
        window = place(gfx + "shedwindow", brim_art.paint_shed_window((56, 56)), 1027, 447)
        level_children.append(layer("ClickSite", "shedwindow", ExtractId=ids.take(), Source=gfx + "shedwindow",
                                    Position=position_text(window)))
        inside = brim_art.paint_shed_inside((504, 344), rng.randint(0, 9999), SHED_TOOLS)
        data.art(gfx + "shedview", inside)
        view = (420, 420 + inside.width, 110, 110 + inside.height)
        level_children.append(layer("Closeup", "shed", layer("Background", "shedview", ExtractId=ids.take(),
                                                             Source=gfx + "shedview", Position=position_text(view)),
                                    ExtractId=ids.take()))
        data.place("location_" + name, "shedview", window_rect(view))
    if name == ZOOMED:
        levels = zoomed_levels(data, ids, gfx, level_children, object_settings, rng.randint(0, 9999))
    else:
        levels = [layer("Folder", "Level 1", *level_children, ExtractId=ids.take())]
    root = layer("Folder", name, *levels, Position=whole_world)
    data.write_xml("GameData/xml/locations/%s.xml" % name, node("Location", root, E("ExtractWarnings")))
    settings = object_settings + K(Dimensions="%d, %d" % WORLD, OriginalDimensions="%d, %d" % WORLD)
    settings += brim_world.location_settings(name == ZOOMED)
    if name == NIGHT:
        settings += K(NightMode="true")
    settings.append(node("CADIEnvironment", K(Start="locenv_" + name)))
    data.write_xml("GameData/xml/locations/%s_settings.xml" % name, node("Settings", settings))
    return search_ids


def zoomed_levels(data, ids, gfx, children, object_settings, seed):
    """The harbour's level folders, back to front: the painted sea alone; the quay with the
    objects and the waving pennant; the foreground, which stands in front of them all."""
    sea, quay, front = brim_world.LEVELS
    pennant_id = ids.take()
    rect = brim_world.PENNANT_RECT
    pictures = brim_world.pennant_frames((rect[1] - rect[0], rect[3] - rect[2]), brim_world.PENNANT_FRAMES)
    frames = []
    for number, picture in enumerate(pictures):
        source = "%spennant_%d" % (gfx, number)
        data.art(source, picture)
        frames.append(layer("Image", "pennant %d" % number, Source=source, Position=position_text(rect)))
    object_settings.append(brim_world.pennant_settings(pennant_id))
    # The playthrough test watches the pennant wave and the spray fly.
    data.place("location_" + ZOOMED, "pennant", window_rect(rect))
    x, y = brim_world.SPRAY_POSITION
    data.place("location_" + ZOOMED, "spray", window_rect((x - 50, x + 50, y - 140, y)))
    data.art(gfx + "front", brim_world.paint_front(WORLD, seed))
    with open(data.path("gfx/project/effects/locations/" + brim_world.SPRAY_FILE), "wb") as stream:
        stream.write(brim_world.SPRAY_EFFECT.encode("latin-1"))
    # The animation plays its frames from the last child to the first.
    pennant = layer("Animation", "pennant", *reversed(frames), ExtractId=pennant_id)
    foreground = layer("Background", "front", ExtractId=ids.take(), Source=gfx + "front",
                       Position=position_text((0, WORLD[0], 0, WORLD[1])))
    return [layer("Folder", sea, children[0], ExtractId=ids.take()),
            layer("Folder", quay, *children[1:], pennant, ExtractId=ids.take()),
            layer("Folder", front, foreground, ExtractId=ids.take())]


# The level scripts carry no comments: the engine's XML reader condenses a text's white space,
# so the script arrives as one line, and a "--" comment would swallow everything after it.
# Every level plays the level music.
# The attic: it starts dark and the lights come up, the keeper speaks and the lantern appears.
SCENE_SCRIPT = """CadiMusic("gamemusic_level")
FadeOut(0.1)
WaitOp()
FadeIn(1)
WaitOp()
Remark("attic_hello,keeper", true)
WaitOp()
DisplayObject("lantern", true)
WaitOneOp("lantern_op_display")
AddActionRemark("lantern", "attic_lantern", "")
RunHOTask()
WaitOp()
"""

# The night garden: its shed's window opens a close-up of the shed.
NIGHT_SCRIPT = """CadiMusic("gamemusic_level")
CreateDisclosure("shed", "closeup", "shedview", "shedwindow")
RunHOTask()
WaitOp()
"""

# Search the listed objects, then the level is solved.
PLAIN_SCRIPT = """CadiMusic("gamemusic_level")
RunHOTask()
WaitOp()
"""


# Every location is played with a list of words or one of pictures, as the player chooses.
LEVEL_KINDS = [("WordListLevel", "wordlist"), ("PictureListLevel", "picturelist")]


def level_node(index, level_name, task_type, search_ids, script):
    block = node("SearchBlock", K(SearchIds=",".join(search_ids)))
    task = node("HOTask", K(TaskType=task_type), node("SearchPool", K(TotalCount=len(search_ids)), block))
    return node("Level%d" % index, K(LevelName=level_name), task, E("LuaScript", script),
                E("CheatLuaScript", "return nil"))


def box_picture(data, box, first_level):
    """A box: a wooden crate seen from the front, its first level's place painted on its lid,
    with planks round it and iron corners."""
    size = 200
    picture = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(picture)
    draw.rounded_rectangle([2, 2, size - 3, size - 3], radius=10, fill=(96, 62, 34, 255), outline=(50, 32, 18, 255),
                           width=4)
    brim_art.planks(draw, (10, 10, size - 11, size - 11), (120, 80, 44), 6, vertical=True, seed=zlib.crc32(box.encode()))
    with Image.open(data.path("gfx/thumbnails/%s.png" % first_level)) as thumbnail:
        scene = thumbnail.convert("RGBA").resize((156, 110), Image.LANCZOS)
    draw.rectangle([16, 30, 183, 151], fill=(50, 32, 18, 255))
    picture.alpha_composite(scene, (22, 36))
    for x, y in ((4, 4), (size - 28, 4), (4, size - 28), (size - 28, size - 28)):
        draw.rectangle([x, y, x + 23, y + 23], fill=(70, 70, 78, 255), outline=(30, 30, 34, 255), width=2)
    draw.rectangle([60, 164, 139, 186], fill=(70, 70, 78, 255), outline=(30, 30, 34, 255), width=2)
    data.art("gfx/boxes/" + box, picture)


def levels_background(data, box, first_level):
    """The backdrop of a box's levels: its first place, blurred and darkened, so that the
    thumbnails and the white texts stand out on it."""
    with Image.open(data.path("gfx/locations/%s/background.png" % first_level)) as scene:
        backdrop = scene.convert("RGB").resize(WINDOW, Image.LANCZOS).filter(ImageFilter.GaussianBlur(6))
    data.art("gfx/chooselevel/bg_" + box[4:], Image.eval(backdrop, lambda v: v * 2 // 5))


def write_locations(data):
    ids = Ids()
    vocabulary = []
    levels, level_texts = [], []
    location_texts = {}
    for index, (name, kind, title, objects) in enumerate(LOCATIONS, start=1):
        search_ids = write_location(data, ids, vocabulary, name, kind, title, objects)
        script = {SCENE: SCENE_SCRIPT, NIGHT: NIGHT_SCRIPT}.get(name, PLAIN_SCRIPT)
        levels.append(node("Location%d" % index, K(LocationName=name),
                           [level_node(n, level_name, task_type, search_ids, script)
                            for n, (level_name, task_type) in enumerate(LEVEL_KINDS, start=1)]))
        level_texts.append(node("Location%d" % index, [node("Level%d" % n, E("HOTask"))
                                                       for n in range(1, len(LEVEL_KINDS) + 1)]))
        location_texts[name] = title
    data.write_xml("GameData/xml/levels.xml", node("Levels", levels))
    data.write_xml("GameData/xml/text_levels.xml", node("Levels", level_texts))
    for _, english, german in vocabulary:
        check_word_fits(english, german)
    data.write_xml("GameData/xml/text_objects.xml",
                   node("Texts", [node(key, K(EN=en, DE=de)) for key, en, de in vocabulary]))

    def entry(name, source, *children):
        return node("Location", K(Name=name, Source=source), list(children))
    # A box is a location of its own, a picture of a crate.
    for box in BOXES:
        box_picture(data, box, BOX_LEVELS[box][0])
        levels_background(data, box, BOX_LEVELS[box][0])
        root = layer("Folder", box, layer("Background", "picture", ExtractId=ids.take(), Source="gfx/boxes/" + box,
                                          Position=position_text((0, 200, 0, 200))))
        data.write_xml("GameData/xml/locations/%s.xml" % box, node("Location", root, E("ExtractWarnings")))
        data.write_xml("GameData/xml/locations/%s_settings.xml" % box,
                       node("Settings", K(Dimensions="200, 200", OriginalDimensions="200, 200")))
    catalogue = node("Locations", K(StartLocation="mill"),
                     [entry(box, "gfx/boxes/" + box, *[entry(level, "gfx/thumbnails/" + level) for level in levels])
                      for box, levels in BOX_LEVELS.items()])
    data.write_xml("GameData/xml/locations.xml", catalogue)
    return location_texts


# ---------------------------------------------------------------- texts

def texts_element(tree):
    """Nested dicts of keys; a leaf is (English, German)."""
    def build(tag, value):
        if isinstance(value, tuple):
            return node(tag, K(EN=value[0], DE=value[1]))
        return node(tag, [build(key, child) for key, child in value.items()])
    return node("Texts", [build(key, child) for key, child in tree.items()])


# Each tool's title, its description (room for two short lines in the shop) and the texts its
# effects fly.
TOOL_TEXTS = {
    "tool_1": (("Hint", "Tipp"), ("Shows one object.", "Zeigt ein Ding."), {}),
    "tool_2": (("Magnifier", "Lupe"), ("Shows three objects.", "Zeigt drei Dinge."), {}),
    "tool_3": (("Compass", "Kompass"), ("30" + NBSP + "s without penalty.", "30" + NBSP + "s ohne Strafe."),
               {"Effect": ("Click freely!", "Klicke frei!"), "End": ("Careful again!", "Wieder vorsichtig!")}),
    "tool_4": (("Hourglass", "Sanduhr"), ("Time runs half as fast.", "Die Zeit läuft halb so schnell."), {}),
    "tool_5": (("Sweeper", "Besen"), ("Finds three objects.", "Findet drei Dinge."),
               {"Effect": ("Three are gone!", "Drei sind weg!")}),
    "tool_6": (("Ice clock", "Eisuhr"), ("Stops the time 15" + NBSP + "s.", "Hält die Zeit 15" + NBSP + "s an."), {}),
    "tool_7": (("Magic wand", "Zauberstab"), ("Each find brings one more.", "Jeder Fund bringt noch einen."), {}),
    "tool_8": (("Flashlight", "Taschenlampe"), ("Lights up the dark.", "Erhellt das Dunkel."), {}),
}
# The tutorials the game offers, by their ids.
TUTORIALS = {name: (english, german) for name, english, german in [
    ("hello", "Find the objects of the list.", "Finde die Dinge der Liste."),
    ("tutorial_boxes", "Choose a box to play.", "Wähle eine Kiste zum Spielen."),
    ("tutorial_boxesfull", "Each box holds levels: choose one.", "Jede Kiste hat Level: wähle eine."),
    ("tutorial_morecoins_full", "Collect more coins.", "Sammle mehr Münzen."),
    ("tutorial_buytools", "Buy tools in the shop.", "Kaufe Werkzeuge im Laden."),
    ("tutorial_buytool1", "Buy a tool here.", "Kaufe hier ein Werkzeug."),
    ("tutorial_buytool2", "Coins buy more tools.", "Münzen kaufen mehr Werkzeuge."),
    ("tutorial_chooselevel", "Choose a level.", "Wähle ein Level."),
    ("tutorial_selectlevel", "Click a level to play it.", "Klicke ein Level an, um es zu spielen."),
    ("tutorial_levellocked", "This level is still locked.", "Dieses Level ist noch gesperrt."),
    ("tutorial_firstlevel", "Find the objects of the list.", "Finde die Dinge der Liste."),
    ("tutorial_stars", "Stars: quick finds in a row, the starred object, the expert time.",
     "Sterne: schnelle Funde hintereinander, das Ding mit Stern, die Expertenzeit."),
    ("tutorial_starobject", "The starred object gives a bonus.", "Das Ding mit Stern gibt einen Bonus."),
    ("tutorial_starobject_tools", "Tools help with the starred object.", "Werkzeuge helfen beim Ding mit Stern."),
    ("tutorial_tools", "Your tools are below.", "Deine Werkzeuge sind unten."),
    ("tutorial_usetool", "Click a tool to use it.", "Klicke ein Werkzeug an, um es zu nutzen."),
    ("tutorial_magnifier", "Stuck? The hint shows an object.", "Festgefahren? Der Tipp zeigt ein Ding."),
    ("tutorial_lantern", "The flashlight lights the dark.", "Die Taschenlampe erhellt das Dunkel."),
    ("tutorial_experttime", "Expert time is running.", "Die Expertenzeit läuft."),
    ("tutorial_frenzy", "Find them quickly for a bonus.", "Finde sie schnell für einen Bonus."),
    ("tutorial_picturemodelocked", "Pictures come later.", "Bilder kommen später."),
    ("tutorial_picturemodeunlocked", "Now play with pictures.", "Jetzt spiele mit Bildern."),
]}


def write_texts(data, location_texts):
    framework = {
        "Buttons": BUTTON_LABELS,
        "Common": {"Attention": ("Attention", "Achtung"), "Question": ("Question", "Frage"),
                   "CheatInputCaption": ("Cheat word", "Schummelwort")},
        "GameTitle": ("Brimlock", "Brimlock"),
        "TellAFriend": {"MailSubject": ("Play {GameName}", "Spiel {GameName}"),
                        "MailText": ("Try {GameName} at {url}", "Probier {GameName} aus: {url}")},
        "DefaultPlayerName": ("Player", "Spieler"),
        "PointsDivider": (",", "."),
        "Messages": {"ExistingPlayer": ("This name is taken", "Dieser Name ist vergeben"),
                     "MaximumProfileNumber": ("Too many players", "Zu viele Spieler"),
                     "DeletePlayer": ("Delete {PlayerName}?", "{PlayerName} löschen?"),
                     "GameExit": ("Leave the game?", "Das Spiel verlassen?"),
                     "CheckTutorial": ("Play with the tutorial?", "Mit Anleitung spielen?"),
                     "ConfirmReset": ("Start the game anew?", "Das Spiel neu beginnen?"),
                     "ChangeEffects": ("Switch the effects off?", "Die Effekte ausschalten?")},
        "Errors": {"GameDataCorrupted": ("Game data corrupted", "Spieldaten beschädigt"),
                   "NoSoundcard": ("No sound card", "Keine Soundkarte"),
                   "InternetConnection": ("No connection", "Keine Verbindung"),
                   "Mail": ("No mail program", "Kein Mailprogramm"),
                   "GameStateLoad": ("The saved game was damaged", "Der Spielstand war beschädigt"),
                   "FullScreenSwitch": ("No full screen", "Kein Vollbild"),
                   # The start message about saved games that cannot be opened, a sentence each.
                   "SavesUnopened": {
                       "File": ('The saved game "{File}" cannot be opened.',
                                'Der Spielstand "{File}" lässt sich nicht öffnen.'),
                       "Folder": ("The folder of your saved games cannot be opened.",
                                  "Der Ordner deiner Spielstände lässt sich nicht öffnen."),
                       "Access": ("It has owner {Owner}, rights {Rights}.",
                                  "Besitzer: {Owner}, Rechte: {Rights}."),
                       "GoesOn": ("The game goes on from an earlier save.",
                                  "Das Spiel geht mit einem früheren Spielstand weiter."),
                       "NewGame": ("A new game starts.", "Ein neues Spiel beginnt."),
                       "Savable": ("Nothing was deleted, and your progress is saved in the files that can be opened.",
                                   "Nichts wurde gelöscht, und dein Fortschritt wird in den Dateien gespeichert, "
                                   "die sich öffnen lassen."),
                       "Unsavable": ("Nothing was deleted, but no save file can be written: the progress of this "
                                     "game will not be kept.",
                                     "Nichts wurde gelöscht, aber keine Spielstanddatei lässt sich schreiben: der "
                                     "Fortschritt dieses Spiels wird nicht behalten."),
                       "Advice": ('To use them again, their owner or an administrator can give them to your user '
                                  '"{User}" with the rights to read and write them.',
                                  'Damit sie wieder gehen, kann ihr Besitzer oder ein Administrator sie deinem '
                                  'Benutzer "{User}" mit den Rechten zum Lesen und Schreiben geben.')}},
        "Screens": {"Menu": {"Welcome": ("Welcome, {PlayerName}!", "Willkommen, {PlayerName}!")},
                    "HighScores": {"DefaultNames": {"Name%d" % n: (name, name) for n, name in
                                                    enumerate(HIGH_SCORE_NAMES, start=1)}},
                    "Credits": {"Names": ("Made with Velmocore", "Gemacht mit Velmocore"),
                                "VoiceCap": ("Voices", "Stimmen"),
                                **{role: {"Title": title, "Text": text} for role, (title, text) in CREDITS.items()},
                                "TObjects": {"TScrollPanel": {"ScrollPanel": {"TObjects": {"TPanel": {"Head": {
                                    "TObjects": {"TText": {
                                        "Voice": ("The keeper: a friend", "Der Hüter: ein Freund")}}}}}}}}},
                    "Instructions": {"Page%d" % i: {"Title": title, "Text": text}
                                     for i, (title, text) in enumerate(INSTRUCTION_PAGES, start=1)},
                    "RateGame": {"Message": ("Do you like Brimlock?", "Gefällt dir Brimlock?")},
                    "CrashHandling": {"Question": ("Brimlock ended unexpectedly. Send a report?",
                                                   "Brimlock wurde unerwartet beendet. Bericht senden?"),
                                      "Uploaded": ("Thank you! The report was sent.",
                                                   "Danke! Der Bericht wurde gesendet.")}},
        "Popups": {"NewPlayer": {"Header": ("Your name", "Dein Name")},
                   "Settings": {"Title": ("Settings", "Einstellungen"), "SoundVolume": ("Sound volume", "Lautstärke"),
                                "Fullscreen": ("Full screen", "Vollbild"), "EffectsOff": ("Fewer effects", "Weniger Effekte"),
                                "Cursor": ("Game cursor", "Spielzeiger"),
                                "MusicVolume": ("Music", "Musik")},
                   "ConfirmVideoMode": {"Header": ("Video mode", "Bildschirmmodus"),
                                        "Message": ("Keep this mode? {time}", "Diesen Modus behalten? {time}")}},
    }
    project = {
        "Popups": {"ClickPenalty": {"Message": ("Not so fast! {n}", "Nicht so schnell! {n}")},
                   "Pause": {"Caption": ("Paused", "Pause")},
                   "GameExit": {"Message": ("Leave the level?", "Das Level verlassen?")},
                   "Tutorial": {"HowToClose": ("Click here to go on", "Zum Weiterspielen klicken"),
                                "DontShow": ("Show no more tips", "Keine Tipps mehr zeigen")},
                   "GameAward": {"Caption": ("A new trophy!", "Eine neue Trophäe!"),
                                 "HowToClose": ("Click to go on", "Klicke, um weiterzuspielen")},
                   "LevelSolved": {"Bonus": {"StarBonus": ("Stars", "Sterne"), "ObjectsBonus": ("Objects", "Objekte"),
                                             "TimeBonus": ("Time", "Zeit"), "AchievementsBonus": ("Trophies", "Trophäen")},
                                   "FinalScore": ("Score", "Punkte"),
                                   "Star1Won": ("First star won", "Erster Stern gewonnen"),
                                   "Star1NotWon": ("First star missed", "Erster Stern verpasst"),
                                   "Star2Won": ("Second star won", "Zweiter Stern gewonnen"),
                                   "Star2NotWon": ("Second star missed", "Zweiter Stern verpasst"),
                                   "Star3Won": ("Third star won", "Dritter Stern gewonnen"),
                                   "Star3NotWon": ("Third star missed", "Dritter Stern verpasst"),
                                   "TMessage": {"GameFinished": {
                                       "Header": ("Well done!", "Gut gemacht!"),
                                       "Message": ("You have finished the game. Play again for more stars.",
                                                   "Du hast das Spiel beendet. Spiele weiter für mehr Sterne.")},
                                       "GameFinishedWithEveryStar": {
                                       "Header": ("Well done!", "Gut gemacht!"),
                                       "Message": ("You have finished the game with every star.",
                                                   "Du hast das Spiel mit allen Sternen beendet.")}}}},
        "Remarks": {"attic_hello": ("Welcome to the attic. Light is coming.", "Willkommen auf dem Dachboden. Es wird hell."),
                    "attic_lantern": ("The lantern is warm.", "Die Laterne ist warm.")},
        "Tutorial": TUTORIALS,
        "Tools": {tool: dict({"Title": title, "Text": text}, **extra) for tool, (title, text, extra) in TOOL_TEXTS.items()},
        "Trophies": {name: {"Title": title, "Text": text} for name, _, title, text in TROPHIES},
        "Panel": {"SpecialSearch": ("Find {object}", "Finde {object}"),
                  "SpecialSearchFound": ("Found {object}", "{object} gefunden")},
        "Locations": {name: title for name, title in location_texts.items()},
        "BoxNames": {"box_mill": ("The mill", "Die Mühle"), "box_harbour": ("The harbour", "Der Hafen")},
        "Screens": {"GameUI": {"Loading": ("Loading", "Lädt"), "CoinFound": ("A coin!", "Eine Münze!"),
                               "ExpertTimeExpires": ("Expert time is over", "Die Expertenzeit ist vorbei")},
                    "ChooseBox": {"Unlock": ("Unlock for {amount}", "Für {amount} freischalten"),
                                  "Offer": ("Unlock this box", "Diese Kiste freischalten"),
                                  "Gift": ("A gift for you", "Ein Geschenk für dich")},
                    "ChooseLevel": {"Wordmode": ("Words", "Wörter"), "Picturemode": ("Pictures", "Bilder")}},
    }
    project["Popups"]["ToolsShop"] = {"TMessage": {"NotEnoughCoins": {"Message": ("Not enough coins",
                                                                                 "Nicht genug Münzen")}}}
    data.write_xml("GameData/xml/text_framework.xml", texts_element(framework))
    data.write_xml("GameData/xml/text_project.xml", texts_element(project))


# ---------------------------------------------------------------- sounds, clip, effects

# Every cue the game plays, and those of the buttons. Music and a location's surroundings loop;
# the game starts them tagged "gamemusic" and "locenv".
CUES = ["choose_menu", "click_arrow", "move_slidecontrol", "open_sound", "close_sound", "location_locked",
        "location_unlocked", "achievement", "get_coins", "spend_coins", "points_display", "points_count",
        "points_final", "penalty_on", "penalty_off", "hint_action", "explorer_tool", "explorer_tool_end",
        "flashlight", "flashlight_end", "timelapse", "timefreeze", "timefreeze_end", "experttime_runningout", "experttime_over",
        "frenzy_active", "starred_item", "bomb", "magicwand", "ho_done", "remark_appear"] + BUTTON_CUES
MUSIC = ["gamemusic_menu", "gamemusic_level"]
ENVIRONMENTS = ["locenv_" + location[0] for location in LOCATIONS]


def write_sounds(data):
    folder = os.path.dirname(data.path("sfx/catalogue"))
    brim_sound.write_sounds(folder, CUES, MUSIC, [(location[0], location[1]) for location in LOCATIONS])
    catalogue = []
    for cue in CUES + MUSIC + ENVIRONMENTS:
        keys = K(File1=cue + ".ogg")
        if cue in MUSIC:
            keys += K(Type="music", Loop=1)
        elif cue in ENVIRONMENTS:
            keys += K(Type="environment", Loop=1)
        catalogue.append(node(cue, keys))
    data.write_xml("GameData/xml/sfx.xml", node("sfx", catalogue))


def write_clip(data):
    brim_sound.write_intro(data.path("GameData/video/intro.ogv"), "Brimlock", "Velmocore presents")


EFFECTS = {
    "fx/award.pyro": "PYRO" "\x00\x40\x02\x00" "\nemitter sparks\n  blend add\n  rate 30\n  life 0.5 1\n"
                     "  speed 40 100\n  size 6 1\n  color 1 0.8 0.2 1 1 0.2 0 0\n  duration 2\n  seed 11\nend\n",
    "fx/unlock.pyro": "PYRO" "\x00\x40\x02\x00" "\nemitter first\n  burst 20\n  rate 0\n  life 0.3 0.6\n  speed 40 90\n"
                      "  size 8 2\n  duration 0.1\n  seed 5\nend\nemitter second\n  burst 20\n  rate 0\n"
                      "  life 0.3 0.6\n  speed 20 60\n  size 6 1\n  color 1 1 0.5 1 1 0.5 0 0\n  duration 0.1\n  seed 9\nend\n",
    "fx/found.pyro": "PYRO" "\x00\x40\x02\x00" "\nemitter sparkle\n  blend add\n  burst 30\n  rate 0\n"
                     "  life 0.4 0.8\n  speed 60 120\n  size 6 1\n  color 1 0.9 0.3 1 1 0.3 0 0\n  duration 0.2\n"
                     "  seed 7\nend\n",
    "fx/trail.pyro": "PYRO" "\x00\x40\x02\x00" "\nemitter trail\n  blend add\n  rate 60\n  life 0.2 0.4\n"
                     "  speed 5 20\n  size 5 1\n  color 1 1 0.6 1 1 0.6 0 0\n  duration 1.5\n  seed 13\nend\n",
    "fx/hint.pyro": "PYRO" "\x00\x40\x02\x00" "\nemitter glint\n  blend add\n  rate 25\n  life 0.4 0.8\n"
                    "  speed 10 40\n  size 18 4\n  color 1 1 1 1 0.6 0.8 1 0\n  duration 2\n  seed 17\nend\n",
    "fx/frost.pyro": "PYRO" "\x00\x40\x02\x00" "\nemitter flakes\n  blend add\n  rate 40\n  life 0.6 1.2\n"
                     "  speed 20 60\n  size 8 2\n  color 0.7 0.9 1 1 1 1 1 0\n  duration 1.5\n  seed 19\nend\n",
    "fx/solved.pyro": "PYRO" "\x00\x40\x02\x00" "\nemitter stars\n  burst 60\n  rate 20\n  life 0.6 1.2\n"
                      "  speed 80 160\n  size 10 2\n  color 1 1 1 1 0.5 0.5 1 0\n  duration 1\n  seed 3\nend\n",
}


def particle_shapes():
    """The particles' pictures as PNG bytes: a soft round glow, and a four-pointed sparkle for
    the glints and stars."""
    size = 32
    glow = Image.new("L", (size, size), 0)
    sparkle = Image.new("L", (size, size), 0)
    for y in range(size):
        for x in range(size):
            dx, dy = (x + 0.5 - size / 2) / (size / 2), (y + 0.5 - size / 2) / (size / 2)
            glow.putpixel((x, y), int(255 * max(0.0, 1.0 - math.hypot(dx, dy)) ** 1.5))
            ray = max(0.0, 1.0 - abs(dx) * 7) * (1.0 - abs(dy)) + max(0.0, 1.0 - abs(dy) * 7) * (1.0 - abs(dx))
            sparkle.putpixel((x, y), int(255 * min(1.0, ray + max(0.0, 1.0 - 2.5 * math.hypot(dx, dy)))))
    shapes = {}
    for name, alpha in (("glow", glow), ("sparkle", sparkle)):
        picture = Image.new("RGBA", (size, size), (255, 255, 255, 0))
        picture.putalpha(alpha)
        stream = io.BytesIO()
        picture.save(stream, "PNG", compress_level=9)
        shapes[name] = stream.getvalue()
    return shapes


# The picture each effect's particles have: sparkles for glints and stars, a glow for the rest.
SPARKLING = {"fx/hint.pyro", "fx/solved.pyro", "fx/award.pyro"}


def write_effects(data):
    """The effects, each with its particles' picture defined before its emitters, which draw
    it rather than plain squares."""
    shapes = particle_shapes()
    for relative, text in EFFECTS.items():
        shape = "sparkle" if relative in SPARKLING else "glow"
        header, body = text[:8].encode("latin-1"), text[8:].encode("latin-1")
        defined = b"\nshape %s %d\n" % (shape.encode(), len(shapes[shape])) + shapes[shape]
        body = re.sub(rb"(\nemitter [^\n]+\n)", lambda m: m.group(1) + b"  shape " + shape.encode() + b"\n", body)
        with open(data.path(relative), "wb") as stream:
            stream.write(header + defined + body)


# ---------------------------------------------------------------- packing

def pack(stage, output, velmopak, folder):
    """Packs stage/FOLDER into OUTPUT/FOLDER.pak; the package stands for the locators' first segment."""
    run([velmopak, "pack", os.path.join(stage, folder), os.path.join(output, folder + ".pak")],
        dict(os.environ, SOURCE_DATE_EPOCH=PACKAGE_TIME))


def folder_size(path):
    total = 0
    for base, _, files in os.walk(path):
        total += sum(os.path.getsize(os.path.join(base, name)) for name in files)
    return total


def generate(output, velmopak):
    if os.path.isdir(output):
        shutil.rmtree(output)
    stage = os.path.join(output, "stage")
    data = Data(stage)
    make_fonts(data)
    framework_xml(data)
    animations_xml(data)
    project_xml(data)
    location_texts = write_locations(data)
    write_texts(data, location_texts)
    data.flush_pictures()
    write_sounds(data)
    write_clip(data)
    write_effects(data)
    for folder in ("gfx", "sfx", "fx"):
        pack(stage, output, velmopak, folder)
    shutil.move(os.path.join(stage, "GameData"), os.path.join(output, "GameData"))
    shutil.rmtree(stage)
    with open(os.path.join(output, "positions.json"), "w", encoding="utf-8") as stream:
        json.dump({"window": list(WINDOW), "rectangle": "left, top, width, height in window pixels",
                   "screens": data.positions}, stream, indent=1, sort_keys=True)
        stream.write("\n")


def main(argv):
    if len(argv) != 3:
        sys.stderr.write("usage: make_brim_data.py OUTPUT VELMOPAK\n")
        return 2
    start = time.monotonic()
    generate(argv[1], argv[2])
    print("Brimlock data: %.1f s, %d KiB in %s" % (time.monotonic() - start, (folder_size(argv[1]) + 1023) // 1024,
                                                  argv[1]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
