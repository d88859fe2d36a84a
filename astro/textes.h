// Pieces of a text, by position. The "Octets" helpers count bytes: for records written in fixed
// columns of single-byte characters. The "Caracteres" helpers count characters of UTF-8 text
// (every byte but the continuation bytes 10xxxxxx starts one): for names and lines that may hold
// accented letters or the degree sign. Positions beyond the text are clamped to it.
#pragma once

#include <cstddef>
#include <string_view>

namespace kalven {

// Bytes debut to debut + longueur - 1, counted from 1; empty when debut is 0 or past the end.
std::string_view MilieuOctets(std::string_view texte, std::size_t debut, std::size_t longueur);

// The last n bytes (the whole text when it is shorter).
std::string_view DroiteOctets(std::string_view texte, std::size_t n);

// Length in characters.
std::size_t LongueurCaracteres(std::string_view texte);

// The first n characters, and the last n characters (the whole text when it is shorter).
std::string_view GaucheCaracteres(std::string_view texte, std::size_t n);
std::string_view DroiteCaracteres(std::string_view texte, std::size_t n);

} // namespace kalven
