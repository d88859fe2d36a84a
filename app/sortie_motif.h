// The file-name pattern of a sequence of frames, such as "image-%04d.png": literal text with at
// most one printf-style integer field, which the frame number fills. The pattern is read and
// formatted here, never handed to printf, so that no text of the user's is ever a format.
#pragma once

#include <QString>

#include <optional>

namespace kalven {

class MotifSortie {
  public:
    // Reads TEXTE. A field is "%" followed by flags among "-0+ ", an optional width, an optional
    // precision ".N" (widths and precisions up to 99), optionally "l" or "ll", and one of "d",
    // "i", "u"; "%%" stands for a percent sign. Anything else after a "%", a second field, or an
    // empty text is refused: the result is empty and *erreur (when given) says why in one line.
    static std::optional<MotifSortie> Lire(const QString& texte, QString* erreur = nullptr);

    bool AUnChamp() const { return champ_; }
    const QString& Texte() const { return texte_; }

    // The file name of frame NUMERO (0 or more), as printf would write it for that field; a
    // pattern without a field gives the same name for every number.
    QString Nom(long long numero) const;

  private:
    QString texte_;
    QString avant_, apres_; // the literal text around the field, "%%" already made "%"
    bool champ_ = false;
    bool gauche_ = false, zeros_ = false, plus_ = false, espace_ = false, nonSigne_ = false;
    int largeur_ = 0;
    int precision_ = -1; // -1: none given
};

// Whether files can be created in the folder of FICHIER (the current folder for a bare name):
// an empty result if so, else the reason in one line. The check creates and removes a
// temporary file there, which is the only test that holds for every file system and user.
std::optional<QString> DossierInscriptible(const QString& fichier);

} // namespace kalven
