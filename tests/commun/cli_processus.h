// kalven-cli run as a separate program, the way the command line's tests launch it.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

namespace kalven::essai {

// What one run left: its exit code, -1 when it crashed, never started or was killed at the
// time-out, and what it wrote on each stream.
struct Execution {
    int code = -1;
    QByteArray sortie;
    QString erreurs;
};

// How to run it, beyond its arguments; a caller names only the fields it sets.
struct Lancement {
    QString fichierSortie{};            // when set, the standard output goes into this file
    std::function<void()> dansLeFils{}; // run in the child just before kalven-cli starts
    QString programme{};                // another copy of kalven-cli to run, when set
};

// Long enough for the longest animation the tests ask for.
inline constexpr int AttenteCliMs = 120000;

inline Execution Lancer(const QStringList& arguments, const Lancement& comment = {}) {
    QProcess p;
    if (!comment.fichierSortie.isEmpty()) p.setStandardOutputFile(comment.fichierSortie);
    if (comment.dansLeFils) p.setChildProcessModifier(comment.dansLeFils);
    p.start(comment.programme.isEmpty() ? QStringLiteral(KALVEN_CLI) : comment.programme,
            arguments);
    Execution e;
    if (!p.waitForFinished(AttenteCliMs)) {
        p.kill();
        p.waitForFinished();
        return e;
    }
    e.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    e.sortie = p.readAllStandardOutput();
    e.erreurs = QString::fromUtf8(p.readAllStandardError());
    return e;
}

// The same for the picture command: `kalven-cli render` followed by the arguments.
inline Execution LancerRender(const QStringList& arguments, const Lancement& comment = {}) {
    return Lancer(QStringList{QStringLiteral("render")} + arguments, comment);
}

} // namespace kalven::essai
