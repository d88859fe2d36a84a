// The location file "locat": places with their coordinates, in three record layouts, read at
// every frame while the location options are ticked, thinned out and filtered before they are
// plotted on the globe.
#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalven {

// Kept by the caller for one refresh (empty at its start, carried across the frames of an
// animation).
struct MemoireLieux {
    std::string PrefixePrecedent;                       // prefix of the last record kept
    double LatLieuPrecedent = 0, LongLieuPrecedent = 0; // C and D of the last short record
};

// A place to plot as a geographic point.
struct LieuALocaliser {
    std::string Nom; // empty: the point is drawn without a label
    double Latitude = 0;
    double LongitudeOuest = 0;         // degrees, west positive
    std::optional<double> RayonMarque; // marker size to set before plotting; unset: unchanged
};

// Places kept from one reading; the records after them are not read.
inline constexpr std::size_t NombreLieuxMax = 100000;

// Reads the records (four fields A, B, C, D each) up to the end of the stream, or up to a record
// that lacks fields there; the places read until then are kept. The layout of a record follows
// the length of A in characters: 3 or fewer, 7 or more, or 4 to 6. Without `tout` ("Tout"
// unticked), records repeating the prefix of the one before are thinned out.
std::vector<LieuALocaliser> LireLieux(std::istream& flux, MemoireLieux& memoire, bool tout,
                                      double Grs);

// The same from a file; a missing or unreadable file gives no place, and so does a name that does
// not lead to a regular file (a FIFO, a device, a folder). At most TailleFichierMax bytes are
// read, up to the last line end within them.
std::vector<LieuALocaliser> LireLieux(const std::string& chemin, MemoireLieux& memoire, bool tout,
                                      double Grs);

} // namespace kalven
