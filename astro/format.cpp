// Number formats and the numeric reading of a text.
//
// Both work on the decimal digits of a number, never on the locale: the situation file is written
// with the formats and read back with the numeric reading, so the point and the comma must be the
// same on every machine.
#include "astro/format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace kalven {

namespace {

// The decimal digits of a finite, non-negative number: value = 0.d1d2d3... × 10^(exposant + 1),
// so that `exposant` is the power of ten of the first digit. At most 15 significant digits, the
// precision a double holds for certain, trailing zeros removed; zero has no digit at all.
struct Chiffres {
    char chiffres[24];
    int nombre = 0;
    int exposant = 0;
};

Chiffres ChiffresDecimaux(double valeur) {
    Chiffres c;
    if (valeur == 0) return c;
    char tampon[40];
    auto [fin, ec] =
        std::to_chars(tampon, tampon + sizeof tampon, valeur, std::chars_format::scientific, 14);
    if (ec != std::errc()) return c;
    // tampon holds "d.dddddddddddddde±xx".
    const char* p = tampon;
    while (p < fin && *p != 'e') {
        if (*p >= '0' && *p <= '9') c.chiffres[c.nombre++] = *p;
        ++p;
    }
    int exposant = 0;
    if (p < fin) {
        ++p;
        std::from_chars(*p == '+' ? p + 1 : p, fin, exposant);
    }
    c.exposant = exposant;
    while (c.nombre > 0 && c.chiffres[c.nombre - 1] == '0')
        --c.nombre;
    return c;
}

// Rounds the digits to `decimales` places after the point, a half going away from zero.
void Arrondir(Chiffres& c, int decimales) {
    if (c.nombre == 0) return;
    const long coupe = static_cast<long>(c.exposant) + 1 + decimales; // digits kept
    if (coupe >= c.nombre) return;
    if (coupe < 0) {
        c.nombre = 0; // far below half a unit of the last place
        return;
    }
    const bool monte = c.chiffres[coupe] >= '5';
    c.nombre = static_cast<int>(coupe);
    if (monte) {
        int i = c.nombre - 1;
        while (i >= 0 && c.chiffres[i] == '9')
            --i;
        if (i < 0) {
            // 9.99 becomes 10.0: one more digit in front.
            c.chiffres[0] = '1';
            c.nombre = 1;
            ++c.exposant;
        } else {
            ++c.chiffres[i];
            c.nombre = i + 1;
        }
    }
    while (c.nombre > 0 && c.chiffres[c.nombre - 1] == '0')
        --c.nombre;
}

// Digit of the rounded number at the given power of ten ('0' outside its digits).
char ChiffreA(const Chiffres& c, long puissance) {
    const long indice = static_cast<long>(c.exposant) - puissance;
    if (indice < 0 || indice >= c.nombre) return '0';
    return c.chiffres[indice];
}

bool EstPlace(char car) {
    return car == '0' || car == '#';
}

} // namespace

std::string FormatNombre(double valeur, std::string_view motif) {
    // The pattern: its decimal point (the first '.'), its digit places before and after it, and
    // whether a ',' among the integer places asks for thousands grouping.
    const size_t point = motif.find('.');
    const size_t finEntier = point == std::string_view::npos ? motif.size() : point;
    int placesEntieres = 0, placesDecimales = 0, zerosEntiers = 0;
    bool groupement = false;
    size_t premierePlace = std::string_view::npos;
    for (size_t i = 0; i < motif.size(); ++i) {
        const char car = motif[i];
        if (i < finEntier) {
            if (EstPlace(car)) {
                if (premierePlace == std::string_view::npos) premierePlace = i;
                ++placesEntieres;
                // From the first '0' on, every integer place is written, zero or not.
                if (car == '0' || zerosEntiers > 0) ++zerosEntiers;
            } else if (car == ',' && premierePlace != std::string_view::npos) {
                groupement = true;
            }
        } else if (i > finEntier && EstPlace(car)) {
            ++placesDecimales;
        }
    }

    std::string resultat;
    resultat.reserve(motif.size() + 8);

    if (!std::isfinite(valeur)) {
        // No digits to write: the number's field reads "inf" or "nan", the literals stay.
        if (std::isinf(valeur) && valeur < 0) resultat += '-';
        const char* mot = std::isnan(valeur) ? "nan" : "inf";
        bool ecrit = false;
        for (size_t i = 0; i < motif.size(); ++i) {
            const char car = motif[i];
            const bool champ = EstPlace(car) || i == point ||
                               (car == ',' && i < finEntier &&
                                premierePlace != std::string_view::npos && i > premierePlace);
            if (!champ) {
                resultat += car;
            } else if (!ecrit) {
                resultat += mot;
                ecrit = true;
            }
        }
        if (!ecrit) resultat += mot;
        return resultat;
    }

    Chiffres c = ChiffresDecimaux(std::fabs(valeur));
    Arrondir(c, placesDecimales);
    // Every negative value keeps its sign, also one that rounds to zero: "-.00°" tells a Moon
    // just south of the ecliptic from one just north. Zero itself, and negative zero, have none.
    if (valeur < 0) resultat += '-';

    // Integer digits of the rounded number, then as many as the '0' places ask for.
    const long chiffresEntiers = c.nombre > 0 && c.exposant >= 0 ? c.exposant + 1L : 0L;
    const long largeurEntiere = std::max<long>(chiffresEntiers, zerosEntiers);

    // The integer field: written whole at the first integer place when grouping (or when the
    // number has more digits than the places), otherwise place by place from the right so that
    // literals among the places stay between the digits.
    auto ecrireChampEntier = [&]() {
        for (long puissance = largeurEntiere - 1; puissance >= 0; --puissance) {
            resultat += ChiffreA(c, puissance);
            if (groupement && puissance > 0 && puissance % 3 == 0) resultat += ',';
        }
    };
    const bool champEntierDUnBloc = groupement || largeurEntiere > placesEntieres;

    int placeEntiere = 0; // integer places met so far, from the left
    int placeDecimale = 0;
    // Decimal places whose digit is significant: the '0' places, and '#' places up to the last
    // non-zero digit.
    int decimalesSignificatives = 0;
    for (int k = 1; k <= placesDecimales; ++k)
        if (ChiffreA(c, -k) != '0') decimalesSignificatives = k;

    bool entierEcrit = false;
    for (size_t i = 0; i < motif.size(); ++i) {
        const char car = motif[i];
        if (i < finEntier) {
            if (EstPlace(car)) {
                if (champEntierDUnBloc) {
                    if (!entierEcrit) ecrireChampEntier();
                    entierEcrit = true;
                } else {
                    const long puissance = placesEntieres - 1 - placeEntiere;
                    if (puissance < largeurEntiere) resultat += ChiffreA(c, puissance);
                }
                ++placeEntiere;
            } else if (car == ',' && premierePlace != std::string_view::npos && i > premierePlace) {
                // grouping mark: the digits carry their own separators
            } else {
                resultat += car;
            }
        } else if (i == point) {
            // A pattern without integer places still shows an integer part that is not zero.
            if (placesEntieres == 0 && chiffresEntiers > 0) ecrireChampEntier();
            resultat += '.';
        } else if (EstPlace(car)) {
            ++placeDecimale;
            if (car == '0' || placeDecimale <= decimalesSignificatives)
                resultat += ChiffreA(c, -placeDecimale);
        } else {
            resultat += car;
        }
    }
    // A pattern with no digit place at all still shows the number.
    if (placesEntieres == 0 && point == std::string_view::npos && chiffresEntiers > 0)
        ecrireChampEntier();
    return resultat;
}

std::string NombreCourt(double valeur) {
    if (std::isnan(valeur)) return "nan";
    if (std::isinf(valeur)) return valeur < 0 ? "-inf" : "inf";
    Chiffres c = ChiffresDecimaux(std::fabs(valeur));
    if (c.nombre == 0) return "0";
    std::string resultat;
    resultat.reserve(32);
    if (valeur < 0) resultat += '-';
    if (c.exposant > 20 || c.exposant < -20) {
        // Beyond every quantity the program shows: mantissa and power of ten.
        resultat += c.chiffres[0];
        if (c.nombre > 1) {
            resultat += '.';
            resultat.append(c.chiffres + 1, c.nombre - 1);
        }
        char tampon[8];
        auto [fin, ec] = std::to_chars(tampon, tampon + sizeof tampon, c.exposant);
        (void)ec;
        resultat += c.exposant < 0 ? "e" : "e+";
        resultat.append(tampon, fin);
        return resultat;
    }
    if (c.exposant < 0) {
        resultat += "0.";
        resultat.append(static_cast<size_t>(-c.exposant - 1), '0');
        resultat.append(c.chiffres, c.nombre);
        return resultat;
    }
    for (long puissance = c.exposant; puissance >= 0; --puissance)
        resultat += ChiffreA(c, puissance);
    if (c.nombre > c.exposant + 1) {
        resultat += '.';
        resultat.append(c.chiffres + c.exposant + 1, c.nombre - c.exposant - 1);
    }
    return resultat;
}

double Val(std::string_view texte) {
    // Blanks are skipped wherever they stand, so "- 5" reads as -5 and "1 2" as 12.
    auto blanc = [](char car) { return car == ' ' || car == '\t' || car == '\r' || car == '\n'; };
    size_t i = 0;
    auto sauterBlancs = [&]() {
        while (i < texte.size() && blanc(texte[i]))
            ++i;
    };
    sauterBlancs();
    bool negatif = false;
    if (i < texte.size() && (texte[i] == '-' || texte[i] == '+')) {
        negatif = texte[i] == '-';
        ++i;
    }

    // The significant digits are gathered (up to a bound well beyond what decides the nearest
    // double) with the power of ten they stand at; the rest of a very long number only moves
    // that power.
    constexpr int MaxChiffres = 800;
    char chiffres[MaxChiffres + 32];
    int nombre = 0;
    long long decalage = 0; // power of ten applied to the gathered digits as an integer
    bool pointVu = false;
    for (;;) {
        sauterBlancs();
        if (i >= texte.size()) break;
        const char car = texte[i];
        if (car == '.' && !pointVu) {
            pointVu = true;
        } else if (car >= '0' && car <= '9') {
            if (nombre == 0 && car == '0') {
                if (pointVu) --decalage; // leading zero after the point
            } else if (nombre < MaxChiffres) {
                chiffres[nombre++] = car;
                if (pointVu) --decalage;
            } else if (!pointVu) {
                ++decalage; // an integer digit beyond the bound: ten times larger
            }
        } else {
            break;
        }
        ++i;
    }
    if (nombre == 0) return 0;

    // The decimal text "digits e decalage" is read by the standard conversion, which rounds
    // correctly and never depends on the locale.
    chiffres[nombre++] = 'e';
    auto [fin, ec] = std::to_chars(chiffres + nombre, chiffres + sizeof chiffres, decalage);
    double resultat = 0;
    if (ec == std::errc()) {
        auto lu = std::from_chars(chiffres, fin, resultat);
        if (lu.ec == std::errc::result_out_of_range) {
            // Too large for a double, or too small to be anything but zero.
            const long long puissance = decalage + nombre - 2; // power of the first digit
            resultat = puissance > 0 ? std::numeric_limits<double>::infinity() : 0.0;
        }
    }
    return negatif ? -resultat : resultat;
}

} // namespace kalven
