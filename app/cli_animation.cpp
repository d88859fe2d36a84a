#include "app/cli_animation.h"

#include "app/cli_situation.h"

#include <cmath>

using namespace kalven;

namespace {

// The step as the window's prompt takes it: hours, or a fraction such as "1/60" for a minute.
std::optional<double> LirePas(const QString& texte) {
    const qsizetype barre = texte.indexOf(QLatin1Char('/'));
    if (barre < 0) return LireNombre(texte, 1e7);
    const auto haut = LireNombre(texte.left(barre), 1e7);
    const auto bas = LireNombre(texte.mid(barre + 1), 1e7);
    if (!haut || !bas || *bas == 0) return std::nullopt;
    const double pas = *haut / *bas;
    if (!std::isfinite(pas) || std::fabs(pas) > 1e7) return std::nullopt;
    return pas;
}

} // namespace

OptionsAnimation AjouterOptionsAnimation(QCommandLineParser& parser) {
    const QCommandLineOption images(
        QStringLiteral("frames"),
        QStringLiteral("Nombre d'images de l'animation, 1 à 1000000, numérotées à partir de 0 ; "
                       "l'image k est à l'instant donné plus k fois le pas."),
        QStringLiteral("N"));
    const QCommandLineOption pas(
        QStringLiteral("step"),
        QStringLiteral("Pas de l'animation en heures, nombre fini non nul, fraction permise "
                       "(1/60 pour une minute) ; défaut 24, ou 6/60 avec --rotation, comme les "
                       "invites de la fenêtre."),
        QStringLiteral("H"));
    const QCommandLineOption rotation(
        QStringLiteral("rotation"),
        QStringLiteral("La « Rotation » de la fenêtre : le globe tourne aussi de 15° par heure "
                       "de pas."));
    const QCommandLineOption silencieux(
        QStringLiteral("quiet"),
        QStringLiteral("N'affiche pas la progression (elle ne s'affiche que sur un terminal)."));
    parser.addOptions({images, pas, rotation, silencieux});
    return {images, pas, rotation, silencieux};
}

std::optional<Animation> LireAnimation(const QCommandLineParser& parser, const OptionsAnimation& o,
                                       const char* commande) {
    Animation a;
    a.demandee = parser.isSet(o.images);
    a.rotation = parser.isSet(o.rotation);
    a.silencieux = parser.isSet(o.silencieux);
    a.pas = a.rotation ? 6.0 / 60 : 24;
    if (a.demandee) {
        bool ok = false;
        const QString texte = parser.value(o.images).trimmed();
        a.images = texte.toLongLong(&ok);
        if (!ok || a.images < 1 || a.images > 1000000) {
            ErreurCommande(commande, QStringLiteral("nombre d'images invalide (1 à 1000000) : ") +
                                         parser.value(o.images));
            return std::nullopt;
        }
    }
    if (parser.isSet(o.pas)) {
        const auto pas = LirePas(parser.value(o.pas));
        if (!pas || *pas == 0) {
            ErreurCommande(commande,
                           QStringLiteral("pas invalide (heures, nombre fini non nul) : ") +
                               parser.value(o.pas));
            return std::nullopt;
        }
        a.pas = *pas;
    }
    if (!a.demandee && (parser.isSet(o.pas) || a.rotation)) {
        ErreurCommande(commande, QStringLiteral("--step et --rotation demandent --frames"));
        return std::nullopt;
    }
    return a;
}

void DemarrerAnimation(Rafraichissement& r, const Animation& a) {
    r.DemarrerAnimation(a.pas, a.rotation ? GenreAnimation::Rotation : GenreAnimation::Temps);
}
