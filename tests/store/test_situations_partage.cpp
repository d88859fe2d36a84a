// One situation file shared by several programs, and the records that could not restore as they
// were saved.
#include "store/situations.h"

#include "dossier_temporaire.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kalven;

namespace {

using SituationsPartagees = DossierTemporaire;

Situation Exemple() {
    return {5, 12, 1996, 14, 30, 1.5, 43, 2};
}

// Runs `corps` in a child process and returns its exit status (-1 when it did not exit).
template <typename Corps> pid_t Fils(Corps corps) {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(corps());
    return pid;
}

int Attendre(pid_t pid) {
    int etat = 0;
    if (::waitpid(pid, &etat, 0) != pid || !WIFEXITED(etat)) return -1;
    return WEXITSTATUS(etat);
}

} // namespace

// One program saves successfully again and again while another one, held under a file-size
// limit the file has already reached, fails every save and undoes it: every record of the first
// stays, and the file holds nothing else.
TEST_F(SituationsPartagees, UnEnregistrementQuiEchoueNEffacePasCeluiDUnAutreProgramme) {
    const std::string chemin = Chemin("situat2");
    const std::string debut(4096, '#');
    Ecrire(chemin, debut.substr(0, debut.size() - 1) + "\n");
    constexpr int Enregistrements = 1000;

    const pid_t reussit = Fils([&] {
        for (int i = 0; i < Enregistrements; ++i)
            if (AjouterSituation(chemin, Exemple())) return 1;
        return 0;
    });
    const pid_t echoue = Fils([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limite{debut.size(), debut.size()};
        if (::setrlimit(RLIMIT_FSIZE, &limite) != 0) return 2;
        for (int i = 0; i < Enregistrements; ++i)
            if (!AjouterSituation(chemin, Exemple())) return 1; // it must fail
        return 0;
    });
    ASSERT_GT(reussit, 0);
    ASSERT_GT(echoue, 0);
    EXPECT_EQ(Attendre(reussit), 0);
    EXPECT_EQ(Attendre(echoue), 0);

    std::string attendu = debut.substr(0, debut.size() - 1) + "\n";
    for (int i = 0; i < Enregistrements; ++i)
        attendu += LigneSituation(Exemple()) + "\n";
    const std::string lu = Lire(chemin);
    EXPECT_EQ(lu.size(), attendu.size());
    EXPECT_TRUE(lu == attendu);
    EXPECT_EQ(ListerSituations(chemin).size(), static_cast<std::size_t>(Enregistrements));
}

// While another program holds the file's lock, a save does not write; it gives up with its
// reason once it has waited long enough, and the file is as it was.
TEST_F(SituationsPartagees, UnEnregistrementAttendLeVerrouDUnAutreProgramme) {
    const std::string chemin = Chemin("situat2");
    Ecrire(chemin, LigneSituation(Exemple()) + "\n");
    const std::string avant = Lire(chemin);
    const int fd = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    const std::optional<std::string> raison = AjouterSituation(chemin, {1, 2, 2003, 4, 5, 6, 7, 8});
    ::close(fd);
    EXPECT_EQ(raison, std::optional<std::string>(RaisonVerrouille));
    EXPECT_EQ(Lire(chemin), avant);
    // Released, the next save goes through.
    EXPECT_EQ(AjouterSituation(chemin, {1, 2, 2003, 4, 5, 6, 7, 8}), std::nullopt);
}

// Every year of four digits keeps its columns and restores as saved; a year the columns cannot
// hold, or a time that would shift them, is refused at the save and the file stays as it was.
TEST_F(SituationsPartagees, UneAnneeHorsDesQuatreChiffresEstRefuseeALEnregistrement) {
    const std::string chemin = Chemin("situat2");
    const double gardees[] = {0, 1, 850, 1996, 9999};
    for (const double annee : gardees) {
        SCOPED_TRACE(annee);
        std::filesystem::remove(chemin);
        ASSERT_EQ(AjouterSituation(chemin, {5, 12, annee, 14, 30, 1.5, 43, 2}), std::nullopt);
        const std::vector<std::string> lignes = ListerSituations(chemin);
        ASSERT_EQ(lignes.size(), 1u);
        const Restauration r = RestaurerSituation(lignes[0]);
        EXPECT_EQ(r.Texte1, "05");
        EXPECT_EQ(r.Texte2, "12");
        EXPECT_EQ(std::stod(r.Texte3), annee);
        EXPECT_EQ(r.Texte4, "14");
        EXPECT_EQ(r.Texte5, "30");
        EXPECT_EQ(r.Zoom, 15);
        EXPECT_EQ(r.Latitude, -43);
        EXPECT_EQ(r.Longitude, -2);
    }

    struct Cas {
        Situation s;
        const char* raison;
    };
    const Cas refuses[] = {
        {{5, 12, -500, 14, 30, 1.5, 43, 2}, RaisonAnneeHorsColonnes},
        {{5, 12, -1, 14, 30, 1.5, 43, 2}, RaisonAnneeHorsColonnes},
        {{5, 12, 10000, 14, 30, 1.5, 43, 2}, RaisonAnneeHorsColonnes},
        {{5, 12, 123456, 14, 30, 1.5, 43, 2}, RaisonAnneeHorsColonnes},
        {{5, 12, 1996, -1, 30, 1.5, 43, 2}, RaisonChampHorsColonnes},
        {{5, 12, 1996, 100, 30, 1.5, 43, 2}, RaisonChampHorsColonnes},
        {{123, 12, 1996, 14, 30, 1.5, 43, 2}, RaisonChampHorsColonnes},
        {{5, 12, 1996, 14, 30, 100, 43, 2}, RaisonChampHorsColonnes},
    };
    Ecrire(chemin, LigneSituation(Exemple()) + "\n");
    const std::string avant = Lire(chemin);
    for (const Cas& c : refuses) {
        SCOPED_TRACE(LigneSituation(c.s));
        EXPECT_EQ(AjouterSituation(chemin, c.s), std::optional<std::string>(c.raison));
        EXPECT_EQ(Lire(chemin), avant);
    }
}
