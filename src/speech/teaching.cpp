// Teaching a word that is not in the word list: the user spells it in sound codes, hears
// it, confirms, and the word is appended to the taught-words file and the list reloaded.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/console.h"
#include "runtime/dos.h"
#include "runtime/text_case.h"
#include "sound/wave_player.h"
#include "speech/speech.h"

namespace votri {
namespace {

struct LegendLine {
  std::string_view left;
  std::string_view right;
};

// The 44 sound codes, two to a line; each entry is 21 characters and ends with its code.
constexpr std::array<LegendLine, 22> kLegend{{
    {"A  as in bAnanA:    a", "A  as in mAp:       A"},
    {"A  as in bOther:    1", "Ay as in dAY:       2"},
    {"A  as in bAd:       3", "Aw as in nOW:       4"},
    {"Aw as in sAW:       5", "B  as in BaBy:      b"},
    {"Ch as in CHin:      c", "D  as in unDone:    d"},
    {"E  as in bEt:       e", "Ea as in bEAt:      E"},
    {"F  as in FiFty:     f", "G  as in Go:        g"},
    {"G  as in Gem:       G", "H  as in Hat:       h"},
    {"I  as in tIp:       i", "I  as in bUY:       I"},
    {"Ir as in bIRd:      j", "K  as in CooK:      k"},
    {"L  as in pooL:      l", "M  as in diM:       m"},
    {"N  as in No:        n", "Ng as in siNG:      N"},
    {"O  as in bOne:      o", "Oi as in cOIn:      O"},
    {"O  as in jOb:       6", "Oo as in wOOd:      7"},
    {"P  as in PePPer:    p", "R  as in RaRe:      r"},
    {"S  as in leSS:      s", "Sh as in SHy:       S"},
    {"T  as in aTTack:    t", "Th as in THen:      T"},
    {"Th as in THirteen:  H", "U  as in rUle:      u"},
    {"U  as in hUmdrUm:   U", "U  as in Union:     8"},
    {"U  as in cUrable:   9", "V  as in giVe:      v"},
    {"W  as in We:        w", "W  as in ONe:       W"},
    {"Z  as in raISE:     z", "Pause (about 25ms): 0"},
}};

constexpr std::string_view kNoSuchCode = "There is no sound code ";
constexpr std::string_view kCannotStore =
    "This word cannot be written to the word list file: it holds a double quote.";
// The word list keeps a word's first kFieldWidth characters only; a longer word is saved
// as typed and found by those characters alone.
constexpr std::string_view kKeptInPart = "Only the first 20 characters of this word can be kept: ";
static_assert(kFieldWidth == 20);

// Plain lines read back as one field each unless the text holds a comma or a line end, or
// would begin a quoted field; such a text is written in double quotes. A text that needs
// the quotes but holds a double quote itself cannot be written so that it reads back, and
// would shift every later pair of the file: it is not written at all.
std::optional<std::string> FileLine(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  const bool quoteFirst = first != std::string::npos && text[first] == '"';
  if (!quoteFirst && text.find_first_of(",\r\n") == std::string::npos) return text + "\r\n";
  if (text.find('"') == std::string::npos) return '"' + text + "\"\r\n";
  return std::nullopt;
}

}  // namespace

// An answer N (any case) starts the dialogue over; Y saves the word; every answer but N
// ends with the DONE line, whether or not anything was saved.
void Speech::TeachWord(const std::string& word) {
  console_.SetGraphicsScreen();
  std::string codes;
  std::string answer;
  do {
    ShowTeachingScreen(word);
    codes = AskSoundCodes();
    if (!PlayTypedCodes(codes)) return;
    console_.PrintText("was this correct ''");
    console_.PrintText(word);
    console_.PrintText("''?  (Y/N)");
    answer = UpperCase(console_.AskLine(""));
  } while (answer == "N");
  if (answer == "Y") SaveTaughtWord(word, codes);
  console_.PrintLine("ADDING TO FILE DONE!");
}

// The legend's left entries stand at column 0 and the right ones at column 42.
void Speech::ShowTeachingScreen(const std::string& word) {
  console_.ClearScreen();
  console_.PrintLine("*** UNKNOWN WORD ***");
  console_.PrintText("Input a list of sound codes for the word ''");
  console_.PrintText(UpperCase(word));
  console_.PrintLine("''.");
  console_.PrintLine("The sound codes are:");
  for (const LegendLine& line : kLegend) {
    console_.PrintZoned(line.left);
    console_.PrintZoned("");
    console_.PrintLine(line.right);
  }
}

// Asks until every code before the first blank, the ones that are played, has its sound
// file: a typing slip is said so and asked again, rather than end the program.
std::string Speech::AskSoundCodes() {
  for (;;) {
    std::string codes = console_.AskLinePlain("Sound codes? ");
    const std::string played = codes.substr(0, codes.find(' '));
    const auto missing = std::find_if_not(played.begin(), played.end(), [this](char c) { return HasSoundFile(c); });
    if (missing == played.end()) return codes;
    console_.PrintLine(std::string(kNoSuchCode) + *missing);
  }
}

// Looked for without creating it, as playing it would.
bool Speech::HasSoundFile(char code) {
  const int channel = dos_.FreeFile();
  try {
    dos_.Open(channel, SoundFileName(code), FileMode::kInput);
  } catch (const DosError&) {
    return false;
  }
  dos_.Close(channel);
  return true;
}

// Plays the typed codes in order; false when a blank among them ends the teaching.
bool Speech::PlayTypedCodes(std::string_view codes) {
  for (char code : codes) {
    if (code == ' ') return false;
    player_.PlayWave(SoundFileName(code));
  }
  return true;
}

void Speech::SaveTaughtWord(const std::string& word, const std::string& codes) {
  console_.PrintLine("Teaching the program a new word...");
  const auto wordLine = FileLine(word);
  const auto codesLine = FileLine(codes);
  if (!wordLine || !codesLine) {
    console_.PrintLine(kCannotStore);
    return;
  }
  if (word.size() > kFieldWidth)
    console_.PrintLine(std::string(kKeptInPart) + UpperCase(word.substr(0, kFieldWidth)));
  const int channel = dos_.FreeFile();
  dos_.Open(channel, std::string(kTaughtWordsPath), FileMode::kAppend);
  dos_.Write(channel, *wordLine + *codesLine);  // one append: the pair goes in whole or not at all
  dos_.CloseAll();
  console_.PauseSeconds(1);
  console_.PrintLine("Re-loading word list...");
  LoadWordList(std::string(kTaughtWordsPath));
}

}  // namespace votri
