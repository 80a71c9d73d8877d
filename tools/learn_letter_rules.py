#!/usr/bin/python3
"""Learns letter-to-sound rules from the word list, for words the list does not hold.

Usage: tools/learn_letter_rules.py [WORDS.DAT [RULES [REPORT]]]
(defaults: data/compiler/Words.dat, data/letter_rules.txt, data/letter_rules_report.txt)

Every entry whose word is made of A-Z, apostrophes and hyphens is used; every twentieth of
them (the 20th, 40th, ...) is held out and never trained on, and the report gives how the
rules spell those. Each letter of a word is first aligned with the sound codes it gives
(none, one or two; hard EM over how often a letter gives a group of codes). A rule then
says which codes a letter gives between a few letters on its left and on its right, after
the codes given to the one or two letters before it; a word is spelt letter by letter from
the first, each letter's codes from the rule with the most context that matches, the
contexts growing one letter at a time, right, left, right, ... up to four on each side
('#' stands beyond the word's ends, and for the codes before its first letter). A rule is
kept only when it gives other codes than the rule it refines.

The rules file is sorted bytewise so that a rule can be looked up in place: one rule a
line, "CODES.CODES|LEFT[L]RIGHT CODES" (the codes before as far as the context has them,
"-" for no codes), between the lines R"rules( and )rules", so that a C++ source can include it as
a string literal. The same input gives the same bytes.
"""
import collections
import math
import sys

# The contexts a rule may have, from the least: (letters on the left, on the right, of the
# left ones those whose codes count too).
LEVELS = [(0, 0, 0), (0, 1, 0), (1, 1, 1), (1, 2, 1), (2, 2, 2), (2, 3, 2), (3, 3, 2),
          (3, 4, 2), (4, 4, 2)]
HELD_OUT_EVERY = 20
ALIGN_ROUNDS = 4
MAX_CODES_PER_LETTER = 2
EDGE = '#'
SPELLABLE = set("ABCDEFGHIJKLMNOPQRSTUVWXYZ'-")


def read_words(path):
    text = open(path, 'rb').read().decode('latin-1')
    entries = []
    for line in text.split('\r\n'):
        word, comma, codes = line.partition(',')
        if comma and word and codes and set(word) <= SPELLABLE:
            entries.append((word, codes))
    return entries


def split(entries):
    trained, held = [], []
    for number, entry in enumerate(entries, 1):
        (held if number % HELD_OUT_EVERY == 0 else trained).append(entry)
    return trained, held


def costs(counts):
    table = {}
    for letter in sorted(counts):
        total = sum(counts[letter].values())
        table[letter] = {group: -math.log(n / total)
                         for group, n in sorted(counts[letter].items()) if n / total > 1e-5}
    return table


def first_guess(trained):
    """Every code of a word counted for every letter of it, groups of none and two less."""
    counts = collections.defaultdict(collections.Counter)
    for word, codes in trained:
        for letter in word:
            counts[letter][''] += 0.3
            for j in range(len(codes)):
                counts[letter][codes[j]] += 1.0 / len(codes)
                if j + 1 < len(codes):
                    counts[letter][codes[j:j + 2]] += 0.2 / len(codes)
    return costs(counts)


def align(word, codes, cost):
    """The cheapest groups of codes, one per letter, that make up the codes; None if none do."""
    n, m = len(word), len(codes)
    best = [[math.inf] * (m + 1) for _ in range(n + 1)]
    back = [[0] * (m + 1) for _ in range(n + 1)]
    best[0][0] = 0.0
    for i in range(n):
        letter_cost = cost.get(word[i], {})
        for j in range(m + 1):
            here = best[i][j]
            if here == math.inf:
                continue
            for size in range(min(MAX_CODES_PER_LETTER, m - j) + 1):
                c = letter_cost.get(codes[j:j + size])
                if c is not None and here + c < best[i + 1][j + size]:
                    best[i + 1][j + size] = here + c
                    back[i + 1][j + size] = size
    if best[n][m] == math.inf:
        return None
    groups, j = [], m
    for i in range(n, 0, -1):
        size = back[i][j]
        groups.append(codes[j - size:j])
        j -= size
    return groups[::-1]


def aligned_words(trained):
    cost = first_guess(trained)
    for _ in range(ALIGN_ROUNDS):
        aligned = [(w, align(w, c, cost)) for w, c in trained]
        counts = collections.defaultdict(collections.Counter)
        for word, groups in aligned:
            for letter, group in zip(word, groups or ()):
                counts[letter][group] += 1
        cost = costs(counts)
    return [(w, g) for w, g in aligned if g is not None]


def contexts(word, i, given):
    """The keys of letter i's contexts, from the least: given holds the codes of the
    letters before it (those of the left context's last letters are part of a key)."""
    padded = EDGE * 4 + word + EDGE * 4
    codes = [EDGE] * 4 + list(given)
    at = i + 4
    keys = []
    for left, right, before in LEVELS:
        keys.append(('.'.join(codes[at - before:at]) + '|' if before else '') +
                    padded[at - left:at] + '[' + word[i] + ']' + padded[at + 1:at + 1 + right])
    return keys


def learn(aligned):
    counts = collections.defaultdict(collections.Counter)
    for word, groups in aligned:
        for i, group in enumerate(groups):
            for key in contexts(word, i, groups[:i]):
                counts[key][group] += 1
    # The commonest group, the first in byte order among equals.
    return prune({key: min(c.items(), key=lambda item: (-item[1], item[0]))[0]
                  for key, c in counts.items()})


def split_key(key):
    """(codes before, left letters, letter, right letters) of a key."""
    before, bar, rest = key.rpartition('|')
    left, rest = rest.split('[', 1)
    letter, right = rest.split(']', 1)
    return before.split('.') if bar else [], left, letter, right


def refines(key):
    """The key of the rule this one refines: one letter less of context, or None."""
    before, left, letter, right = split_key(key)
    level = LEVELS.index((len(left), len(right), len(before)))
    if level == 0:
        return None
    l, r, b = LEVELS[level - 1]
    codes = '.'.join(before[len(before) - b:]) + '|' if b else ''
    return codes + left[len(left) - l:] + '[' + letter + ']' + right[:r]


def spell_context(rules, key):
    while key is not None:
        if key in rules:
            return rules[key]
        key = refines(key)
    return ''


def prune(chosen):
    """Drops every rule that gives what the rule it refines would give in its place."""
    kept = {}
    for key in sorted(chosen, key=lambda k: (len(k), k)):
        refined = refines(key)
        if refined is None or spell_context(kept, refined) != chosen[key]:
            kept[key] = chosen[key]
    return kept


def spell(rules, word):
    given = []
    for i in range(len(word)):
        given.append(spell_context(rules, contexts(word, i, given)[-1]))
    return ''.join(given)


def distance(a, b):
    row = list(range(len(b) + 1))
    for i in range(1, len(a) + 1):
        diagonal, row[0] = row[0], i
        for j in range(1, len(b) + 1):
            diagonal, row[j] = row[j], min(row[j] + 1, row[j - 1] + 1,
                                           diagonal + (a[i - 1] != b[j - 1]))
    return row[len(b)]


def report(rules, held, trained):
    exact = sum(spell(rules, w) == c for w, c in held)
    wrong = sum(distance(c, spell(rules, w)) for w, c in held)
    codes = sum(len(c) for _, c in held)
    return ('letter-to-sound rules: %d\n'
            'trained on words: %d\n'
            'held-out words: %d\n'
            'held-out words spelt exactly: %d (%.1f %%)\n'
            'held-out sound codes: %d\n'
            'held-out sound codes wrong: %d (%.1f %%)\n'
            % (len(rules), len(trained), len(held), exact, 100.0 * exact / len(held),
               codes, wrong, 100.0 * wrong / codes))


def main(argv):
    words = argv[1] if len(argv) > 1 else 'data/compiler/Words.dat'
    rules_path = argv[2] if len(argv) > 2 else 'data/letter_rules.txt'
    report_path = argv[3] if len(argv) > 3 else 'data/letter_rules_report.txt'
    trained, held = split(read_words(words))
    rules = learn(aligned_words(trained))
    with open(rules_path, 'w', encoding='ascii', newline='\n') as out:
        out.write('R"rules(\n')
        for key in sorted(rules):
            out.write('%s %s\n' % (key, rules[key] or '-'))
        out.write(')rules"\n')
    text = report(rules, held, trained)
    with open(report_path, 'w', encoding='ascii', newline='\n') as out:
        out.write(text)
    sys.stdout.write(text)


if __name__ == '__main__':
    main(sys.argv)
