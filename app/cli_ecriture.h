// The standard output of kalven-cli. Every command writes its results through here, so that a
// failure of any write (a full disk, a file-size limit, a closed pipe) is known and said once.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kalven {

// Writes every byte to the standard output, through interrupted calls, and, on a pipe or a
// terminal left non-blocking by another program, by waiting until it takes more. After a failure
// nothing more is written. Returns false when the bytes did not all go out; `ecrits`, when
// given, receives how many did.
bool EcrireSortie(std::string_view octets, std::size_t* ecrits = nullptr);

// The reason of the first failed write, in French ("le disque est plein"); nullopt while every
// write went out.
std::optional<std::string> EchecSortie();

// The end of a command: what is left in the C library's buffer goes out, and a failure of the
// standard output that the command did not report itself (it returned 0) is said in one line
// ("kalven-cli ephem : impossible d'écrire la sortie : le disque est plein") and makes the status 1.
// `commande` is empty for kalven-cli's own output.
int TerminerCommande(std::string_view commande, int code);

} // namespace kalven
