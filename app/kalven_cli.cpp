// kalven-cli: the program's computations without its window. The first argument names the
// sub-command; the rest belongs to it.
#include "app/cli.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

constexpr const char* Usage = "usage : kalven-cli ephem|render [options] (--help après la "
                              "sous-commande pour ses options)";

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("kalven-cli");
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "kalven-cli : sous-commande manquante ; %s\n", Usage);
        return 2;
    }
    const QString sousCommande = args.at(1);
    if (sousCommande == "--help" || sousCommande == "-h") {
        std::printf("%s\n", Usage);
        return 0;
    }
    // The sub-command sees its own name first, then its options.
    const QStringList suite = args.mid(1);
    if (sousCommande == "ephem") return commandeEphem(suite);
    if (sousCommande == "render") return commandeRender(suite);
    std::fprintf(stderr, "kalven-cli : sous-commande inconnue : %s ; %s\n",
                 sousCommande.toUtf8().constData(), Usage);
    return 2;
}
