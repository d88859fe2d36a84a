// Number formats, shortest form and numeric reading.
#include "astro/format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace kalven;

namespace {

struct CasFormat {
    const char* motif;
    double valeur;
    const char* attendu;
};

constexpr CasFormat CasFormats[] = {
    // Fixed fields of the ephemeris list: the minus sign stands before the leading literal.
    {" 000.0°", 12.5, " 012.5°"},
    {" 000.0°", -12.5, "- 012.5°"},
    {" 000.0°", 359.96, " 360.0°"},
    {" 000.0 °", -180, "- 180.0 °"},
    {" 00.0°", 66.95, " 67.0°"},
    {" 00.00 h", 18.7518, " 18.75 h"},
    {" 00.0 h", 5.04, " 05.0 h"},
    {" 000", 2, " 002"},
    {" 000", -2, "- 002"},
    {" 00", 43, " 43"},
    {" 00", -43, "- 43"},
    // Moon line: grouping, no leading zero, rounding across the decimal point.
    {"###,###", 361402.4, "361,402"},
    {"###,###", 1234567.5, "1,234,568"},
    {"#,##0", 0, "0"},
    {".00°", -0.297, "-.30°"},
    {".00°", 0.5, ".50°"},
    {".00°", 5.171, "5.17°"},
    {"00.00", 99.999, "100.00"},
    {"00.00", 5, "05.00"},
    {"00.00", 23.011, "23.01"},
    {"0.000 °", -0.2972, "-0.297 °"},
    {"00", 5, "05"},
    {"00", 24, "24"},
    {"0000", 1996, "1996"},
    {"0.0", 12.3456, "12.3"},
    // Half away from zero, on the number's decimal digits.
    {"0", 2.5, "3"},
    {"0", -2.5, "-3"},
    {"0.00", 0.125, "0.13"},
    {"0.00", 1.005, "1.01"},
    {"0.0", -0.05, "-0.1"},
    // A negative value that rounds to zero keeps its sign; zero and negative zero have none.
    {"0.0", -0.04, "-0.0"},
    {" 000.0°", -0.01, "- 000.0°"},
    {" 00.0 °", -0.04, "- 00.0 °"},
    {".00°", -0.004, "-.00°"},
    {"##", -0.4, "-"},
    {" 00.0 °", 0.0, " 00.0 °"},
    {" 00.0 °", -0.0, " 00.0 °"},
    {".00°", -0.0, ".00°"},
    {"0.0", 0.04, "0.0"},
    // '#' after the point drops trailing zeros; literals between places stay in place.
    {"0.0#", 1.5, "1.5"},
    {"0.0#", 1.456, "1.46"},
    {"00h00", 1234, "12h34"},
    {"00h00", 34, "00h34"},
    // Too large for the pattern: every digit is written.
    {"00", 12345, "12345"},
    {"0.0", 1e20, "100000000000000000000.0"},
    {"###,###", 1e9, "1,000,000,000"},
};

} // namespace

TEST(FormatNombre, TableDeCas) {
    for (const CasFormat& cas : CasFormats) {
        EXPECT_EQ(FormatNombre(cas.valeur, cas.motif), cas.attendu)
            << "motif \"" << cas.motif << "\" valeur " << cas.valeur;
    }
}

TEST(FormatNombre, ValeursNonFiniesSansPlantage) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(FormatNombre(inf, " 000.0°"), " inf°");
    EXPECT_EQ(FormatNombre(-inf, " 000.0°"), "- inf°");
    EXPECT_EQ(FormatNombre(nan, "###,### kms"), "nan kms");
    EXPECT_EQ(FormatNombre(nan, ".00°"), "nan°");
}

TEST(FormatNombre, ExtremesFinis) {
    const double maxi = std::numeric_limits<double>::max();
    const std::string grand = FormatNombre(maxi, "0");
    EXPECT_EQ(grand.size(), 309u);
    EXPECT_EQ(grand.substr(0, 15), "179769313486232");
    EXPECT_EQ(FormatNombre(-maxi, "0").size(), 310u);
    EXPECT_EQ(FormatNombre(std::numeric_limits<double>::denorm_min(), "0.00"), "0.00");
    EXPECT_EQ(FormatNombre(-std::numeric_limits<double>::denorm_min(), "0.00"), "-0.00");
}

TEST(NombreCourt, FormeLaPlusCourte) {
    struct Cas {
        double valeur;
        const char* attendu;
    };
    constexpr Cas cas[] = {
        {1, "1"},
        {0.1, "0.1"},
        {12.5, "12.5"},
        {-43, "-43"},
        {0, "0"},
        {-0.0, "0"},
        {1999, "1999"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {-4712, "-4712"},
        {0.0001, "0.0001"},
        {0.00001, "0.00001"},
        {1e15, "1000000000000000"},
        {123456789012.25, "123456789012.25"},
        {2.0 / 3, "0.666666666666667"},
        {1e30, "1e+30"},
        {-2.5e-30, "-2.5e-30"},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(NombreCourt(c.valeur), c.attendu) << c.valeur;
    EXPECT_EQ(NombreCourt(std::numeric_limits<double>::infinity()), "inf");
    EXPECT_EQ(NombreCourt(std::numeric_limits<double>::quiet_NaN()), "nan");
}

TEST(Val, LectureNumerique) {
    struct Cas {
        const char* texte;
        double attendu;
    };
    constexpr Cas cas[] = {
        {"  12", 12},
        {"1 2", 12},
        {"- 5", -5},
        {"3.5.2", 3.5},
        {"abc", 0},
        {"", 0},
        {"1e5", 1},
        {"+7", 7},
        {".5", 0.5},
        {"-.25", -0.25},
        {"  -  1 2 . 5 x", -12.5},
        {"-", 0},
        {"-,2", 0},
        {"12abc", 12},
        {"0042", 42},
        {"0.000125", 0.000125},
        {"1/60", 1},
        {"+-3", 0},
        {"\t9\n", 9},
        {"  180.0 °", 180},
        {"- 180.0 °", -180},
    };
    for (const Cas& c : cas)
        EXPECT_DOUBLE_EQ(Val(c.texte), c.attendu) << '"' << c.texte << '"';
    // Correctly rounded, as the standard conversion reads it.
    EXPECT_EQ(Val("0.1"), 0.1);
    EXPECT_EQ(Val("43.2148"), 43.2148);
}

TEST(Val, TextesDemesures) {
    const std::string quatreCents(400, '9');
    const double grand = Val(quatreCents);
    EXPECT_TRUE(std::isinf(grand) && grand > 0);
    EXPECT_EQ(Val("-" + quatreCents), -grand);

    // 300 digits stay finite and keep their magnitude.
    const double trois = Val("1" + std::string(300, '0'));
    EXPECT_TRUE(std::isfinite(trois));
    EXPECT_DOUBLE_EQ(trois, 1e300);

    // Far more digits than the reading keeps, before and after the point.
    const double long1 = Val("1" + std::string(1000, '0') + ".5");
    EXPECT_TRUE(std::isinf(long1));
    EXPECT_DOUBLE_EQ(Val("2." + std::string(5000, '3')), 2.0 + 1.0 / 3);
    EXPECT_EQ(Val("0." + std::string(400, '0') + "1"), 0);
}
