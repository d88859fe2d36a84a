#include "app/sortie_json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace kalven {

void EcrivainJson::AjouterNombre(std::string& s, double v) {
    if (!std::isfinite(v)) {
        s += "null";
        return;
    }
    char tampon[40];
    // A whole number that a double holds exactly is written as an integer (no "-0").
    if (std::fabs(v) <= 9007199254740992.0 && v == std::trunc(v)) {
        const auto fin =
            std::to_chars(tampon, tampon + sizeof tampon, static_cast<std::int64_t>(v)).ptr;
        s.append(tampon, fin);
        return;
    }
    // The shortest form that reads back the same double: the decimal one when it is no longer
    // than the exponent one. std::to_chars chooses the same way; only its decimal digits of a
    // large number differ (it gives the exact value where QJsonDocument pads the shortest
    // digits with zeros), and it writes "-0" (a whole number, handled above).
    const auto fin = std::to_chars(tampon, tampon + sizeof tampon, v).ptr;
    const std::string_view court(tampon, static_cast<std::size_t>(fin - tampon));
    if (std::fabs(v) < 1e16 || court.find('e') != std::string_view::npos) {
        s += court;
        return;
    }
    // A large number in decimals: the shortest digits, then zeros up to the decimal point.
    char sci[40];
    const auto finSci = std::to_chars(sci, sci + sizeof sci, v, std::chars_format::scientific).ptr;
    const std::string_view forme(sci, static_cast<std::size_t>(finSci - sci));
    const std::size_t e = forme.find('e');
    int exposant = 0;
    std::from_chars(forme.data() + e + 2, forme.data() + forme.size(), exposant);
    std::size_t chiffres = 0;
    for (const char c : forme.substr(0, e)) {
        if (c == '.') continue;
        s += c;
        if (c != '-') ++chiffres;
    }
    s.append(static_cast<std::size_t>(exposant + 1) - chiffres, '0');
}

void EcrivainJson::AjouterTexte(std::string& s, std::string_view t) {
    s += '"';
    for (const char c : t) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            s += "\\\"";
            break;
        case '\\':
            s += "\\\\";
            break;
        case '\b':
            s += "\\b";
            break;
        case '\f':
            s += "\\f";
            break;
        case '\n':
            s += "\\n";
            break;
        case '\r':
            s += "\\r";
            break;
        case '\t':
            s += "\\t";
            break;
        default:
            if (u < 0x20) {
                static constexpr char Hex[] = "0123456789abcdef";
                s += "\\u00";
                s += Hex[u >> 4];
                s += Hex[u & 15];
            } else {
                s += c;
            }
        }
    }
    s += '"';
}

std::string& EcrivainJson::cible() {
    if (forme_ == Forme::Ligne || niveaux_.empty()) return sortie_;
    return niveaux_.back().membres.back().second;
}

// Before a value: in one line, the comma that separates it from the previous element of an
// array; in the document, a new element of the array being written.
void EcrivainJson::avantValeur() {
    if (niveaux_.empty() || niveaux_.back().objet) return;
    Niveau& n = niveaux_.back();
    if (forme_ == Forme::Ligne) {
        if (!n.vide) sortie_ += ',';
    } else {
        n.membres.emplace_back();
    }
    n.vide = false;
}

void EcrivainJson::Cle(std::string_view nom) {
    Niveau& n = niveaux_.back();
    if (forme_ == Forme::Ligne) {
        if (!n.vide) sortie_ += ',';
        AjouterTexte(sortie_, nom);
        sortie_ += ':';
    } else {
        n.membres.emplace_back(std::string(nom), std::string());
    }
    n.vide = false;
}

void EcrivainJson::Nombre(double v) {
    avantValeur();
    AjouterNombre(cible(), v);
}

void EcrivainJson::Texte(std::string_view t) {
    avantValeur();
    AjouterTexte(cible(), t);
}

void EcrivainJson::Nul() {
    avantValeur();
    cible() += "null";
}

void EcrivainJson::Booleen(bool v) {
    avantValeur();
    cible() += v ? "true" : "false";
}

void EcrivainJson::DebutObjet() {
    avantValeur();
    if (forme_ == Forme::Ligne) sortie_ += '{';
    niveaux_.push_back({true, true, {}});
}

void EcrivainJson::DebutTableau() {
    avantValeur();
    if (forme_ == Forme::Ligne) sortie_ += '[';
    niveaux_.push_back({false, true, {}});
}

namespace {

void FermerDocument(std::string& s, std::vector<std::pair<std::string, std::string>>& membres,
                    bool objet, std::size_t profondeur) {
    if (objet)
        std::stable_sort(membres.begin(), membres.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    const std::string retrait(4 * (profondeur + 1), ' ');
    s += objet ? "{\n" : "[\n";
    for (std::size_t i = 0; i < membres.size(); ++i) {
        s += retrait;
        if (objet) {
            EcrivainJson::AjouterTexte(s, membres[i].first);
            s += ": ";
        }
        s += membres[i].second;
        s += i + 1 < membres.size() ? ",\n" : "\n";
    }
    s += std::string(4 * profondeur, ' ');
    s += objet ? '}' : ']';
}

} // namespace

void EcrivainJson::FinObjet() {
    Niveau n = std::move(niveaux_.back());
    niveaux_.pop_back();
    if (forme_ == Forme::Ligne) {
        sortie_ += '}';
        return;
    }
    FermerDocument(cible(), n.membres, true, niveaux_.size());
    if (niveaux_.empty()) sortie_ += '\n';
}

void EcrivainJson::FinTableau() {
    Niveau n = std::move(niveaux_.back());
    niveaux_.pop_back();
    if (forme_ == Forme::Ligne) {
        sortie_ += ']';
        return;
    }
    FermerDocument(cible(), n.membres, false, niveaux_.size());
    if (niveaux_.empty()) sortie_ += '\n';
}

} // namespace kalven
