// The situation file "situat2": what the user sees (date, time, zoom, centre of the view), one
// record appended per save, listed back and restored into the controls.
#pragma once

#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalven {

struct Situation {
    double Jour = 0, Mois = 0, Annee = 0, Heure = 0, Minut = 0;
    double Grs = 0;    // zoom
    double Phi = 0;    // latitude of the centre of the view, north positive
    double Lambda = 0; // west longitude of the centre of the view
};

// The eight texts of a record, each through its number format: "00", "00", "0000", "00", "00",
// "00.00", " 00", " 000".
std::vector<std::string> TextesSituation(const Situation& s);

// The record line, without its line end: "05","12","1996","14","30","01.50"," 43"," 002".
std::string LigneSituation(const Situation& s);

// The summary shown in the question box before a save.
std::string ResumeSituation(const Situation& s);

// Appends one record to the file, creating it when absent; the file is never rewritten. The
// record goes out in one write and is flushed to the disk; a write that fails (a full disk, a
// file-size limit) is undone by cutting the file back to its size before the save, so that it is
// byte for byte what it was. A name that does not lead to a regular file (a FIFO, a folder, a
// device) is never written. Saves into one file from several windows or programs follow one
// another under an advisory lock (flock), so that undoing a failed save never cuts off another's
// record. A situation whose year is not four digits (0 to 9999), or whose day, month, hour,
// minute or zoom does not fit its columns, is refused: it would not restore as it was saved.
// Returns nullopt on success, otherwise the reason in French ("ce n'est pas un fichier
// ordinaire", "le disque est plein"...).
inline constexpr const char* RaisonAnneeHorsColonnes =
    "l'année doit s'écrire en quatre chiffres (0 à 9999) pour être relue telle quelle";
inline constexpr const char* RaisonChampHorsColonnes =
    "le jour, le mois, l'heure, la minute ou le zoom ne tient pas dans sa colonne du fichier";
inline constexpr const char* RaisonVerrouille =
    "le fichier est retenu par un autre programme qui l'écrit";
std::optional<std::string> AjouterSituation(const std::string& chemin, const Situation& s);

// Most recent records listed; older ones stay in the file.
inline constexpr std::size_t NombreSituationsMax = 100000;

// One line per record, in file order: the eight texts joined by "/", exactly as they were written
// ("05/12/1996/14/30/01.50/ 43/ 002"). A missing file lists nothing. Records are read one per
// line: a line that does not hold exactly eight quoted texts, or that was cut by an interrupted
// save, is left out, and the lines after it are read normally. A name that does not lead to a
// regular file lists nothing; a file longer than TailleFichierMax is listed from the last records
// that fit in the bound.
std::vector<std::string> ListerSituations(const std::string& chemin);
std::vector<std::string> ListerSituations(std::istream& flux);

// What a list line puts back into the controls.
struct Restauration {
    std::string Texte1, Texte2, Texte3, Texte4, Texte5; // day, month, year, hour, minute
    double Zoom = 0;      // value for the zoom scroll bar (zoom times 10)
    double Longitude = 0; // value for the longitude scroll bar (minus the west longitude)
    double Latitude = 0;  // value for the latitude scroll bar (minus the latitude)
};

// Reads a list line by its character positions: the date and time from fixed columns, the zoom
// from columns 18 to 22, the longitude and the latitude from the end of the line. A short or odd
// line gives what can be read (missing texts empty, missing numbers 0).
Restauration RestaurerSituation(std::string_view ligne);

} // namespace kalven
