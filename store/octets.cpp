#include "store/octets.h"

#include "store/fichier.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kalven {

OctetsLus LireOctets(const std::string& chemin, std::uint64_t limite) {
    OctetsLus r;
    FichierLu f(chemin, false, limite);
    if (!f.Ouvert()) {
        struct stat s;
        r.Raison = ::stat(chemin.c_str(), &s) != 0 ? RaisonSysteme(errno)
                                                    : std::string(RaisonPasOrdinaire);
        if (r.Raison.empty()) r.Raison = "fichier illisible";
        return r;
    }
    if (f.Etat().Taille > limite) {
        r.Raison = "le fichier dépasse la taille permise";
        return r;
    }
    r.Octets.reserve(static_cast<std::size_t>(f.Etat().Taille));
    std::vector<char> bloc(64 * 1024);
    std::istream& flux = f.Flux();
    while (flux) {
        flux.read(bloc.data(), static_cast<std::streamsize>(bloc.size()));
        r.Octets.append(bloc.data(), static_cast<std::size_t>(flux.gcount()));
    }
    if (f.Erreur()) {
        r.Octets.clear();
        r.Raison = RaisonSysteme(EIO);
    } else if (f.Tronque()) {
        r.Octets.clear();
        r.Raison = "le fichier dépasse la taille permise";
    }
    return r;
}

std::string DossierProgramme() {
    std::vector<char> tampon(4096);
    const ssize_t n = ::readlink("/proc/self/exe", tampon.data(), tampon.size() - 1);
    if (n <= 0) return {};
    std::string chemin(tampon.data(), static_cast<std::size_t>(n));
    const std::size_t barre = chemin.rfind('/');
    if (barre == std::string::npos) return {};
    return chemin.substr(0, barre == 0 ? 1 : barre);
}

} // namespace kalven
