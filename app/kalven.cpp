// kalven: the globe and planets window. It opens maximized on the computer's clock, read in
// Universal Time, in the working directory that holds "USA01", "locat" and "situat2".
#include "store/fichier.h"
#include "ui/fenetre.h"

#include <QApplication>
#include <QDateTime>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#ifndef KALVEN_VERSION
#define KALVEN_VERSION "0"
#endif

namespace {

constexpr const char* Aide =
    "Usage : kalven [--help] [--version]\n"
    "Ouvre la fenêtre du globe terrestre et des planètes, à la date et à l'heure de l'ordinateur.\n"
    "Les fichiers USA01 (la côte de l'Amérique du Nord), locat (les lieux) et situat2 (les\n"
    "situations enregistrées) sont lus dans le répertoire de travail ; le lanceur kalven-lancer\n"
    "le prépare dans ${XDG_DATA_HOME:-~/.local/share}/kalven avant d'ouvrir la fenêtre.\n"
    "\n"
    "  -h, --help     Affiche cette aide.\n"
    "  --version      Affiche la version.\n";

// Help and version: a standard output that cannot take them is said in one line, status 1.
int Afficher(const std::string& texte) {
    const int erreur = kalven::EcrireTout(1, texte);
    if (erreur == 0) return 0;
    std::fprintf(stderr, "kalven : impossible d'écrire la sortie : %s\n",
                 kalven::RaisonSysteme(erreur).c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    // A write past a file-size limit fails with its error instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    // Help and version are answered before any window system is reached: they need no display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            return Afficher(Aide);
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            return Afficher("kalven " KALVEN_VERSION "\n");
        }
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kalven"));

    // The files are read by bare name in the working directory: say once which are missing.
    const QString avis = kalven::AvisFichiersAbsents(QStringLiteral("."),
                                                     kalven::FichiersAbsents(QStringLiteral(".")));
    if (!avis.isEmpty()) std::fprintf(stderr, "kalven : %s\n", avis.toLocal8Bit().constData());

    kalven::Ciel990 fenetre;
    fenetre.Demarrer(QDateTime::currentDateTimeUtc());
    return QApplication::exec();
}
