#include "app/sortie_progression.h"

#include <algorithm>
#include <cmath>

#include <unistd.h>

namespace kalven {

namespace {

constexpr auto Intervalle = std::chrono::milliseconds(100);

// A duration in whole seconds, as a reader takes it in at a glance: "42 s", "3 min 05 s",
// "2 h 07 min".
std::string Duree(double secondes) {
    const long long s = static_cast<long long>(std::min(std::ceil(std::max(secondes, 0.0)), 3.6e9));
    char texte[64];
    if (s < 60)
        std::snprintf(texte, sizeof texte, "%lld s", s);
    else if (s < 3600)
        std::snprintf(texte, sizeof texte, "%lld min %02lld s", s / 60, s % 60);
    else
        std::snprintf(texte, sizeof texte, "%lld h %02lld min", s / 3600, s / 60 % 60);
    return texte;
}

} // namespace

Progression Progression::ErreurStandard(long long total, bool silencieux) {
    const bool terminal = ::isatty(STDERR_FILENO) == 1;
    return Progression(total, terminal && !silencieux, [](const std::string& t) {
        std::fwrite(t.data(), 1, t.size(), stderr);
        std::fflush(stderr);
    });
}

Progression::Progression(long long total, bool active, Sortie sortie, Horloge horloge)
    : total_(total), active_(active), sortie_(std::move(sortie)),
      horloge_(horloge ? std::move(horloge)
                       : Horloge([] { return std::chrono::steady_clock::now(); })) {
    if (active_) debut_ = horloge_();
}

void Progression::Avancer(long long faites) {
    if (!active_ || terminee_) return;
    faites_ = faites;
    const auto maintenant = horloge_();
    if (dessinee_ && maintenant - dernier_ < Intervalle) return;
    Dessiner(faites, maintenant);
}

void Progression::Terminer() {
    if (!active_ || terminee_) return;
    terminee_ = true;
    if (!dessinee_) return;
    Dessiner(faites_, horloge_());
    sortie_("\n");
}

void Progression::Dessiner(long long faites, std::chrono::steady_clock::time_point maintenant) {
    dessinee_ = true;
    dernier_ = maintenant;
    const double secondes = std::chrono::duration<double>(maintenant - debut_).count();
    // Carriage return, the line, and "erase to the end of the line" for a shorter text.
    sortie_("\r" + Texte(faites, total_, secondes) + "\x1b[K");
}

std::string Progression::Texte(long long faites, long long total, double secondes) {
    std::string t = "image " + std::to_string(faites) + " sur " + std::to_string(total);
    if (faites <= 0 || !(secondes > 0)) return t;
    const double parSeconde = static_cast<double>(faites) / secondes;
    char vitesse[48];
    std::snprintf(vitesse, sizeof vitesse, "%.1f", parSeconde);
    std::string v = vitesse;
    std::replace(v.begin(), v.end(), '.', ',');
    t += " · " + v + " images/s";
    if (faites < total) t += " · reste " + Duree(static_cast<double>(total - faites) / parSeconde);
    return t;
}

} // namespace kalven
