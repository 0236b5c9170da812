"""Brimlock's sounds and its intro movie, made by SoX and ffmpeg from nothing but numbers.

Every sound is synthesised by SoX in its repeatable mode (fixed noise seeds and stream serial
numbers, no dither) into a WAV file and encoded into Ogg Vorbis, so that two runs give the same
bytes: short cues for the buttons and the game's events, two pieces of music that
loop, and a loop of surroundings for each kind of place. The intro is a title sequence drawn by
ffmpeg's sources with a tune of its own, encoded by ffmpeg with its bit-exact flags.
"""
import concurrent.futures
import os
import subprocess
import tempfile

BITEXACT = ["-fflags", "+bitexact", "-flags", "+bitexact", "-map_metadata", "-1"]
RATE = 22050
SOX = ["sox", "-R", "-D", "-V1"]
TITLE_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
SUBTITLE_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"


def run(command):
    result = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if result.returncode != 0:
        raise SystemExit("%s failed (%d): %s" % (command[0], result.returncode, result.stderr.strip()))


def hz(note):
    """The frequency of a note name such as "C4", "F#3" or "Bb5" (A4 is 440 Hz)."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semitone = names[note[0]] + {"#": 1, "b": -1}.get(note[1], 0)
    octave = int(note[2:] if note[1] in "#b" else note[1:])
    return 440.0 * 2 ** ((semitone + 12 * (octave - 4)) / 12)


# ---------------------------------------------------------------- synthesis

class Workshop:
    """A folder of scratch WAV files, each made by one SoX command."""

    def __init__(self, folder):
        self.folder = folder
        self.count = 0

    def wav(self, *steps):
        """A new WAV of the synthesis and effects steps, mono at the game's rate."""
        self.count += 1
        path = os.path.join(self.folder, "w%d.wav" % self.count)
        run(SOX + ["-n", "-r", str(RATE), "-c", "1", "-b", "16", path] + [str(step) for step in steps])
        return path

    def melody(self, notes, beat, voice="pluck", gain=-6):
        """Notes one after the other: (name or None for a rest, beats). A chain of SoX effect
        chains, one per note, makes one file of them."""
        steps = []
        for note, beats in notes:
            if steps:
                steps.append(":")
            seconds = "%.4f" % (beats * beat)
            steps += ["synth", seconds, "sine", "0"] if note is None else ["synth", seconds, voice, "%.3f" % hz(note)]
        return self.effects(self.wav(*steps), "gain", gain)

    def effects(self, source, *steps):
        self.count += 1
        path = os.path.join(self.folder, "w%d.wav" % self.count)
        run(SOX + [source, path] + [str(step) for step in steps])
        return path

    def mix(self, sources, *steps):
        """The sources played together, then the effects."""
        self.count += 1
        path = os.path.join(self.folder, "w%d.wav" % self.count)
        command = SOX + ["-m"]
        for source in sources:
            command.append(source)
        run(command + [path] + [str(step) for step in steps])
        return path

    def chain(self, sources):
        """The sources one after the other."""
        self.count += 1
        path = os.path.join(self.folder, "w%d.wav" % self.count)
        run(SOX + list(sources) + [path])
        return path


def encode(source, target):
    """Ogg Vorbis of the WAV. SoX's repeatable mode gives the stream a fixed serial number."""
    run(SOX + [source, "-C", "1", target])


# ---------------------------------------------------------------- cues

def tone(shop, seconds, frequency, voice="sine", fade_out=None, gain=-6):
    fade_out = seconds * 0.8 if fade_out is None else fade_out
    return shop.wav("synth", seconds, voice, frequency, "fade", "0", seconds, fade_out, "gain", gain)


def chime(shop, notes, step, voice="pluck", tail=0.4):
    """Plucked notes a step apart, the last one ringing out."""
    return shop.effects(shop.melody([(note, 1) for note in notes[:-1]] + [(notes[-1], tail / step + 1)], step, voice),
                        "reverb", "20")


def noise(shop, seconds, colour, *filters, gain=-6):
    return shop.wav("synth", seconds, colour, *filters, "fade", "0.005", seconds, seconds * 0.7, "gain", gain)


CUE_MAKERS = {
    # The buttons: a soft tick under the mouse, a click when pressed.
    "button_over": lambda shop: tone(shop, 0.03, 2400, gain=-22),
    "button_press": lambda shop: shop.mix([tone(shop, 0.06, 1300, gain=-9), noise(shop, 0.02, "whitenoise", "highpass",
                                                                                  "3000", gain=-20)]),
    "choose_menu": lambda shop: chime(shop, ["E5", "A5"], 0.06, tail=0.15),
    "click_arrow": lambda shop: tone(shop, 0.05, 900, "square", gain=-18),
    "move_slidecontrol": lambda shop: tone(shop, 0.04, 600, "triangle", gain=-14),
    "open_sound": lambda shop: shop.wav("synth", 0.25, "sine", "300-900", "fade", "0.02", "0.25", "0.1", "gain", -8),
    "close_sound": lambda shop: shop.wav("synth", 0.25, "sine", "900-300", "fade", "0.02", "0.25", "0.1", "gain", -8),
    "location_locked": lambda shop: chime(shop, ["D3", "D3"], 0.12, tail=0.2),
    "location_unlocked": lambda shop: chime(shop, ["C5", "E5", "G5", "C6"], 0.07),
    "achievement": lambda shop: chime(shop, ["C5", "E5", "G5", "C6", "G5", "C6"], 0.09, tail=0.8),
    "get_coins": lambda shop: chime(shop, ["B5", "E6"], 0.07, tail=0.4),
    "spend_coins": lambda shop: chime(shop, ["E6", "B5", "G5"], 0.06, tail=0.2),
    "points_display": lambda shop: chime(shop, ["G5"], 0.1, tail=0.15),
    "points_count": lambda shop: tone(shop, 0.03, 1800, "triangle", gain=-16),
    "points_final": lambda shop: chime(shop, ["C5", "G5", "E6"], 0.05, tail=0.7),
    "penalty_on": lambda shop: tone(shop, 0.35, 110, "square", gain=-16),
    "penalty_off": lambda shop: shop.wav("synth", 0.2, "sine", "400-800", "fade", "0", "0.2", "0.1", "gain", -10),
    "hint_action": lambda shop: chime(shop, ["A5", "C#6", "E6", "A6"], 0.05, tail=0.5),
    "explorer_tool": lambda shop: noise(shop, 0.6, "pinknoise", "band", "1200", "600", gain=-10),
    "explorer_tool_end": lambda shop: chime(shop, ["E5", "B4"], 0.08),
    "flashlight": lambda shop: shop.chain([tone(shop, 0.03, 3000, "square", gain=-14),
                                           shop.wav("synth", 0.4, "sine", "120", "fade", "0.05", "0.4", "0.2", "gain", -14)]),
    "flashlight_end": lambda shop: tone(shop, 0.03, 2500, "square", gain=-14),
    "timelapse": lambda shop: shop.wav("synth", 0.8, "sine", "700-350", "tremolo", "6", "60", "fade", "0", "0.8", "0.3",
                                       "gain", -10),
    "timefreeze": lambda shop: shop.effects(chime(shop, ["E6", "B6", "E7", "B6", "E7"], 0.05, tail=0.6), "echo", "0.8",
                                            "0.7", "60", "0.4"),
    "timefreeze_end": lambda shop: chime(shop, ["E7", "B6", "E6"], 0.05),
    "experttime_runningout": lambda shop: shop.chain([tone(shop, 0.08, 1000, "square", gain=-16),
                                                      shop.wav("synth", 0.42, "sine", "0"),
                                                      tone(shop, 0.08, 800, "square", gain=-16)]),
    "experttime_over": lambda shop: chime(shop, ["G3", "D3"], 0.2, tail=1.0),
    "frenzy_active": lambda shop: chime(shop, ["C5", "E5", "G5", "C6", "E6", "G6"], 0.04, tail=0.3),
    "starred_item": lambda shop: chime(shop, ["G6", "D7", "G6", "D7"], 0.06),
    "bomb": lambda shop: noise(shop, 0.6, "brownnoise", "lowpass", "700", gain=-2),
    "ho_done": lambda shop: chime(shop, ["G5", "D6"], 0.06, tail=0.3),
    "remark_appear": lambda shop: shop.wav("synth", 0.12, "sine", "500-1100", "fade", "0", "0.12", "0.06", "gain", -10),
    "magicwand": lambda shop: shop.effects(chime(shop, ["C6", "D6", "E6", "G6", "A6", "C7"], 0.035, tail=0.5),
                                           "reverb", "40"),
}


def make_cue(shop, name):
    """The cue of that name; one the game plays that has no maker of its own chimes plainly."""
    maker = CUE_MAKERS.get(name, lambda shop: chime(shop, ["A5"], 0.1, tail=0.2))
    return maker(shop)


# ---------------------------------------------------------------- music

def arpeggios(chords, pattern, beats_per_chord):
    notes = []
    for chord in chords:
        for index in range(beats_per_chord):
            notes.append((chord[pattern[index % len(pattern)]], 1))
    return notes


def piece(shop, beat, melody, chords, pattern, beats_per_chord, reverb="50"):
    """A melody over broken chords and their bass, the whole softened by a room."""
    voices = [shop.melody(melody, beat, gain=-4),
              shop.melody(arpeggios(chords, pattern, beats_per_chord), beat, gain=-13),
              shop.melody([(chord[0][:-1] + str(int(chord[0][-1]) - 1), beats_per_chord) for chord in chords], beat,
                          gain=-7)]
    return shop.mix(voices, "reverb", reverb, "gain", "-n", "-4")


def menu_music(shop):
    """A calm tune in C major for the menus, eight bars of three beats."""
    chords = [("C4", "E4", "G4"), ("A3", "C4", "E4"), ("F3", "A3", "C4"), ("G3", "B3", "D4")] * 2
    melody = [("E5", 2), ("G5", 1), ("A5", 2), ("E5", 1), ("F5", 2), ("A5", 1), ("G5", 2), ("D5", 1),
              ("E5", 1), ("D5", 1), ("C5", 1), ("A4", 2), ("C5", 1), ("D5", 2), ("F5", 1), ("E5", 2), (None, 1)]
    return piece(shop, 0.42, melody, chords, [0, 1, 2], 3)


def level_music(shop):
    """A quiet, searching tune in A minor for the levels, eight bars of four beats."""
    chords = [("A3", "C4", "E4"), ("F3", "A3", "C4"), ("D3", "F3", "A3"), ("E3", "G#3", "B3")] * 2
    melody = [("A4", 3), ("C5", 1), ("B4", 2), ("A4", 2), ("D5", 3), ("C5", 1), ("B4", 4),
              ("E5", 3), ("D5", 1), ("C5", 2), ("A4", 2), ("B4", 3), ("G#4", 1), ("A4", 4)]
    return piece(shop, 0.38, melody, chords, [0, 1, 2, 1], 4, reverb="70")


INTRO = 2.5  # seconds


def intro_music(shop):
    """The title's fanfare: a rising call, then the title chord ringing out."""
    melody = [("G4", 1), ("C5", 1), ("E5", 1), ("G5", 2), ("C6", 5)]
    chords = [("C4", "E4", "G4"), ("C4", "E4", "G4"), ("C4", "E4", "G4")]
    return shop.effects(piece(shop, 0.25, melody, chords, [0, 1, 2, 1], 4, reverb="80"), "fade", "0", INTRO, "0.6")


MUSIC_MAKERS = {"gamemusic_menu": menu_music, "gamemusic_level": level_music}


# ---------------------------------------------------------------- surroundings

LOOP = 8  # seconds; every pulse of a loop divides it, so that the loop joins without a seam


def wind(shop, gain=-14):
    return shop.wav("synth", LOOP, "pinknoise", "lowpass", "500", "tremolo", 1 / LOOP, "70", "gain", gain)


def waves(shop, gain=-8):
    return shop.wav("synth", LOOP, "brownnoise", "lowpass", "900", "tremolo", 2 / LOOP, "85", "gain", gain)


def crickets(shop):
    chirps = shop.wav("synth", LOOP, "sine", "4300", "tremolo", "32", "100", "tremolo", 4 / LOOP, "100", "gain", -22)
    return shop.mix([chirps, wind(shop, gain=-20)])


def creaks(shop, frequency):
    """A low groan of wood every half loop over a murmur."""
    groan = shop.wav("synth", LOOP / 2, "sawtooth", "%d-%d" % (frequency, frequency * 0.8), "lowpass", "400",
                     "fade", "0.5", "1.5", "0.8", "pad", "0", LOOP / 2 - 1.5, "gain", -18)
    return shop.mix([shop.chain([groan, groan]), shop.wav("synth", LOOP, "brownnoise", "lowpass", "250", "gain", -20)])


def foghorn(shop):
    horn = shop.wav("synth", 2, "sawtooth", "98", "lowpass", "300", "fade", "0.3", "2", "0.8", "pad", "0", LOOP - 2,
                    "gain", -16)
    return shop.mix([horn, waves(shop, gain=-10)])


# The surroundings of each place: by the location's name, else by the kind of place painted.
SURROUNDINGS = {"mill": lambda shop: creaks(shop, 70), "cabin": lambda shop: creaks(shop, 55),
                "lighthouse": foghorn, "room": lambda shop: creaks(shop, 70), "attic": wind,
                "garden": crickets, "harbour": waves}


def make_surroundings(shop, name, kind):
    return SURROUNDINGS.get(name, SURROUNDINGS.get(kind, wind))(shop)


# ---------------------------------------------------------------- writing

# SoX and ffmpeg runs are many and short: three at a time, the most the shared machine grants.
WORKERS = 3


def write_sounds(folder, cues, music, places):
    """Writes NAME.ogg into folder for every cue, every music and every place, given as
    (name, kind) with its event name "locenv_" + name."""
    jobs = [(name, lambda shop, name=name: make_cue(shop, name)) for name in cues]
    jobs += [(name, MUSIC_MAKERS[name]) for name in music]
    jobs += [("locenv_" + name, lambda shop, name=name, kind=kind: make_surroundings(shop, name, kind))
             for name, kind in places]
    with tempfile.TemporaryDirectory() as scratch:
        def make(index):
            name, maker = jobs[index]
            workshop = os.path.join(scratch, str(index))
            os.mkdir(workshop)
            encode(maker(Workshop(workshop)), os.path.join(folder, name + ".ogg"))
        with concurrent.futures.ThreadPoolExecutor(WORKERS) as pool:
            # list() hands an error of any job on to the caller.
            list(pool.map(make, range(len(jobs))))


def write_intro(path, title, subtitle):
    """A title sequence of INTRO seconds (short: the game waits for it before its menu): turning
    gradients of dusk colours, the subtitle fading in and out, then the title fading in with a
    shadow, all fading to black at the end; under it the title's fanfare."""
    with tempfile.TemporaryDirectory() as scratch:
        tune = intro_music(Workshop(scratch))
        def text(words, font, size, y, start, end):
            fade = "if(lt(t,{s}),0,if(lt(t,{s}+0.4),(t-{s})/0.4,if(lt(t,{e}-0.4),1,if(lt(t,{e}),({e}-t)/0.4,0))))".format(
                s=start, e=end)
            return ("drawtext=fontfile={font}:text='{words}':fontsize={size}:fontcolor=0xFFF0C8:x=(w-text_w)/2:y={y}:"
                    "shadowcolor=0x00000080:shadowx=3:shadowy=3:alpha='{fade}'").format(
                        font=font, words=words, size=size, y=y, fade=fade)
        graph = ",".join(["vignette=PI/4", text(subtitle, SUBTITLE_FONT, 18, "h/2-10", 0.0, 1.2),
                          text(title, TITLE_FONT, 56, "(h-text_h)/2", 0.9, INTRO + 1), "fade=t=out:st=%s:d=0.3" % (INTRO - 0.3)])
        run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i",
             "gradients=s=400x300:r=15:d=%s:c0=0x1A1040:c1=0x6A2C5A:c2=0xD07040:c3=0x203870:nb_colors=4:speed=0.06:seed=7"
             % INTRO, "-i", tune, "-vf", graph, "-ac", "1", "-t", str(INTRO), "-c:v", "libtheora", "-q:v", "6", "-g", "15",
             "-c:a", "libvorbis", "-q:a", "1"] + BITEXACT + [path])
