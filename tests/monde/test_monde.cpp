// The places of the world: the search by name, the zone of a point and the legal time there,
// on a small list written for each case and on the list Debian ships.
#include "monde/monde.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace kalven;

namespace {

std::string Ligne(const std::string& nom, const std::string& ascii, const std::string& autres,
                  double lat, double lon, const std::string& pays, long population,
                  const std::string& zone) {
    return "1\t" + nom + "\t" + ascii + "\t" + autres + "\t" + std::to_string(lat) + "\t" +
           std::to_string(lon) + "\tP\tPPL\t" + pays + "\t\t\t\t\t\t" + std::to_string(population) +
           "\t\t0\t" + zone + "\t2020-01-01\n";
}

// A list in a file of its own, removed afterwards.
class ListeEcrite {
  public:
    explicit ListeEcrite(const std::string& contenu)
        : chemin_(
              (std::filesystem::temp_directory_path() /
               ("kalven_villes_" + std::to_string(::getpid()) + "_" + std::to_string(compteur_++)))
                  .string()) {
        std::ofstream(chemin_, std::ios::binary) << contenu;
    }
    ~ListeEcrite() { std::filesystem::remove(chemin_); }
    const std::string& Chemin() const { return chemin_; }

  private:
    static inline int compteur_ = 0;
    std::string chemin_;
};

const std::string Petite =
    Ligne("Paris", "Paris", "Lutece,Parigi", 48.85341, 2.3488, "FR", 2138551, "Europe/Paris") +
    Ligne("Paris", "Paris", "", 33.66094, -95.55551, "US", 24782, "America/Chicago") +
    Ligne("Saint-Étienne", "Saint-Etienne", "Sant-Estève", 45.43389, 4.39, "FR", 176280,
          "Europe/Paris") +
    Ligne("London", "London", "Londra,Londres,Лондон", 51.50853, -0.12574, "GB", 8961989,
          "Europe/London") +
    Ligne("Londres", "Londres", "", -27.7134, -67.1294, "AR", 15000,
          "America/Argentina/Catamarca") +
    Ligne("Bar", "Bar", "", 42.0931, 19.1003, "ME", 17727, "Europe/Podgorica") +
    Ligne("Barcelona", "Barcelona", "Barcelone", 41.38879, 2.15899, "ES", 1620343,
          "Europe/Madrid") +
    Ligne("Beijing", "Beijing", "Pekin,Pékin,Peking,北京", 39.9075, 116.39723, "CN", 18960744,
          "Asia/Shanghai") +
    // Both sides of the Spanish-Portuguese border, an hour apart.
    Ligne("Badajoz", "Badajoz", "", 38.87789, -6.97061, "ES", 148334, "Europe/Madrid") +
    Ligne("Elvas", "Elvas", "", 38.88150, -7.16282, "PT", 23078, "Europe/Lisbon") +
    // Alone on the equator.
    Ligne("Seule", "Seule", "", 0, 0, "XX", 20000, "Africa/Abidjan");

std::string Noms(const std::vector<const Ville*>& villes) {
    std::string s;
    for (const Ville* v : villes)
        s += (s.empty() ? "" : " ") + v->Nom + "/" + v->Pays;
    return s;
}

// 2026-03-29 00:00 UT, seconds since the epoch.
constexpr std::int64_t Mars29 = 1774742400;

} // namespace

TEST(NomsCompares, CasseAccentsEtPonctuationNeComptentPas) {
    const std::pair<const char*, const char*> cas[] = {
        {"Saint-Étienne", "saint etienne"},
        {"  SAINT   ÉTIENNE ", "saint etienne"},
        {"Pékin", "pekin"},
        {"Ærøskøbing", "aeroskobing"},
        {"Straße", "strasse"},
        {"Łódź", "lodz"},
        {"Val-d'Or", "val d or"},
        {"ЛОНДОН", "лондон"},
        {"\xff\xfeParis", "paris"},
        {"", ""},
    };
    for (const auto& [texte, plie] : cas)
        EXPECT_EQ(NomCompare(texte), plie) << texte;
}

TEST(RechercheParNom, NomEntierPuisPrefixeLePlusPeupleEnTete) {
    const ListeEcrite liste(Petite);
    const Monde monde(liste.Chemin());
    ASSERT_TRUE(monde.Disponible());
    const std::pair<const char*, const char*> cas[] = {
        {"Paris", "Paris/FR Paris/US"},
        {"paris, us", "Paris/US"},
        {"Paris ,FR", "Paris/FR"},
        {"Paris, DE", ""},
        {"saint etienne", "Saint-Étienne/FR"},
        {"SAINT-ETIENNE", "Saint-Étienne/FR"},
        {"sant esteve", "Saint-Étienne/FR"},
        {"Londres", "London/GB Londres/AR"}, // two whole names: the more populous first
        {"лондон", "London/GB"},
        {"Pékin", "Beijing/CN"},
        {"北京", "Beijing/CN"},
        {"Bar", "Bar/ME Barcelona/ES"}, // the whole name before a larger city it begins
        {"Barc", "Barcelona/ES"},
        {"Lut", "Paris/FR"},
        {"Pa", "Paris/FR Paris/US"},
        {"Zzz", ""},
        {"", ""},
        {" , ", ""},
    };
    for (const auto& [texte, attendu] : cas)
        EXPECT_EQ(Noms(monde.Chercher(texte)), attendu) << texte;
    EXPECT_EQ(Noms(monde.Chercher("Pa", 1)), "Paris/FR");
    ASSERT_NE(monde.Trouver("barcelone"), nullptr);
    EXPECT_EQ(monde.Trouver("barcelone")->Zone, "Europe/Madrid");
}

TEST(ZoneDUnPoint, LaPlusProcheVilleDansTroisCentsKilometresSinonLaZoneNautique) {
    const ListeEcrite liste(Petite);
    const Monde monde(liste.Chemin());
    // Either side of the border, between Badajoz and Elvas (17 km apart).
    EXPECT_EQ(monde.Zone(38.88, -7.02), "Europe/Madrid");
    EXPECT_EQ(monde.Zone(38.88, -7.12), "Europe/Lisbon");
    const std::int64_t juillet = 1782907200; // 2026-07-01 12:00 UT
    EXPECT_EQ(monde.HeureLegalePoint(38.88, -7.02, juillet).DecalageSecondes, 7200);
    EXPECT_EQ(monde.HeureLegalePoint(38.88, -7.12, juillet).DecalageSecondes, 3600);
    // 1 degree of a great circle is 111.19 km on the sphere of 6371 km.
    EXPECT_EQ(monde.Zone(0, 2.69), "Africa/Abidjan");
    EXPECT_EQ(monde.Zone(0, 2.71), "UTC");
    EXPECT_EQ(monde.Zone(-2.69, 0), "Africa/Abidjan");
    // At sea: round(east longitude / 15).
    EXPECT_EQ(monde.Zone(0, -30), "UTC-2");
    EXPECT_EQ(monde.Zone(-40, -100), "UTC-7");
    EXPECT_EQ(monde.Zone(-60, 172.6), "UTC+12");
    EXPECT_EQ(monde.Zone(10, 350), "UTC-1"); // 350 east is 10 west
    const HeureLegale mer = monde.HeureLegalePoint(0, -30, juillet);
    EXPECT_EQ(mer.DecalageSecondes, -7200);
    EXPECT_EQ(mer.Abreviation, "UTC-2");
    EXPECT_EQ(TexteHeureLegale(mer, juillet), "10:00");
    ASSERT_NE(monde.PlusProche(38.9, -7.1, 50), nullptr);
    EXPECT_EQ(monde.PlusProche(38.9, -7.1, 50)->Nom, "Elvas");
    EXPECT_EQ(monde.PlusProche(0, 1, 50), nullptr);
}

TEST(ListeAbsenteOuInutilisable, AucunLieuUnMessageEtLaZoneNautique) {
    const ListeEcrite binaire(std::string("\0\x01\xff\t\t\n\x80\x80\t9\t9\n", 12));
    for (const std::string& chemin :
         {std::string("/nonexistent/cities15000.txt"), binaire.Chemin()}) {
        const Monde monde(chemin);
        EXPECT_FALSE(monde.Disponible()) << chemin;
        EXPECT_NE(monde.Message().find(chemin), std::string::npos) << monde.Message();
        EXPECT_EQ(monde.Message().find('\n'), std::string::npos);
        EXPECT_TRUE(monde.Chercher("Paris").empty());
        EXPECT_EQ(monde.Trouver("Paris"), nullptr);
        EXPECT_EQ(monde.PlusProche(48.85, 2.35, 300), nullptr);
        EXPECT_EQ(monde.Zone(48.85, 2.35), "UTC");
        EXPECT_EQ(monde.Zone(48.85, 17), "UTC+1");
    }
    const ListeEcrite bonne(Petite);
    EXPECT_TRUE(Monde(bonne.Chemin()).Message().empty());
}

// Offsets and abbreviations from tzdata, checked against the zone's rules as tzdata states them
// (Europe/Paris: summer time from the last Sunday of March at 01:00 UT; no summer time in France
// from 1946 to 1975; Australia/Adelaide +09:30, +10:30 in the southern summer; Asia/Kathmandu
// +05:45; Asia/Tehran +03:30 without summer time since 2022).
TEST(HeureLegale, DecalagesEtAbreviationsAvecLHistoireDesZones) {
    const Monde monde(CheminVillesDebian);
    ASSERT_TRUE(monde.Disponible()) << monde.Message();
    struct Cas {
        double lat, lon;
        std::int64_t instant;
        const char* zone;
        int decalage;
        const char* abreviation;
        const char* heure;
    } cas[] = {
        {48.8534, 2.3488, Mars29 + 59 * 60, "Europe/Paris", 3600, "CET", "01:59"},
        {48.8534, 2.3488, Mars29 + 3600, "Europe/Paris", 7200, "CEST", "03:00"},
        {48.8534, 2.3488, -614433600, "Europe/Paris", 3600, "CET", "13:00"}, // 1950-07-13 12:00
        {-34.9287, 138.5986, 1767268800, "Australia/Adelaide", 37800, "ACDT",
         "22:30"}, // 2026-01-01
        {-34.9287, 138.5986, 1782907200, "Australia/Adelaide", 34200, "ACST",
         "21:30"}, // 2026-07-01
        {27.7017, 85.3206, Mars29, "Asia/Kathmandu", 20700, "+0545", "05:45"},
        {35.6944, 51.4215, 1782907200, "Asia/Tehran", 12600, "+0330", "15:30"},
    };
    for (const Cas& c : cas) {
        const HeureLegale h = monde.HeureLegalePoint(c.lat, c.lon, c.instant);
        EXPECT_EQ(h.Zone, c.zone) << c.zone;
        EXPECT_EQ(h.DecalageSecondes, c.decalage) << c.zone << " " << c.instant;
        EXPECT_EQ(h.Abreviation, c.abreviation) << c.zone << " " << c.instant;
        EXPECT_EQ(TexteHeureLegale(h, c.instant), c.heure) << c.zone << " " << c.instant;
    }
}

TEST(JourLocal, VingtTroisOuVingtCinqHeuresLesJoursDeChangement) {
    struct Cas {
        const char* zone;
        int a, m, j;
        std::int64_t debut, fin;
    } cas[] = {
        {"Europe/Paris", 2026, 3, 29, Mars29 - 3600, Mars29 + 22 * 3600},
        {"Europe/Paris", 2026, 10, 25, 1792879200, 1792879200 + 25 * 3600}, // from 24 22:00 UT
        {"Europe/Paris", 2026, 3, 30, Mars29 + 22 * 3600, Mars29 + 46 * 3600},
        // Santiago's clocks go from 00:00 (-04) to 01:00 (-03) on 2026-09-06: the day begins at
        // the change, 04:00 UT, and lasts 23 hours.
        {"America/Santiago", 2026, 9, 6, 1788667200, 1788667200 + 23 * 3600},
        {"UTC+5", 2026, 3, 29, Mars29 - 5 * 3600, Mars29 + 19 * 3600},
    };
    for (const Cas& c : cas) {
        const BornesJourLocal j = JourLocalZone(c.zone, c.a, c.m, c.j);
        EXPECT_EQ(j.DebutUT, c.debut) << c.zone << " " << c.m << "-" << c.j;
        EXPECT_EQ(j.FinUT, c.fin) << c.zone << " " << c.m << "-" << c.j;
    }
    const BornesJourLocal invalide = JourLocalZone("Europe/Paris", 2026, 2, 30);
    EXPECT_EQ(invalide.DebutUT, invalide.FinUT);

    // The program's calendar: Julian before 1582 October 15, astronomical years. Julian days
    // of 0 h from the Julian calendar's count (Meeus, Astronomical Algorithms, ch. 7: JD 0 at
    // noon of -4712 January 1, 365.25 days a Julian year; 1500 a leap year), 1582-10-15 the
    // first Gregorian day, JD 2299160.5, the day after Julian 1582-10-04.
    struct Ancien {
        int a, m, j;
        double jj;
    } anciens[] = {
        {1500, 3, 1, 2268992.5},  {0, 1, 1, 1721057.5},     {-4000, 1, 1, 260057.5},
        {1582, 10, 15, 2299160.5}, {1582, 10, 4, 2299159.5}, {1500, 2, 29, 2268991.5},
    };
    for (const Ancien& c : anciens) {
        const std::int64_t minuit = std::llround((c.jj - 2440587.5) * 86400);
        const BornesJourLocal utc = JourLocalZone("UTC", c.a, c.m, c.j);
        EXPECT_EQ(utc.DebutUT, minuit) << c.a << "-" << c.m << "-" << c.j;
        EXPECT_EQ(utc.FinUT, minuit + 86400) << c.a << "-" << c.m << "-" << c.j;
        const BornesJourLocal est = JourLocalZone("UTC+5", c.a, c.m, c.j);
        EXPECT_EQ(est.DebutUT, minuit - 5 * 3600) << c.a << "-" << c.m << "-" << c.j;
        EXPECT_EQ(est.FinUT, minuit + 19 * 3600) << c.a << "-" << c.m << "-" << c.j;
    }
    // The ten days the reform skipped, and a 29 February the Gregorian rule has not.
    for (const Ancien& c :
         {Ancien{1582, 10, 10, 0}, Ancien{1582, 10, 5, 0}, Ancien{1700, 2, 29, 0}}) {
        const BornesJourLocal j = JourLocalZone("UTC", c.a, c.m, c.j);
        EXPECT_EQ(j.DebutUT, j.FinUT) << c.a << "-" << c.m << "-" << c.j;
    }
    EXPECT_EQ(SecondesDepuisJourJulien(2461128.5), Mars29);
    EXPECT_DOUBLE_EQ(JourJulienDepuisSecondes(Mars29), 2461128.5);
}

TEST(ListeDeDebian, LesNomsQuUnUtilisateurTape) {
    const Monde monde(CheminVillesDebian);
    ASSERT_TRUE(monde.Disponible()) << monde.Message();
    EXPECT_GT(monde.Villes().size(), 20000u);
    const std::pair<const char*, const char*> cas[] = {
        {"Toulouse", "Toulouse/FR"},           {"Londres", "London/GB"},  {"Pékin", "Beijing/CN"},
        {"saint etienne", "Saint-Étienne/FR"}, {"Paris, US", "Paris/US"}, {"paris", "Paris/FR"},
    };
    for (const auto& [texte, attendu] : cas)
        EXPECT_EQ(Noms(monde.Chercher(texte, 1)), attendu) << texte;
}
