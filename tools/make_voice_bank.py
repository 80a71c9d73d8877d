#!/usr/bin/python3
"""Makes the voice bank in data/: the 44 sound files and the word list Words.dat.

usage: tools/make_voice_bank.py [OUTDIR]      (default: data/ beside this folder)

Needs the Debian packages libflite1 (flite's libraries with its kal16 voice, which
speaks the sounds), espeak-ng (its library libespeak-ng.so.1, which tells strong vowels
from weak ones), sox and pocketsphinx-en-us (its pronouncing dictionary). Every run
gives the same bytes.
See tools/README.md for how the sounds and the spellings are made.
"""
import ctypes
import math
import os
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
DICTIONARY = '/usr/share/pocketsphinx/model/en-us/cmudict-en-us.dict'
PHRASES = os.path.join(HERE, 'voice_phrases.txt')
HAND_SPELT = os.path.join(HERE, 'voice_hand_spelt.txt')

PLAY_RATE = 12658        # what the program plays an 11025 Hz file at
HEADER_RATE = 11025      # what the files say
MAX_FIELD = 20           # the loader keeps 20 characters of a word and of its codes

# flite's kal16 voice speaks every carrier: diphones cut from recordings of one speaker.
# Its pitch is held steady so that sounds cut from different carriers meet at one pitch.
FLITE_VOICE_RATE = 16000
F0_MEAN = 100.0          # Hz
F0_STDDEV = 0.0          # monotone
DURATION_STRETCH = 0.8   # of flite's own durations: a brisk pace

# The 44 sound units. Each is cut out of a carrier spoken by flite (a string of its
# phone names, between pauses): `cut` names the carrier's phones whose span is taken, in
# order; `edge` moves the start and the end of that span outwards (ms; negative moves it
# inwards); `dur`, when given, is the longest the unit may be (ms): a longer one is
# shortened by dropping whole pitch periods spread over its length; `stretch`, when given,
# the pace of its carrier instead of DURATION_STRETCH. `ref` ends with the carrier's vowel
# whose loudness is brought to LOUDNESS before the cut, so that every vowel is equally
# loud and every consonant keeps its natural level beside a vowel.
def vowel(phone, dur, carrier=None, stretch=None):
    return dict(carrier=carrier or f'hh {phone} hh ax', cut=[phone], ref=[phone],
                edge=(-5, -5), dur=dur, stretch=stretch)


def consonant(phone, dur=None, carrier=None, ref='ah', stretch=None, edge=(0, 0)):
    return dict(carrier=carrier or f'ax {phone} {ref}', cut=[phone], ref=[phone, ref],
                edge=edge, dur=dur, stretch=stretch)


UNITS = {
    # vowels and diphthongs, between two h so that no consonant bends their formants,
    # less the ends that the h still colours; the long 3 and 1 spoken slower
    'a': vowel('ax', 55, carrier='hh aa hh ax hh aa'),              # bAnanA
    'A': vowel('ae', 110),                                          # mAp
    '3': vowel('ae', 150, stretch=1.0),                             # bAd
    '1': vowel('aa', 130, stretch=1.0),                             # bOther
    '6': vowel('aa', 100),                                          # jOb
    '2': vowel('ey', 150),                                          # dAY
    '4': vowel('aw', 170),                                          # nOW
    '5': vowel('ao', 140),                                          # sAW
    'e': vowel('eh', 100),                                          # bEt
    'E': vowel('iy', 120),                                          # bEAt
    'i': vowel('ih', 80),                                           # tIp
    'I': vowel('ay', 160),                                          # bUY
    'j': vowel('er', 130),                                          # bIRd
    'o': vowel('ow', 150),                                          # bOne
    'O': vowel('oy', 180),                                          # cOIn
    '7': vowel('uh', 90),                                           # wOOd
    'u': vowel('uw', 130),                                          # rUle
    'U': vowel('ah', 90),                                           # hUmdrUm
    '8': dict(carrier='ax y uw hh ax', cut=['y', 'uw'], ref=['uw'], edge=(0, 0), dur=170),  # Union
    '9': dict(carrier='ax y uh r ax', cut=['y', 'uh'], ref=['uh'], edge=(0, 0), dur=180),   # cUrable
    # consonants, between a schwa and a stressed schwa; a stop keeps its closure (silence
    # or voice bar) and its burst, a voiceless one less 20 ms of its long closure.
    'b': consonant('b'),
    'd': consonant('d'),
    'g': consonant('g'),
    'p': consonant('p', edge=(-20, 0)),
    't': consonant('t', edge=(-20, 0)),
    'k': consonant('k', edge=(-20, 0)),
    'c': consonant('ch'),                                           # CHin
    'G': consonant('jh'),                                           # Gem
    'f': consonant('f', dur=90),
    'v': consonant('v', dur=60),
    's': consonant('s', dur=100),
    'z': consonant('z', dur=80),
    'S': consonant('sh', dur=100),                                  # SHy
    'T': consonant('dh', dur=50),                                   # THen
    'H': consonant('th', dur=90),                                   # THirteen
    'h': consonant('hh', dur=60),
    'm': consonant('m', dur=70),
    'n': consonant('n', dur=65),
    'N': consonant('ng', dur=70, carrier='s ih ng ax', ref='ax'),  # siNG
    'l': consonant('l', dur=65),
    'r': consonant('r', dur=70),
    'w': consonant('w', dur=70, stretch=1.0),                       # at the brisk pace too short
    'W': dict(carrier='ax w ah n', cut=['w', 'ah'], ref=['ah'], edge=(0, 0), dur=140),  # ONe
}
PAUSE_MS = 12            # the code 0
FADE_MS = 1              # raised-cosine ramps at both ends of every sound
LOUDNESS = 0.19          # RMS of every carrier's reference vowel, of full scale
PEAK = 0.99              # the highest a sound may reach, of full scale


# ---------------------------------------------------------------- flite access

class _Voice(ctypes.Structure):
    _fields_ = [('name', ctypes.c_char_p), ('features', ctypes.c_void_p),
                ('ffunctions', ctypes.c_void_p), ('utt_init', ctypes.c_void_p)]


class _Wave(ctypes.Structure):
    _fields_ = [('type', ctypes.c_char_p), ('sample_rate', ctypes.c_int),
                ('num_samples', ctypes.c_int), ('num_channels', ctypes.c_int),
                ('samples', ctypes.POINTER(ctypes.c_short))]


class Flite:
    """flite's kal16 voice through its library: samples with the end of every segment."""

    def __init__(self):
        lib = ctypes.CDLL('libflite.so.1', mode=ctypes.RTLD_GLOBAL)
        kal16 = ctypes.CDLL('libflite_cmu_us_kal16.so.1', mode=ctypes.RTLD_GLOBAL)
        signatures = {
            'flite_synth_phones': (ctypes.c_void_p, [ctypes.c_char_p, ctypes.c_void_p]),
            'flite_feat_set_float': (None, [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_float]),
            'utt_wave': (ctypes.POINTER(_Wave), [ctypes.c_void_p]),
            'utt_relation': (ctypes.c_void_p, [ctypes.c_void_p, ctypes.c_char_p]),
            'relation_head': (ctypes.c_void_p, [ctypes.c_void_p]),
            'item_next': (ctypes.c_void_p, [ctypes.c_void_p]),
            'item_feat_float': (ctypes.c_float, [ctypes.c_void_p, ctypes.c_char_p]),
            'item_feat_string': (ctypes.c_char_p, [ctypes.c_void_p, ctypes.c_char_p]),
            'delete_utterance': (None, [ctypes.c_void_p]),
        }
        for name, (restype, argtypes) in signatures.items():
            getattr(lib, name).restype = restype
            getattr(lib, name).argtypes = argtypes
        kal16.register_cmu_us_kal16.restype = ctypes.POINTER(_Voice)
        lib.flite_init()
        self.lib = lib
        self.voice = kal16.register_cmu_us_kal16(None)
        features = self.voice.contents.features
        lib.flite_feat_set_float(features, b'int_f0_target_mean', F0_MEAN)
        lib.flite_feat_set_float(features, b'int_f0_target_stddev', F0_STDDEV)

    def synth_phones(self, phones, stretch):
        """Returns (samples, [(start sample, phone), ...]) for a string of phone names,
        spoken between pauses, its durations `stretch` times flite's own."""
        lib = self.lib
        lib.flite_feat_set_float(self.voice.contents.features, b'duration_stretch', stretch)
        utt = lib.flite_synth_phones(f'pau {phones} pau'.encode(), self.voice)
        wave = lib.utt_wave(utt).contents
        if wave.sample_rate != FLITE_VOICE_RATE or wave.num_channels != 1:
            raise SystemExit(f'flite gives {wave.sample_rate} Hz, expected {FLITE_VOICE_RATE}')
        samples = wave.samples[:wave.num_samples]
        segments, start = [], 0
        item = lib.relation_head(lib.utt_relation(utt, b'Segment'))
        while item:
            segments.append((start, lib.item_feat_string(item, b'name').decode()))
            start = round(lib.item_feat_float(item, b'end') * FLITE_VOICE_RATE)
            item = lib.item_next(item)
        lib.delete_utterance(utt)
        return samples, segments


# ---------------------------------------------------------------- espeak-ng access

# espeak-ng reads the dictionary's words to tell their strong vowels from their weak ones.
VOICE = b'en-us'
_SYNCHRONOUS = 2


class Espeak:
    """espeak-ng through its library, for its phoneme mnemonics of words."""

    def __init__(self):
        self.lib = ctypes.CDLL('libespeak-ng.so.1')
        if self.lib.espeak_Initialize(_SYNCHRONOUS, 0, None, 0) <= 0:
            raise SystemExit('espeak-ng does not start')
        self.lib.espeak_SetVoiceByName(VOICE)
        self.lib.espeak_TextToPhonemes.restype = ctypes.c_char_p
        self.lib.espeak_TextToPhonemes.argtypes = [ctypes.POINTER(ctypes.c_char_p),
                                                   ctypes.c_int, ctypes.c_int]

    def word_phonemes(self, word):
        """espeak-ng's own phoneme mnemonics for a word (stress marks included)."""
        text = ctypes.c_char_p(word.encode('latin1'))
        parts = []
        while text.value:
            parts.append(self.lib.espeak_TextToPhonemes(ctypes.byref(text), 0, 0)
                         .decode('latin1'))
        return ' '.join(parts)


# ---------------------------------------------------------------- sound units

def resample(samples, rate_in, rate_out):
    """High-quality resampling by sox, repeatable and without dither."""
    with tempfile.TemporaryDirectory() as tmp:
        src, dst = os.path.join(tmp, 'in.raw'), os.path.join(tmp, 'out.raw')
        with open(src, 'wb') as f:
            f.write(struct.pack(f'<{len(samples)}h', *samples))
        raw = ['-t', 'raw', '-c', '1', '-L']
        subprocess.run(['sox', '-R', '-D', '-V1', *raw, '-e', 'signed-integer', '-b', '16',
                        '-r', str(rate_in), src, *raw, '-e', 'floating-point', '-b', '32',
                        '-r', str(rate_out), dst, 'highpass', '60', 'rate', '-v',
                        str(rate_out)], check=True)
        with open(dst, 'rb') as f:
            data = f.read()
    return list(struct.unpack(f'<{len(data) // 4}f', data))


def rms(x):
    return math.sqrt(sum(v * v for v in x) / len(x))


def phoneme_span(phonemes, names, total, last_only=False):
    """Start and end sample of the run of phonemes `names` in the carrier (of its last
    phoneme only, with last_only)."""
    seq = [p for _, p in phonemes]
    for i in range(len(seq) - len(names) + 1):
        if seq[i:i + len(names)] == names:
            end = phonemes[i + len(names)][0] if i + len(names) < len(seq) else total
            first = i + len(names) - 1 if last_only else i
            return phonemes[first][0], end
    raise SystemExit(f'phonemes {names} not found in {seq}')


def make_unit(flite, unit):
    samples, phonemes = flite.synth_phones(unit['carrier'],
                                           unit.get('stretch') or DURATION_STRETCH)
    x = resample(samples, FLITE_VOICE_RATE, PLAY_RATE)
    scale = PLAY_RATE / FLITE_VOICE_RATE
    ref_start, ref_end = phoneme_span(phonemes, unit['ref'], len(samples), last_only=True)
    ref = x[round(ref_start * scale):round(ref_end * scale)]
    gain = LOUDNESS / rms(ref[len(ref) // 4:len(ref) * 3 // 4])
    start, end = phoneme_span(phonemes, unit['cut'], len(samples))
    start = max(0, round(start * scale) - ms_to_samples(unit['edge'][0]))
    end = min(len(x), round(end * scale) + ms_to_samples(unit['edge'][1]))
    peak = max(abs(v) for v in x[start:end])
    gain = min(gain, PEAK / peak)       # as loud as it fits, where matching would clip
    y = [v * gain for v in x[start:end]]
    if unit['dur'] is not None:
        y = shorten(y, ms_to_samples(unit['dur']))
    mean = sum(y) / len(y)
    y = [v - mean for v in y]
    y = apply_fades(y, ms_to_samples(FADE_MS))
    return y


def pitch_period(y):
    """The lag of the strongest self-similarity between 2.5 and 12 ms, or 5 ms for a
    sound without a clear period (noise)."""
    lo, hi = ms_to_samples(2.5), ms_to_samples(12)
    mid = y[len(y) // 4: len(y) * 3 // 4]
    energy = sum(v * v for v in mid) or 1.0
    best, best_lag = 0.0, ms_to_samples(5)
    for lag in range(lo, min(hi, len(mid) // 2)):
        r = sum(a * b for a, b in zip(mid, mid[lag:])) / energy
        if r > best:
            best, best_lag = r, lag
    return best_lag if best > 0.5 else ms_to_samples(5)


def shorten(y, target):
    """Drops whole periods, evenly spread, each join overlapped over one period, until
    the sound is no longer than target."""
    p = pitch_period(y)
    count = max(0, (len(y) - target + p - 1) // p)
    if count == 0:
        return y
    margin = min(len(y) // 5, 2 * p)
    room = len(y) - 2 * margin - 2 * p
    count = min(count, max(0, room // p))
    out = list(y)
    for n in reversed(range(count)):
        q = margin + (room - count * p) * (n + 1) // (count + 1) + n * p
        joined = [out[q + i] * (1 - i / p) + out[q + p + i] * (i / p) for i in range(p)]
        out[q:q + 2 * p] = joined
    return out


def ms_to_samples(ms):
    return round(ms * PLAY_RATE / 1000)


def apply_fades(y, n):
    n = min(n, len(y) // 2)
    out = list(y)
    for i in range(n):
        w = 0.5 - 0.5 * math.cos(math.pi * i / n)
        out[i] *= w
        out[-1 - i] *= w
    if out:
        out[0] = out[-1] = 0.0
    return out


def to_unsigned_8bit(y):
    return bytes(max(0, min(255, 128 + round(v * 127))) for v in y)


def wave_file(data):
    """The plain 44-byte RIFF WAVE header of an 8-bit mono file, then the samples."""
    return (b'RIFF' + struct.pack('<I', 36 + len(data)) + b'WAVE' +
            b'fmt ' + struct.pack('<IHHIIHH', 16, 1, 1, HEADER_RATE, HEADER_RATE, 1, 8) +
            b'data' + struct.pack('<I', len(data)) + data)


def file_name(code):
    return code + '.wav' if 'a' <= code <= 'z' else 'c' + code + '.wav'


def make_sounds(flite):
    sounds = {code: to_unsigned_8bit(make_unit(flite, unit)) for code, unit in UNITS.items()}
    sounds['0'] = bytes([128]) * ms_to_samples(PAUSE_MS)
    return sounds


# ---------------------------------------------------------------- spellings

# Dictionary phonemes to sound codes; AH, ER, AE, AA and Y are settled in spell().
PHONEME_CODES = {
    'AO': '5', 'AW': '4', 'AY': 'I', 'EH': 'e', 'EY': '2', 'IH': 'i', 'IY': 'E',
    'OW': 'o', 'OY': 'O', 'UH': '7', 'UW': 'u',
    'B': 'b', 'CH': 'c', 'D': 'd', 'DH': 'T', 'F': 'f', 'G': 'g', 'HH': 'h', 'JH': 'G',
    'K': 'k', 'L': 'l', 'M': 'm', 'N': 'n', 'NG': 'N', 'P': 'p', 'R': 'r', 'S': 's',
    'SH': 'S', 'T': 't', 'TH': 'H', 'V': 'v', 'W': 'w', 'Z': 'z', 'ZH': 'S',
    'Y': 'E',           # the glide before any vowel but those of you and cure
}
VOWELS = {'AA', 'AE', 'AH', 'AO', 'AW', 'AY', 'EH', 'ER', 'EY', 'IH', 'IY', 'OW', 'OY',
          'UH', 'UW'}
VOICED = {'B', 'D', 'G', 'V', 'DH', 'Z', 'ZH', 'JH', 'M', 'N', 'NG', 'L'}
ESPEAK_VOWELS = sorted(['a', 'a#', 'A:', 'A@', 'aI', 'aI@', 'aI3', 'aU', 'aU@', 'e', 'e@',
                        'E', 'eI', '3', '3:', '@', '@2', '@5', '@L', 'i', 'i:', 'i@', 'i@3',
                        'I', 'I#', 'I2', '0', '0@', 'O', 'O:', 'O@', 'OI', 'o@', 'oU',
                        'oU#', 'u:', 'U', 'U@', 'V', 'n-', 'm-'], key=len, reverse=True)


def espeak_vowels(mnemonics):
    """The vowels of espeak-ng's phoneme string, each with its stress (True: stressed)."""
    out, i, stress = [], 0, False
    s = mnemonics.replace(' ', '')
    while i < len(s):
        if s[i] in "',":
            stress, i = True, i + 1
            continue
        for v in ESPEAK_VOWELS:
            if s.startswith(v, i):
                out.append((v, stress))
                stress, i = False, i + len(v)
                break
        else:
            i += 1
    return out


def spell(phones, espeak_word):
    """Sound codes for a dictionary pronunciation (a list of phonemes). The dictionary
    has no stress marks: a vowel is taken as strong where espeak-ng's own reading of the
    word has the strong vowel there (V for AH, 3: for ER); when the two readings have
    different numbers of vowels, the vowel of a one-vowel word is strong."""
    vowels = [p for p in phones if p in VOWELS]
    theirs = espeak_vowels(espeak_word)
    if len(theirs) == len(vowels):
        strong = [v in ('V', '3:') for v, _ in theirs]
    else:
        strong = [len(vowels) == 1] * len(vowels)
    codes, i, k = [], 0, 0
    while i < len(phones):
        p = phones[i]
        nxt = phones[i + 1] if i + 1 < len(phones) else None
        if p == 'Y' and nxt == 'UW':
            codes.append('8')
        elif p == 'Y' and nxt in ('UH', 'ER'):
            codes.append('9r' if nxt == 'ER' else '9')
        elif p == 'W' and nxt == 'AH' and strong[k]:
            codes.append('W')
        elif p in VOWELS:
            if not (p == 'AH' and not strong[k] and syllabic(phones, i)):
                codes.append(vowel_code(p, strong[k], nxt))
            k += 1
            i += 1
            continue
        else:
            codes.append(PHONEME_CODES[p])
            i += 1
            continue
        k += 1          # a glide joined with its vowel into one code
        i += 2
    return ''.join(codes)


def syllabic(phones, i):
    """Whether the vowel at i is how the dictionary writes a syllabic L or N at the end
    of a word (bottle, button): after a consonant, before the last L, or before the last
    N after T, D, S or Z. Its weak AH is then left out."""
    if i != len(phones) - 2 or i == 0 or phones[i - 1] in VOWELS:
        return False
    return phones[-1] == 'L' or (phones[-1] == 'N' and phones[i - 1] in ('T', 'D', 'S', 'Z'))


def vowel_code(p, strong, nxt):
    if p == 'AH':
        return 'U' if strong else 'a'
    if p == 'ER':
        return 'j' if strong else 'ar'
    if p == 'AE':
        return '3' if nxt in VOICED else 'A'
    if p == 'AA':
        return '1'
    return PHONEME_CODES[p]


def read_dictionary():
    """The first pronunciation of every word of the dictionary, in its order."""
    words = {}
    with open(DICTIONARY, encoding='latin1') as f:
        for line in f:
            parts = line.split()
            if not parts or '(' in parts[0]:
                continue
            words.setdefault(parts[0].upper(), parts[1:])
    return words


def read_lines(path):
    with open(path, encoding='latin1') as f:
        return [l.rstrip('\r\n') for l in f if not l.startswith('#') and l.strip()]


def program_words():
    """Every word the program speaks, upper-cased, in order of first use."""
    seen = []
    for phrase in read_lines(PHRASES):
        for w in phrase.upper().split(' '):
            if w and w not in seen:
                seen.append(w)
    return seen


def storable(word):
    return 0 < len(word) <= MAX_FIELD and ',' not in word and '"' not in word and \
        word.strip() == word and word != 'END OF LIST'


def word_list(espeak):
    """(word, codes) pairs: the program's own words first, then the pause word, then
    the general vocabulary."""
    dictionary = read_dictionary()
    hand = dict(l.split(None, 1) for l in read_lines(HAND_SPELT))
    hand = {w.upper(): c.strip() for w, c in hand.items()}
    entries, taken = [], set()

    def add(word, codes):
        if word not in taken and storable(word) and len(codes) <= MAX_FIELD:
            entries.append((word, codes))
            taken.add(word)

    for w in program_words():
        if w in hand:
            add(w, hand[w])
        elif w in dictionary:
            add(w, spell(dictionary[w], espeak.word_phonemes(w.lower())))
        else:
            raise SystemExit(f'the program speaks {w}, which needs a hand spelling')
    add('[LONGPAUSE]', hand['[LONGPAUSE]'])
    for w, c in hand.items():
        add(w, c)
    for w, phones in dictionary.items():
        if storable(w) and w not in taken:
            add(w, spell(phones, espeak.word_phonemes(w.lower())))
    return entries


def words_dat(entries):
    return b''.join(f'{w},{c}\r\n'.encode('latin1') for w, c in entries)


# ---------------------------------------------------------------- output

def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(data)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(HERE), 'data')
    compiler = os.path.join(out, 'compiler')
    for code, data in make_sounds(Flite()).items():
        write(os.path.join(compiler, file_name(code)), wave_file(data))
    listing = words_dat(word_list(Espeak()))
    write(os.path.join(compiler, 'Words.dat'), listing)
    write(os.path.join(compiler, 'SPKFILES', 'Words.dat'), listing)


if __name__ == '__main__':
    main()
