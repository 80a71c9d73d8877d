#pragma once
// The program's voice: speaking phrases word by word through the word list, one sound
// file per sound code, and teaching a word that is not in the list.
#include <string>
#include <string_view>
#include <utility>

#include "speech/speaker.h"
#include "speech/word_list.h"

namespace votri {

class Console;
class Dos;
class WavePlayer;

// Taught words are appended here, and the list is then reloaded from it.
inline constexpr std::string_view kTaughtWordsPath = "c:\\compiler\\SPKFILES\\Words.dat";
// Spoken after every word of a phrase.
inline constexpr std::string_view kPauseWord = "[LONGPAUSE]";

// True when the text equals its upper-case form (a-z changed to A-Z).
bool IsUpper(std::string_view text);
// The sound file of one code: "c" + code + ".wav", or code + ".wav" for a-z.
std::string SoundFileName(char code);

class Speech : public Speaker {
 public:
  Speech(Console& console, Dos& dos, WavePlayer& player);

  // Replaces the word list with the entries of the file (DosError 53, 76, 62, ...).
  void LoadWordList(const std::string& dosPath);
  // Replaces the word list with one loaded elsewhere (votri say loads it while the audio
  // device opens).
  void UseWordList(WordList words) { words_ = std::move(words); }
  // The record number of the word (callers pass it upper-cased), if the list holds it.
  std::optional<int> FindWord(std::string_view word) const { return words_.FindWord(word); }

  // Upper-cases the caller's phrase, then says each word followed by the pause word.
  void Speak(std::string_view phrase) override;
  // Plays the codes of one word, or teaches the word when the list does not hold it.
  void SayWord(std::string_view word);
  // Plays the codes of the word (given upper-cased) when the list holds it; else false.
  bool SayListedWord(std::string_view word);
  // Plays one sound file per code, up to the first blank.
  void PlayCodes(std::string_view codes);
  // The dialogue in which the user spells an unknown word (given in lower case).
  void TeachWord(const std::string& word);

 private:
  void ShowTeachingScreen(const std::string& word);
  std::string AskSoundCodes();
  bool HasSoundFile(char code);
  bool PlayTypedCodes(std::string_view codes);
  void SaveTaughtWord(const std::string& word, const std::string& codes);

  Console& console_;
  Dos& dos_;
  WavePlayer& player_;
  WordList words_;
};

}  // namespace votri
