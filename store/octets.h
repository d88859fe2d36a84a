// The whole content of a binary file (an image, a packed data file), read through the bounded,
// non-blocking reader: nothing is returned for a file larger than the bound rather than a part.
#pragma once

#include <cstdint>
#include <string>

namespace kalven {

// The bytes of the file, or the reason in French it could not be read.
struct OctetsLus {
    std::string Octets;
    std::string Raison; // empty when the file was read whole
    bool Lu() const { return Raison.empty(); }
};

// A name that does not lead to a regular file, a read error or a file of more than `limite`
// bytes gives a reason and no bytes.
OctetsLus LireOctets(const std::string& chemin, std::uint64_t limite);

// The folder of the running program (from /proc/self/exe), empty when it cannot be told.
std::string DossierProgramme();

} // namespace kalven
