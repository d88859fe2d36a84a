#include "store/champs.h"

#include <streambuf>

namespace kalven {

namespace {

bool EstBlanc(char c) {
    return c == ' ' || c == '\t';
}

constexpr char MarqueOrdre[] = "\xEF\xBB\xBF";

} // namespace

std::optional<LigneLue> LireLigne(std::istream& flux) {
    std::streambuf* tampon = flux.rdbuf();
    if (tampon == nullptr || !flux.good()) return std::nullopt;
    using Traits = std::streambuf::traits_type;
    LigneLue ligne;
    bool luQuelqueChose = false;
    std::size_t saute = 0;
    for (;;) {
        Traits::int_type c;
        try {
            c = tampon->sbumpc();
        } catch (...) {
            // A file buffer reports a failed read (a directory, a device error) by throwing.
            flux.setstate(std::ios::badbit);
            break;
        }
        if (Traits::eq_int_type(c, Traits::eof())) {
            flux.setstate(std::ios::eofbit);
            break;
        }
        luQuelqueChose = true;
        char car = Traits::to_char_type(c);
        if (car == '\n') {
            ligne.FinDeLigne = true;
            break;
        }
        if (ligne.Texte.size() < LongueurLigneMax) {
            ligne.Texte.push_back(car);
        } else {
            ligne.Tronquee = true;
            // The rest of the line is skipped, up to a bound: a link to an endless device or a
            // huge file without line ends must not keep the reader busy.
            if (++saute > SautLigneMax) {
                flux.setstate(std::ios::failbit);
                break;
            }
        }
    }
    if (!luQuelqueChose) return std::nullopt;
    if (!ligne.Tronquee && !ligne.Texte.empty() && ligne.Texte.back() == '\r')
        ligne.Texte.pop_back();
    return ligne;
}

LecteurChamps::LecteurChamps(std::istream& flux) : flux_(flux) {}

bool LecteurChamps::ChargerLigne() {
    for (;;) {
        std::optional<LigneLue> lue = LireLigne(flux_);
        if (!lue) return false;
        ligne_ = std::move(*lue);
        pos_ = 0;
        if (debutFlux_) {
            debutFlux_ = false;
            if (ligne_.Texte.starts_with(MarqueOrdre)) pos_ = 3;
        }
        while (pos_ < ligne_.Texte.size() && EstBlanc(ligne_.Texte[pos_]))
            ++pos_;
        if (pos_ < ligne_.Texte.size()) {
            champEnAttente_ = true;
            return true;
        }
    }
}

std::string LecteurChamps::LireChamp(bool& guillemetOuvert, bool& guillemetFerme) {
    const std::string& t = ligne_.Texte;
    guillemetOuvert = false;
    guillemetFerme = false;
    while (pos_ < t.size() && EstBlanc(t[pos_]))
        ++pos_;
    std::string champ;
    if (pos_ < t.size() && t[pos_] == '"') {
        std::size_t fin = t.find('"', pos_ + 1);
        if (fin == std::string::npos) {
            champ = t.substr(pos_ + 1);
            pos_ = t.size();
            guillemetOuvert = true;
        } else {
            champ = t.substr(pos_ + 1, fin - pos_ - 1);
            guillemetFerme = true;
            std::size_t virgule = t.find(',', fin + 1);
            pos_ = virgule == std::string::npos ? t.size() : virgule;
        }
    } else {
        std::size_t virgule = t.find(',', pos_);
        std::size_t fin = virgule == std::string::npos ? t.size() : virgule;
        std::size_t dernier = fin;
        while (dernier > pos_ && EstBlanc(t[dernier - 1]))
            --dernier;
        champ = t.substr(pos_, dernier - pos_);
        pos_ = fin;
    }
    if (pos_ < t.size()) {
        ++pos_; // the comma: another field follows on this line, empty if nothing else does
        champEnAttente_ = true;
    } else {
        champEnAttente_ = false;
    }
    return champ;
}

std::optional<std::string> LecteurChamps::ChampSuivant() {
    if (!champEnAttente_ && !ChargerLigne()) return std::nullopt;
    bool ouvert, ferme;
    return LireChamp(ouvert, ferme);
}

bool LecteurChamps::FinFichier() {
    return !champEnAttente_ && !ChargerLigne();
}

std::optional<LigneChamps> LecteurChamps::LigneSuivante() {
    if (!champEnAttente_ && !ChargerLigne()) return std::nullopt;
    LigneChamps resultat;
    bool ouvert = false, ferme = false, quelqueOuvert = false;
    while (champEnAttente_) {
        resultat.Champs.push_back(LireChamp(ouvert, ferme));
        quelqueOuvert = quelqueOuvert || ouvert;
        resultat.TousEntreGuillemets = resultat.TousEntreGuillemets && ferme;
    }
    resultat.Entiere = !ligne_.Tronquee && !quelqueOuvert && (ligne_.FinDeLigne || ferme);
    return resultat;
}

std::string EcrireChamps(const std::vector<std::string>& textes) {
    std::string ligne;
    for (std::size_t i = 0; i < textes.size(); ++i) {
        if (i > 0) ligne += ',';
        ligne += '"';
        for (char c : textes[i]) {
            if (c == '"')
                ligne += '\'';
            else if (c == '\n' || c == '\r')
                ligne += ' ';
            else
                ligne += c;
        }
        ligne += '"';
    }
    return ligne;
}

} // namespace kalven
