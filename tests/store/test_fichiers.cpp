// Files that are not what they seem: a FIFO nobody writes to, a link to an endless device, a
// folder, a file over the bounds, a disk that refuses a write.
#include "store/champs.h"
#include "store/contour.h"
#include "store/fichier.h"
#include "store/lieux.h"
#include "store/situations.h"

#include "dossier_temporaire.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace kalven;

namespace {

Situation Exemple() {
    return {5, 12, 1996, 14, 30, 1.5, 43, 2};
}

// What a name may lead to besides a regular file.
enum class Piege { Fifo, LienZero, Dossier };

void Poser(Piege piege, const std::string& chemin) {
    switch (piege) {
    case Piege::Fifo:
        ASSERT_EQ(::mkfifo(chemin.c_str(), 0644), 0);
        break;
    case Piege::LienZero:
        std::filesystem::create_symlink("/dev/zero", chemin);
        break;
    case Piege::Dossier:
        std::filesystem::create_directory(chemin);
        break;
    }
}

// Runs `action` with the file size limited to `octets` and SIGXFSZ ignored, as the programs run.
template <class Action> void SousLimiteDeTaille(rlim_t octets, Action action) {
    rlimit ancienne{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &ancienne), 0);
    auto ancienSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limite = ancienne;
    limite.rlim_cur = octets;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limite), 0);
    action();
    ::setrlimit(RLIMIT_FSIZE, &ancienne);
    std::signal(SIGXFSZ, ancienSignal);
}

std::vector<std::string> Entrees(const std::filesystem::path& dossier) {
    std::vector<std::string> noms;
    for (const auto& e : std::filesystem::directory_iterator(dossier))
        noms.push_back(e.path().filename().string());
    std::sort(noms.begin(), noms.end());
    return noms;
}

const std::string RecordLieu = "\"Marseille\",43.3,-5.37,x\n";

} // namespace

using FichiersPieges = DossierTemporaire;

// Each reader opens the name without waiting and takes anything but a regular file for a missing
// file; none of them blocks on a FIFO or reads an endless device.
TEST_F(FichiersPieges, LesLecteursPrennentToutAutreChoseQuUnFichierPourUnAbsent) {
    for (Piege piege : {Piege::Fifo, Piege::LienZero, Piege::Dossier}) {
        SCOPED_TRACE(static_cast<int>(piege));
        std::filesystem::remove_all(dossier_);
        std::filesystem::create_directories(dossier_);
        Poser(piege, Chemin("USA01"));
        Poser(piege, Chemin("locat"));
        Poser(piege, Chemin("situat2"));

        const ResultatContour contour = LireContour(Chemin("USA01"));
        EXPECT_FALSE(contour.Complet);
        EXPECT_TRUE(contour.Points.empty());
        LecteurContour lecteur;
        EXPECT_FALSE(lecteur.Lire(Chemin("USA01")).Complet);
        EXPECT_FALSE(EtatFichierOrdinaire(Chemin("USA01")));

        MemoireLieux memoire;
        EXPECT_TRUE(LireLieux(Chemin("locat"), memoire, true, 1).empty());
        EXPECT_TRUE(ListerSituations(Chemin("situat2")).empty());
    }
}

// A save into a FIFO or a folder says why it failed and puts nothing anywhere.
TEST_F(FichiersPieges, UnEnregistrementDansAutreChoseQuUnFichierEchoue) {
    for (Piege piege : {Piege::Fifo, Piege::Dossier, Piege::LienZero}) {
        SCOPED_TRACE(static_cast<int>(piege));
        std::filesystem::remove_all(dossier_);
        std::filesystem::create_directories(dossier_);
        Poser(piege, Chemin("situat2"));
        // A reader on the FIFO would receive whatever a save wrote into it.
        const int lecteur =
            piege == Piege::Fifo ? ::open(Chemin("situat2").c_str(), O_RDONLY | O_NONBLOCK) : -1;
        EXPECT_EQ(AjouterSituation(Chemin("situat2"), Exemple()),
                  std::optional<std::string>("ce n'est pas un fichier ordinaire"));
        if (lecteur >= 0) {
            char octet;
            EXPECT_LE(::read(lecteur, &octet, 1), 0);
            ::close(lecteur);
        }
        if (piege == Piege::Dossier) {
            EXPECT_TRUE(std::filesystem::is_empty(Chemin("situat2")));
        }
    }
}

// Under a file-size limit the write fails part way; the file is cut back to what it was, even
// the line end a save adds after a last line left without one.
TEST_F(FichiersPieges, UnEnregistrementQuiEchoueEnRouteLaisseLeFichierIntact) {
    const std::string debuts[] = {LigneSituation(Exemple()) + "\n", "\"05\",\"12\""};
    for (const std::string& debut : debuts) {
        Ecrire(Chemin("situat2"), debut);
        std::optional<std::string> raison;
        SousLimiteDeTaille(debut.size() + 10,
                           [&] { raison = AjouterSituation(Chemin("situat2"), Exemple()); });
        EXPECT_EQ(raison, std::optional<std::string>("le fichier dépasse la taille permise"));
        EXPECT_EQ(Lire(Chemin("situat2")), debut);
        // The next save, without the limit, goes through.
        EXPECT_EQ(AjouterSituation(Chemin("situat2"), Exemple()), std::nullopt);
        EXPECT_FALSE(ListerSituations(Chemin("situat2")).empty());
    }
}

// The rest of an over-long line is skipped for at most SautLigneMax bytes: a line just within the
// bound lets the reader go on to the next one, a byte more ends the reading.
TEST(LignesBornees, LeResteDUneLigneTropLongueEstSauteSansExces) {
    for (std::size_t enTrop : {std::size_t{0}, std::size_t{1}}) {
        std::string contenu(LongueurLigneMax + SautLigneMax + enTrop, 'x');
        contenu += "\n\"suite\",2\n";
        std::istringstream flux(contenu);
        LecteurChamps lecteur(flux);
        std::optional<LigneChamps> longue = lecteur.LigneSuivante();
        ASSERT_TRUE(longue);
        EXPECT_FALSE(longue->Entiere);
        std::optional<LigneChamps> suivante = lecteur.LigneSuivante();
        if (enTrop == 0) {
            ASSERT_TRUE(suivante);
            EXPECT_EQ(suivante->Champs, (std::vector<std::string>{"suite", "2"}));
        } else {
            EXPECT_FALSE(suivante);
        }
    }
}

using FichiersBornes = DossierTemporaire;

// Each file is read to at most TailleFichierMax bytes. The outline file and the location file are
// read from their start, up to the last line end within the bound; the situation file keeps its
// most recent records.
TEST_F(FichiersBornes, UnFichierJusteAuDelaDeLaBorneNEstPasLuAuDela) {
    const std::string point = "28.0N  Corpus Christi TX            97.0W\n";
    const std::string situation = LigneSituation(Exemple()) + "\n";
    const std::string autre = LigneSituation({1, 1, 2000, 0, 0, 1, 0, 0}) + "\n";
    for (std::size_t enTrop : {std::size_t{0}, std::size_t{1}}) {
        SCOPED_TRACE(enTrop);
        // A first record, blank lines up to the bound, and a last record that ends exactly at
        // the bound or one byte past it.
        // The blank lines are long, so that the file is not a million lines to read.
        auto fichier = [&](const std::string& premier, const std::string& dernier) {
            std::string c = premier;
            const std::size_t fin = TailleFichierMax + enTrop - dernier.size();
            while (c.size() < fin) {
                c.append(std::min<std::size_t>(60000, fin - c.size() - 1), ' ');
                c += '\n';
            }
            return c + dernier;
        };
        Ecrire(Chemin("USA01"), fichier(point, point));
        const ResultatContour contour = LireContour(Chemin("USA01"));
        EXPECT_EQ(contour.Complet, enTrop == 0);
        EXPECT_EQ(contour.Points.size(), enTrop == 0 ? 2u : 1u);

        Ecrire(Chemin("locat"), fichier(RecordLieu, RecordLieu));
        MemoireLieux memoire;
        EXPECT_EQ(LireLieux(Chemin("locat"), memoire, true, 1).size(), enTrop == 0 ? 2u : 1u);

        Ecrire(Chemin("situat2"), fichier(autre, situation));
        const std::vector<std::string> listees = ListerSituations(Chemin("situat2"));
        ASSERT_EQ(listees.size(), enTrop == 0 ? 2u : 1u);
        EXPECT_EQ(listees.back(), "05/12/1996/14/30/01.50/ 43/ 002");
    }
}

using CacheContour = DossierTemporaire;

// The outline file is read again only when it changes: its size, its modification time, or its
// contents rewritten in place within one tick; or when another file takes its name.
TEST_F(CacheContour, RelitSeulementQuandLeFichierChange) {
    const std::string chemin = Chemin("USA01");
    Ecrire(chemin, "28.0N  97.0W\n");
    LecteurContour lecteur;
    using Points = std::vector<std::pair<double, double>>;
    EXPECT_EQ(lecteur.Lire(chemin).Points, (Points{{28, 97}}));

    // Asked again with nothing changed: the points of the last reading.
    EXPECT_EQ(lecteur.Lire(chemin).Points, (Points{{28, 97}}));

    // Rewritten in place within one tick of the clock: same size, same modification time, yet
    // read again.
    struct stat avant;
    ASSERT_EQ(::stat(chemin.c_str(), &avant), 0);
    {
        std::fstream f(chemin, std::ios::in | std::ios::out | std::ios::binary);
        f.write("29", 2);
    }
    const timespec temps[2] = {avant.st_atim, avant.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, chemin.c_str(), temps, 0), 0);
    EXPECT_EQ(lecteur.Lire(chemin).Points, (Points{{29, 97}}));

    // Another modification time: read again.
    {
        std::fstream f(chemin, std::ios::in | std::ios::out | std::ios::binary);
        f.write("31", 2);
    }
    const timespec plusTard[2] = {avant.st_atim, {avant.st_mtim.tv_sec + 5, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, chemin.c_str(), plusTard, 0), 0);
    EXPECT_EQ(lecteur.Lire(chemin).Points, (Points{{31, 97}}));

    // Another size.
    Ecrire(chemin, "29.0N  97.0W\n30.0N  90.0W\n");
    EXPECT_EQ(lecteur.Lire(chemin).Points, (Points{{29, 97}, {30, 90}}));
    EXPECT_EQ(lecteur.Lire(chemin).Points, LireContour(chemin).Points);

    // Gone, then a FIFO in its place: a missing file.
    std::filesystem::remove(chemin);
    EXPECT_FALSE(lecteur.Lire(chemin).Complet);
    ASSERT_EQ(::mkfifo(chemin.c_str(), 0644), 0);
    EXPECT_FALSE(lecteur.Lire(chemin).Complet);
    EXPECT_TRUE(lecteur.Lire(chemin).Points.empty());
}

using EcritureEntiere = DossierTemporaire;

// A picture written whole or not at all: an existing file keeps its content when the write
// fails, and no temporary file is left behind.
TEST_F(EcritureEntiere, RienNeResteDUneEcritureManquee) {
    const std::string chemin = Chemin("image.png");
    const std::string gros(100000, 'p');
    EXPECT_EQ(EcrireFichierEntier(chemin, "ancien"), std::nullopt);
    EXPECT_EQ(Lire(chemin), "ancien");

    std::optional<std::string> raison;
    SousLimiteDeTaille(4096, [&] { raison = EcrireFichierEntier(chemin, gros); });
    EXPECT_EQ(raison, std::optional<std::string>("le fichier dépasse la taille permise"));
    EXPECT_EQ(Lire(chemin), "ancien");
    EXPECT_EQ(Entrees(dossier_), std::vector<std::string>{"image.png"});

    SousLimiteDeTaille(4096, [&] { raison = EcrireFichierEntier(Chemin("neuve.png"), gros); });
    EXPECT_TRUE(raison);
    EXPECT_EQ(Entrees(dossier_), std::vector<std::string>{"image.png"});

    EXPECT_EQ(EcrireFichierEntier(chemin, gros), std::nullopt);
    EXPECT_EQ(Lire(chemin), gros);
    EXPECT_EQ(Entrees(dossier_), std::vector<std::string>{"image.png"});

    EXPECT_EQ(EcrireFichierEntier(dossier_.string(), gros),
              std::optional<std::string>("ce n'est pas un fichier ordinaire"));
    if (std::filesystem::exists("/dev/full")) {
        EXPECT_EQ(EcrireFichierEntier("/dev/full", gros),
                  std::optional<std::string>("le disque est plein"));
    }
}

// A FIFO with a reader is written directly, never replaced by a file.
TEST_F(EcritureEntiere, UnTubeEstEcritTelQuel) {
    const std::string chemin = Chemin("tube");
    ASSERT_EQ(::mkfifo(chemin.c_str(), 0644), 0);
    const int lecteur = ::open(chemin.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(lecteur, 0);
    EXPECT_EQ(EcrireFichierEntier(chemin, "octets"), std::nullopt);
    char tampon[16] = {};
    EXPECT_EQ(::read(lecteur, tampon, sizeof tampon), 6);
    EXPECT_EQ(std::string(tampon), "octets");
    ::close(lecteur);
    struct stat s;
    ASSERT_EQ(::stat(chemin.c_str(), &s), 0);
    EXPECT_TRUE(S_ISFIFO(s.st_mode));
}

// The names of open descriptors are written through the descriptor: a file opened for
// appending keeps its content and stays the same file; a descriptor not open for writing is
// refused with a reason.
TEST_F(EcritureEntiere, UnDescripteurNommeEstEcritCommeIlEstOuvert) {
    const std::string chemin = Chemin("journal");
    Ecrire(chemin, "avant;");
    struct stat avant;
    ASSERT_EQ(::stat(chemin.c_str(), &avant), 0);
    const int fd = ::open(chemin.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    const std::string n = std::to_string(fd);
    for (const std::string& nom :
         {"/dev/fd/" + n, "/proc/self/fd/" + n, "/proc/" + std::to_string(::getpid()) + "/fd/" + n})
        EXPECT_EQ(EcrireFichierEntier(nom, nom + ";"), std::nullopt) << nom;
    ::close(fd);
    EXPECT_EQ(Lire(chemin), "avant;/dev/fd/" + n + ";/proc/self/fd/" + n + ";/proc/" +
                                std::to_string(::getpid()) + "/fd/" + n + ";");
    struct stat apres;
    ASSERT_EQ(::stat(chemin.c_str(), &apres), 0);
    EXPECT_EQ(apres.st_ino, avant.st_ino);

    const int lecture = ::open(chemin.c_str(), O_RDONLY);
    ASSERT_GE(lecture, 0);
    const std::optional<std::string> raison =
        EcrireFichierEntier("/dev/fd/" + std::to_string(lecture), "x");
    ::close(lecture);
    EXPECT_TRUE(raison);
    EXPECT_EQ(Lire(chemin).size(), apres.st_size);
}
