// The packed file of detailed lines (coastlines, lakes, country borders): "KVTRAIT1", then per
// line its kind (one byte: 0 coastline, 1 lake, 2 border), its number of points and the points
// as differences of (latitude, longitude) in arc minutes from the previous point, every number
// an unsigned LEB128 and the differences zigzag-coded (scripts/convertir-traits.py writes it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kalven {

enum class GenreTrait : std::uint8_t { Cote = 0, Lac = 1, Frontiere = 2 };

// Bounds of what is kept: a longer file or a line with more points ends the reading there.
inline constexpr std::uint64_t TailleTraitsMax = 16ull * 1024 * 1024;
inline constexpr std::size_t PointsTraitsMax = 2'000'000;
inline constexpr std::size_t PointsLigneTraitMax = 200'000;

struct LigneTrait {
    GenreTrait Genre = GenreTrait::Cote;
    std::uint32_t Debut = 0, Fin = 0; // its points: [Debut, Fin) of the point arrays
};

struct Traits {
    std::vector<LigneTrait> Lignes;
    // Latitude (north positive) and east longitude of each point, in arc minutes, within
    // [-5400, 5400] and [-10800, 10800].
    std::vector<std::int16_t> Latitudes, Longitudes;
    // The whole file was read; false when it stopped at a record it could not read (the lines
    // before it are kept) or could not be read at all (Raison then says why).
    bool Complet = false;
    std::string Raison;
};

// Any bytes: the lines read up to the first record that cannot be (a bad header gives none).
Traits LireTraits(std::string_view octets);
// The same from a file, read whole within TailleTraitsMax.
Traits LireTraits(const std::string& chemin);

} // namespace kalven
