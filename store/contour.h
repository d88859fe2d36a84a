// The outline file "USA01": one extra coastline run, one point per line in fixed columns.
#pragma once

#include "store/fichier.h"

#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kalven {

// Points kept from one file; a longer file is treated as one that could not be read whole.
inline constexpr std::size_t NombrePointsContourMax = 100000;

struct ResultatContour {
    std::vector<std::pair<double, double>> Points; // latitude, west longitude, in file order
    // False when the file could not be opened or a record could not be read as numbers: the
    // coastline pass then stops after the points read.
    bool Complet = true;
};

// A record is one whole line (commas and quotes are part of it; a trailing "\r" is not). The
// latitude is the number in its first 4 characters, the west longitude the number in the 5
// characters just before its last character. Blank lines are skipped. A record cannot be read as
// numbers when it is shorter than 6 characters, longer than a line may be, or when one of its two
// columns does not begin with a number (blanks, a sign, then a digit or a point and a digit).
ResultatContour LireContour(std::istream& flux);
// The same from a file. A name that does not lead to a regular file (absent, a FIFO, a device, a
// folder) is a file that cannot be opened. A file longer than TailleFichierMax is read up to the
// bound and is not complete.
ResultatContour LireContour(const std::string& chemin);

// What tells a file rewritten in place with the same size and modification time: its change
// time and its first and last blocks (the whole of a small file).
struct EmpreinteContour {
    static constexpr std::size_t TailleBloc = 4096;
    std::int64_t ChangeSecondes = 0, ChangeNanos = 0;
    std::string Octets;
    bool operator==(const EmpreinteContour&) const = default;
};

// Keeps the points of the last reading with the state of the file they were read from, and reads
// the file again only when its size, modification time, change time or first and last blocks
// have changed (or another file has taken its name): the frames of an animation draw the same
// points as reading it every time, without parsing it again.
class LecteurContour {
  public:
    const ResultatContour& Lire(const std::string& chemin);

  private:
    std::string chemin_;
    std::optional<EtatFichier> etat_;
    std::optional<EmpreinteContour> empreinte_;
    ResultatContour dernier_;
};

// True when the numeric reading of the text finds a number at its start, rather than reading 0
// for want of one.
bool CommenceParUnNombre(std::string_view texte);

} // namespace kalven
