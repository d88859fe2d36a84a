// The "Almanach" window: beside the main window, the rising, passage and setting of every body
// for the place and the day the main window shows, the twilights, the day's length and the
// Moon's phase. A click on a time (or Enter on it) asks the main window to go to that instant.
#pragma once

#include "astro/almanach.h"

#include <QLabel>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <cmath>
#include <functional>
#include <string>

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

    // Where further sections go, below the table (the next eclipses, say).
    QVBoxLayout* Sections() const { return sections_; }

    QLabel* EnTete;        // place, zone and legal time of the instant shown
    QTableWidget* Tableau; // body by body, then the twilights, the day's length, the Moon
    QLabel* Pied;          // the definitions in one line

  signals:
    void instantChoisi(double jj);

  protected:
    void keyPressEvent(QKeyEvent* e) override;

  private:
    void calculer();
    void remplir();
    void remplirEnTete();
    void ajuster();
    QString heure(double jj) const;

    Almanach almanach_;
    DemandeAlmanach montree_, attente_;
    bool premiere_ = true;
    int calculs_ = 0;
    QTimer differe_;
    QVBoxLayout* sections_;
};

} // namespace kalven
