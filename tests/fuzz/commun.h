// Helpers shared by the fuzz targets: a private folder for the files a target writes, and a
// check that aborts, so that libFuzzer reports a broken property as a finding.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

#define VERIFIER(condition)                                                                        \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "propriété fausse : %s (%s:%d)\n", #condition, __FILE__,          \
                         __LINE__);                                                                \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

namespace essai {

// A folder of its own for this process, made once and removed at exit.
inline const std::string& Dossier() {
    static const std::string dossier = [] {
        std::string modele = "/tmp/kalven_fuzz_XXXXXX";
        if (::mkdtemp(modele.data()) == nullptr) std::abort();
        return modele;
    }();
    static const bool nettoyage = [] {
        std::atexit([] {
            std::error_code e;
            std::filesystem::remove_all(Dossier(), e);
        });
        return true;
    }();
    (void)nettoyage;
    return dossier;
}

inline void Ecrire(const std::string& chemin, std::string_view octets) {
    std::ofstream f(chemin, std::ios::binary | std::ios::trunc);
    f.write(octets.data(), static_cast<std::streamsize>(octets.size()));
}

} // namespace essai
