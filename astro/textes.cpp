#include "astro/textes.h"

namespace kalven {

namespace {

bool EstSuite(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

std::string_view MilieuOctets(std::string_view texte, std::size_t debut, std::size_t longueur) {
    if (debut < 1 || debut > texte.size()) return {};
    return texte.substr(debut - 1, longueur);
}

std::string_view DroiteOctets(std::string_view texte, std::size_t n) {
    return n >= texte.size() ? texte : texte.substr(texte.size() - n);
}

std::size_t LongueurCaracteres(std::string_view texte) {
    std::size_t n = 0;
    for (char c : texte)
        if (!EstSuite(c)) ++n;
    return n;
}

std::string_view GaucheCaracteres(std::string_view texte, std::size_t n) {
    std::size_t compte = 0;
    for (std::size_t i = 0; i < texte.size(); ++i) {
        if (EstSuite(texte[i])) continue;
        if (compte == n) return texte.substr(0, i);
        ++compte;
    }
    return texte;
}

std::string_view DroiteCaracteres(std::string_view texte, std::size_t n) {
    if (n == 0) return {};
    std::size_t compte = 0;
    for (std::size_t i = texte.size(); i > 0; --i) {
        if (EstSuite(texte[i - 1])) continue;
        if (++compte == n) return texte.substr(i - 1);
    }
    return texte;
}

} // namespace kalven
