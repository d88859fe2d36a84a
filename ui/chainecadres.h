// The chain of frames: when the window draws a refresh and, while an animation runs, its next
// frames, one after the other from the event loop, so that the user's actions run between two
// frames. A pause or one of the program's boxes holds the chain; a refresh asked for while a
// frame is being applied is served right after it; a refresh that stops a running animation
// is followed by the animation's one last frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace kalven {

// A single-shot timer and a monotonic clock, in milliseconds. The window uses a QTimer; the
// tests drive a clock of their own.
class MinuterieCadres {
  public:
    virtual ~MinuterieCadres() = default;
    // Calls `echeance` once, `ms` milliseconds from now; a new start replaces the previous one.
    virtual void Demarrer(int ms) = 0;
    virtual void Arreter() = 0;
    virtual bool Active() const = 0;
    virtual std::int64_t Maintenant() const = 0;
    std::function<void()> echeance;
};

// The real one: a precise QTimer on the event loop and a monotonic clock.
std::unique_ptr<MinuterieCadres> MinuterieQt();

// What a frame of the chain draws.
enum class GenreCadre {
    Rafraichissement, // the prologue and the first frame: a refresh, or the last frame owed
    Suivant,          // the next frame of the running animation
};

enum class EtatChaine {
    Repos,           // idle: no frame to come
    Programme,       // scheduled: the next frame of the animation waits for its time
    DernierDu,       // last frame owed: the stopped animation's last frame waits for its time
    Retenu,          // held: a frame fell due during a pause or while a box was open
    EnCadre,         // a frame is being drawn and applied
    RafraichirApres, // a refresh was asked while the frame is applied: it follows at once
};

class ChaineCadres {
  public:
    // `dessiner` draws a frame of the given kind and applies it to the window; `animationEnCours`
    // tells whether the refresh has a next frame to draw.
    ChaineCadres(std::unique_ptr<MinuterieCadres> minuterie,
                 std::function<void(GenreCadre)> dessiner, std::function<bool()> animationEnCours);
    ChaineCadres(const ChaineCadres&) = delete;
    ChaineCadres& operator=(const ChaineCadres&) = delete;

    // Frames follow one another at most at this rate (the display's), per second.
    void DefinirFrequence(double parSeconde);

    // A refresh: drawn at once, or right after the frame being applied. Asked for between two
    // frames of an animation, it starts the refresh anew inside the animation; if it has
    // stopped the animation, the animation's last frame follows at the next frame's time.
    void Rafraichir();

    // A pause: each one nests; Reprendre ends them all.
    void Suspendre();
    void Reprendre();
    int NiveauPause() const { return niveauPause_; }
    // One of the program's boxes is open: frames wait until it closes.
    void OuvrirBoite();
    void FermerBoite();
    bool BoiteOuverte() const { return niveauBoite_ > 0; }

    // Stops the chain for good (the program ends).
    void Arreter();

    // Runs once, the next time the chain comes to rest, then is forgotten.
    void AuRepos(std::function<void()> action);

    EtatChaine Etat() const { return etat_; }
    // A frame is still to come: the animation runs, is held, or owes its last frame.
    bool CadreProgramme() const;
    int CadresDessines() const { return cadresDessines_; }

  private:
    void echeance();
    void dessiner(GenreCadre genre);
    void programmer(EtatChaine etat);
    void reprendreSiLibre();
    void repos();
    bool tenue() const { return niveauPause_ > 0 || niveauBoite_ > 0; }

    std::unique_ptr<MinuterieCadres> minuterie_;
    std::function<void(GenreCadre)> dessiner_;
    std::function<bool()> animationEnCours_;
    std::function<void()> auRepos_;
    EtatChaine etat_ = EtatChaine::Repos;
    bool retenuDernier_ = false; // the frame held is the last one owed
    int niveauPause_ = 0;
    int niveauBoite_ = 0;
    double frequence_ = 60;
    std::int64_t debutCadre_ = 0; // start of the last frame
    int cadresDessines_ = 0;
};

} // namespace kalven
