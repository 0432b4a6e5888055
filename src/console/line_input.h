// Keyboard line input: the user types one value after a "? " and ends it with Enter.
//
// There are no error messages here. After every typed character the whole text is checked
// against the rules of the target (a single-precision number or a text); a character that
// would make it unacceptable is refused on the spot, so the screen always shows a valid value
// or a valid beginning of one and Enter always succeeds. A refused character is never shown,
// not even for one frame of the window's redraw.
#pragma once

#include <string>
#include <string_view>

#include "console/console.h"

namespace console {

enum class TargetKind { kSingle, kText };

// Prints "? " at the cursor, lets the user type, and returns the value once Enter has ended
// the line. The cursor is visible only while these run. Closing the window ends the program
// (ProgramEnd); they do not return then.
float ReadNumber(Console& console);
std::string ReadText(Console& console);  // code page 437 bytes, blanks kept

// The acceptance check: does the whole input text pass for the target? An empty text passes.
bool AcceptsInput(std::string_view input_text, TargetKind kind);

// The value of an accepted input text. For a number, a beginning stands for its longest
// complete leading part ("-" and "." give 0, "12." gives 12, "1E-" gives 1), read as decimal
// and rounded once to the nearest single; "&H"/"&O" digits are read as an unsigned 64-bit
// integer. For a text, the item without its quotes.
float InputNumberValue(std::string_view accepted_text);
std::string InputTextValue(std::string_view accepted_text);

}  // namespace console
