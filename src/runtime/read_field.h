#pragma once
// The text-file reader: a file open for reading is a sequence of fields separated by
// commas and line ends; each call takes the next field.
#include <string>

#include "runtime/dos.h"

namespace votri {

// The next field of the file on the channel; DosError 62 when only blanks are left.
std::string ReadField(Dos& dos, int channel);

}  // namespace votri
