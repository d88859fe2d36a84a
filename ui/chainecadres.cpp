#include "ui/chainecadres.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <utility>

namespace kalven {

namespace {

class MinuterieQtImpl : public MinuterieCadres {
  public:
    MinuterieQtImpl() {
        minuterie_.setSingleShot(true);
        minuterie_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&minuterie_, &QTimer::timeout, [this] {
            if (echeance) echeance();
        });
        horloge_.start();
    }
    void Demarrer(int ms) override { minuterie_.start(ms); }
    void Arreter() override { minuterie_.stop(); }
    bool Active() const override { return minuterie_.isActive(); }
    std::int64_t Maintenant() const override { return horloge_.elapsed(); }

  private:
    QTimer minuterie_;
    QElapsedTimer horloge_;
};

} // namespace

std::unique_ptr<MinuterieCadres> MinuterieQt() {
    return std::make_unique<MinuterieQtImpl>();
}

ChaineCadres::ChaineCadres(std::unique_ptr<MinuterieCadres> minuterie,
                           std::function<void(GenreCadre)> dessiner,
                           std::function<bool()> animationEnCours)
    : minuterie_(std::move(minuterie)), dessiner_(std::move(dessiner)),
      animationEnCours_(std::move(animationEnCours)) {
    minuterie_->echeance = [this] { echeance(); };
    debutCadre_ = minuterie_->Maintenant();
}

void ChaineCadres::DefinirFrequence(double parSeconde) {
    frequence_ = parSeconde >= 1 ? std::clamp(parSeconde, 1.0, 240.0) : 60;
}

bool ChaineCadres::CadreProgramme() const {
    return etat_ == EtatChaine::Programme || etat_ == EtatChaine::DernierDu ||
           etat_ == EtatChaine::Retenu;
}

void ChaineCadres::dessiner(GenreCadre genre) {
    etat_ = EtatChaine::EnCadre;
    debutCadre_ = minuterie_->Maintenant();
    ++cadresDessines_;
    dessiner_(genre);
}

void ChaineCadres::Rafraichir() {
    if (etat_ == EtatChaine::EnCadre || etat_ == EtatChaine::RafraichirApres) {
        etat_ = EtatChaine::RafraichirApres;
        return;
    }
    // Between two frames of an animation, or while a stopped one still owes its last frame:
    // the refresh starts anew inside it, and if it stops the animation, the last frame follows.
    const bool interrompue = animationEnCours_() || etat_ == EtatChaine::DernierDu ||
                             (etat_ == EtatChaine::Retenu && retenuDernier_);
    minuterie_->Arreter();
    do {
        dessiner(GenreCadre::Rafraichissement);
    } while (etat_ == EtatChaine::RafraichirApres);
    if (animationEnCours_()) {
        programmer(EtatChaine::Programme);
    } else if (interrompue) {
        programmer(EtatChaine::DernierDu);
    } else {
        repos();
    }
}

void ChaineCadres::echeance() {
    const bool dernier =
        etat_ == EtatChaine::DernierDu || (etat_ == EtatChaine::Retenu && retenuDernier_);
    if (tenue()) {
        // Taken up again when the pause ends or the box closes.
        retenuDernier_ = dernier;
        etat_ = EtatChaine::Retenu;
        return;
    }
    retenuDernier_ = false;
    etat_ = EtatChaine::Repos; // between two frames, nothing owed any more
    if (dernier) {
        // The last frame of a stopped animation: drawn as a still refresh.
        Rafraichir();
        return;
    }
    if (!animationEnCours_()) {
        repos();
        return;
    }
    dessiner(GenreCadre::Suivant);
    if (etat_ == EtatChaine::RafraichirApres) {
        etat_ = EtatChaine::Repos;
        Rafraichir();
        return;
    }
    if (animationEnCours_())
        programmer(EtatChaine::Programme);
    else
        repos();
}

void ChaineCadres::programmer(EtatChaine etat) {
    // The next frame starts one display period after the start of the last one, or at once
    // when the last one took longer: the user's actions run in between.
    const std::int64_t periode = std::llround(1000.0 / frequence_);
    const std::int64_t ecoule = minuterie_->Maintenant() - debutCadre_;
    etat_ = etat;
    minuterie_->Demarrer(static_cast<int>(std::clamp<std::int64_t>(periode - ecoule, 0, periode)));
}

void ChaineCadres::repos() {
    minuterie_->Arreter();
    etat_ = EtatChaine::Repos;
    retenuDernier_ = false;
    if (auto action = std::exchange(auRepos_, nullptr)) action();
}

void ChaineCadres::AuRepos(std::function<void()> action) {
    auRepos_ = std::move(action);
}

void ChaineCadres::Suspendre() {
    ++niveauPause_;
}

void ChaineCadres::Reprendre() {
    niveauPause_ = 0;
    reprendreSiLibre();
}

void ChaineCadres::OuvrirBoite() {
    ++niveauBoite_;
}

void ChaineCadres::FermerBoite() {
    if (niveauBoite_ > 0) --niveauBoite_;
    reprendreSiLibre();
}

// The frame held by a pause or a box follows once both are over.
void ChaineCadres::reprendreSiLibre() {
    if (tenue()) return;
    if (etat_ == EtatChaine::Retenu)
        programmer(retenuDernier_ ? EtatChaine::DernierDu : EtatChaine::Programme);
    else if (etat_ == EtatChaine::Repos && animationEnCours_())
        programmer(EtatChaine::Programme);
}

void ChaineCadres::Arreter() {
    minuterie_->Arreter();
    etat_ = EtatChaine::Repos;
    retenuDernier_ = false;
}

} // namespace kalven
