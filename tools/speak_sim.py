#!/usr/bin/python3
"""Plays sentences the way the program speaks them, into wave files.

usage: tools/speak_sim.py SENTENCES OUTDIR [BANKDIR]
  SENTENCES  one sentence a line; sentence n is written to OUTDIR/nn.wav (01.wav, ...)
  BANKDIR    the folder holding Words.dat and the sound files (default data/compiler)

Each sentence is upper-cased and cut at blanks; every word is looked up in Words.dat
(first match, words and codes cut to 20 characters), the data bytes of the sound file of
each of its codes are joined end to end, then those of the pause word [LONGPAUSE] after
every word, the last included. The result is what the sound card is given: 8-bit
unsigned mono, written at the rate the program plays an 11025 Hz file (12658/s).
"""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
PLAY_RATE = 12658


def read_word_list(path):
    """{word: codes}, first entry of a word wins; the list ends at END OF LIST."""
    with open(path, 'rb') as f:
        text = f.read().decode('latin1')
    words = {}
    for line in text.split('\r\n'):
        if not line:
            continue
        word, _, codes = line.partition(',')
        word = word.strip().upper()[:20].rstrip()
        if word == 'END OF LIST':
            break
        words.setdefault(word, codes.strip()[:20].rstrip())
    return words


def sound_data(bank, code):
    name = code + '.wav' if 'a' <= code <= 'z' else 'c' + code + '.wav'
    with open(os.path.join(bank, name), 'rb') as f:
        data = f.read()
    length = struct.unpack('<I', data[40:44])[0]
    return data[44:44 + length]


def speak(sentence, words, bank):
    out = bytearray()

    def say(word):
        codes = words.get(word)
        if codes is None:
            raise SystemExit(f'{word} is not in the word list')
        for code in codes.split(' ')[0]:
            out.extend(sound_data(bank, code))

    for word in sentence.upper().split():
        say(word)
        say('[LONGPAUSE]')
    return bytes(out)


def wave_file(data, rate):
    return (b'RIFF' + struct.pack('<I', 36 + len(data)) + b'WAVE' +
            b'fmt ' + struct.pack('<IHHIIHH', 16, 1, 1, rate, rate, 1, 8) +
            b'data' + struct.pack('<I', len(data)) + data)


def main():
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    sentences, outdir = sys.argv[1], sys.argv[2]
    bank = sys.argv[3] if len(sys.argv) > 3 else os.path.join(HERE, '..', 'data', 'compiler')
    words = read_word_list(os.path.join(bank, 'Words.dat'))
    os.makedirs(outdir, exist_ok=True)
    with open(sentences, encoding='latin1') as f:
        lines = [l.rstrip('\r\n') for l in f if l.strip()]
    for n, sentence in enumerate(lines, 1):
        with open(os.path.join(outdir, f'{n:02d}.wav'), 'wb') as f:
            f.write(wave_file(speak(sentence, words, bank), PLAY_RATE))


if __name__ == '__main__':
    main()
