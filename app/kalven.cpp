// kalven: the globe and planets window. It opens maximized on the computer's clock, read in
// Universal Time, in the working directory that holds "USA01", "locat" and "situat2".
#include "ui/fenetre.h"

#include <QApplication>
#include <QDateTime>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kalven"));

    kalven::Ciel990 fenetre;
    fenetre.Demarrer(QDateTime::currentDateTimeUtc());
    return QApplication::exec();
}
