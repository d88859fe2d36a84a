// The world's cities as GeoNames lists them (the "cities15000" file Debian ships with its time
// zone map): one city a line, nineteen tab-separated fields, of which this reader keeps the
// names, the coordinates, the country, the population and the time zone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace kalven {

struct Ville {
    std::string Nom;                     // the name in its own language, UTF-8 as read
    std::string NomAscii;                // the same in plain ASCII
    std::vector<std::string> AutresNoms; // names in other languages, codes, former names
    double Latitude = 0;                 // degrees, north positive
    double Longitude = 0;                // degrees, east positive
    std::string Pays;                    // ISO 3166 two-letter code, empty when the line has none
    std::int64_t Population = 0;
    std::string Zone; // IANA time zone name ("Europe/Paris"); empty when the line's is unusable
};

// Bounds of one reading: cities kept, names kept per city, bytes kept per name.
inline constexpr std::size_t NombreVillesMax = 200000;
inline constexpr std::size_t AutresNomsMax = 1000;
inline constexpr std::size_t LongueurNomMax = 200;

struct ListeVilles {
    std::vector<Ville> Villes;
    std::size_t LignesRejetees = 0; // non-empty lines that were not a usable city
    bool Ouverte = false;           // the file was opened (always true for a stream)
    std::string Raison;             // why nothing could be read, in French; empty otherwise
};

// Reads every line of the stream. A line is kept when it has at least eighteen fields (nineteen
// for a last line without its end, which may have been cut), a name
// and a latitude and longitude that are numbers within range; the rest of a line survives any
// bytes (an unusable zone is left empty, a population that is not a number counts as 0).
ListeVilles LireVilles(std::istream& flux);

// The same from a file: only a regular file is read, without waiting, at most `limite` bytes up
// to the last line end within them. A missing or unreadable file gives no city and its reason.
ListeVilles LireVilles(const std::string& chemin, std::uint64_t limite = 64ull * 1024 * 1024);

} // namespace kalven
