/*
 * Builds the expected screen as one string a row, so that a suite can compare the dialogue's
 * output row by row; only the row naming the word depends on the argument.
 */
#pragma once
// The screen of the word-teaching dialogue, for the suites that show it.
#include <string>
#include <vector>

namespace votri::testing {

// The screen the dialogue draws, rows 0 to 24, for the word in upper case: the
// legend's right entries stand at column 42.
inline std::vector<std::string> TeachingScreen(const std::string& upperWord) {
  // The index is the row: 0 to 2 hold the title, the request and the heading, 3 to 24 the legend
  // with two codes each, 44 in all. In both halves the code stands 20 columns after its entry
  // starts, at columns 20 and 62. Case matters in the codes: a is the sound in bAnanA, A the one
  // in mAp. The word goes in as given, so the caller must upper-case it.
  std::vector<std::string> rows = {
      "*** UNKNOWN WORD ***",
      "Input a list of sound codes for the word ''" + upperWord + "''.",
      "The sound codes are:",
      "A  as in bAnanA:    a                     A  as in mAp:       A",
      "A  as in bOther:    1                     Ay as in dAY:       2",
      "A  as in bAd:       3                     Aw as in nOW:       4",
      "Aw as in sAW:       5                     B  as in BaBy:      b",
      "Ch as in CHin:      c                     D  as in unDone:    d",
      "E  as in bEt:       e                     Ea as in bEAt:      E",
      "F  as in FiFty:     f                     G  as in Go:        g",
      "G  as in Gem:       G                     H  as in Hat:       h",
      "I  as in tIp:       i                     I  as in bUY:       I",
      "Ir as in bIRd:      j                     K  as in CooK:      k",
      "L  as in pooL:      l                     M  as in diM:       m",
      "N  as in No:        n                     Ng as in siNG:      N",
      "O  as in bOne:      o                     Oi as in cOIn:      O",
      "O  as in jOb:       6                     Oo as in wOOd:      7",
      "P  as in PePPer:    p                     R  as in RaRe:      r",
      "S  as in leSS:      s                     Sh as in SHy:       S",
      "T  as in aTTack:    t                     Th as in THen:      T",
      "Th as in THirteen:  H                     U  as in rUle:      u",
      "U  as in hUmdrUm:   U                     U  as in Union:     8",
      "U  as in cUrable:   9                     V  as in giVe:      v",
      "W  as in We:        w                     W  as in ONe:       W",
      "Z  as in raISE:     z                     Pause (about 25ms): 0",
  };
  return rows;
}

}  // namespace votri::testing
