// Number formats and the numeric reading of a text, used by every caller of the program.
#pragma once

#include <string>
#include <string_view>

namespace kalven {

// Formats a number with a pattern: '0' a digit always written, '#' a digit written only when
// significant, '.' the decimal point, ',' grouping by thousands, any other character written as
// it stands. The value is rounded to the last digit placeholder; a negative value gets its minus
// sign in front of the whole text, even when it rounds to zero (0 and -0 have no sign). Decimal
// point "." and thousands separator "," always.
std::string FormatNombre(double valeur, std::string_view motif);

// Shortest decimal form of a number, at most 15 significant digits, no leading space.
std::string NombreCourt(double valeur);

// Numeric reading of a text: blanks ignored anywhere, a sign, digits and one point, up to the
// first other character; no exponent; 0 when the text does not begin with a number.
double Val(std::string_view texte);

} // namespace kalven
