// Which engine computes the places and the sidereal time: the classical series or the precise
// engine. Chosen once (the "Précis" switch, the CLI's option) and named once here.
#pragma once

namespace kalven {

enum class Moteur { Classique, Precis };

// The engine's name as the JSON documents write it.
constexpr const char* NomMoteur(Moteur m) { return m == Moteur::Precis ? "precis" : "classique"; }

// The engine a "Précis" box or option selects.
constexpr Moteur MoteurChoisi(bool precis) { return precis ? Moteur::Precis : Moteur::Classique; }

} // namespace kalven
