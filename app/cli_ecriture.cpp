#include "app/cli_ecriture.h"

#include "store/fichier.h"

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace kalven {

namespace {

// The errno of the first failed write; 0 while all went out. The commands write from one thread.
int erreurSortie = 0;

} // namespace

bool EcrireSortie(std::string_view octets, std::size_t* ecrits) {
    if (ecrits) *ecrits = 0;
    if (erreurSortie != 0) return false;
    // Whatever went through the C library before goes out first, in order.
    if (std::fflush(stdout) != 0) {
        erreurSortie = errno != 0 ? errno : EIO;
        return false;
    }
    erreurSortie = EcrireTout(STDOUT_FILENO, octets, ecrits);
    return erreurSortie == 0;
}

std::optional<std::string> EchecSortie() {
    if (erreurSortie == 0) return std::nullopt;
    return RaisonSysteme(erreurSortie);
}

int TerminerCommande(std::string_view commande, int code) {
    errno = 0;
    if (erreurSortie == 0 && (std::fflush(stdout) != 0 || std::ferror(stdout)))
        erreurSortie = errno != 0 ? errno : EIO;
    if (erreurSortie == 0 || code != 0) return code;
    const std::string ligne = "kalven-cli" + std::string(commande.empty() ? "" : " ") +
                              std::string(commande) + " : impossible d'écrire la sortie : " +
                              RaisonSysteme(erreurSortie) + "\n";
    std::fputs(ligne.c_str(), stderr);
    return 1;
}

} // namespace kalven
