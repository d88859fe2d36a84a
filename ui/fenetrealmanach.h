// The "Almanach" window: beside the main window, the rising, passage and setting of every body
// for the place and the day the main window shows, the twilights, the day's length and the
// Moon's phase. A click on a time (or Enter on it) asks the main window to go to that instant.
// Below, the next solar and lunar eclipses; a click on one asks the main window to show it.
#pragma once

#include "astro/almanach.h"
#include "astro/eclipses.h"

#include <QLabel>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kalven {

// What the main window shows and the almanac follows.
struct DemandeAlmanach {
    double Latitude = 0, Longitude = 0; // degrees, north and EAST positive
    double InstantJJ = 0;               // the instant shown, Julian day UT
    Moteur MoteurDemande = Moteur::Classique; // the engine the "Précis" box selects
    std::string NomLieu;                // the place's name, empty for its coordinates
    std::string Zone;                   // the legal time's name, empty: the UT day
    std::string Abreviation;            // its abbreviation at the instant ("CET")
    double DecalageHeures = 0;          // legal time - UT at the instant
    // When set, the offset at each instant of the day (a day whose legal time changes).
    std::function<double(double jj)> DecalageA;
    double DebutJourJJ = 0;             // the local day's first instant (with a zone)
    double DureeJourHeures = 24;        // and its length
};

// What the main window keeps of the place it last asked about, so that a still centre costs no
// search of the world's list.
struct LieuDeLAlmanach {
    double Latitude = std::nan(""), Longitude = std::nan("");
    std::string Nom, Zone;
};

// The eclipses of a stretch of time around an instant, so that the next ones after any instant
// within it are found without a new search.
class EclipsesProches {
  public:
    // The next eclipse of each kind after the instant, or the one still in progress (until its
    // shadow's last contact). Searches only when the instant leaves the stretch last searched.
    void Suivre(double jj);
    const std::optional<EclipseSolaire>& Solaire() const { return solaire_; }
    const std::optional<EclipseLunaire>& Lunaire() const { return lunaire_; }
    int Recherches() const { return recherches_; }

  private:
    double finSolaire(size_t i);
    std::vector<EclipseSolaire> solaires_;
    std::vector<double> finsSolaires_; // last contact of the penumbra, NaN until needed
    std::vector<EclipseLunaire> lunaires_;
    double du_ = std::nan(""), au_ = std::nan(""); // the instants the lists answer for
    std::optional<EclipseSolaire> solaire_;
    std::optional<EclipseLunaire> lunaire_;
    int recherches_ = 0;
};

class FenetreAlmanach : public QWidget {
    Q_OBJECT
  public:
    // A window of its own, owned by the main window: it stays above it and closes with it.
    explicit FenetreAlmanach(QWidget* principale);

    // Follows the main window: computes anew only when the place, the day or the engine
    // differ from those shown. While an animation runs the change waits for a quiet moment.
    void Actualiser(const DemandeAlmanach& demande, bool animation = false);

    // The main window's face at its scale.
    void DefinirPolice(const QFont& police);

    // How many almanacs were computed since the window was made.
    int Calculs() const { return calculs_; }
    const Almanach& Courant() const { return almanach_; }

    // The instant (Julian day UT) behind a cell of the table, 0 when it holds none.
    double InstantDeCellule(int ligne, int colonne) const;

    // Where further sections go, below the table.
    QVBoxLayout* Sections() const { return sections_; }

    // The eclipses the window lists, and how many searches they cost since it was made.
    const EclipsesProches& ProchainesEclipses() const { return eclipses_; }

    QLabel* EnTete;        // place, zone and legal time of the instant shown
    QTableWidget* Tableau; // body by body, then the twilights, the day's length, the Moon
    QLabel* Pied;          // the definitions in one line
    QLabel* TitreEclipses;
    QTableWidget* Eclipses; // the solar eclipse's row, then the lunar one's

    static constexpr int LigneEclipseSolaire = 0, LigneEclipseLunaire = 1;

  signals:
    void instantChoisi(double jj);
    // An eclipse chosen: its greatest eclipse (Julian day UT) and the place to centre on
    // (degrees, north and east positive).
    void eclipseChoisie(double jj, double latitude, double longitude);

  protected:
    void keyPressEvent(QKeyEvent* e) override;

  private:
    void calculer();
    void remplir();
    void remplirEnTete();
    void ajuster();
    void suivreEclipses();
    void remplirEclipses();
    QString heure(double jj) const;
    QString dateHeure(double jj) const;

    Almanach almanach_;
    DemandeAlmanach montree_, attente_;
    bool premiere_ = true;
    int calculs_ = 0;
    QTimer differe_;
    QVBoxLayout* sections_;
    EclipsesProches eclipses_;
    double solaireListee_ = std::nan(""), lunaireListee_ = std::nan(""); // their maxima
};

} // namespace kalven
