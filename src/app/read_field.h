#pragma once
// Splits a text file into fields: the reader that the table file and the word list share.
#include <string>

namespace votri {

class Dos;

// The next field of the text file open for reading on channel. Error 62 when no
// character but blanks is left.
std::string ReadField(Dos& dos, int channel);

}  // namespace votri
