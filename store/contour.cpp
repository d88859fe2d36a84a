#include "store/contour.h"

#include "astro/format.h"
#include "store/champs.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kalven {

namespace {

bool EstBlanc(char c) {
    return c == ' ' || c == '\t';
}
bool EstChiffre(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

bool CommenceParUnNombre(std::string_view texte) {
    std::size_t i = 0;
    auto passerBlancs = [&] {
        while (i < texte.size() && EstBlanc(texte[i]))
            ++i;
    };
    passerBlancs();
    if (i < texte.size() && (texte[i] == '-' || texte[i] == '+')) {
        ++i;
        passerBlancs();
    }
    if (i < texte.size() && texte[i] == '.') {
        ++i;
        passerBlancs();
    }
    return i < texte.size() && EstChiffre(texte[i]);
}

ResultatContour LireContour(std::istream& flux) {
    ResultatContour resultat;
    bool premiere = true;
    while (std::optional<LigneLue> ligne = LireLigne(flux)) {
        std::string_view texte = ligne->Texte;
        if (premiere && texte.starts_with("\xEF\xBB\xBF")) texte.remove_prefix(3);
        premiere = false;
        if (texte.find_first_not_of(" \t") == std::string_view::npos && !ligne->Tronquee) continue;
        if (ligne->Tronquee || texte.size() < 6 ||
            resultat.Points.size() >= NombrePointsContourMax) {
            resultat.Complet = false;
            return resultat;
        }
        std::string_view latitude = texte.substr(0, 4);
        std::string_view longitude = texte.substr(texte.size() - 6, 5);
        if (!CommenceParUnNombre(latitude) || !CommenceParUnNombre(longitude)) {
            resultat.Complet = false;
            return resultat;
        }
        resultat.Points.emplace_back(Val(latitude), Val(longitude));
    }
    if (flux.bad()) resultat.Complet = false;
    return resultat;
}

namespace {

ResultatContour LireFichier(FichierLu& fichier) {
    if (!fichier.Ouvert()) return {{}, false};
    ResultatContour r = LireContour(fichier.Flux());
    if (fichier.Tronque() || fichier.Erreur()) r.Complet = false;
    return r;
}

} // namespace

ResultatContour LireContour(const std::string& chemin) {
    FichierLu fichier(chemin);
    return LireFichier(fichier);
}

namespace {

std::optional<EmpreinteContour> EmpreinteFichier(const std::string& chemin) {
    const int fd = ::open(chemin.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    std::optional<EmpreinteContour> e;
    struct stat s;
    if (::fstat(fd, &s) == 0 && S_ISREG(s.st_mode)) {
        e.emplace();
        e->ChangeSecondes = static_cast<std::int64_t>(s.st_ctim.tv_sec);
        e->ChangeNanos = static_cast<std::int64_t>(s.st_ctim.tv_nsec);
        const off_t taille = s.st_size;
        const off_t bloc = static_cast<off_t>(EmpreinteContour::TailleBloc);
        const auto lire = [&](off_t depuis, off_t longueur) {
            const std::size_t avant = e->Octets.size();
            e->Octets.resize(avant + static_cast<std::size_t>(longueur));
            const ssize_t lu = ::pread(fd, e->Octets.data() + avant,
                                       static_cast<std::size_t>(longueur), depuis);
            e->Octets.resize(avant + static_cast<std::size_t>(std::max<ssize_t>(lu, 0)));
        };
        if (taille <= 2 * bloc) {
            lire(0, taille);
        } else {
            lire(0, bloc);
            lire(taille - bloc, bloc);
        }
    }
    ::close(fd);
    return e;
}

} // namespace

const ResultatContour& LecteurContour::Lire(const std::string& chemin) {
    const std::optional<EtatFichier> etat = EtatFichierOrdinaire(chemin);
    if (etat && etat_ && etat == etat_ && chemin == chemin_) {
        // Same size and modification time: the file may still have been rewritten in place
        // within one tick of the clock that stamps it. Its change time and its first and last
        // blocks tell.
        const std::optional<EmpreinteContour> empreinte = EmpreinteFichier(chemin);
        if (empreinte && empreinte == empreinte_) return dernier_;
    }
    // Taken before the reading: a change while it is read shows at the next call.
    empreinte_ = EmpreinteFichier(chemin);
    FichierLu fichier(chemin);
    dernier_ = LireFichier(fichier);
    chemin_ = chemin;
    // The state of the file as it was opened: a change while it was read shows at the next call.
    etat_.reset();
    if (fichier.Ouvert() && !fichier.Erreur()) etat_ = fichier.Etat();
    return dernier_;
}

} // namespace kalven
