// What the window tests share: a working directory holding copies of the data files, and a
// window started in it on a given clock.
#pragma once

#include "ui/fenetre.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace essai {

// 00:05 UT on 5 December 2023: the boxes read 5, 12, 2023, 0, 5.
inline QDateTime HorlogeEssai() {
    return QDateTime(QDate(2023, 12, 5), QTime(0, 5), Qt::UTC);
}

// A fresh working directory with "USA01" and "locat" copied from data/.
inline std::unique_ptr<QTemporaryDir> DossierTravail() {
    auto dossier = std::make_unique<QTemporaryDir>();
    for (const char* nom : {"USA01", "locat"})
        QFile::copy(QStringLiteral(KALVEN_SOURCE_DIR "/data/") + QString::fromLatin1(nom),
                    dossier->filePath(QString::fromLatin1(nom)));
    return dossier;
}

// `dialogues`: the boxes the test answers itself; the others are the program's own.
inline std::unique_ptr<kalven::Ciel990> FenetreDemarree(const QString& repertoire,
                                                        const QDateTime& horloge = HorlogeEssai(),
                                                        kalven::Dialogues dialogues = {}) {
    auto fenetre = std::make_unique<kalven::Ciel990>(repertoire, std::move(dialogues));
    fenetre->Demarrer(horloge);
    return fenetre;
}

// A copy of the picture of Image1 as it stands.
inline QImage ImageDe(kalven::Ciel990& f) {
    return f.SurfaceImage1().Image().copy();
}

// Pixel of the picture at a point given in Image1's units.
inline QPoint PixelDe(kalven::Ciel990& f, double x, double y) {
    const QPointF p = f.Image1->VersPixels(x, y);
    return {static_cast<int>(p.x()), static_cast<int>(p.y())};
}

// Runs the event loop until `condition` holds or `ms` milliseconds have passed.
template <typename F> bool Attendre(F condition, int ms = 5000) {
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QTest::qWait(1);
    }
    return true;
}

// A left click on a line of a list, as the user makes it.
inline void CliquerLigne(QListWidget* liste, int ligne) {
    const QRect r = liste->visualItemRect(liste->item(ligne));
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, r.center());
}

// A press of a mouse button at a point of Image1 given in its units.
inline void AppuyerSurImage(kalven::Ciel990& f, Qt::MouseButton bouton, double x, double y) {
    QTest::mousePress(f.Image1, bouton, {}, f.Image1->VersPixels(x, y).toPoint());
    QTest::mouseRelease(f.Image1, bouton, {}, f.Image1->VersPixels(x, y).toPoint());
}

inline QStringList Lignes(const QListWidget* liste) {
    QStringList lignes;
    for (int i = 0; i < liste->count(); ++i)
        lignes << liste->item(i)->text();
    return lignes;
}

} // namespace essai
