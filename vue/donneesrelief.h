// What the "Relief" switch draws from outside the program: the pictures of the Earth by day and
// by night and the packed detailed lines, read and decoded once, the first time the switch is
// on, then kept for every frame.
#pragma once

#include "render/passetraits.h"
#include "render/relief.h"

#include <memory>
#include <optional>
#include <string>

namespace kalven {

// A picture of the Earth by its name in the folder named by $KALVEN_IMAGES_TERRE when it is set,
// else in Debian's /usr/share/xplanet/images.
std::string CheminImageTerre(const char* nom);

struct CheminsRelief {
    std::string Jour = CheminImageTerre("earth.jpg");
    std::string Nuit = CheminImageTerre("night.jpg");
    // Empty: the installed file (share/kalven beside the programs), else the one of the sources.
    std::string Traits;
};

// Most bytes read from a picture file.
inline constexpr std::uint64_t TailleImageTerreMax = 64ull * 1024 * 1024;

class DonneesRelief {
  public:
    explicit DonneesRelief(const CheminsRelief& chemins);

    // Empty when the picture could not be read: the globe is then drawn without it.
    const TextureTerre* Jour() const { return jour_.get(); }
    const TextureTerre* Nuit() const { return nuit_.get(); }
    // Empty when the detailed lines could not be read: the built-in coastlines stay.
    const TraitsTerre* Traits() const { return traits_.get(); }
    // What could not be read, and why, in French; empty when all was.
    const std::string& Avis() const { return avis_; }

  private:
    std::unique_ptr<TextureTerre> jour_, nuit_;
    std::unique_ptr<TraitsTerre> traits_;
    std::string avis_;
};

// The detailed lines file the program reads when none is named.
std::string CheminTraitsParDefaut();

} // namespace kalven
