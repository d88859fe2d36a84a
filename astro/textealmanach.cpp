#include "astro/textealmanach.h"

#include "astro/calendrier.h"
#include "astro/format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kalven {

namespace {

// The civil day (its Julian day number: noon) and the whole units since its midnight, the
// instant rounded to `unite` seconds at the offset.
struct Decoupe {
    double Jour = 0;      // Julian day number of the civil date
    long long Unites = 0; // whole units since midnight
};

Decoupe Couper(double jj, double decalageHeures, int unite) {
    const double local = jj + decalageHeures / 24 + 0.5;
    double z = std::floor(local);
    const long long parJour = 86400 / unite;
    long long u = std::llround((local - z) * parJour);
    if (u >= parJour) {
        u -= parJour;
        z += 1;
    }
    return {z, u};
}

std::string TexteDate(double jour) {
    const DateCalendrier d = JourJulienVersDate(jour, 0);
    char texte[48];
    if (d.Annee >= 0 && d.Annee <= 9999)
        std::snprintf(texte, sizeof texte, "%04d-%02d-%02d", static_cast<int>(d.Annee),
                      static_cast<int>(d.Mois), static_cast<int>(d.Jour));
    else
        std::snprintf(texte, sizeof texte, "%+05d-%02d-%02d", static_cast<int>(d.Annee),
                      static_cast<int>(d.Mois), static_cast<int>(d.Jour));
    return texte;
}

std::string Decalage(double heures) {
    const long long minutes = std::llround(std::fabs(heures) * 60);
    char texte[64];
    std::snprintf(texte, sizeof texte, "%c%02lld:%02lld", heures < 0 ? '-' : '+', minutes / 60,
                  minutes % 60);
    return texte;
}

bool Feminin(CorpsAlmanach corps) {
    return corps == CorpsLune || corps == CorpsVenus;
}

std::string Degres(double d) {
    std::string t = FormatNombre(d, "0.0");
    for (char& c : t)
        if (c == '.') c = ',';
    return t + "°";
}

std::string Echappe(const std::string& s) {
    std::string r;
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            r += '\\';
            r += static_cast<char>(c);
        } else if (c < 0x20) {
            char u[8];
            std::snprintf(u, sizeof u, "\\u%04x", c);
            r += u;
        } else {
            r += static_cast<char>(c);
        }
    }
    return "\"" + r + "\"";
}

// A JSON number rounded to 1/echelle; null when it is not a number.
std::string Decimales(double x, double echelle) {
    if (!std::isfinite(x)) return "null";
    return NombreCourt(std::round(x * echelle) / echelle + 0.0);
}

const char* NomsCrepuscules[3] = {"civil", "nautique", "astronomique"};

// The times of a list ("06:03", "00:12 et 23:58") or its words.
std::string Heures(const ListeEvenements& l, CorpsAlmanach corps, TypeEvenement type,
                   double hauteur, const PresentationAlmanach& p) {
    if (l.JJ.empty()) return MotsAbsence(corps, type, l.Raison, hauteur);
    std::string t;
    for (size_t i = 0; i < l.JJ.size(); ++i) {
        if (i) t += " et ";
        t += HeureMinute(l.JJ[i], DecalageAu(p, l.JJ[i]));
    }
    return t;
}

std::string Colonne(std::string t, size_t largeur) {
    // Widths count characters, not the bytes of their UTF-8. A text as wide as its column or
    // wider still ends with a space, so that it never runs into the next column.
    size_t n = 0;
    for (unsigned char c : t)
        n += (c & 0xC0) != 0x80;
    if (n >= largeur) return t + ' ';
    while (n < largeur) {
        t += ' ';
        ++n;
    }
    return t;
}

std::string InstantJson(double jj, const PresentationAlmanach& p) {
    return "{\"tu\":" + Echappe(InstantISO(jj, 0, true)) +
           ",\"legal\":" + Echappe(InstantISO(jj, DecalageAu(p, jj), false)) + "}";
}

std::string ListeJson(const char* cle, const ListeEvenements& l, const PresentationAlmanach& p) {
    std::string t = "\"" + std::string(cle) + "\":";
    if (l.JJ.empty()) {
        t += "null,\"" + std::string(cle) + "_raison\":" + Echappe(CodeAbsence(l.Raison));
        return t;
    }
    t += "[";
    for (size_t i = 0; i < l.JJ.size(); ++i)
        t += (i ? "," : "") + InstantJson(l.JJ[i], p);
    return t + "]";
}

} // namespace

double DecalageAu(const PresentationAlmanach& p, double jj) {
    if (!p.DecalageA) return p.DecalageHeures;
    const double d = p.DecalageA(jj);
    return std::isfinite(d) ? d : 0;
}

std::string HeureMinute(double jj, double decalageHeures) {
    if (!std::isfinite(jj)) return "--:--";
    const Decoupe d = Couper(jj, decalageHeures, 60);
    // A minute rounded up into the next day, of an instant that is still in its own (to the
    // second, as its date is written): the end of that day, not the start of the next.
    long long minutes = d.Unites;
    if (d.Jour > Couper(jj, decalageHeures, 1).Jour) minutes = 24 * 60;
    char texte[64];
    std::snprintf(texte, sizeof texte, "%02lld:%02lld", minutes / 60, minutes % 60);
    return texte;
}

std::string InstantISO(double jj, double decalageHeures, bool utc) {
    if (!std::isfinite(jj)) return "";
    const Decoupe d = Couper(jj, utc ? 0 : decalageHeures, 1);
    char heure[64];
    std::snprintf(heure, sizeof heure, "T%02lld:%02lld:%02lld", d.Unites / 3600,
                  d.Unites / 60 % 60, d.Unites % 60);
    return TexteDate(d.Jour) + heure + (utc ? std::string("Z") : Decalage(decalageHeures));
}

std::string DateISO(double jj, double decalageHeures) {
    if (!std::isfinite(jj)) return "";
    return TexteDate(Couper(jj, decalageHeures, 1).Jour);
}

std::string TexteDuree(double heures) {
    const long long minutes = std::llround(std::max(0.0, heures) * 60);
    char texte[32];
    std::snprintf(texte, sizeof texte, "%lld h %02lld min", minutes / 60, minutes % 60);
    return texte;
}

const char* CodeAbsence(Absence raison) {
    switch (raison) {
    case Absence::Aucune: return "";
    case Absence::ToujoursDessus: return "toujours_au_dessus";
    case Absence::ToujoursDessous: return "toujours_au_dessous";
    case Absence::PasCeJour: return "pas_ce_jour";
    }
    return "";
}

std::string MotsAbsence(CorpsAlmanach corps, TypeEvenement type, Absence raison,
                        double hauteur) {
    const std::string e = Feminin(corps) ? "e" : "";
    if (type == TypeEvenement::DebutCrepuscule || type == TypeEvenement::FinCrepuscule) {
        const std::string h = FormatNombre(-hauteur, "0");
        if (raison == Absence::ToujoursDessus) return "Soleil jamais sous −" + h + "°";
        if (raison == Absence::ToujoursDessous) return "Soleil toujours sous −" + h + "°";
        return type == TypeEvenement::DebutCrepuscule ? "pas de début ce jour"
                                                      : "pas de fin ce jour";
    }
    if (raison == Absence::ToujoursDessus) return "toujours levé" + e;
    if (raison == Absence::ToujoursDessous) return "jamais levé" + e;
    switch (type) {
    case TypeEvenement::Lever: return "pas de lever ce jour";
    case TypeEvenement::Coucher: return "pas de coucher ce jour";
    default: return "pas de passage ce jour";
    }
}

std::string TableauAlmanach(const Almanach& a, const PresentationAlmanach& p) {
    const bool legal = !p.Zone.empty();
    const double milieu = a.Jour.DebutJJ + a.Jour.DureeHeures / 48;
    auto heure = [&p](double jj) { return HeureMinute(jj, DecalageAu(p, jj)); };
    std::string t = "Almanach du " + DateISO(milieu, DecalageAu(p, milieu));
    t += " — ";
    if (!p.NomLieu.empty()) t += p.NomLieu + ", ";
    t += FormatNombre(std::fabs(a.Lieu.Latitude), "0.000") + "° " +
         (a.Lieu.Latitude < 0 ? "S" : "N") + ", " + FormatNombre(std::fabs(a.Lieu.Longitude), "0.000") +
         "° " + (a.Lieu.Longitude < 0 ? "O" : "E") + "\n";
    if (legal) {
        const double debut = DecalageAu(p, a.Jour.DebutJJ);
        const double fin = DecalageAu(p, a.Jour.DebutJJ + a.Jour.DureeHeures / 24 - 1e-6);
        t += "Heures légales " + p.Zone + (p.Abreviation.empty() ? "" : " " + p.Abreviation) +
             " (TU " + Decalage(debut) +
             (fin != debut ? " puis " + Decalage(fin) : std::string()) + ")";
    } else {
        t += "Heures en temps universel (TU)";
    }
    t += a.MoteurEmploye == Moteur::Precis ? " — moteur précis\n" : " — séries classiques\n";
    t += Colonne("", 10) + Colonne("Lever", 24) + Colonne("Passage (hauteur)", 28) + "Coucher\n";
    for (int k = 0; k < NombreCorpsAlmanach; ++k) {
        const auto corps = static_cast<CorpsAlmanach>(k);
        const EvenementsCorps& ev = a.Corps[k];
        std::string passage;
        if (ev.Passages.empty())
            passage = MotsAbsence(corps, TypeEvenement::Passage, Absence::PasCeJour);
        for (size_t i = 0; i < ev.Passages.size(); ++i)
            passage += (i ? " et " : "") + heure(ev.Passages[i].JJ) + " (" +
                       Degres(ev.Passages[i].Hauteur) + ")";
        t += Colonne(NomCorps(corps), 10) +
             Colonne(Heures(ev.Levers, corps, TypeEvenement::Lever, 0, p), 24) +
             Colonne(passage, 28) + Heures(ev.Couchers, corps, TypeEvenement::Coucher, 0, p) +
             "\n";
    }
    for (int k = 0; k < 3; ++k) {
        const Crepuscule& c = a.Crepuscules[k];
        t += Colonne("Crépuscule " + std::string(NomsCrepuscules[k]), 26) + "début " +
             Colonne(Heures(c.Debuts, CorpsSoleil, TypeEvenement::DebutCrepuscule, c.Hauteur, p),
                     24) +
             "fin " + Heures(c.Fins, CorpsSoleil, TypeEvenement::FinCrepuscule, c.Hauteur, p) +
             "\n";
    }
    t += Colonne("Durée du jour", 26) + TexteDuree(a.DureeJourHeures) + "\n";
    t += "Lune : " + std::string(NomPhase(a.Phase));
    if (a.InstantPhase != 0) t += " à " + heure(a.InstantPhase);
    t += ", éclairée à " + FormatNombre(100 * a.FractionLune, "0") + " % à " +
         (a.Corps[CorpsLune].Passages.empty() ? "midi" : "son passage") + "\n";
    return t;
}

std::string JsonAlmanach(const Almanach& a, const PresentationAlmanach& p) {
    std::string t = "{\"date\":" +
                    Echappe(DateISO(a.Jour.DebutJJ + a.Jour.DureeHeures / 48,
                                    DecalageAu(p, a.Jour.DebutJJ + a.Jour.DureeHeures / 48)));
    t += ",\"lieu\":{\"nom\":" + (p.NomLieu.empty() ? std::string("null") : Echappe(p.NomLieu)) +
         ",\"lat\":" + NombreCourt(a.Lieu.Latitude) + ",\"lon\":" + NombreCourt(a.Lieu.Longitude) +
         "}";
    t += ",\"zone\":" + (p.Zone.empty() ? std::string("null") : Echappe(p.Zone));
    t += ",\"abreviation\":" +
         (p.Zone.empty() ? std::string("null") : Echappe(p.Abreviation));
    t += ",\"decalage\":" + Echappe(Decalage(DecalageAu(p, a.Jour.DebutJJ + a.Jour.DureeHeures / 48)));
    t += ",\"debut\":" + InstantJson(a.Jour.DebutJJ, p);
    t += ",\"moteur\":" + Echappe(NomMoteur(a.MoteurEmploye));
    t += ",\"corps\":{";
    for (int k = 0; k < NombreCorpsAlmanach; ++k) {
        const EvenementsCorps& ev = a.Corps[k];
        t += std::string(k ? "," : "") + Echappe(NomCorps(static_cast<CorpsAlmanach>(k))) + ":{";
        t += ListeJson("lever", ev.Levers, p);
        t += ",\"passage\":";
        if (ev.Passages.empty()) {
            t += "null,\"passage_raison\":\"pas_ce_jour\"";
        } else {
            t += "[";
            for (size_t i = 0; i < ev.Passages.size(); ++i) {
                std::string instant = InstantJson(ev.Passages[i].JJ, p);
                instant.pop_back();
                t += (i ? "," : "") + instant +
                     ",\"hauteur\":" + Decimales(ev.Passages[i].Hauteur, 1e3) + "}";
            }
            t += "]";
        }
        t += "," + ListeJson("coucher", ev.Couchers, p) + "}";
    }
    t += "},\"crepuscules\":{";
    for (int k = 0; k < 3; ++k) {
        const Crepuscule& c = a.Crepuscules[k];
        t += std::string(k ? "," : "") + "\"" + NomsCrepuscules[k] + "\":{\"hauteur\":" +
             NombreCourt(c.Hauteur) + "," + ListeJson("debut", c.Debuts, p) + "," +
             ListeJson("fin", c.Fins, p) + "}";
    }
    t += "},\"duree_jour_heures\":" + Decimales(a.DureeJourHeures, 1e4);
    t += ",\"lune\":{\"phase\":" + Echappe(NomPhase(a.Phase)) + ",\"instant_phase\":" +
         (a.InstantPhase != 0 ? InstantJson(a.InstantPhase, p) : std::string("null")) +
         ",\"fraction\":" + Decimales(a.FractionLune, 1e4) +
         ",\"instant_fraction\":" + InstantJson(a.InstantFraction, p) + "}}";
    return t;
}

} // namespace kalven
