#include "store/lieux.h"

#include "astro/format.h"
#include "astro/textes.h"
#include "store/champs.h"
#include "store/fichier.h"

#include <array>

namespace kalven {

namespace {

// A text without its first `debut` and its last `fin` characters.
std::string SansBords(std::string_view s, std::size_t debut, std::size_t fin) {
    std::size_t longueur = LongueurCaracteres(s);
    if (longueur <= debut + fin) return {};
    return std::string(
        GaucheCaracteres(DroiteCaracteres(s, longueur - debut), longueur - debut - fin));
}

// Layout 1: a short A, the name in B, the coordinates of the record before.
std::optional<LieuALocaliser> LieuCourt(const std::array<std::string, 4>& f, MemoireLieux& m,
                                        bool tout) {
    LieuALocaliser lieu;
    lieu.Latitude = m.LatLieuPrecedent;
    lieu.LongitudeOuest = m.LongLieuPrecedent;
    m.LatLieuPrecedent = Val(f[2]);
    m.LongLieuPrecedent = Val(f[3]);
    lieu.Nom = f[1].starts_with("USA") ? SansBords(f[1], 4, 2) : f[1];
    std::string prefixe(GaucheCaracteres(lieu.Nom, 3));
    if (prefixe == m.PrefixePrecedent && !tout) return std::nullopt;
    m.PrefixePrecedent = std::move(prefixe);
    return lieu;
}

// Layout 2: a long A is the name, then latitude and west longitude.
LieuALocaliser LieuNomme(const std::array<std::string, 4>& f, MemoireLieux& m, bool tout) {
    LieuALocaliser lieu;
    lieu.Nom = f[0];
    lieu.Latitude = Val(f[1]);
    lieu.LongitudeOuest = Val(f[2]);
    std::string prefixe(GaucheCaracteres(f[0], 3));
    if (prefixe == m.PrefixePrecedent && !tout) lieu.Nom.clear();
    m.PrefixePrecedent = std::move(prefixe);
    return lieu;
}

// Layout 3: latitude and longitude first, the name at the end of D.
std::optional<LieuALocaliser> LieuCoordonnees(const std::array<std::string, 4>& f, MemoireLieux& m,
                                              bool tout, double Grs) {
    const std::string& d = f[3];
    std::string prefixe(GaucheCaracteres(d, 5));
    if (!tout && prefixe == m.PrefixePrecedent && Grs < 3) return std::nullopt;
    m.PrefixePrecedent = std::move(prefixe);
    LieuALocaliser lieu;
    lieu.Latitude = Val(f[0]);
    lieu.LongitudeOuest = Val(f[1]);
    // Towns whose names end so (Nice, Grenoble) come with their eastern longitude unsigned; the
    // record at latitude 45.43 already has it right.
    if ((d.ends_with("ice") || d.ends_with("ble")) && lieu.Latitude != 45.43)
        lieu.LongitudeOuest = -lieu.LongitudeOuest;
    lieu.RayonMarque = 0.6;
    std::size_t deuxPoints = d.rfind(':');
    lieu.Nom = deuxPoints == std::string::npos ? std::string(DroiteCaracteres(d, 10))
                                               : d.substr(deuxPoints + 1);
    return lieu;
}

// Known faults of the file's records, then the names that are not names.
bool Corriger(LieuALocaliser& lieu) {
    if (lieu.Latitude == 35.08 || lieu.Latitude == 42.67) return false;
    if (lieu.Latitude == 23.12) lieu.LongitudeOuest = -lieu.LongitudeOuest;
    if (lieu.Nom == "North Pole") lieu.Latitude = 90;
    if (Val(lieu.Nom) != 0) return false;
    if (lieu.Nom == "-,2") return false;
    return true;
}

} // namespace

std::vector<LieuALocaliser> LireLieux(std::istream& flux, MemoireLieux& memoire, bool tout,
                                      double Grs) {
    std::vector<LieuALocaliser> lieux;
    LecteurChamps lecteur(flux);
    while (lieux.size() < NombreLieuxMax) {
        std::array<std::string, 4> f;
        bool complet = true;
        for (std::string& champ : f) {
            std::optional<std::string> lu = lecteur.ChampSuivant();
            if (!lu) {
                complet = false;
                break;
            }
            champ = std::move(*lu);
        }
        if (!complet) break;

        std::size_t longueur = LongueurCaracteres(f[0]);
        std::optional<LieuALocaliser> lieu;
        if (longueur <= 3)
            lieu = LieuCourt(f, memoire, tout);
        else if (longueur >= 7)
            lieu = LieuNomme(f, memoire, tout);
        else
            lieu = LieuCoordonnees(f, memoire, tout, Grs);
        if (lieu && Corriger(*lieu)) lieux.push_back(std::move(*lieu));
    }
    return lieux;
}

std::vector<LieuALocaliser> LireLieux(const std::string& chemin, MemoireLieux& memoire, bool tout,
                                      double Grs) {
    FichierLu fichier(chemin);
    if (!fichier.Ouvert()) return {};
    return LireLieux(fichier.Flux(), memoire, tout, Grs);
}

} // namespace kalven
