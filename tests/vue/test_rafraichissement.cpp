// The central refresh on a recording surface: the order of the layers, the panel texts, the
// place lists and the frames of an animation.
#include "astro/ligneephem.h"
#include "render/enregistreur.h"
#include "render/passecotes.h"
#include "vue/rafraichissement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace kalven;

namespace {

Controles Situation2000() {
    Controles c;
    c.Instant.Jour = "1";
    c.Instant.Mois = "1";
    c.Instant.Annee = "2000";
    c.Instant.Heure = "12";
    c.Instant.Minute = "0";
    return c;
}

const std::string Donnees = std::string(KALVEN_SOURCE_DIR) + "/data";

// What a refresh or a frame leaves: what it asks of a window and the panel after it.
struct Apres {
    EffetsFenetre effets;
    Panneau panneau;
};
Apres Commencer(Rafraichissement& r, const Controles& c, Surface& s) {
    EffetsFenetre effets = r.Commencer(c, s);
    return {std::move(effets), r.PanneauActuel()};
}
Apres Suivant(Rafraichissement& r, const Controles& c, Surface& s) {
    EffetsFenetre effets = r.CadreSuivant(c, s);
    return {std::move(effets), r.PanneauActuel()};
}

// The first frame of a fly-over with the latitude bar at `barre`, just after an animation
// stopped.
Apres PremierCadreDuSurvol(Rafraichissement& r, double barre) {
    SurfaceEnregistreuse s;
    Controles c = Situation2000();
    c[Interrupteur::Survol] = true;
    c.DefilementV3 = barre;
    r.CliquerAnimation(); // started
    r.CliquerAnimation(); // and stopped
    return Commencer(r, c, s);
}

// Rank of the first and last recorded call drawn in a colour, among segments and circles.
struct Etendue {
    std::size_t premier = SIZE_MAX, dernier = 0, nombre = 0;
};
Etendue SegmentsDeCouleur(const SurfaceEnregistreuse& s, Couleur c) {
    Etendue e;
    for (const auto& seg : s.Segments())
        if (seg.Trait == c) {
            e.premier = std::min(e.premier, seg.Ordre);
            e.dernier = std::max(e.dernier, seg.Ordre);
            ++e.nombre;
        }
    return e;
}

} // namespace

TEST(Rafraichissement, LesCouchesSontDessineesDansLeurOrdre) {
    Rafraichissement r(Donnees);
    SurfaceEnregistreuse s;
    Controles c = Situation2000();
    c[Interrupteur::Principales] = true; // built-in places
    const Apres p = Commencer(r, c, s);
    ASSERT_TRUE(p.panneau.Ecrits()[ListePanneau::Astres]);

    const Etendue grille = SegmentsDeCouleur(s, {192, 192, 255});
    const Etendue zodiaque = SegmentsDeCouleur(s, {155, 150, 250});
    const Etendue cotes = SegmentsDeCouleur(s, CouleurCotes);
    ASSERT_GT(grille.nombre, 0u);
    ASSERT_GT(zodiaque.nombre, 0u);
    ASSERT_GT(cotes.nombre, 0u);

    // The Sun's disc and the first place's ring, by their colours.
    std::size_t soleil = SIZE_MAX, lieu = SIZE_MAX;
    for (const auto& cercle : s.Cercles()) {
        if (cercle.Plein && cercle.Remplissage == Couleur{255, 0, 0})
            soleil = std::min(soleil, cercle.Ordre);
        if (!cercle.Plein && cercle.Contour == Couleur{0, 0, 250})
            lieu = std::min(lieu, cercle.Ordre);
    }
    ASSERT_NE(soleil, SIZE_MAX);
    ASSERT_NE(lieu, SIZE_MAX);
    // Graticule, then bodies, then places, then the zodiac band, and the coastlines last.
    EXPECT_LT(grille.dernier, soleil);
    EXPECT_LT(soleil, lieu);
    EXPECT_LT(lieu, zodiaque.premier);
    EXPECT_LT(zodiaque.dernier, cotes.premier);
    EXPECT_EQ(cotes.dernier + 1, s.Appels());
}

TEST(Rafraichissement, UnRafraichissementFixeRemplitLePanneau) {
    Rafraichissement r(Donnees);
    SurfaceEnregistreuse s;
    Controles c = Situation2000();
    c.DefilementV3 = 0; // the equator
    const Apres p = Commencer(r, c, s);

    // The list holds the lines that kalven-cli prints for the same instant and place.
    ASSERT_TRUE(p.panneau.Ecrits()[ListePanneau::Astres]);
    const auto lignes = LignesListe2(r.Ephem());
    ASSERT_EQ(p.panneau[ListePanneau::Astres].size(), 7u);
    for (std::size_t i = 0; i < 7; ++i)
        EXPECT_EQ(p.panneau[ListePanneau::Astres][i], lignes[i]);
    EXPECT_EQ(p.panneau[ListePanneau::Astres][0].substr(0, 15),
              "SOL - 001.9°  "); // "°" takes two bytes

    EXPECT_EQ(p.panneau[TextePanneau::Date], "01 / 01 / 2000 à : 12 h 0 mn ");
    EXPECT_EQ(p.panneau[TextePanneau::Zoom], "1");
    ASSERT_TRUE(p.panneau.Ecrits()[TextePanneau::Duree]);
    EXPECT_EQ(p.panneau[TextePanneau::Duree].substr(p.panneau[TextePanneau::Duree].size() - 2),
              " s");
    EXPECT_FALSE(p.effets.Sablier);
    EXPECT_FALSE(r.AnimationEnCours());
    EXPECT_FALSE(p.effets.Titre.has_value()); // a still refresh leaves the caption alone
    EXPECT_EQ(p.panneau[TextePanneau::DateImage], "");
    EXPECT_EQ(s.Effacements(), 1);
}

TEST(Rafraichissement, ListesDesLieux) {
    struct Cas {
        bool principales, plus, tout;
        std::size_t lignes;
    } cas[] = {
        {false, false, false, 1}, // the centre alone
        {true, false, false, 31}, // the centre and the 30 places
        {true, true, true, 3},    // with both location options, only the first two places
        {true, true, false, 31},  // the location file's places are never listed
    };
    for (const Cas& k : cas) {
        Rafraichissement r(Donnees);
        r.CleAstreChoisi = "LUN";
        SurfaceEnregistreuse s;
        Controles c = Situation2000();
        c[Interrupteur::Principales] = k.principales;
        c[Interrupteur::Plus] = k.plus;
        c[Interrupteur::Tout] = k.tout;
        const Apres p = Commencer(r, c, s);
        ASSERT_TRUE(p.panneau.Ecrits()[ListePanneau::Lieux]);
        ASSERT_EQ(p.panneau[ListePanneau::Lieux].size(), k.lignes)
            << k.principales << k.plus << k.tout;
        EXPECT_EQ(p.panneau[ListePanneau::LieuxCumules], p.panneau[ListePanneau::Lieux]);
        // The centre first: latitude + 0.1, west longitude, the key of the last body clicked.
        EXPECT_EQ(p.panneau[ListePanneau::Lieux].front(), "43.1   0  LUN");
        if (k.lignes > 1) {
            EXPECT_EQ(p.panneau[ListePanneau::Lieux][1], "43.02   -1.8  LUN"); // Dun
        }
    }
}

TEST(Rafraichissement, LeFichierDeLieuxAjouteSesPoints) {
    auto anneaux = [](bool plus) {
        Rafraichissement r(Donnees);
        SurfaceEnregistreuse s;
        Controles c = Situation2000();
        c[Interrupteur::Plus] = plus;
        r.Commencer(c, s);
        return std::count_if(s.Cercles().begin(), s.Cercles().end(),
                             [](const CercleEnregistre& k) { return !k.Plein; });
    };
    EXPECT_GT(anneaux(true), anneaux(false) + 10);
}

TEST(Rafraichissement, AnimationImageParImage) {
    Rafraichissement r(Donnees);
    SurfaceEnregistreuse s;
    Controles c = Situation2000();
    r.DemarrerAnimation(0.1, GenreAnimation::Rotation); // 1.5 degrees per frame

    Apres p = Commencer(r, c, s);
    EXPECT_TRUE(r.AnimationEnCours());
    EXPECT_FALSE(p.effets.Sablier); // the pointer stays steady through the frames
    EXPECT_FALSE(p.panneau.Ecrits()[ListePanneau::Astres] &&
                 !p.panneau[ListePanneau::Astres].empty()); // no list line while it runs
    ASSERT_TRUE(p.panneau.Ecrits()[TextePanneau::LigneSoleil]);
    EXPECT_EQ(p.panneau[TextePanneau::LigneSoleil].substr(0, 3), "SOL");
    ASSERT_TRUE(p.panneau.Ecrits()[TextePanneau::DateImage]);
    EXPECT_EQ(p.panneau[TextePanneau::DateImage], "01/01/2000 à:12 h 00 mn 00");
    ASSERT_TRUE(p.effets.Titre.has_value());
    EXPECT_EQ(*p.effets.Titre, "Le globe Terrestre,       Centre de Projection :  43 ° , 2 ° Le : "
                               "01 / 01 / 2000 à : 12 h 00 mn ");
    EXPECT_DOUBLE_EQ(r.Lambda(), 1.5);
    EXPECT_EQ(s.Effacements(), 0); // an animation starting does not clear the picture first

    const double jour0 = r.Ephem().JourJulien;
    bool cadence = false;
    // The rate of the first 21 frames is shown as the 22nd is drawn.
    for (int image = 2; image <= 22; ++image) {
        p = Suivant(r, c, s);
        EXPECT_FALSE(p.effets.Sablier);
        if (p.panneau.Ecrits()[TextePanneau::Duree]) {
            EXPECT_EQ(image, 22);
            EXPECT_EQ(
                p.panneau[TextePanneau::Duree].substr(p.panneau[TextePanneau::Duree].size() - 2),
                "/s");
            cadence = true;
        }
    }
    EXPECT_TRUE(cadence);
    EXPECT_NEAR(r.Ephem().JourJulien - jour0, 21 * 0.1 / 24, 1e-9);
    EXPECT_DOUBLE_EQ(r.Lambda(), 1.5 * 22);
    EXPECT_EQ(s.Effacements(), 21);

    // A stop during a frame: one more frame, which fills the lists and ends as a still one.
    r.CliquerAnimation();
    p = Suivant(r, c, s);
    EXPECT_FALSE(r.AnimationEnCours());
    EXPECT_EQ(s.Effacements(), 22); // the last frame too starts on a clear picture
    ASSERT_TRUE(p.panneau.Ecrits()[ListePanneau::Astres]);
    EXPECT_EQ(p.panneau[ListePanneau::Astres].size(), 7u);
    ASSERT_TRUE(p.panneau.Ecrits()[ListePanneau::Lieux]);
    EXPECT_FALSE(p.panneau[ListePanneau::Lieux].empty());
    EXPECT_FALSE(p.effets.Sablier);
    ASSERT_TRUE(p.panneau.Ecrits()[TextePanneau::Duree]);
    EXPECT_EQ(p.panneau[TextePanneau::Duree].substr(p.panneau[TextePanneau::Duree].size() - 2),
              " s");
    EXPECT_EQ(p.panneau[TextePanneau::Date], "01 / 01 / 2000 à : 12 h 0 mn ");
}

TEST(Rafraichissement, LaRotationRameneLaLongitude) {
    Rafraichissement r(Donnees);
    SurfaceEnregistreuse s;
    Controles c = Situation2000();
    c.DefilementH1 = -170; // Lambda 170
    r.DemarrerAnimation(1, GenreAnimation::Rotation);
    r.Commencer(c, s);
    EXPECT_DOUBLE_EQ(r.Lambda(), -175);
    r.DonnerPas(-1, GenreAnimation::Rotation);
    r.CadreSuivant(c, s);
    r.CadreSuivant(c, s);
    EXPECT_DOUBLE_EQ(r.Lambda(), 155);
}

TEST(Rafraichissement, SurvolApresUneAnimation) {
    struct Cas {
        double barre, attendu;
    } cas[] = {{-43, -42}, {89, 91}, {268, -89}, {-271, 89}};
    for (const Cas& k : cas) {
        Rafraichissement r(Donnees);
        const Apres p = PremierCadreDuSurvol(r, k.barre);
        ASSERT_TRUE(p.effets.DefilementV3.has_value());
        EXPECT_EQ(*p.effets.DefilementV3, k.attendu) << k.barre;
        // This refresh still draws with the latitude it read first.
        EXPECT_EQ(r.Phi(), -k.barre);
    }
}

TEST(Rafraichissement, LeSurvolEnjambeLesPoles) {
    // The fly-over step moves the centre one degree south; a latitude that would land on a
    // pole lands one degree beyond it (90 becomes 91, -90 becomes -91), so the view turns over
    // the pole; beyond 269 degrees either way it comes back into the bar's range. The bar
    // holds the latitude negated.
    struct Cas {
        double barre, attendu;
    } cas[] = {
        {-91, -91}, // latitude 91, one degree south is 90: stepped over to 91
        {89, 91},   // latitude -89, one degree south is -90: stepped over to -91
        {268, -89}, // latitude -268, one degree south is -269: back to 89
        {-43, -42}, // latitude 43 to 42
    };
    for (const Cas& k : cas) {
        Rafraichissement r(Donnees);
        const Apres p = PremierCadreDuSurvol(r, k.barre);
        ASSERT_TRUE(p.effets.DefilementV3.has_value()) << k.barre;
        EXPECT_EQ(*p.effets.DefilementV3, k.attendu) << k.barre;
    }
}

TEST(Rafraichissement, UnEtatAuDelaDeDeuxEstRemisAZero) {
    Rafraichissement r(Donnees);
    SurfaceEnregistreuse s;
    r.PreparerAnimation(GenreAnimation::Rotation);
    for (int clic = 0; clic < 3; ++clic)
        r.CliquerAnimation();
    const Apres p = Commencer(r, Situation2000(), s);
    EXPECT_EQ(r.EtatAnimation(), 0);
    EXPECT_EQ(r.RotationEnCours(), 0);
    EXPECT_TRUE(p.panneau.Ecrits()[ListePanneau::Astres]);
}

TEST(Rafraichissement, TracesDuRetrogradeJourApresJour) {
    Rafraichissement r(Donnees);
    SurfaceEnregistreuse s;
    Controles c = Situation2000();
    c.DefilementV3 = 0;
    c[Interrupteur::Retrogr] = true;
    r.DemarrerAnimation(24, GenreAnimation::Temps);
    r.Commencer(c, s);
    for (int i = 0; i < 9; ++i)
        r.CadreSuivant(c, s);
    // In the tenth frame the Sun's trail holds ten dots, drawn newest first.
    std::size_t jaunes = 0;
    for (const auto& pt : s.Points())
        if (pt.Trait == Couleur{255, 255, 0}) ++jaunes;
    // Sun and Venus (both yellow) over frames 1..10: 2 x (1 + 2 + ... + 10) dots.
    EXPECT_EQ(jaunes, 2u * 55u);

    // Starting a new animation empties them.
    r.ViderTraces();
    s.Vider();
    r.Commencer(c, s);
    jaunes = 0;
    for (const auto& pt : s.Points())
        if (pt.Trait == Couleur{255, 255, 0}) ++jaunes;
    EXPECT_EQ(jaunes, 2u);
}

TEST(Rafraichissement, UneDateIncompleteDessineAvecLesValeursPrecedentes) {
    Rafraichissement r(Donnees);
    SurfaceEnregistreuse s;
    Controles c = Situation2000();
    const Apres avant = Commencer(r, c, s);
    c.Instant.Jour = "abc";
    const Apres apres = Commencer(r, c, s);
    ASSERT_TRUE(apres.panneau.Ecrits()[ListePanneau::Astres]);
    EXPECT_EQ(apres.panneau[ListePanneau::Astres][2],
              avant.panneau[ListePanneau::Astres][2]);             // Mercury unchanged
    EXPECT_FALSE(apres.panneau.Ecrits()[TextePanneau::LigneLune]); // the Moon line keeps its text
    EXPECT_EQ(apres.panneau[TextePanneau::LigneLune], avant.panneau[TextePanneau::LigneLune]);
}

TEST(Rafraichissement, LesAstresSontDessinesJusquAQuatreVingtOnzeDegres) {
    // A sky body is drawn while its sub-point lies less than 91 degrees from the centre, one
    // degree behind the limb. At 2000-01-01 12:00 UT the Sun's declination is -23.03 (the
    // program's own output) and it stands near 1 degree east; with the centre on that
    // meridian, latitudes 66, 67 and 68 put it 89.03, 90.03 and 91.03 degrees away, as the
    // program's own zenith distance of the Sun at the centre confirms below.
    struct Cas {
        double latitude, distance;
        bool dessine;
    } cas[] = {{66, 89.03, true}, {67, 90.03, true}, {68, 91.03, false}};
    for (const Cas& k : cas) {
        Rafraichissement r(Donnees);
        SurfaceEnregistreuse s;
        Controles c = Situation2000();
        c.DefilementV3 = -k.latitude;
        c.DefilementH1 = 1; // Lambda -1: one degree east
        c[Interrupteur::Continents] = c[Interrupteur::Lignes] = c[Interrupteur::Zodiaque] = false;
        r.Commencer(c, s);
        ASSERT_NEAR(r.Ephem().Soleil.DistZenSoleil, k.distance, 0.01) << k.latitude;
        const auto disques =
            std::count_if(s.Cercles().begin(), s.Cercles().end(), [](const auto& d) {
                return d.Plein && d.Remplissage == Couleur{255, 0, 0};
            });
        EXPECT_EQ(disques, k.dessine ? 1 : 0) << k.latitude;
    }
}
