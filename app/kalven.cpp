// kalven: the globe and planets window. It opens maximized on the computer's clock, in the
// working directory that holds "USA01", "locat" and "situat2".
#include "ui/fenetre.h"

#include <QApplication>
#include <QDateTime>

#include <csignal>

int main(int argc, char** argv) {
    // A write past a file-size limit fails with its error instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kalven"));

    kalven::Ciel990 fenetre;
    fenetre.Demarrer(QDateTime::currentDateTime());
    return QApplication::exec();
}
