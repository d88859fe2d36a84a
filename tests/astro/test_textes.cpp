// Pieces of a text counted in bytes or in characters of UTF-8.
#include "astro/textes.h"

#include <gtest/gtest.h>

#include <string_view>

namespace kalven {
namespace {

TEST(Textes, OctetsEtCaracteresDifferentSurLesLettresAccentuees) {
    // "Pôle Nord" is 9 characters and 10 bytes: the "ô" takes two.
    constexpr std::string_view pole = "P\xc3\xb4le Nord";
    EXPECT_EQ(LongueurCaracteres(pole), 9u);
    EXPECT_EQ(DroiteCaracteres(pole, 8), "\xc3\xb4le Nord");
    EXPECT_EQ(DroiteOctets(pole, 8), "\xb4le Nord"); // cuts the letter in two
    EXPECT_EQ(GaucheCaracteres(pole, 2), "P\xc3\xb4");
    EXPECT_EQ(MilieuOctets(pole, 2, 2), "\xc3\xb4");
}

TEST(Textes, PositionsBorneesAuTexte) {
    struct Cas {
        std::string_view texte;
        std::size_t n;
        std::string_view droiteOctets, droiteCaracteres, gaucheCaracteres;
    };
    const Cas cas[] = {
        {"", 0, "", "", ""},
        {"", 3, "", "", ""},
        {"abc", 0, "", "", ""},
        {"abc", 2, "bc", "bc", "ab"},
        {"abc", 3, "abc", "abc", "abc"},
        {"abc", 10, "abc", "abc", "abc"},
        {"12.5\xc2\xb0", 2, "\xc2\xb0", "5\xc2\xb0", "12"},
        // A stray continuation byte at the start belongs to no character of its own.
        {"\x80z", 2, "\x80z", "\x80z", "\x80z"},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(DroiteOctets(c.texte, c.n), c.droiteOctets) << c.texte << " " << c.n;
        EXPECT_EQ(DroiteCaracteres(c.texte, c.n), c.droiteCaracteres) << c.texte << " " << c.n;
        EXPECT_EQ(GaucheCaracteres(c.texte, c.n), c.gaucheCaracteres) << c.texte << " " << c.n;
    }
    EXPECT_EQ(MilieuOctets("abcdef", 0, 2), "");
    EXPECT_EQ(MilieuOctets("abcdef", 7, 2), "");
    EXPECT_EQ(MilieuOctets("abcdef", 6, 5), "f");
    EXPECT_EQ(MilieuOctets("abcdef", 1, 2), "ab");
}

} // namespace
} // namespace kalven
