// A pass for a typed date and time at a place, as the window would hand it over.
#pragma once

#include "astro/ephemerides.h"

#include <string>

namespace kalven::essai {

inline EntreePasse Entree(std::string jour, std::string mois, std::string annee, std::string heure,
                          std::string minute, double Phi = 0, double Lambda = 0) {
    EntreePasse e;
    e.Jour = std::move(jour);
    e.Mois = std::move(mois);
    e.Annee = std::move(annee);
    e.Heure = std::move(heure);
    e.Minute = std::move(minute);
    e.Phi = Phi;
    e.Lambda = Lambda;
    return e;
}

} // namespace kalven::essai
