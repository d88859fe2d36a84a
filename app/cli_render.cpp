// kalven-cli render: the picture of the globe after a still refresh at a situation, saved as a
// PNG, without a display; or the frames of the window's animation, one PNG each.
#include "app/cli.h"
#include "app/cli_animation.h"
#include "app/cli_ecriture.h"
#include "app/cli_situation.h"
#include "app/sortie_images.h"
#include "app/sortie_motif.h"
#include "app/sortie_png.h"
#include "app/sortie_progression.h"

#include "astro/format.h"
#include "render/surfaceqt.h"
#include "store/fichier.h"
#include "vue/rafraichissement.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

using namespace kalven;

namespace {

void Erreur(const QString& message) {
    ErreurCommande("render", message);
}

QString DepuisVue(std::string_view texte) {
    return QString::fromUtf8(texte.data(), static_cast<qsizetype>(texte.size()));
}

// The switches that have a key in --layers, as the help names them, and those ticked at
// start-up, which make the default.
QString CouchesParDefaut() {
    QString defaut;
    for (const DefinitionInterrupteur& d : Interrupteurs)
        if (!d.cle.empty() && d.coche) defaut += (defaut.isEmpty() ? "" : ",") + DepuisVue(d.cle);
    return defaut;
}

QString AideCouches() {
    QString cles;
    for (const DefinitionInterrupteur& d : Interrupteurs) {
        if (d.cle.empty()) continue;
        if (!cles.isEmpty()) cles += QStringLiteral(", ");
        cles += DepuisVue(d.cle);
        if (!d.aide.empty()) cles += QStringLiteral(" (") + DepuisVue(d.aide) + QStringLiteral(")");
    }
    return QStringLiteral("Cases cochées, séparées par des virgules : ") + cles +
           QStringLiteral(" (défaut ") + CouchesParDefaut() + QStringLiteral(").");
}

// The ticked boxes of --layers: every switch with a key is ticked when it is named, unticked
// otherwise.
bool LireCouches(const QString& liste, Controles& c) {
    for (const DefinitionInterrupteur& d : Interrupteurs)
        if (!d.cle.empty()) c[d.interrupteur] = false;
    if (liste.trimmed().isEmpty()) return true;
    for (const QString& brut : liste.split(',')) {
        const QString nom = brut.trimmed().toLower();
        const auto* d = std::find_if(std::begin(Interrupteurs), std::end(Interrupteurs),
                                     [&](const DefinitionInterrupteur& d) {
                                         return !d.cle.empty() && nom == DepuisVue(d.cle);
                                     });
        if (d == std::end(Interrupteurs)) {
            Erreur(QStringLiteral("couche inconnue : ") + brut);
            return false;
        }
        c[d->interrupteur] = true;
    }
    return true;
}

// Draws the frames of the animation and hands each one to the writer, which encodes and writes
// it on its threads while the next one is drawn.
int RendreAnimation(Rafraichissement& r, Controles& c, SurfaceQt& image, const Animation& a,
                    const MotifSortie& motif) {
    DemarrerAnimation(r, a);
    EcrivainImages ecrivain(motif);
    Progression progression = Progression::ErreurStandard(a.images, a.silencieux);
    JouerAnimation(r, c, image, a.images, [&](long long k, const EffetsFenetre& s, double) {
        if (s.AvisRelief) Erreur(QString::fromStdString(*s.AvisRelief));
        if (!ecrivain.Ajouter(k, image.Image())) return false;
        progression.Avancer(k + 1);
        return true;
    });
    const std::optional<EchecEcriture> echec = ecrivain.Terminer();
    progression.Terminer();
    if (echec && echec->numero < 0) {
        Erreur(QStringLiteral("impossible d'enregistrer les images sur le disque (") +
               echec->fichier + QStringLiteral(") : ") + echec->raison);
        return 1;
    }
    if (echec) {
        Erreur(QStringLiteral("impossible d'écrire l'image ") + QString::number(echec->numero) +
               QStringLiteral(" (") + echec->fichier + QStringLiteral(") : ") + echec->raison);
        return 1;
    }
    return 0;
}

} // namespace

int commandeRender(QStringList args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "kalven-cli render : l'image du globe après un calcul à l'instant et au lieu donnés, "
        "enregistrée en PNG ; avec --frames, les images de l'animation de la fenêtre (ou de sa "
        "rotation), une par fichier. Les fichiers USA01 et locat sont lus dans le répertoire "
        "de travail."));
    const QCommandLineOption aide({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Affiche cette aide."));
    parser.addOption(aide);
    const OptionsSituation situation = AjouterOptionsSituation(parser);
    const QCommandLineOption optSortie(
        QStringLiteral("out"),
        QStringLiteral("Fichier PNG à écrire (obligatoire) ; - écrit sur la sortie standard. "
                       "Avec --frames, le motif des noms des images, avec un champ entier "
                       "(image-%04d.png) que remplit le numéro de l'image."),
        QStringLiteral("FICHIER.png"));
    const QCommandLineOption optZoom(
        QStringLiteral("zoom"),
        QStringLiteral("Facteur de zoom tel que l'affiche la fenêtre, 0.1 à 80 (défaut 1)."),
        QStringLiteral("F"), QStringLiteral("1"));
    const QCommandLineOption optDecalage(
        QStringLiteral("pan"),
        QStringLiteral("Décalage du centre du globe X,Y, entiers de -93 à 93 (défaut 0,0)."),
        QStringLiteral("X,Y"), QStringLiteral("0,0"));
    const QCommandLineOption optCouches(QStringLiteral("layers"), AideCouches(),
                                        QStringLiteral("LISTE"), CouchesParDefaut());
    const QCommandLineOption optTaille(
        QStringLiteral("size"),
        QStringLiteral("Côté de l'image carrée en pixels, 16 à 8192 (défaut 537)."),
        QStringLiteral("PX"), QStringLiteral("537"));
    const QCommandLineOption optRepertoire(
        QStringLiteral("dir"),
        QStringLiteral("Répertoire de travail où lire USA01 et locat (défaut : le répertoire "
                       "courant)."),
        QStringLiteral("REP"), QStringLiteral("."));
    parser.addOptions({optSortie, optZoom, optDecalage, optCouches, optTaille, optRepertoire});
    const OptionsAnimation optionsAnimation = AjouterOptionsAnimation(parser);

    if (const std::optional<int> fin = LireArguments(
            parser, args, aide, "render",
            QStringLiteral("Usage : kalven-cli render --out FICHIER.png [options]\n"
                           "        kalven-cli render --frames N [--step H] [--rotation] "
                           "--out image-%04d.png [options]")))
        return *fin;
    if (!parser.positionalArguments().isEmpty()) {
        Erreur(QStringLiteral("argument inconnu : ") + parser.positionalArguments().first());
        return 2;
    }
    if (!parser.isSet(optSortie) || parser.value(optSortie).isEmpty()) {
        Erreur(QStringLiteral("--out FICHIER.png manquant"));
        return 2;
    }
    const std::optional<EntreePasse> lue = LireSituation(parser, situation, "render");
    if (!lue) return 2;
    const std::optional<Animation> animation = LireAnimation(parser, optionsAnimation, "render");
    if (!animation) return 2;

    Controles c = ControlesDeLaSituation(*lue);

    const auto zoom = LireNombre(parser.value(optZoom), 80);
    if (!zoom || *zoom < 0.1) {
        Erreur(QStringLiteral("zoom invalide (0.1 à 80) : ") + parser.value(optZoom));
        return 2;
    }
    c.DefilementV1 = *zoom * 10;

    const QStringList pan = parser.value(optDecalage).split(',');
    bool okX = false, okY = false;
    const int panX = pan.size() == 2 ? pan[0].trimmed().toInt(&okX) : 0;
    const int panY = pan.size() == 2 ? pan[1].trimmed().toInt(&okY) : 0;
    if (!okX || !okY || std::abs(panX) > 93 || std::abs(panY) > 93) {
        Erreur(QStringLiteral("décalage invalide (X,Y de -93 à 93) : ") +
               parser.value(optDecalage));
        return 2;
    }
    c.DefilementH2 = panX;
    c.DefilementV2 = panY;

    if (!LireCouches(parser.value(optCouches), c)) return 2;

    bool okTaille = false;
    const int taille = parser.value(optTaille).toInt(&okTaille);
    if (!okTaille || taille < 16 || taille > 8192) {
        Erreur(QStringLiteral("taille invalide (16 à 8192) : ") + parser.value(optTaille));
        return 2;
    }

    const QString repertoire = parser.value(optRepertoire);
    if (!QFileInfo(repertoire).isDir()) {
        Erreur(QStringLiteral("répertoire introuvable : ") + repertoire);
        return 2;
    }

    // A target that cannot be a file is refused before any drawing; a write that fails later
    // exits with 1.
    const QString sortie = parser.value(optSortie);
    std::optional<MotifSortie> motif;
    if (animation->demandee) {
        QString raison;
        motif = MotifSortie::Lire(sortie, &raison);
        if (!motif) {
            Erreur(raison);
            return 2;
        }
        if (animation->images > 1 && !motif->AUnChamp()) {
            Erreur(QStringLiteral("motif de sortie « ") + sortie +
                   QStringLiteral(" » sans champ entier (image-%04d.png) pour plusieurs images"));
            return 2;
        }
        if (sortie == QStringLiteral("-")) {
            Erreur(QStringLiteral("les images d'une animation s'écrivent dans des fichiers"));
            return 2;
        }
        // Every frame goes to the same folder, checked once before the first frame.
        const QString premier = motif->Nom(0);
        if (QFileInfo(premier).absolutePath() != QFileInfo(motif->Nom(1)).absolutePath()) {
            Erreur(QStringLiteral("le champ entier du motif doit être dans le nom du fichier, "
                                  "pas dans le dossier : ") +
                   sortie);
            return 2;
        }
        if (QFileInfo(premier).isDir()) {
            Erreur(QStringLiteral("--out désigne un dossier : ") + premier);
            return 2;
        }
        // An existing first frame is written whatever its folder allows: directly when it is
        // not a regular file, in place when its folder refuses a temporary file.
        if (const std::optional<QString> dossier =
                QFileInfo::exists(premier) ? std::nullopt : DossierInscriptible(premier)) {
            Erreur(QStringLiteral("--out : ") + *dossier);
            return 2;
        }
    } else if (sortie != QStringLiteral("-")) {
        const QFileInfo cible(sortie);
        if (cible.isDir()) {
            Erreur(QStringLiteral("--out désigne un dossier : ") + sortie);
            return 2;
        }
        if (!cible.absoluteDir().exists()) {
            Erreur(QStringLiteral("dossier introuvable pour --out : ") + sortie);
            return 2;
        }
    }

    // Temporary files a killed run left beside the pictures are cleared.
    if (sortie != QStringLiteral("-"))
        NettoyerTemporairesAbandonnes(QFile::encodeName(QFileInfo(motif ? motif->Nom(0) : sortie)
                                                            .absolutePath())
                                          .toStdString());

    SurfaceQt image(taille, taille);
    Rafraichissement rafraichissement(QDir(repertoire).absolutePath().toStdString());
    if (motif) return RendreAnimation(rafraichissement, c, image, *animation, *motif);
    const EffetsFenetre premier = rafraichissement.Commencer(c, image);
    if (premier.AvisRelief) Erreur(QString::fromStdString(*premier.AvisRelief));

    std::string erreur;
    ReglagesPng reglages;
    reglages.fils = std::clamp(QThread::idealThreadCount(), 1, 4);
    const std::optional<std::string> png = EncoderPng(image.Image(), &erreur, reglages);
    if (!png) {
        Erreur(QStringLiteral("impossible d'écrire ") + sortie + QStringLiteral(" : ") +
               QString::fromStdString(erreur));
        return 1;
    }
    const std::optional<std::string> raison = EcrireFichierEntier(
        sortie == QStringLiteral("-") ? std::string("-") : QFile::encodeName(sortie).toStdString(),
        *png);
    if (raison) {
        Erreur(QStringLiteral("impossible d'écrire ") + sortie + QStringLiteral(" : ") +
               QString::fromStdString(*raison));
        return 1;
    }
    return 0;
}
