#include "app/sortie_motif.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace kalven {

namespace {

constexpr int MaxLargeur = 99;
// Appended to the refusals of a "%": what may follow one. (Built by concatenation, never with
// QString::arg, which would read "%04" as a place marker.)
const QString Rappel = QStringLiteral(" (un champ entier s'écrit %d, %04d… ; %% pour un signe %)");

// Reads at most two decimal digits at I; a third one makes the number too large.
std::optional<int> Entier(const QString& t, qsizetype& i) {
    int n = 0;
    int chiffres = 0;
    while (i < t.size() && t[i] >= u'0' && t[i] <= u'9') {
        n = n * 10 + (t[i].unicode() - u'0');
        if (++chiffres > 2) return std::nullopt;
        ++i;
    }
    return n;
}

} // namespace

std::optional<MotifSortie> MotifSortie::Lire(const QString& texte, QString* erreur) {
    const auto refus = [&](const QString& raison) -> std::optional<MotifSortie> {
        if (erreur)
            *erreur =
                QStringLiteral("motif de sortie « ") + texte + QStringLiteral(" » : ") + raison;
        return std::nullopt;
    };
    if (texte.isEmpty()) return refus(QStringLiteral("vide"));
    MotifSortie m;
    m.texte_ = texte;
    QString* litteral = &m.avant_;
    for (qsizetype i = 0; i < texte.size(); ++i) {
        if (texte[i] != u'%') {
            litteral->append(texte[i]);
            continue;
        }
        const qsizetype debut = i++;
        if (i < texte.size() && texte[i] == u'%') {
            litteral->append(u'%');
            continue;
        }
        bool gauche = false, zeros = false, plus = false, espace = false;
        for (; i < texte.size(); ++i) {
            const QChar c = texte[i];
            if (c == u'-')
                gauche = true;
            else if (c == u'0')
                zeros = true;
            else if (c == u'+')
                plus = true;
            else if (c == u' ')
                espace = true;
            else
                break;
        }
        const std::optional<int> largeur = Entier(texte, i);
        if (!largeur)
            return refus(QStringLiteral("largeur de champ supérieure à ") +
                         QString::number(MaxLargeur));
        int precision = -1;
        if (i < texte.size() && texte[i] == u'.') {
            ++i;
            const std::optional<int> p = Entier(texte, i);
            if (!p)
                return refus(QStringLiteral("précision supérieure à ") +
                             QString::number(MaxLargeur));
            precision = *p;
        }
        if (i < texte.size() && texte[i] == u'l') ++i;
        if (i < texte.size() && texte[i] == u'l') ++i;
        if (i >= texte.size())
            return refus(QStringLiteral("« ") + texte.mid(debut) + QStringLiteral(" » inachevé") +
                         Rappel);
        const QChar conversion = texte[i];
        if (conversion != u'd' && conversion != u'i' && conversion != u'u')
            return refus(QStringLiteral("« ") + texte.mid(debut, i - debut + 1) +
                         QStringLiteral(" » n'est pas un champ entier") + Rappel);
        if (m.champ_) return refus(QStringLiteral("plus d'un champ entier"));
        m.champ_ = true;
        m.gauche_ = gauche;
        m.zeros_ = zeros;
        m.plus_ = plus;
        m.espace_ = espace;
        m.nonSigne_ = conversion == u'u';
        m.largeur_ = *largeur;
        m.precision_ = precision;
        litteral = &m.apres_;
    }
    return m;
}

QString MotifSortie::Nom(long long numero) const {
    if (!champ_) return avant_;
    // printf's rules for a number that is never negative: the precision is the least count of
    // digits (and ".0" writes nothing for 0); "+" or " " give the sign of signed conversions;
    // the width pads with blanks on the left, on the right with "-", or with zeros after the
    // sign with "0" when no precision is given.
    QString chiffres = precision_ == 0 && numero == 0 ? QString() : QString::number(numero);
    if (precision_ > chiffres.size()) chiffres.prepend(QString(precision_ - chiffres.size(), u'0'));
    QString signe;
    if (!nonSigne_) {
        if (plus_)
            signe = QStringLiteral("+");
        else if (espace_)
            signe = QStringLiteral(" ");
    }
    const qsizetype manque = largeur_ - signe.size() - chiffres.size();
    QString champ;
    if (manque <= 0)
        champ = signe + chiffres;
    else if (gauche_)
        champ = signe + chiffres + QString(manque, u' ');
    else if (zeros_ && precision_ < 0)
        champ = signe + QString(manque, u'0') + chiffres;
    else
        champ = QString(manque, u' ') + signe + chiffres;
    return avant_ + champ + apres_;
}

std::optional<QString> DossierInscriptible(const QString& fichier) {
    const QFileInfo info(fichier);
    const QString dossier = info.absolutePath();
    const QFileInfo infoDossier(dossier);
    if (!infoDossier.exists())
        return QStringLiteral("le dossier ") + dossier + QStringLiteral(" n'existe pas");
    if (!infoDossier.isDir()) return dossier + QStringLiteral(" n'est pas un dossier");
    QTemporaryFile essai(QDir(dossier).filePath(QStringLiteral(".kalven-essai-XXXXXX")));
    if (!essai.open())
        return QStringLiteral("impossible d'écrire dans le dossier ") + dossier +
               QStringLiteral(" : ") + essai.errorString();
    return std::nullopt;
}

} // namespace kalven
