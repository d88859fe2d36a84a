#include "store/situations.h"

#include "astro/format.h"
#include "astro/textes.h"
#include "store/champs.h"
#include "store/fichier.h"

#include <cerrno>
#include <chrono>
#include <deque>
#include <fcntl.h>
#include <iterator>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace kalven {

std::vector<std::string> TextesSituation(const Situation& s) {
    return {FormatNombre(s.Jour, "00"),    FormatNombre(s.Mois, "00"),
            FormatNombre(s.Annee, "0000"), FormatNombre(s.Heure, "00"),
            FormatNombre(s.Minut, "00"),   FormatNombre(s.Grs, "00.00"),
            FormatNombre(s.Phi, " 00"),    FormatNombre(s.Lambda, " 000")};
}

std::string LigneSituation(const Situation& s) {
    return EcrireChamps(TextesSituation(s));
}

std::string ResumeSituation(const Situation& s) {
    return " Enregistrer cette situation ?\n Jour = " + NombreCourt(s.Jour) +
           "\n Mois = " + NombreCourt(s.Mois) + "\n Année = " + NombreCourt(s.Annee) +
           "\n Heure = " + NombreCourt(s.Heure) + "\n Minut = " + NombreCourt(s.Minut) +
           "\n\n Grs = " + NombreCourt(s.Grs) + "\n\n Phi = " + NombreCourt(s.Phi) +
           "\n Lambda = " + NombreCourt(s.Lambda);
}

namespace {

// The texts read back at fixed columns (day, month, year, hour, minute, zoom) and their widths.
constexpr std::size_t LargeursColonnes[] = {2, 2, 4, 2, 2, 5};

// Takes the file's advisory lock, waiting while another save holds it, a few seconds at most:
// a program that keeps it longer is not saving a record.
bool Verrouiller(int fd) {
    for (int essai = 0; essai < 500; ++essai) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno != EWOULDBLOCK && errno != EINTR) return errno == ENOLCK || errno == EINVAL;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

} // namespace

std::optional<std::string> AjouterSituation(const std::string& chemin, const Situation& s) {
    // A record whose date, time or zoom does not fit its columns would restore shifted.
    const std::vector<std::string> textes = TextesSituation(s);
    for (std::size_t i = 0; i < std::size(LargeursColonnes); ++i)
        if (textes[i].size() != LargeursColonnes[i])
            return std::string(i == 2 ? RaisonAnneeHorsColonnes : RaisonChampHorsColonnes);
    // O_NONBLOCK: a FIFO in the file's place must not block the save. Opened for reading too, to
    // look at the last byte: a line left incomplete by an interrupted save must not swallow the
    // new record.
    const int drapeaux = O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    bool lisible = true;
    int fd = ::open(chemin.c_str(), O_RDWR | drapeaux, 0644);
    if (fd < 0 && errno == EACCES) {
        lisible = false;
        fd = ::open(chemin.c_str(), O_WRONLY | drapeaux, 0644);
    }
    if (fd < 0) return RaisonSysteme(errno);
    struct stat etat;
    if (::fstat(fd, &etat) != 0 || !S_ISREG(etat.st_mode)) {
        ::close(fd);
        return std::string(RaisonPasOrdinaire);
    }
    // Another program saving into the same file holds the lock over its append and its undoing:
    // the size this save may cut back to is the one seen under the lock. (A file system without
    // locks saves unlocked, as before.)
    if (!Verrouiller(fd)) {
        ::close(fd);
        return std::string(RaisonVerrouille);
    }
    if (::fstat(fd, &etat) != 0) {
        const int e = errno;
        ::close(fd);
        return RaisonSysteme(e);
    }
    const off_t tailleAvant = etat.st_size;

    std::string donnees = EcrireChamps(textes) + "\n";
    if (lisible && tailleAvant > 0) {
        char dernier = '\n';
        if (::pread(fd, &dernier, 1, tailleAvant - 1) == 1 && dernier != '\n') {
            std::string avecSaut(1, '\n');
            avecSaut += donnees;
            donnees.swap(avecSaut);
        }
    }

    int erreur = EcrireTout(fd, donnees);
    if (erreur == 0 && ::fsync(fd) != 0) erreur = errno;
    // A save that did not go through leaves the file as it was, byte for byte.
    if (erreur != 0 && ::ftruncate(fd, tailleAvant) == 0) ::fsync(fd);
    // Closing releases the lock, after the undoing.
    if (::close(fd) != 0 && erreur == 0 && errno != EINTR) erreur = errno;
    if (erreur != 0) return RaisonSysteme(erreur);
    return std::nullopt;
}

std::vector<std::string> ListerSituations(std::istream& flux) {
    LecteurChamps lecteur(flux);
    std::deque<std::string> lignes;
    while (std::optional<LigneChamps> ligne = lecteur.LigneSuivante()) {
        // The program writes every text of a record in quotes: a line with a bare field was not
        // written whole (a save cut just after a comma) or not by the program.
        if (!ligne->Entiere || !ligne->TousEntreGuillemets || ligne->Champs.size() != 8) continue;
        std::string jointe;
        for (std::size_t i = 0; i < 8; ++i) {
            if (i > 0) jointe += '/';
            jointe += ligne->Champs[i];
        }
        lignes.push_back(std::move(jointe));
        if (lignes.size() > NombreSituationsMax) lignes.pop_front();
    }
    return {std::make_move_iterator(lignes.begin()), std::make_move_iterator(lignes.end())};
}

std::vector<std::string> ListerSituations(const std::string& chemin) {
    // The most recent records are at the end: a file over the bound is read from its tail.
    FichierLu fichier(chemin, true);
    if (!fichier.Ouvert()) return {};
    return ListerSituations(fichier.Flux());
}

Restauration RestaurerSituation(std::string_view ligne) {
    Restauration r;
    r.Texte1 = MilieuOctets(ligne, 1, 2);
    r.Texte2 = MilieuOctets(ligne, 4, 2);
    r.Texte3 = MilieuOctets(ligne, 7, 4);
    r.Texte4 = MilieuOctets(ligne, 12, 2);
    r.Texte5 = MilieuOctets(ligne, 15, 2);
    r.Zoom = Val(MilieuOctets(ligne, 18, 5)) * 10;

    std::string_view t = DroiteOctets(ligne, 5);
    if (t.starts_with('/')) t.remove_prefix(1);
    r.Longitude = 0 - Val(t);

    std::string_view u = DroiteOctets(ligne, 5 + t.size());
    if (u.starts_with('/')) u.remove_prefix(1);
    std::string_view v = u.substr(0, 4);
    if (v.ends_with('/')) v = u.substr(0, 3);
    r.Latitude = 0 - Val(v);
    return r;
}

} // namespace kalven
