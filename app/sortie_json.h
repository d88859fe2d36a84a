// JSON written straight into a text, value after value, with the bytes QJsonDocument gives for
// the same values: a whole number of at most 2^53 without a fraction, any other finite number in
// its shortest form that reads back the same double (the shorter of the decimal and the
// exponent forms, the decimal one on a tie), null for a number that is not finite, and strings
// with the escapes \" \\ \b \f \n \r \t and \u00XX. Two forms: one line with the members in the
// order written (JSON Lines, for tables of many frames), or the indented document of
// QJsonDocument::Indented, whose objects list their members sorted by key.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kalven {

class EcrivainJson {
  public:
    enum class Forme { Ligne, Document };

    EcrivainJson(std::string& sortie, Forme forme) : sortie_(sortie), forme_(forme) {}

    void DebutObjet();
    void FinObjet();
    void DebutTableau();
    void FinTableau();
    // The key of the next member of the object being written.
    void Cle(std::string_view nom);
    void Nombre(double valeur);
    void Texte(std::string_view texte);
    void Nul();
    void Booleen(bool valeur);

    void Champ(std::string_view nom, double valeur) {
        Cle(nom);
        Nombre(valeur);
    }
    void Champ(std::string_view nom, std::string_view texte) {
        Cle(nom);
        Texte(texte);
    }

    // The tokens alone, as the writer puts them.
    static void AjouterNombre(std::string& s, double valeur);
    static void AjouterTexte(std::string& s, std::string_view texte);

  private:
    // An open object or array. In the document form its members are kept apart until it is
    // closed, then sorted (objects) and laid out at its depth.
    struct Niveau {
        bool objet = true;
        bool vide = true;
        std::vector<std::pair<std::string, std::string>> membres; // document form: key, value
    };
    std::string& cible();
    void avantValeur();

    std::string& sortie_;
    Forme forme_;
    std::vector<Niveau> niveaux_;
};

} // namespace kalven
