#include "astro/calendrier.h"

#include "astro/angles.h"
#include "astro/format.h"

#include <algorithm>
#include <cmath>

namespace kalven {

Instant LireInstant(const std::string& Texte1, const std::string& Texte2, const std::string& Texte3,
                    const std::string& Texte4, const std::string& Texte5, double DecalageHeures) {
    Instant i;
    i.Jour = Val(Texte1);
    i.Mois = Val(Texte2);
    i.Annee = Val(Texte3);
    i.Heure = Val(Texte4);
    i.Minut = Val(Texte5);
    i.HeureDecimale = i.Heure + DecalageHeures + i.Minut / 60;
    return i;
}

double HeureLocaleMoyenne(double HeureDecimale, double Lambda) {
    double h = HeureDecimale - Lambda / 15;
    // Whole days are taken off (or added) until the hour lies in [0, 24]. fmod removes them all
    // at once and exactly, so a huge hour costs no more than a normal one. Coming from above,
    // the result lies in (0, 24]: a whole number of days above 24 ends on 24, not 0.
    if (h > 24) {
        const double r = std::fmod(h, 24);
        h = r == 0 ? 24 : r;
    } else if (h < 0) {
        double r = std::fmod(h, 24);
        if (r < 0) r += 24;
        h = r + 0.0; // no negative zero
    }
    return h;
}

std::string DeuxChiffres(double valeur) {
    if (!std::isfinite(valeur)) valeur = 0;
    // Only a meaningless date can go past two digits; keep the field short.
    if (std::fabs(valeur) >= 100) valeur = std::fmod(valeur, 100);
    return FormatNombre(valeur, "00");
}

Horaire Decouper(double heures) {
    const double total = INT(heures * 60 + 1e-9);
    Horaire h;
    h.Heure = INT(total / 60);
    h.Minute = total - 60 * h.Heure;
    h.Seconde = ArrondiPair(std::max(0.0, heures * 60 - total) * 60);
    return h;
}

std::string TexteHeureLocale(double HeureLocale) {
    const Horaire h = Decouper(HeureLocale);
    return DeuxChiffres(h.Heure) + "h " + DeuxChiffres(h.Minute) + "mn ";
}

double DateVersJourJulien(double jour, double mois, double annee, double heures) {
    double y = annee, m = mois;
    if (mois <= 2) {
        y = annee - 1;
        m = mois + 12;
    }
    // The Gregorian reform: 1582 October 4 (Julian) was followed by October 15.
    const bool gregorien =
        annee > 1582 || (annee == 1582 && (mois > 10 || (mois == 10 && jour >= 15)));
    double B = 0;
    if (gregorien) {
        const double A = INT(y / 100);
        B = 2 - A + INT(A / 4);
    }
    return INT(365.25 * y) + INT(30.6001 * (m + 1)) + jour + heures / 24 + 1720994.5 + B;
}

double ArrondiPair(double x) {
    if (!std::isfinite(x)) return x;
    const double bas = std::floor(x);
    const double reste = x - bas;
    if (reste > 0.5) return bas + 1;
    if (reste < 0.5) return bas;
    return std::fmod(bas, 2) == 0 ? bas : bas + 1;
}

DateCalendrier JourJulienVersDate(double JourJulien, double HeureDecimale) {
    const double Z = INT(JourJulien + 0.5);
    const double F = JourJulien + 0.5 - Z;
    double A = Z;
    if (!(Z < 2299161)) {
        const double alpha = INT((Z - 1867216.25) / 36524.25);
        A = Z + 1 + alpha - INT(alpha / 4);
    }
    const double B = A + 1524;
    const double C = INT((B - 122.1) / 365.25);
    const double D = INT(365.25 * C);
    const double E = INT((B - D) / 30.6001);

    DateCalendrier d;
    d.Jour = INT(B - D - INT(30.60001 * E) + F);
    d.Mois = E < 13.5 ? E - 1 : E - 13;
    d.Annee = d.Mois >= 2.5 ? C - 4716 : C - 4715;

    // The clock of the displays comes from the decimal hour, whole days taken off.
    const Horaire horaire = Decouper(HeureDecimale);
    double h = std::fmod(horaire.Heure, 24);
    if (h < 0) h += 24;
    d.Heure = h + 0.0;
    d.Minute = horaire.Minute;
    d.Seconde = horaire.Seconde;
    return d;
}

namespace {
std::string AnneeEnClair(double annee) {
    return NombreCourt(std::isfinite(annee) ? annee : 0);
}
} // namespace

std::string TexteDateEtiquette(const DateCalendrier& d) {
    return DeuxChiffres(d.Jour) + " / " + DeuxChiffres(d.Mois) + " / " + AnneeEnClair(d.Annee) +
           " à : " + DeuxChiffres(d.Heure) + " h " + DeuxChiffres(d.Minute) + " mn ";
}

std::string TexteDateImage(const DateCalendrier& d) {
    return DeuxChiffres(d.Jour) + "/" + DeuxChiffres(d.Mois) + "/" + AnneeEnClair(d.Annee) +
           " à:" + DeuxChiffres(d.Heure) + " h " + DeuxChiffres(d.Minute) + " mn " +
           DeuxChiffres(d.Seconde);
}

double TempsSideralMoyen0(double jour, double mois, double annee) {
    // The series holds at 0 h UT only (it counts the turns beyond the whole ones of each day):
    // a day with a fraction takes it at the start of its day, then the fraction's turn, so that
    // 5.75 at 0 h and 5 at 18 h are one instant with one sidereal time.
    const double debut = std::floor(jour);
    const double JD0 = DateVersJourJulien(debut, mois, annee, 0);
    const double T0 = (JD0 - 2415020) / 36525;
    // Meeus: sidereal time at 0 h UT in revolutions.
    const double theta = 0.276919398 + 100.0021359 * T0 + 0.000001075 * T0 * T0;
    const double ts0 = (theta - INT(theta)) * 24;
    if (!(jour > debut)) return ts0;
    const double ts = std::fmod(ts0 + (jour - debut) * 24 * 1.002737909, 24.0);
    return ts < 0 ? ts + 24 : ts;
}

double EquationEquinoxes(double Nutation, double Obliquite) {
    return Nutation * std::cos(Obliquite * Rad) / 15 / 3600;
}

} // namespace kalven
