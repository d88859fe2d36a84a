#include "store/traits.h"

#include "store/octets.h"

#include <optional>

namespace kalven {

namespace {

constexpr std::string_view Signature = "KVTRAIT1";

class Lecteur {
  public:
    explicit Lecteur(std::string_view octets) : octets_(octets) {}
    bool Fin() const { return pos_ >= octets_.size(); }
    std::optional<std::uint8_t> Octet() {
        if (Fin()) return std::nullopt;
        return static_cast<std::uint8_t>(octets_[pos_++]);
    }
    // At most 5 bytes: 35 bits, more than any count or difference the file may hold.
    std::optional<std::uint64_t> Nombre() {
        std::uint64_t n = 0;
        for (int decalage = 0; decalage < 35; decalage += 7) {
            const std::optional<std::uint8_t> o = Octet();
            if (!o) return std::nullopt;
            n |= static_cast<std::uint64_t>(*o & 0x7F) << decalage;
            if (!(*o & 0x80)) return n;
        }
        return std::nullopt;
    }
    std::optional<std::int64_t> Difference() {
        const std::optional<std::uint64_t> n = Nombre();
        if (!n) return std::nullopt;
        return (*n & 1) ? -static_cast<std::int64_t>(*n >> 1) - 1
                        : static_cast<std::int64_t>(*n >> 1);
    }

  private:
    std::string_view octets_;
    std::size_t pos_ = 0;
};

} // namespace

Traits LireTraits(std::string_view octets) {
    Traits t;
    if (!octets.starts_with(Signature)) {
        t.Raison = "ce n'est pas un fichier de traits";
        return t;
    }
    Lecteur l(octets.substr(Signature.size()));
    while (!l.Fin()) {
        const std::optional<std::uint8_t> genre = l.Octet();
        const std::optional<std::uint64_t> n = l.Nombre();
        if (!genre || *genre > 2 || !n || *n < 2 || *n > PointsLigneTraitMax ||
            t.Latitudes.size() + *n > PointsTraitsMax) {
            t.Raison = "un enregistrement est illisible";
            return t;
        }
        const std::size_t debut = t.Latitudes.size();
        std::int64_t lat = 0, lon = 0;
        bool bon = true;
        for (std::uint64_t i = 0; i < *n && bon; ++i) {
            const std::optional<std::int64_t> dlat = l.Difference(), dlon = l.Difference();
            bon = dlat && dlon;
            if (!bon) break;
            lat += *dlat;
            lon += *dlon;
            bon = lat >= -5400 && lat <= 5400 && lon >= -10800 && lon <= 10800;
            if (!bon) break;
            t.Latitudes.push_back(static_cast<std::int16_t>(lat));
            t.Longitudes.push_back(static_cast<std::int16_t>(lon));
        }
        if (!bon) {
            t.Latitudes.resize(debut);
            t.Longitudes.resize(debut);
            t.Raison = "un enregistrement est illisible";
            return t;
        }
        t.Lignes.push_back({static_cast<GenreTrait>(*genre), static_cast<std::uint32_t>(debut),
                            static_cast<std::uint32_t>(t.Latitudes.size())});
    }
    t.Complet = true;
    return t;
}

Traits LireTraits(const std::string& chemin) {
    OctetsLus lu = LireOctets(chemin, TailleTraitsMax);
    if (!lu.Lu()) {
        Traits t;
        t.Raison = lu.Raison;
        return t;
    }
    return LireTraits(std::string_view(lu.Octets));
}

} // namespace kalven
