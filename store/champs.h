// Sequential fields, the way old BASIC programs wrote their records: fields separated by commas,
// a line end also ends a field, a text may be enclosed in double quotes (then it may hold commas).
// The one reader and writer of the program's text files.
#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace kalven {

// Longest line kept, in bytes; what follows on a longer line is skipped up to its line end, for
// at most SautLigneMax bytes more: a line longer than that ends the reading of the stream.
inline constexpr std::size_t LongueurLigneMax = 64 * 1024;
inline constexpr std::size_t SautLigneMax = 16 * 1024 * 1024;

// One line of a text file, without its line end.
struct LigneLue {
    std::string Texte;       // the line without "\n" and without a "\r" just before it
    bool Tronquee = false;   // the line was longer than LongueurLigneMax and was cut
    bool FinDeLigne = false; // the line ended with "\n" (false for a last line at end of file)
};

// Reads the next line of the stream, whatever bytes it holds; nullopt at end of file. Never keeps
// more than LongueurLigneMax bytes nor skips more than SautLigneMax: a line longer than both is
// returned cut and ends the stream (failbit set). A read error ends the stream (badbit set), it
// never throws.
std::optional<LigneLue> LireLigne(std::istream& flux);

// The fields of one line.
struct LigneChamps {
    std::vector<std::string> Champs;
    // The line arrived whole: not cut at the length bound, no text left open by a missing closing
    // quote, and either its line end was read or its last field is a closed quoted text. A record
    // cut by an interrupted write at the end of a file is not whole.
    bool Entiere = true;
    // Every field of the line was a text enclosed in double quotes, closing quote included.
    bool TousEntreGuillemets = true;
};

// Reader of fields from a stream.
//
// Syntax: blanks (spaces and tabs) before a field are skipped. A field that starts with a double
// quote runs to the next double quote (there is no escape; a missing closing quote runs the text
// to the line end); what stands between the closing quote and the next comma is ignored. Any
// other field runs to the next comma or to the line end, trailing blanks removed. A comma at the
// end of a line is followed by an empty field. Lines holding only blanks hold no field. A UTF-8
// byte order mark at the start of the stream is skipped. Any other byte is text.
class LecteurChamps {
  public:
    explicit LecteurChamps(std::istream& flux);

    // The text of the next field, nullopt at end of file.
    std::optional<std::string> ChampSuivant();

    // True when no field is left.
    bool FinFichier();

    // The fields left on the current line, or those of the next line holding any; nullopt at end
    // of file. Lets a reader take one record per line, so that a damaged line cannot shift the
    // records after it.
    std::optional<LigneChamps> LigneSuivante();

  private:
    bool ChargerLigne();
    std::string LireChamp(bool& guillemetOuvert, bool& guillemetFerme);

    std::istream& flux_;
    bool debutFlux_ = true;
    LigneLue ligne_;
    std::size_t pos_ = 0;
    bool champEnAttente_ = false; // the current line still holds a field (maybe empty)
};

// One record line (without its line end): each text enclosed in double quotes, separated by
// commas, "a","b",... A double quote inside a text becomes an apostrophe and a line end a space,
// so that the record reads back as the same number of fields.
std::string EcrireChamps(const std::vector<std::string>& textes);

} // namespace kalven
