// A pass for a typed date and time at a place, as the window would hand it over.
#pragma once

#include "astro/ephemerides.h"

#include <string>

namespace kalven::essai {

inline EntreePasse Entree(std::string jour, std::string mois, std::string annee, std::string heure,
                          std::string minute, double Phi = 0, double Lambda = 0) {
    EntreePasse e;
    e.Texte1 = std::move(jour);
    e.Texte2 = std::move(mois);
    e.Texte3 = std::move(annee);
    e.Texte4 = std::move(heure);
    e.Texte5 = std::move(minute);
    e.Phi = Phi;
    e.Lambda = Lambda;
    return e;
}

} // namespace kalven::essai
