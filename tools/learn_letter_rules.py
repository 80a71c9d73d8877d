#!/usr/bin/python3
"""Learns how to spell a word the word list does not hold, from the list itself.

Usage: tools/learn_letter_rules.py [--validation] [WORDS.DAT [MODEL [REPORT]]]
(defaults: data/compiler/Words.dat, data/letter_rules.txt, data/letter_rules_report.txt)

Every entry whose word is made of A-Z, apostrophes and hyphens is used; every twentieth of
them (the 20th, 40th, ...) is held out and never trained on, and the report gives how the
model spells those. With --validation the model is learnt without every nineteenth of the
other words too, and the report gives how it spells those instead (for tuning; nothing
is written but the report, to standard output).

Each letter of a word is first aligned with the sound codes it gives (none, one or two;
hard EM over how often a letter gives a group of codes): a letter with its codes is a
unit, a word a sequence of units. A joint n-gram model of units (interpolated Kneser-Ney,
turned into back-off form) gives each unit's cost after the ones before it; n-grams that
change the costs little, by how often they were seen times how much they change them,
are pruned from order 3 up, the back-off costs made again after each order. A word is
spelt by a beam search over its letters' units, the cheapest sequence with the word's
end winning; costs are whole numbers, so the program's search ties exactly as this one.

The model file is a C++ string literal between the lines R"rules( and )rules", made of:
"ORDER MISSING_COST NODES PARENTS" (PARENTS: the nodes above the deepest level); the
units from 2 on (0 and 1 are the word's start and end), each its letter and codes,
separated by blanks; then a trie of unit sequences, node 0 the empty sequence and the
others in order of their length, then of the sequences: for each node but those of the
deepest level, in that order, one line of its back-off cost and its children, each the
difference of its unit from the one before (or from 0) and its cost. Values are digits
of base 92 from '#' on; a unit's difference of 80 or more takes two (80 + value / 92,
value % 92). The same input gives the same bytes.
"""
import collections
import math
import sys

HELD_OUT_EVERY = 20
VALIDATION_EVERY = 19
ALIGN_ROUNDS = 4
MAX_CODES_PER_LETTER = 2
SPELLABLE = set("ABCDEFGHIJKLMNOPQRSTUVWXYZ'-")
ORDER = 5
DISCOUNT = 0.8
PRUNE_BELOW = 1.0      # an n-gram's count times its log-probability gain over backing off
SCALE = 4.0            # costs are -ln(probability) * SCALE, rounded
BEAM = 10
WORD_START, WORD_END = 0, 1
ZERO_DIGIT = ord('#')
DIGITS = 92
ONE_DIGIT_VALUES = 80
MISSING_COST = DIGITS - 1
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


def unit_names(aligned):
    return sorted({letter + group for word, groups in aligned
                   for letter, group in zip(word, groups)})


def sequences(aligned, unit_of):
    return [[unit_of[letter + group] for letter, group in zip(word, groups)]
            for word, groups in aligned]


def count(seqs):
    """raw[k][n-gram]: how often each n-gram of k units was seen."""
    raw = [None] + [collections.Counter() for _ in range(ORDER)]
    for seq in seqs:
        padded = [WORD_START] * (ORDER - 1) + seq + [WORD_END]
        for i in range(ORDER - 1, len(padded)):
            for k in range(1, ORDER + 1):
                raw[k][tuple(padded[i - k + 1:i + 1])] += 1
    return raw


def kneser_ney(raw, units):
    """The interpolated probability of every n-gram seen, and the weight of the lower
    order in every history seen: the highest order on counts, the others on how many
    units were seen before them."""
    uses = [None] * ORDER + [raw[ORDER]]
    for k in range(ORDER - 1, 0, -1):
        uses[k] = collections.Counter(ngram[1:] for ngram in raw[k + 1])
    prob, lower_weight = {}, {}
    for k in range(1, ORDER + 1):
        totals, kinds = collections.Counter(), collections.Counter()
        for ngram, n in uses[k].items():
            totals[ngram[:-1]] += n
            kinds[ngram[:-1]] += 1
        for ngram, n in uses[k].items():
            history = ngram[:-1]
            lower = prob[ngram[1:]] if k > 1 else 1.0 / units
            prob[ngram] = ((n - DISCOUNT) + DISCOUNT * kinds[history] * lower) / totals[history]
        for history, total in totals.items():
            lower_weight[history] = DISCOUNT * kinds[history] / total
    return prob, lower_weight


def backed_off(ngram, prob, back_off, units):
    factor = 1.0
    while ngram not in prob:
        if len(ngram) == 1:
            return factor / units
        factor *= back_off.get(ngram[:-1], 1.0)
        ngram = ngram[1:]
    return factor * prob[ngram]


def prune(raw, prob, back_off, units):
    """Drops the n-grams of order 3 and up whose count times log-probability gain over
    backing off is under PRUNE_BELOW, from the highest order down (an n-gram another
    one continues stays), and makes the back-off weights of each order again."""
    for k in range(ORDER, 2, -1):
        continued = {ngram[:-1] for ngram in prob if len(ngram) == k + 1}
        for ngram in [ngram for ngram in prob if len(ngram) == k and ngram not in continued]:
            lower = back_off.get(ngram[:-1], 1.0) * backed_off(ngram[1:], prob, back_off, units)
            if raw[k][ngram] * (math.log(prob[ngram]) - math.log(lower)) < PRUNE_BELOW:
                del prob[ngram]
        kept, lower = collections.defaultdict(float), collections.defaultdict(float)
        for ngram, p in prob.items():
            if len(ngram) == k:
                kept[ngram[:-1]] += p
                lower[ngram[:-1]] += backed_off(ngram[1:], prob, back_off, units)
        for history in [h for h in back_off if len(h) == k - 1]:
            if history in kept:
                back_off[history] = (1.0 - kept[history]) / (1.0 - lower[history])
            else:
                del back_off[history]


def quantize(p):
    return min(MISSING_COST, max(0, round(-math.log(p) * SCALE)))


class Model:
    def __init__(self, names, cost, back_off_cost):
        self.names = names          # of units 2, 3, ...
        self.cost = cost            # n-gram: cost of its last unit after the others
        self.back_off_cost = back_off_cost
        self.units_of = collections.defaultdict(list)
        for unit, name in enumerate(names, 2):
            self.units_of[name[0]].append((unit, name[1:]))

    def unit_cost(self, history, unit):
        ngram, total = history + (unit,), 0
        while ngram not in self.cost:
            if len(ngram) == 1:
                return total + MISSING_COST
            total += self.back_off_cost.get(ngram[:-1], 0)
            ngram = ngram[1:]
        return total + self.cost[ngram]

    def spell(self, word):
        beam = [(0, '', (WORD_START,) * (ORDER - 1))]
        for letter in word:
            if letter not in self.units_of:
                continue
            best = {}
            for cost, codes, history in beam:
                for unit, unit_codes in self.units_of[letter]:
                    after = (cost + self.unit_cost(history, unit), codes + unit_codes,
                             history[1:] + (unit,))
                    if after[2] not in best or after[:2] < best[after[2]][:2]:
                        best[after[2]] = after
            beam = sorted(best.values())[:BEAM]
        return min((cost + self.unit_cost(history, WORD_END), codes)
                   for cost, codes, history in beam)[1]


def learn(aligned):
    names = unit_names(aligned)
    unit_of = {name: unit for unit, name in enumerate(names, 2)}
    units = len(names) + 1
    raw = count(sequences(aligned, unit_of))
    prob, back_off = kneser_ney(raw, units)
    prune(raw, prob, back_off, units)
    return Model(names, {ngram: quantize(p) for ngram, p in prob.items()},
                 {history: quantize(w) for history, w in back_off.items()})


def digit(value):
    return chr(ZERO_DIGIT + value)


def unit_step(value):
    if value < ONE_DIGIT_VALUES:
        return digit(value)
    return digit(ONE_DIGIT_VALUES + value // DIGITS) + digit(value % DIGITS)


def model_text(model):
    nodes = set(model.cost)
    for ngram in model.cost:
        nodes.update(ngram[:k] for k in range(1, len(ngram)))
    children = collections.defaultdict(list)
    for node in nodes:
        children[node[:-1]].append(node)
    parents = [()] + sorted(node for node in nodes if len(node) < ORDER)
    parents.sort(key=len)
    lines = ['%d %d %d %d' % (ORDER, MISSING_COST, len(nodes) + 1, len(parents)),
             ' '.join(model.names)]
    for node in parents:
        line, before = [digit(model.back_off_cost.get(node, 0))], 0
        for child in sorted(children[node]):
            line.append(unit_step(child[-1] - before) + digit(model.cost.get(child, 0)))
            before = child[-1]
        lines.append(''.join(line))
    return 'R"rules(\n' + '\n'.join(lines) + '\n)rules"\n', len(nodes)


def distance(a, b):
    row = list(range(len(b) + 1))
    for i in range(1, len(a) + 1):
        diagonal, row[0] = row[0], i
        for j in range(1, len(b) + 1):
            diagonal, row[j] = row[j], min(row[j] + 1, row[j - 1] + 1,
                                           diagonal + (a[i - 1] != b[j - 1]))
    return row[len(b)]


def validation_split(trained):
    kept, validation = [], []
    for number, entry in enumerate(trained, 1):
        (validation if number % VALIDATION_EVERY == 0 else kept).append(entry)
    return kept, validation


def report(model, ngrams, tested, trained, name='held-out'):
    spelt = [(model.spell(w), c) for w, c in tested]
    exact = sum(s == c for s, c in spelt)
    wrong = sum(distance(c, s) for s, c in spelt)
    codes = sum(len(c) for _, c in tested)
    return ('letter-to-sound n-grams: %d\n'
            'trained on words: %d\n'
            '%s words: %d\n'
            '%s words spelt exactly: %d (%.1f %%)\n'
            '%s sound codes: %d\n'
            '%s sound codes wrong: %d (%.1f %%)\n'
            % (ngrams, len(trained), name, len(tested), name, exact,
               100.0 * exact / len(tested), name, codes, name, wrong, 100.0 * wrong / codes))


def main(argv):
    validating = '--validation' in argv[1:]
    paths = [arg for arg in argv[1:] if arg != '--validation']
    words = paths[0] if len(paths) > 0 else 'data/compiler/Words.dat'
    model_path = paths[1] if len(paths) > 1 else 'data/letter_rules.txt'
    report_path = paths[2] if len(paths) > 2 else 'data/letter_rules_report.txt'
    trained, held = split(read_words(words))
    if validating:
        trained, validation = validation_split(trained)
        model = learn(aligned_words(trained))
        sys.stdout.write(report(model, len(model.cost), validation, trained, 'validation'))
        return
    model = learn(aligned_words(trained))
    text, nodes = model_text(model)
    with open(model_path, 'w', encoding='ascii', newline='\n') as out:
        out.write(text)
    text = report(model, len(model.cost), held, trained)
    with open(report_path, 'w', encoding='ascii', newline='\n') as out:
        out.write(text)
    sys.stdout.write(text)


if __name__ == '__main__':
    main(sys.argv)
