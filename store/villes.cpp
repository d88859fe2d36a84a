#include "store/villes.h"

#include "store/champs.h"
#include "store/fichier.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace kalven {

namespace {

// The fields of a line, cut at the tabs.
std::vector<std::string_view> Champs(std::string_view ligne) {
    std::vector<std::string_view> champs;
    std::size_t debut = 0;
    while (champs.size() < 32) {
        const std::size_t tab = ligne.find('\t', debut);
        if (tab == std::string_view::npos) {
            champs.push_back(ligne.substr(debut));
            break;
        }
        champs.push_back(ligne.substr(debut, tab - debut));
        debut = tab + 1;
    }
    return champs;
}

// A decimal number filling the whole field, within `limite` of zero.
bool Nombre(std::string_view s, double limite, double& valeur) {
    if (s.empty() || s.size() > 40) return false;
    double v = 0;
    const auto [fin, erreur] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (erreur != std::errc() || fin != s.data() + s.size() || !std::isfinite(v) ||
        std::fabs(v) > limite)
        return false;
    valeur = v;
    return true;
}

std::string Borne(std::string_view s) {
    return std::string(s.substr(0, LongueurNomMax));
}

// A zone name as the time zone database spells them: letters, digits and "/_+-", at most 64.
bool ZoneLisible(std::string_view s) {
    if (s.empty() || s.size() > 64) return false;
    for (char c : s) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                        (c >= '0' && c <= '9') || c == '/' || c == '_' || c == '+' || c == '-';
        if (!ok) return false;
    }
    return s.front() != '/' && s.find("..") == std::string_view::npos;
}

bool PaysLisible(std::string_view s) {
    return s.size() == 2 && s[0] >= 'A' && s[0] <= 'Z' && s[1] >= 'A' && s[1] <= 'Z';
}

std::optional<Ville> LireVille(std::string_view ligne, std::size_t champsMin) {
    const std::vector<std::string_view> f = Champs(ligne);
    if (f.size() < champsMin) return std::nullopt;
    Ville v;
    v.Nom = Borne(f[1]);
    v.NomAscii = Borne(f[2]);
    if (v.Nom.empty() && v.NomAscii.empty()) return std::nullopt;
    if (v.Nom.empty()) v.Nom = v.NomAscii;
    if (!Nombre(f[4], 90, v.Latitude) || !Nombre(f[5], 180, v.Longitude)) return std::nullopt;
    std::string_view autres = f[3];
    while (!autres.empty() && v.AutresNoms.size() < AutresNomsMax) {
        const std::size_t virgule = autres.find(',');
        const std::string_view nom = autres.substr(0, virgule);
        if (!nom.empty()) v.AutresNoms.push_back(Borne(nom));
        if (virgule == std::string_view::npos) break;
        autres.remove_prefix(virgule + 1);
    }
    if (PaysLisible(f[8])) v.Pays = std::string(f[8]);
    double population = 0;
    if (Nombre(f[14], 1e10, population) && population > 0)
        v.Population = static_cast<std::int64_t>(population);
    if (ZoneLisible(f[17])) v.Zone = std::string(f[17]);
    return v;
}

} // namespace

ListeVilles LireVilles(std::istream& flux) {
    ListeVilles liste;
    liste.Ouverte = true;
    while (liste.Villes.size() < NombreVillesMax) {
        const std::optional<LigneLue> ligne = LireLigne(flux);
        if (!ligne) break;
        if (ligne->Texte.empty()) continue;
        // A line cut short is not trusted: one too long, or a last line without its end whose
        // zone may have lost its tail (the nineteenth field, the date of the record, comes after).
        std::optional<Ville> ville;
        if (!ligne->Tronquee) ville = LireVille(ligne->Texte, ligne->FinDeLigne ? 18 : 19);
        if (ville)
            liste.Villes.push_back(std::move(*ville));
        else
            ++liste.LignesRejetees;
    }
    return liste;
}

ListeVilles LireVilles(const std::string& chemin, std::uint64_t limite) {
    FichierLu fichier(chemin, false, limite);
    if (!fichier.Ouvert()) {
        ListeVilles liste;
        struct stat s;
        if (::stat(chemin.c_str(), &s) != 0) {
            liste.Raison = RaisonSysteme(errno);
        } else if (!S_ISREG(s.st_mode)) {
            liste.Raison = RaisonPasOrdinaire;
        } else {
            const int fd = ::open(chemin.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
            liste.Raison = RaisonSysteme(fd < 0 ? errno : EIO);
            if (fd >= 0) ::close(fd);
        }
        return liste;
    }
    ListeVilles liste = LireVilles(fichier.Flux());
    if (fichier.Erreur() && liste.Villes.empty()) liste.Raison = RaisonSysteme(EIO);
    return liste;
}

} // namespace kalven
