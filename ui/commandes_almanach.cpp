// The main window's side of the almanac: its button, what it asks the almanac to show, and the
// instant a click on a time or on an eclipse brings back.
#include "ui/fenetre.h"

#include "astro/calendrier.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

namespace kalven {

DemandeAlmanach Ciel990::DemandeDuMoment() const {
    DemandeAlmanach d;
    d.Latitude = std::clamp(rafraichissement_.Phi(), -90.0, 90.0);
    // The program counts longitudes westward, turns included.
    d.Longitude = std::remainder(-rafraichissement_.Lambda(), 360.0);
    d.InstantJJ = rafraichissement_.Ephem().JourJulien;
    d.MoteurDemande = MoteurChoisi(Coche(Interrupteur::Precis)->isChecked());

    // The city last found by name while the centre stays on it (at its whole degrees), at its
    // own coordinates; otherwise the centre, named after the nearest city within 50 km.
    if (villeAlmanach_ && std::round(villeAlmanach_->Latitude) == d.Latitude &&
        std::round(villeAlmanach_->Longitude) == d.Longitude) {
        d.Latitude = villeAlmanach_->Latitude;
        d.Longitude = villeAlmanach_->Longitude;
    }
    LieuDeLAlmanach& l = lieuAlmanach_;
    if (l.Latitude != d.Latitude || l.Longitude != d.Longitude) {
        l.Latitude = d.Latitude;
        l.Longitude = d.Longitude;
        l.Nom.clear();
        l.Zone.clear();
        if (villeAlmanach_ && villeAlmanach_->Latitude == d.Latitude &&
            villeAlmanach_->Longitude == d.Longitude)
            l.Nom = villeAlmanach_->Nom + " (" + villeAlmanach_->Pays + ")";
        else if (const Ville* proche = monde_.PlusProche(d.Latitude, d.Longitude, 50))
            l.Nom = proche->Nom + " (" + proche->Pays + ")";
        if (monde_.Disponible()) l.Zone = monde_.Zone(d.Latitude, d.Longitude);
    }
    d.NomLieu = l.Nom;

    // The local day of the instant in the zone's legal time; without a zone, the UT day.
    if (!l.Zone.empty() && std::isfinite(d.InstantJJ)) {
        const std::string zone = l.Zone;
        const HeureLegale h = HeureLegaleZone(zone, SecondesDepuisJourJulien(d.InstantJJ));
        d.Zone = h.Zone;
        d.Abreviation = h.Abreviation;
        d.DecalageHeures = h.DecalageSecondes / 3600.0;
        d.DecalageA = [zone](double jj) {
            return HeureLegaleZone(zone, SecondesDepuisJourJulien(jj)).DecalageSecondes / 3600.0;
        };
        const DateCalendrier date =
            JourJulienVersDate(std::floor(d.InstantJJ + d.DecalageHeures / 24 + 0.5), 0);
        const JourAlmanach jour = JourLocal(static_cast<int>(date.Annee), static_cast<int>(date.Mois),
                                            static_cast<int>(date.Jour), d.DecalageA);
        d.DebutJourJJ = jour.DebutJJ;
        d.DureeJourHeures = jour.DureeHeures;
    }
    return d;
}

void Ciel990::OuvrirAlmanach() {
    if (!almanach_) {
        almanach_ = new FenetreAlmanach(this);
        connect(almanach_, &FenetreAlmanach::instantChoisi, this, &Ciel990::AllerA);
        connect(almanach_, &FenetreAlmanach::eclipseChoisie, this, &Ciel990::AllerAEclipse);
        // The main window's style, magnified with it on a large screen.
        almanach_->setStyle(style());
        for (QWidget* w : almanach_->findChildren<QWidget*>())
            w->setStyle(style());
        almanach_->DefinirPolice(police(PoliceDessin{}));
        almanach_->Actualiser(DemandeDuMoment());
        // Beside the main window when the screen has room, over its right edge otherwise.
        almanach_->adjustSize();
        const QSize taille = almanach_->size();
        QPoint coin = frameGeometry().topRight() + QPoint(8, 0);
        if (const QScreen* ecran = screen()) {
            const QRect zone = ecran->availableGeometry();
            if (coin.x() + taille.width() > zone.right())
                coin.setX(std::max(zone.left(), zone.right() - taille.width()));
            coin.setY(std::clamp(coin.y(), zone.top(), std::max(zone.top(), zone.bottom() - taille.height())));
        }
        // The position is the frame's, title bar included.
        almanach_->resize(taille);
        almanach_->move(coin);
    }
    almanach_->show();
    almanach_->raise();
    almanach_->activateWindow();
    actualiserAlmanach();
}

// After every frame: nothing while the window is closed, a comparison while the day and the
// place stay the same.
void Ciel990::actualiserAlmanach() {
    if (!almanach_ || !almanach_->isVisible()) return;
    almanach_->DefinirPolice(police(PoliceDessin{}));
    almanach_->Actualiser(DemandeDuMoment(), rafraichissement_.EtatAnimation() == 1);
}

void Ciel990::AllerA(double jourJulien) {
    if (!std::isfinite(jourJulien)) return;
    const double minutes = std::round(jourJulien * 1440) / 1440;
    const double z = std::floor(minutes + 0.5);
    const DateCalendrier date = JourJulienVersDate(z, 0);
    const long long dansLeJour = std::llround((minutes + 0.5 - z) * 1440);
    Texte1->setText(QString::number(date.Jour));
    Texte2->setText(QString::number(date.Mois));
    Texte3->setText(QString::number(date.Annee));
    Texte4->setText(QString::number(dansLeJour / 60));
    Texte5->setText(QString::number(dansLeJour % 60));
    Rafraichir();
}

} // namespace kalven

namespace kalven {

void Ciel990::AllerAEclipse(double jourJulien, double latitude, double longitude) {
    if (!std::isfinite(jourJulien) || !std::isfinite(latitude) || !std::isfinite(longitude))
        return;
    // As a city found by name: no pan, the bars at whole degrees, longitudes counted westward
    // by the program (the bar holds the east longitude).
    DefinirBarre(DefilementV2, 0);
    DefinirBarre(DefilementH2, 0);
    DefinirBarre(DefilementV3, -std::round(latitude));
    DefinirBarre(DefilementH1, std::round(std::remainder(longitude, 360.0)));
    {
        // One refresh for the whole move: the switch's own would come before the date.
        const QSignalBlocker blocage(Coche(Interrupteur::Nuit));
        Coche(Interrupteur::Nuit)->setChecked(true);
    }
    AllerA(jourJulien);
}

} // namespace kalven
