// kalven-cli: the program's computations without its window. The first argument names the
// sub-command; the rest belongs to it.
#include "app/cli.h"
#include "app/cli_ecriture.h"
#include "store/fichier.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <memory>

#include <csignal>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

constexpr const char* Usage = "usage : kalven-cli ephem|render|lieu|eclipses|almanach [options] "
                              "(--help après la sous-commande pour ses options)";

// Qt's own notices (a missing runtime directory on a server, say) are no business of the user of
// a command line: the sub-commands report their errors themselves, one line each.
void MessagesQt(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "kalven-cli : %s\n", message.toUtf8().constData());
}

} // namespace

int main(int argc, char** argv) {
    // A write past a file-size limit fails with its error instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    // Interrupted, the program removes the temporary files of the pictures it was writing.
    kalven::ProtegerTemporairesDesSignaux();
    // Pictures need the fonts of a GUI application, on the offscreen platform unless another
    // one is asked for: no display is needed.
    const bool image = argc > 1 && std::string_view(argv[1]) == "render";
    if (image && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(MessagesQt);
    std::unique_ptr<QCoreApplication> app;
    if (image)
        app = std::make_unique<QGuiApplication>(argc, argv);
    else
        app = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName("kalven-cli");
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "kalven-cli : sous-commande manquante ; %s\n", Usage);
        return 2;
    }
    const QString sousCommande = args.at(1);
    if (sousCommande == "--help" || sousCommande == "-h") {
        kalven::EcrireSortie(std::string(Usage) + "\n");
        return kalven::TerminerCommande("", 0);
    }
    // The sub-command sees its own name first, then its options.
    const QStringList suite = args.mid(1);
    if (sousCommande == "ephem") return kalven::TerminerCommande("ephem", commandeEphem(suite));
    if (sousCommande == "render") return kalven::TerminerCommande("render", commandeRender(suite));
    if (sousCommande == "lieu") return kalven::TerminerCommande("lieu", commandeLieu(suite));
    if (sousCommande == "eclipses")
        return kalven::TerminerCommande("eclipses", commandeEclipses(suite));
    if (sousCommande == "almanach")
        return kalven::TerminerCommande("almanach", commandeAlmanach(suite));
    std::fprintf(stderr, "kalven-cli : sous-commande inconnue : %s ; %s\n",
                 sousCommande.toUtf8().constData(), Usage);
    return 2;
}
