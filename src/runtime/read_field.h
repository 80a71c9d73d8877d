#pragma once
// The text-file reader: a file open for reading is a sequence of fields separated by
// commas and line ends; each call takes the next field.
#include <optional>
#include <string>
#include <string_view>

#include "runtime/dos.h"

namespace votri {

// The next field of the file on the channel; DosError 62 when only blanks are left.
std::string ReadField(Dos& dos, int channel);

// The text as a field to write so that ReadField reads it back as it is: bare when it can
// be, else in double quotes. Nothing when it needs the quotes and holds a double quote,
// which no field can.
std::optional<std::string> FieldText(std::string_view text);

}  // namespace votri
