#!/usr/bin/python3
"""Makes the voice bank in data/: the 44 sound files and the word list Words.dat.

usage: tools/make_voice_bank.py [OUTDIR]      (default: data/ beside this folder)

Needs the Debian packages espeak-ng (its library libespeak-ng.so.1), sox and
pocketsphinx-en-us (its pronouncing dictionary). Every run gives the same bytes.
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

SYNTH_RATE = 22050       # what espeak-ng produces
PLAY_RATE = 12658        # what the program plays an 11025 Hz file at
HEADER_RATE = 11025      # what the files say
MAX_FIELD = 20           # the loader keeps 20 characters of a word and of its codes

# espeak-ng settings: a steady voice, so that sounds cut from different words join.
VOICE = b'en-us'
SPEED_WPM = 150
PITCH = 40
PITCH_RANGE = 0          # monotone: every sound has the same pitch at its joins

# The 44 sound units. Each is cut out of a carrier spoken by espeak-ng (phoneme input
# between [[ ]]): `cut` names the carrier's phonemes whose span is taken, in order;
# `trim` shortens the span at its start and its end (ms, negative lengthens it);
# `fade` is the length of the raised-cosine ramps at both ends (ms).
UNITS = {
    # vowels and diphthongs, between two h so that no consonant bends their formants
    'a': dict(carrier="h'ah@h'@", cut=['@'], trim=(0, 0), fade=6),        # bAnanA
    'A': dict(carrier="h'ah@", cut=['a'], trim=(10, 40), fade=6),          # mAp
    '3': dict(carrier="h'ah@", cut=['a'], trim=(10, 0), fade=6),           # bAd
    '1': dict(carrier="h'0h@", cut=['0'], trim=(10, 0), fade=6),           # bOther
    '6': dict(carrier="h'0h@", cut=['0'], trim=(10, 40), fade=6),          # jOb
    '2': dict(carrier="h'eIh@", cut=['eI'], trim=(10, 0), fade=6),         # dAY
    '4': dict(carrier="h'aUh@", cut=['aU'], trim=(10, 0), fade=6),         # nOW
    '5': dict(carrier="h'O:h@", cut=['O:'], trim=(10, 0), fade=6),         # sAW
    'e': dict(carrier="h'Eh@", cut=['E'], trim=(10, 0), fade=6),           # bEt
    'E': dict(carrier="h'i:h@", cut=['i:'], trim=(10, 0), fade=6),         # bEAt
    'i': dict(carrier="h'Ih@", cut=['I'], trim=(10, 0), fade=6),           # tIp
    'I': dict(carrier="h'aIh@", cut=['aI'], trim=(10, 0), fade=6),         # bUY
    'j': dict(carrier="h'3:h@", cut=['3:'], trim=(10, 0), fade=6),         # bIRd
    'o': dict(carrier="h'oUh@", cut=['oU'], trim=(10, 0), fade=6),         # bOne
    'O': dict(carrier="h'OIh@", cut=['OI'], trim=(10, 0), fade=6),         # cOIn
    '7': dict(carrier="h'Uh@", cut=['U'], trim=(10, 0), fade=6),           # wOOd
    'u': dict(carrier="h'u:h@", cut=['u:'], trim=(10, 0), fade=6),         # rUle
    'U': dict(carrier="h'Vh@", cut=['V'], trim=(10, 0), fade=6),           # hUmdrUm
    '8': dict(carrier="@j'u:h@", cut=['j', 'u:'], trim=(0, 0), fade=6),    # Union
    '9': dict(carrier="@j'U@h@", cut=['j', 'U@'], trim=(0, 0), fade=6),    # cUrable
    # consonants, between two schwas; a stop keeps its closure, burst and the start
    # of the transition into the next vowel
    'b': dict(carrier="@b'@", cut=['b'], trim=(30, 0), fade=3),
    'd': dict(carrier="@d'@", cut=['d'], trim=(30, 0), fade=3),
    'g': dict(carrier="@g'@", cut=['g'], trim=(30, 0), fade=3),
    'p': dict(carrier="@p'@", cut=['p'], trim=(20, 0), fade=3),
    't': dict(carrier="@t'@", cut=['t'], trim=(20, 0), fade=3),
    'k': dict(carrier="@k'@", cut=['k'], trim=(20, 0), fade=3),
    'c': dict(carrier="@tS'@", cut=['tS'], trim=(20, 0), fade=3),          # CHin
    'G': dict(carrier="@dZ'@", cut=['dZ'], trim=(20, 0), fade=3),          # Gem
    'f': dict(carrier="@f'@", cut=['f'], trim=(0, 0), fade=4),
    'v': dict(carrier="@v'@", cut=['v'], trim=(0, 0), fade=4),
    's': dict(carrier="@s'@", cut=['s'], trim=(0, 0), fade=4),
    'z': dict(carrier="@z'@", cut=['z'], trim=(0, 0), fade=4),
    'S': dict(carrier="@S'@", cut=['S'], trim=(0, 0), fade=4),             # SHy
    'T': dict(carrier="@D'@", cut=['D'], trim=(0, 0), fade=4),             # THen
    'H': dict(carrier="@T'@", cut=['T'], trim=(0, 0), fade=4),             # THirteen
    'h': dict(carrier="@h'@", cut=['h'], trim=(0, 0), fade=4),
    'm': dict(carrier="@m'@", cut=['m'], trim=(0, 0), fade=4),
    'n': dict(carrier="@n'@", cut=['n'], trim=(0, 0), fade=4),
    'N': dict(carrier="s'IN@", cut=['N'], trim=(0, 0), fade=4),            # siNG
    'l': dict(carrier="@l'@", cut=['l'], trim=(0, 0), fade=4),
    'r': dict(carrier="@r'@", cut=['r'], trim=(0, 0), fade=4),
    'w': dict(carrier="@w'@", cut=['w'], trim=(0, 0), fade=4),
    'W': dict(carrier="@w'Vn", cut=['w', 'V'], trim=(0, 0), fade=4),       # ONe
}
PAUSE_MS = 25            # the code 0
LOUDNESS = 0.30          # RMS of the loudest 20 ms of every carrier, of full scale


# ---------------------------------------------------------------- espeak-ng access

class _Event(ctypes.Structure):
    _fields_ = [('type', ctypes.c_int), ('unique_identifier', ctypes.c_uint),
                ('text_position', ctypes.c_int), ('length', ctypes.c_int),
                ('audio_position', ctypes.c_int), ('sample', ctypes.c_int),
                ('user_data', ctypes.c_void_p), ('id', ctypes.c_char * 8)]


_CALLBACK = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.POINTER(ctypes.c_short), ctypes.c_int,
                             ctypes.POINTER(_Event))
_EVENT_PHONEME = 7
_SYNCHRONOUS = 2
_PHONEME_EVENTS = 1
_PHONEME_INPUT = 0x100
_PARAM_RATE, _PARAM_PITCH, _PARAM_RANGE = 1, 3, 4


class Espeak:
    """espeak-ng through its library: samples with the start of every phoneme."""

    def __init__(self):
        self.lib = ctypes.CDLL('libespeak-ng.so.1')
        rate = self.lib.espeak_Initialize(_SYNCHRONOUS, 0, None, _PHONEME_EVENTS)
        if rate != SYNTH_RATE:
            raise SystemExit(f'espeak-ng runs at {rate} Hz, expected {SYNTH_RATE}')
        self.lib.espeak_SetVoiceByName(VOICE)
        self.lib.espeak_TextToPhonemes.restype = ctypes.c_char_p
        self.lib.espeak_TextToPhonemes.argtypes = [ctypes.POINTER(ctypes.c_char_p),
                                                   ctypes.c_int, ctypes.c_int]
        self._callback = _CALLBACK(self._collect)
        self.lib.espeak_SetSynthCallback(self._callback)

    def _collect(self, wav, count, events):
        if wav and count > 0:
            self._samples.extend(wav[:count])
        i = 0
        while events[i].type != 0:
            if events[i].type == _EVENT_PHONEME:
                self._phonemes.append((events[i].sample, events[i].id.decode('latin1')))
            i += 1
        return 0

    def synth_phonemes(self, phonemes):
        """Returns (samples, [(start sample, phoneme), ...]) for a phoneme string."""
        self.lib.espeak_SetParameter(_PARAM_RATE, SPEED_WPM, 0)
        self.lib.espeak_SetParameter(_PARAM_PITCH, PITCH, 0)
        self.lib.espeak_SetParameter(_PARAM_RANGE, PITCH_RANGE, 0)
        self._samples, self._phonemes = [], []
        text = f'[[{phonemes}]]'.encode()
        self.lib.espeak_Synth(text, len(text) + 1, 0, 1, 0, _PHONEME_INPUT, None, None)
        self.lib.espeak_Synchronize()
        return self._samples, self._phonemes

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
        raw = ['-t', 'raw', '-e', 'signed-integer', '-b', '16', '-c', '1', '-L']
        subprocess.run(['sox', '-R', '-D', '-V1', *raw, '-r', str(rate_in), src,
                        *raw, '-r', str(rate_out), dst, 'highpass', '60', 'rate', '-v',
                        str(rate_out)], check=True)
        with open(dst, 'rb') as f:
            data = f.read()
    return [v / 32768.0 for v in struct.unpack(f'<{len(data) // 2}h', data)]


def loudest_rms(x, window):
    best = 0.0
    for i in range(0, max(1, len(x) - window), window // 4):
        part = x[i:i + window]
        best = max(best, math.sqrt(sum(v * v for v in part) / len(part)))
    return best


def phoneme_span(phonemes, names, total):
    """Start and end sample of the run of phonemes `names` in the carrier."""
    seq = [p for _, p in phonemes]
    for i in range(len(seq) - len(names) + 1):
        if seq[i:i + len(names)] == names:
            end = phonemes[i + len(names)][0] if i + len(names) < len(seq) else total
            return phonemes[i][0], end
    raise SystemExit(f'phonemes {names} not found in {seq}')


def make_unit(espeak, unit):
    samples, phonemes = espeak.synth_phonemes(unit['carrier'])
    x = resample(samples, SYNTH_RATE, PLAY_RATE)
    scale = PLAY_RATE / SYNTH_RATE
    gain = LOUDNESS / loudest_rms(x, ms_to_samples(20))
    start, end = phoneme_span(phonemes, unit['cut'], len(samples))
    start = round(start * scale) + ms_to_samples(unit['trim'][0])
    end = round(end * scale) - ms_to_samples(unit['trim'][1])
    y = [v * gain for v in x[start:end]]
    mean = sum(y) / len(y)
    y = [v - mean for v in y]
    return apply_fades(y, ms_to_samples(unit['fade']))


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


def make_sounds(espeak):
    sounds = {code: to_unsigned_8bit(make_unit(espeak, unit)) for code, unit in UNITS.items()}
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
            codes.append(vowel_code(p, strong[k], nxt))
            k += 1
            i += 1
            continue
        else:
            codes.append('E' if p == 'Y' else PHONEME_CODES[p])
            i += 1
            continue
        k += 1          # a glide joined with its vowel into one code
        i += 2
    return ''.join(codes)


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
    espeak = Espeak()
    compiler = os.path.join(out, 'compiler')
    for code, data in make_sounds(espeak).items():
        write(os.path.join(compiler, file_name(code)), wave_file(data))
    listing = words_dat(word_list(espeak))
    write(os.path.join(compiler, 'Words.dat'), listing)
    write(os.path.join(compiler, 'SPKFILES', 'Words.dat'), listing)


if __name__ == '__main__':
    main()
