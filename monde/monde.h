// The places of the world: the cities of the list Debian ships with its time zone map, found by
// name, and the legal time at any point of the globe from the time zone database (tzdata, read
// by Qt). Longitudes here are east positive, as on maps and in the list.
#pragma once

#include "store/villes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace kalven {

// Where Debian's libtimezonemap-data puts the list.
inline constexpr const char* CheminVillesDebian = "/usr/share/libtimezonemap/ui/cities15000.txt";

// The list read by default: the file named by $KALVEN_VILLES when it is set, else Debian's.
std::string CheminVillesParDefaut();

// A point takes the zone of the nearest city within this distance.
inline constexpr double RayonZoneKm = 300;

// Seconds since 1970-01-01 00:00 UT, and the Julian day of the same instant.
std::int64_t SecondesDepuisJourJulien(double jourJulien);
double JourJulienDepuisSecondes(std::int64_t secondesUT);

// The legal time of a place at one instant.
struct HeureLegale {
    std::string Zone;         // IANA name ("Europe/Paris"), or at sea "UTC", "UTC+n", "UTC-n"
    int DecalageSecondes = 0; // legal time minus Universal Time, summer time included
    std::string Abreviation;  // "CET", "CEST", "+0545" as tzdata has it; at sea the zone's name
};

// One local day from its first to its last instant, in UT: [DebutUT, FinUT), seconds since the
// epoch. 23 or 25 hours long on the days the clocks change.
struct BornesJourLocal {
    std::int64_t DebutUT = 0, FinUT = 0;
};

// The nautical zone of an east longitude: n = round(longitude / 15), named "UTC+n", "UTC-n",
// or "UTC" for 0.
std::string ZoneNautique(double longitudeEst);

// The legal time in a zone (an IANA name or a nautical "UTC±n") at an instant. A zone tzdata
// does not know gives Universal Time under its own name.
HeureLegale HeureLegaleZone(const std::string& zone, std::int64_t secondesUT);

// The local day of a date of the program's calendar (Julian before 1582 October 15,
// astronomical years) in a zone. On a day that begins in a gap of the clocks,
// the day begins at the change.
BornesJourLocal JourLocalZone(const std::string& zone, int annee, int mois, int jour);

// "HH:MM" of the legal time at an instant.
std::string TexteHeureLegale(const HeureLegale& h, std::int64_t secondesUT);

// The world's list, read once, at the first question that needs it. Safe to share between
// threads; every question is const.
class Monde {
  public:
    explicit Monde(std::string chemin = CheminVillesParDefaut());
    ~Monde();
    Monde(const Monde&) = delete;
    Monde& operator=(const Monde&) = delete;

    // The list was read and holds cities (reads it on the first call).
    bool Disponible() const;
    // Why it is not: one line in French naming the file; empty when it is.
    std::string Message() const;
    const std::vector<Ville>& Villes() const;

    // The cities whose name matches the text, best first, at most `nombreMax`. Case, accents
    // and punctuation are ignored; the name, the ASCII name and every other name count. Cities
    // with a whole name equal to the text come first, then those with a name that begins with
    // it; within each group the most populous first. "Nom, CC" keeps the country CC only.
    std::vector<const Ville*> Chercher(std::string_view texte, std::size_t nombreMax = 20) const;
    // The best of them, or nullptr.
    const Ville* Trouver(std::string_view texte) const;

    // The city nearest to a point within `rayonKm` (great circle), or nullptr.
    const Ville* PlusProche(double latitude, double longitudeEst, double rayonKm) const;

    // The zone of a point: that of the nearest city within RayonZoneKm, else the nautical zone.
    std::string Zone(double latitude, double longitudeEst) const;
    // Its legal time at an instant, and a local day of its.
    HeureLegale HeureLegalePoint(double latitude, double longitudeEst,
                                 std::int64_t secondesUT) const;
    BornesJourLocal JourLocalPoint(double latitude, double longitudeEst, int annee, int mois,
                                   int jour) const;

  private:
    struct Index;
    const Index& Charge() const;
    std::string chemin_;
    mutable std::once_flag charge_;
    mutable std::unique_ptr<Index> index_;
};

// The text folded for comparing names: accents and case dropped, every run of characters that
// are neither letters nor digits made one space, no space at either end.
std::string NomCompare(std::string_view texte);

} // namespace kalven
