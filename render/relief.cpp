#include "render/relief.h"

#include "astro/angles.h"

#include <QByteArray>
#include <QImage>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <sys/mman.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace kalven {

namespace {

constexpr double DemiTour = 3.14159265358979323846;

// The arc tangent of t in [0, 1], within 1e-5 radian: a hundredth of a texel of a 2048-column
// picture, and a fifth of a pixel at a magnification of fifty.
[[gnu::always_inline]] inline double ArcTangenteUnite(double t) {
    const double t2 = t * t;
    return t * (0.99997726 +
                t2 * (-0.33262347 +
                      t2 * (0.19354346 + t2 * (-0.11643287 + t2 * (0.05265332 - t2 * 0.01172120)))));
}

[[gnu::always_inline]] inline double ArcTangente2(double y, double x) {
    const double ax = std::fabs(x), ay = std::fabs(y);
    const double grand = std::max(ax, ay);
    if (!(grand > 0)) return 0;
    double r = ArcTangenteUnite(std::min(ax, ay) / grand);
    if (ay > ax) r = DemiTour / 2 - r;
    if (x < 0) r = DemiTour - r;
    return y < 0 ? -r : r;
}

// Bilinear mix of two colours 0xRRGGBB, f in 0..256 the share of b.
[[gnu::always_inline]] inline std::uint32_t Melange(std::uint32_t a, std::uint32_t b, std::uint32_t f) {
    const std::uint32_t g = 256 - f;
    const std::uint32_t rb = (((a & 0xFF00FF) * g + (b & 0xFF00FF) * f) >> 8) & 0xFF00FF;
    const std::uint32_t v = (((a & 0x00FF00) * g + (b & 0x00FF00) * f) >> 8) & 0x00FF00;
    return rb | v;
}

// A texel position in 1/256 of a texel: U along the row, wrapped round; V down the columns,
// held within the picture.
[[gnu::always_inline]] inline std::uint32_t Texel(const ImageTerre& image, std::int32_t U, std::int32_t V) {
    const int w = image.Largeur, h = image.Hauteur;
    int iu = U >> 8;
    const std::uint32_t fu = static_cast<std::uint32_t>(U & 255);
    if (iu >= w)
        iu -= w;
    else if (iu < 0)
        iu += w;
    if (iu < 0 || iu >= w) {
        iu %= w;
        if (iu < 0) iu += w;
    }
    const int iu1 = iu + 1 == w ? 0 : iu + 1;
    const std::int32_t Vmax = (h - 1) * 256;
    V = std::clamp(V, 0, Vmax);
    const int iv = V >> 8;
    const std::uint32_t fv = static_cast<std::uint32_t>(V & 255);
    const int iv1 = std::min(iv + 1, h - 1);
    const std::uint32_t* l0 = image.Pixels.data() + static_cast<std::size_t>(iv) * w;
    const std::uint32_t* l1 = image.Pixels.data() + static_cast<std::size_t>(iv1) * w;
    return Melange(Melange(l0[iu], l0[iu1], fu), Melange(l1[iu], l1[iu1], fu), fv);
}

ImageTerre Moitie(const ImageTerre& image) {
    ImageTerre m;
    m.Largeur = image.Largeur / 2;
    m.Hauteur = image.Hauteur / 2;
    m.Pixels.resize(static_cast<std::size_t>(m.Largeur) * m.Hauteur);
    for (int j = 0; j < m.Hauteur; ++j)
        for (int i = 0; i < m.Largeur; ++i) {
            const std::size_t a = static_cast<std::size_t>(2 * j) * image.Largeur + 2 * i;
            const std::size_t b = a + static_cast<std::size_t>(image.Largeur);
            const std::uint32_t p[4] = {image.Pixels[a], image.Pixels[a + 1], image.Pixels[b],
                                        image.Pixels[b + 1]};
            std::uint32_t r = 0, g = 0, bl = 0;
            for (std::uint32_t c : p) {
                r += (c >> 16) & 0xFF;
                g += (c >> 8) & 0xFF;
                bl += c & 0xFF;
            }
            m.Pixels[static_cast<std::size_t>(j) * m.Largeur + i] =
                ((r + 2) / 4) << 16 | ((g + 2) / 4) << 8 | ((bl + 2) / 4);
        }
    return m;
}

// The floor of x, for |x| below 2^30, without a call to the library: truncation of a value
// made positive.
[[gnu::always_inline]] inline std::int32_t Plancher(double x) {
    constexpr double Decalage = 1 << 30, Borne = 1 << 29;
    x = x > -Borne ? (x < Borne ? x : Borne) : -Borne;
    return static_cast<std::int32_t>(x + Decalage) - (1 << 30);
}

bool Fini(double x) {
    return std::isfinite(x);
}

// Reads back what the Moon's shadow does to a white row: the share of the light left at each
// pixel, which the day picture is then multiplied by.
class LumiereRestante final : public Surface {
  public:
    std::vector<std::uint32_t> parts; // in 256ths, from column `debut`
    int debut = 0;
    int colonnes = 0, lignes = 0;
    double largeur = 0, hauteur = 0;

    double LargeurEchelle() const override { return largeur; }
    double HauteurEchelle() const override { return hauteur; }
    void DefinirEchelle(double, double) override {}
    void Effacer() override {}
    void EpaisseurTrait(int) override {}
    void Segment(double, double, double, double, Couleur) override {}
    void Cercle(double, double, double, Couleur, Couleur, bool) override {}
    void Point(double, double, Couleur) override {}
    int ColonnesPixels() const override { return colonnes; }
    int LignesPixels() const override { return lignes; }
    void Plage(int, int x1, int x2, Couleur couleur) override {
        for (int x = x1; x < x2; ++x) ecrire(x, couleur);
    }
    void Pixels(int, int x, const Couleur* couleurs, int n) override {
        for (int i = 0; i < n; ++i) ecrire(x + i, couleurs[i]);
    }
    void Police(std::string_view, double, bool) override {}
    void Gras(bool) override {}
    void Texte(double, double, std::string_view, Couleur) override {}

  private:
    void ecrire(int x, Couleur c) {
        const long long k = static_cast<long long>(x) - debut;
        if (k < 0 || k >= static_cast<long long>(parts.size())) return;
        parts[static_cast<std::size_t>(k)] =
            static_cast<std::uint32_t>(std::clamp(c.g, 0, 255) * 256 / 255);
    }
};


// One row of the disc to colour: the texel positions (1/256 texel) of its pixels from the first,
// the share of the day of each where the night is drawn, the light the Moon's shadow leaves.
struct RangeeACouleur {
    const std::int32_t* us;
    const std::int32_t* vs;
    int n;
    const std::uint32_t* jour; // bordered level
    const std::uint32_t* nuit; // bordered level, or none
    int W, H;
    // The Sun's altitude along the row: x = a (i0 + k) + b.
    int i0;
    double a, b, y, r2, sX, sY, sZ, sinJour, sinNuit, versPas;
    const std::int32_t* parts; // by step of the twilight, then 0 (night), then 256 (day)
    int pasCrepuscule;
    const std::uint32_t* lumiere; // or none
    std::uint32_t* sortie;
};

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KALVEN_RELIEF_AVX2 1

std::atomic<bool> huitParHuitPermis{true};

bool Avx2() {
    static const bool oui = __builtin_cpu_supports("avx2");
    return oui && huitParHuitPermis.load(std::memory_order_relaxed);
}

// Eight Melange at once: a and b 0xRRGGBB in 32-bit lanes, g2 and f2 the shares 256 - f and f
// in both 16-bit halves of each lane. The same integers as Melange, lane by lane.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i Melange8(__m256i a, __m256i b, __m256i g2,
                                                                      __m256i f2) {
    const __m256i m = _mm256_set1_epi32(0x00FF00FF);
    const __m256i rb = _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(a, m), g2),
                         _mm256_mullo_epi16(_mm256_and_si256(b, m), f2)),
        8);
    const __m256i v = _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(a, 8), m), g2),
                         _mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(b, 8), m), f2)),
        8);
    return _mm256_or_si256(rb, _mm256_slli_epi32(v, 8));
}

// What the texel position of a pixel of a row depends on (see PasseRelief).
struct ParametresPosition {
    double a, b, y, r2, cosT, sinT, lambda, echelleU, echelleV, W;
};

// ArcTangente2 in four lanes: the same operations in the same order, the branches turned into
// selections, so that each lane holds the very double of the one-pixel reading.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256d ArcTangente2x4(__m256d y, __m256d x) {
    const __m256d signe = _mm256_set1_pd(-0.0), zero = _mm256_setzero_pd();
    const __m256d ax = _mm256_andnot_pd(signe, x), ay = _mm256_andnot_pd(signe, y);
    // std::max(ax, ay) and std::min(ax, ay).
    const __m256d grand = _mm256_blendv_pd(ax, ay, _mm256_cmp_pd(ax, ay, _CMP_LT_OQ));
    const __m256d petit = _mm256_blendv_pd(ax, ay, _mm256_cmp_pd(ay, ax, _CMP_LT_OQ));
    const __m256d t = _mm256_div_pd(petit, grand);
    const __m256d t2 = _mm256_mul_pd(t, t);
    __m256d q = _mm256_sub_pd(_mm256_set1_pd(0.05265332), _mm256_mul_pd(t2, _mm256_set1_pd(0.01172120)));
    q = _mm256_add_pd(_mm256_set1_pd(-0.11643287), _mm256_mul_pd(t2, q));
    q = _mm256_add_pd(_mm256_set1_pd(0.19354346), _mm256_mul_pd(t2, q));
    q = _mm256_add_pd(_mm256_set1_pd(-0.33262347), _mm256_mul_pd(t2, q));
    q = _mm256_add_pd(_mm256_set1_pd(0.99997726), _mm256_mul_pd(t2, q));
    __m256d r = _mm256_mul_pd(t, q);
    r = _mm256_blendv_pd(r, _mm256_sub_pd(_mm256_set1_pd(DemiTour / 2), r),
                         _mm256_cmp_pd(ay, ax, _CMP_GT_OQ));
    r = _mm256_blendv_pd(r, _mm256_sub_pd(_mm256_set1_pd(DemiTour), r),
                         _mm256_cmp_pd(x, zero, _CMP_LT_OQ));
    r = _mm256_blendv_pd(r, _mm256_xor_pd(r, signe), _mm256_cmp_pd(y, zero, _CMP_LT_OQ));
    // Nothing to divide: 0.
    return _mm256_and_pd(r, _mm256_cmp_pd(grand, zero, _CMP_GT_OQ));
}

// The exact texel positions (1/256 texel) and cosines of the latitude of the pixels
// colonnes[0..n) of a row, four at a time, as the one-pixel reading computes them. The arrays
// out hold n rounded up to four.
[[gnu::target("avx2")]] void PositionsExactes4(const int* colonnes, int n, const ParametresPosition& pp,
                                               double* u, double* v, double* cosLat) {
    const __m256d a = _mm256_set1_pd(pp.a), b = _mm256_set1_pd(pp.b), y = _mm256_set1_pd(pp.y);
    const __m256d r2 = _mm256_set1_pd(pp.r2), cosT = _mm256_set1_pd(pp.cosT);
    const __m256d sinT = _mm256_set1_pd(pp.sinT), lambda = _mm256_set1_pd(pp.lambda);
    const __m256d echelleU = _mm256_set1_pd(pp.echelleU), echelleV = _mm256_set1_pd(pp.echelleV);
    const __m256d W = _mm256_set1_pd(pp.W), zero = _mm256_setzero_pd();
    const __m256d demi = _mm256_set1_pd(0.5), s256 = _mm256_set1_pd(256);
    for (int k = 0; k < n; k += 4) {
        alignas(16) std::int32_t c[4];
        for (int l = 0; l < 4; ++l) c[l] = colonnes[std::min(k + l, n - 1)];
        const __m256d i = _mm256_cvtepi32_pd(_mm_load_si128(reinterpret_cast<const __m128i*>(c)));
        const __m256d x = _mm256_add_pd(_mm256_mul_pd(a, i), b);
        // std::max(0.0, r2 - x x): the second unless it is above zero.
        const __m256d d = _mm256_sub_pd(r2, _mm256_mul_pd(x, x));
        const __m256d z = _mm256_sqrt_pd(_mm256_blendv_pd(zero, d, _mm256_cmp_pd(zero, d, _CMP_LT_OQ)));
        const __m256d sinPhi = _mm256_sub_pd(_mm256_mul_pd(cosT, y), _mm256_mul_pd(sinT, z));
        const __m256d p = _mm256_add_pd(_mm256_mul_pd(sinT, y), _mm256_mul_pd(cosT, z));
        const __m256d lonEst = _mm256_sub_pd(ArcTangente2x4(x, p), lambda);
        const __m256d cl = _mm256_sqrt_pd(_mm256_add_pd(_mm256_mul_pd(x, x), _mm256_mul_pd(p, p)));
        const __m256d lat = ArcTangente2x4(sinPhi, cl);
        __m256d uu = _mm256_sub_pd(_mm256_mul_pd(_mm256_add_pd(lonEst, _mm256_set1_pd(DemiTour)), echelleU),
                                   demi);
        uu = _mm256_blendv_pd(uu, _mm256_add_pd(uu, W), _mm256_cmp_pd(uu, zero, _CMP_LT_OQ));
        uu = _mm256_blendv_pd(uu, _mm256_sub_pd(uu, W), _mm256_cmp_pd(uu, W, _CMP_GE_OQ));
        const __m256d dedans = _mm256_and_pd(_mm256_cmp_pd(uu, zero, _CMP_GE_OQ),
                                             _mm256_cmp_pd(uu, W, _CMP_LT_OQ));
        uu = _mm256_and_pd(uu, dedans);
        _mm256_storeu_pd(u + k, _mm256_mul_pd(uu, s256));
        _mm256_storeu_pd(
            v + k, _mm256_mul_pd(_mm256_sub_pd(_mm256_mul_pd(_mm256_sub_pd(_mm256_set1_pd(DemiTour / 2), lat),
                                                             echelleV),
                                               demi),
                                 s256));
        _mm256_storeu_pd(cosLat + k, cl);
    }
}

// Plancher in four lanes: x > -Borne ? (x < Borne ? x : Borne) : -Borne (maxpd gives its second
// operand for a NaN, as the comparison does), then the truncation of x + Decalage.
[[gnu::target("avx2"), gnu::always_inline]] inline __m128i Plancher4(__m256d x, __m256d bas, __m256d haut,
                                                                     __m256d decalage, __m128i retrait) {
    x = _mm256_min_pd(_mm256_max_pd(x, bas), haut);
    return _mm_sub_epi32(_mm256_cvttpd_epi32(_mm256_add_pd(x, decalage)), retrait);
}

// Plancher of u0 + du k and of v0 + dv k for k in [1, n), into u[k] and v[k], four at a time:
// the same doubles and the same integers as the one-pixel loop.
[[gnu::target("avx2")]] void RemplirLineaire4(std::int32_t* u, std::int32_t* v, int n, double u0,
                                              double du, double v0, double dv) {
    constexpr double Decalage = 1 << 30, Borne = 1 << 29;
    const __m256d vu0 = _mm256_set1_pd(u0), vdu = _mm256_set1_pd(du);
    const __m256d vv0 = _mm256_set1_pd(v0), vdv = _mm256_set1_pd(dv);
    const __m256d bas = _mm256_set1_pd(-Borne), haut = _mm256_set1_pd(Borne);
    const __m256d decalage = _mm256_set1_pd(Decalage);
    const __m128i retrait = _mm_set1_epi32(1 << 30);
    __m256d k4 = _mm256_setr_pd(1, 2, 3, 4);
    __m128i ki = _mm_setr_epi32(1, 2, 3, 4);
    const __m256d quatre = _mm256_set1_pd(4);
    const __m128i quatrei = _mm_set1_epi32(4), fin = _mm_set1_epi32(n);
    for (int k = 1; k < n; k += 4) {
        const __m128i eu = Plancher4(_mm256_add_pd(vu0, _mm256_mul_pd(vdu, k4)), bas, haut, decalage, retrait);
        const __m128i ev = Plancher4(_mm256_add_pd(vv0, _mm256_mul_pd(vdv, k4)), bas, haut, decalage, retrait);
        if (k + 4 <= n) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(u + k), eu);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(v + k), ev);
        } else {
            // The last ones only, up to n - 1.
            const __m128i masque = _mm_cmpgt_epi32(fin, ki);
            _mm_maskstore_epi32(u + k, masque, eu);
            _mm_maskstore_epi32(v + k, masque, ev);
        }
        k4 = _mm256_add_pd(k4, quatre);
        ki = _mm_add_epi32(ki, quatrei);
    }
}

// The spans of a row still to test, four at a time: ends p and q with their exact positions
// (1/256 texel) and cosines of the latitude, the middle m with its own.
struct Travees4 {
    static constexpr int Max = 64;
    alignas(32) int p[Max], q[Max], m[Max];
    alignas(32) double pu[Max], pv[Max], pc[Max], qu[Max], qv[Max], qc[Max];
    alignas(32) double mu[Max], mv[Max], mc[Max];
    int n = 0;
    void Ajouter(int p0, double u0, double v0, double c0, int q0, double u1, double v1, double c1) {
        p[n] = p0;
        q[n] = q0;
        m[n] = (p0 + q0) / 2;
        pu[n] = u0;
        pv[n] = v0;
        pc[n] = c0;
        qu[n] = u1;
        qv[n] = v1;
        qc[n] = c1;
        ++n;
    }
};

// Deplier of the one-pixel reading: a turn less where u lies more than half a turn ahead of
// the span's first end pu, then a turn more where it lies more than half a turn behind it.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256d Deplier4(__m256d u, __m256d pu, __m256d w,
                                                                    __m256d demiW, __m256d moinsDemiW) {
    u = _mm256_blendv_pd(u, _mm256_sub_pd(u, w), _mm256_cmp_pd(_mm256_sub_pd(u, pu), demiW, _CMP_GT_OQ));
    return _mm256_blendv_pd(u, _mm256_add_pd(u, w),
                            _mm256_cmp_pd(_mm256_sub_pd(u, pu), moinsDemiW, _CMP_LT_OQ));
}

// The step on the ground from x to y, the one along the parallel by the cosine of the latitude.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256d Pas4(__m256d xu, __m256d xv, __m256d yu,
                                                                __m256d yv, __m256d cosLat) {
    const __m256d a = _mm256_mul_pd(_mm256_sub_pd(yu, xu), cosLat), b = _mm256_sub_pd(yv, xv);
    return _mm256_sqrt_pd(_mm256_add_pd(_mm256_mul_pd(a, a), _mm256_mul_pd(b, b)));
}

// What the one-pixel reading decides of a span [p, q] from its ends and its exact middle, four
// spans at once with the same operations in the same order: whether the middle lies near the
// straight line (a lane of ones), and the steps du and dv of the line.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256d Lineaire4(const Travees4& t, int k,
                                                                     double W256, double bas,
                                                                     double haut, __m256d& du,
                                                                     __m256d& dv) {
    const __m256d w = _mm256_set1_pd(W256), demiW = _mm256_set1_pd(W256 / 2),
                  moinsDemiW = _mm256_set1_pd(-W256 / 2);
    const __m256d ppu = _mm256_load_pd(t.pu + k), ppv = _mm256_load_pd(t.pv + k);
    const __m256d qu = Deplier4(_mm256_load_pd(t.qu + k), ppu, w, demiW, moinsDemiW),
                  qv = _mm256_load_pd(t.qv + k);
    const __m256d mu = Deplier4(_mm256_load_pd(t.mu + k), ppu, w, demiW, moinsDemiW),
                  mv = _mm256_load_pd(t.mv + k);
    const __m256d vb = _mm256_set1_pd(bas), vh = _mm256_set1_pd(haut);
    const __m256d pres = _mm256_or_pd(
        _mm256_or_pd(_mm256_cmp_pd(ppv, vb, _CMP_LT_OQ), _mm256_cmp_pd(ppv, vh, _CMP_GT_OQ)),
        _mm256_or_pd(_mm256_cmp_pd(qv, vb, _CMP_LT_OQ), _mm256_cmp_pd(qv, vh, _CMP_GT_OQ)));
    const __m128i pi = _mm_load_si128(reinterpret_cast<const __m128i*>(t.p + k));
    const __m128i qi = _mm_load_si128(reinterpret_cast<const __m128i*>(t.q + k));
    const __m128i mi = _mm_load_si128(reinterpret_cast<const __m128i*>(t.m + k));
    const __m256d mp = _mm256_cvtepi32_pd(_mm_sub_epi32(mi, pi));
    const __m256d qp = _mm256_cvtepi32_pd(_mm_sub_epi32(qi, pi));
    const __m256d qm = _mm256_cvtepi32_pd(_mm_sub_epi32(qi, mi));
    const __m256d tt = _mm256_div_pd(mp, qp);
    const __m256d cosLat = _mm256_load_pd(t.mc + k);
    // std::max(x, y) is y where x < y, else x: maxpd(y, x).
    const __m256d taux = _mm256_div_pd(
        _mm256_max_pd(_mm256_div_pd(Pas4(mu, mv, qu, qv, cosLat), qm),
                      _mm256_div_pd(Pas4(ppu, ppv, mu, mv, cosLat), mp)),
        _mm256_set1_pd(256));
    const __m256d tolerance = _mm256_mul_pd(_mm256_set1_pd(128), _mm256_max_pd(taux, _mm256_set1_pd(1.0)));
    const __m256d signe = _mm256_set1_pd(-0.0);
    const __m256d eu = _mm256_mul_pd(
        _mm256_andnot_pd(signe, _mm256_sub_pd(_mm256_add_pd(ppu, _mm256_mul_pd(tt, _mm256_sub_pd(qu, ppu))), mu)),
        cosLat);
    const __m256d ev =
        _mm256_andnot_pd(signe, _mm256_sub_pd(_mm256_add_pd(ppv, _mm256_mul_pd(tt, _mm256_sub_pd(qv, ppv))), mv));
    const __m256d lineaire = _mm256_and_pd(_mm256_cmp_pd(eu, tolerance, _CMP_LT_OQ),
                                           _mm256_cmp_pd(ev, tolerance, _CMP_LT_OQ));
    du = _mm256_div_pd(_mm256_sub_pd(qu, ppu), qp);
    dv = _mm256_div_pd(_mm256_sub_pd(qv, ppv), qp);
    return _mm256_andnot_pd(pres, lineaire);
}

// The texel positions of the pixels [i0, i1] of a row, as the one-pixel reading sets them
// (see PasseRelief): exact every `pas` pixels, then each span tested at its exact middle,
// filled along the straight line or cut in two, the spans of a level four at a time. The row
// holds at most 2 (Travees4::Max - 3) pixels, and (i1 - i0) / pas + 2 ends at most as many.
[[gnu::target("avx2")]] void PositionsRangee(const ParametresPosition& pp, int i0, int i1, int pas,
                                             double W256, double bas, double haut,
                                             std::int32_t* us, std::int32_t* vs) {
    auto poser = [&](int i, double u, double v) {
        us[i] = Plancher(u);
        vs[i] = Plancher(v);
    };
    Travees4 niveaux[2];
    Travees4* t = &niveaux[0];
    Travees4* suivantes = &niveaux[1];
    {
        // The ends, every `pas` pixels.
        alignas(32) int colonnes[Travees4::Max];
        alignas(32) double u[Travees4::Max], v[Travees4::Max], c[Travees4::Max];
        int n = 0;
        for (int p = i0;;) {
            colonnes[n++] = p;
            if (p >= i1) break;
            p = std::min(p + pas, i1);
        }
        PositionsExactes4(colonnes, n, pp, u, v, c);
        t->n = 0;
        for (int k = 0; k < n; ++k) {
            poser(colonnes[k], u[k], v[k]);
            if (k > 0 && colonnes[k] - colonnes[k - 1] >= 2)
                t->Ajouter(colonnes[k - 1], u[k - 1], v[k - 1], c[k - 1], colonnes[k], u[k], v[k], c[k]);
        }
    }
    while (t->n > 0) {
        // The lanes past the last span repeat it.
        const int n = t->n;
        for (int k = n; k % 4 != 0; ++k) {
            t->p[k] = t->p[n - 1];
            t->q[k] = t->q[n - 1];
            t->m[k] = t->m[n - 1];
            t->pu[k] = t->pu[n - 1];
            t->pv[k] = t->pv[n - 1];
            t->pc[k] = t->pc[n - 1];
            t->qu[k] = t->qu[n - 1];
            t->qv[k] = t->qv[n - 1];
            t->qc[k] = t->qc[n - 1];
        }
        PositionsExactes4(t->m, n, pp, t->mu, t->mv, t->mc);
        suivantes->n = 0;
        for (int k = 0; k < n; k += 4) {
            __m256d du, dv;
            const int lineaire = _mm256_movemask_pd(Lineaire4(*t, k, W256, bas, haut, du, dv));
            alignas(32) double dus[4], dvs[4];
            _mm256_store_pd(dus, du);
            _mm256_store_pd(dvs, dv);
            for (int l = 0; l < 4 && k + l < n; ++l) {
                const int s = k + l, p = t->p[s], q = t->q[s], m = t->m[s];
                if (lineaire >> l & 1) {
                    RemplirLineaire4(us + p, vs + p, q - p, t->pu[s], dus[l], t->pv[s], dvs[l]);
                    continue;
                }
                poser(m, t->mu[s], t->mv[s]);
                if (m - p >= 2)
                    suivantes->Ajouter(p, t->pu[s], t->pv[s], t->pc[s], m, t->mu[s], t->mv[s], t->mc[s]);
                if (q - m >= 2)
                    suivantes->Ajouter(m, t->mu[s], t->mv[s], t->mc[s], q, t->qu[s], t->qv[s], t->qc[s]);
            }
        }
        std::swap(t, suivantes);
    }
}

[[gnu::target("avx2"), gnu::always_inline]] inline __m256i Doubler(__m256i f) {
    return _mm256_or_si256(f, _mm256_slli_epi32(f, 16));
}

// Eight bilinear reads of a bordered level, as Texel: each texel with its right neighbour in
// one 64-bit read (cheaper here than the gathers of the processor).
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i Texel8(const std::uint32_t* p, int W,
                                                                  int H, __m256i U, __m256i V) {
    const __m256i zero = _mm256_setzero_si256(), f255 = _mm256_set1_epi32(255);
    const __m256i w = _mm256_set1_epi32(W);
    __m256i iu = _mm256_srai_epi32(U, 8);
    iu = _mm256_add_epi32(iu, _mm256_and_si256(_mm256_cmpgt_epi32(zero, iu), w));
    iu = _mm256_sub_epi32(iu, _mm256_andnot_si256(_mm256_cmpgt_epi32(w, iu), w));
    iu = _mm256_min_epi32(_mm256_max_epi32(iu, zero), _mm256_set1_epi32(W - 1));
    V = _mm256_min_epi32(_mm256_max_epi32(V, zero), _mm256_set1_epi32((H - 1) * 256));
    const __m256i iv = _mm256_srli_epi32(V, 8);
    const __m256i k = _mm256_add_epi32(_mm256_mullo_epi32(iv, _mm256_set1_epi32(W + 1)), iu);
    alignas(32) std::int32_t ks[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(ks), k);
    __m128i paires0[4], paires1[4];
    for (int q = 0; q < 4; ++q) {
        const std::uint32_t* a0 = p + ks[2 * q];
        const std::uint32_t* a1 = p + ks[2 * q + 1];
        paires0[q] = _mm_castpd_si128(_mm_loadh_pd(
            _mm_castsi128_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a0))),
            reinterpret_cast<const double*>(a1)));
        paires1[q] = _mm_castpd_si128(_mm_loadh_pd(
            _mm_castsi128_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a0 + W + 1))),
            reinterpret_cast<const double*>(a1 + W + 1)));
    }
    const __m256i a01 = _mm256_inserti128_si256(_mm256_castsi128_si256(paires0[0]), paires0[1], 1);
    const __m256i a23 = _mm256_inserti128_si256(_mm256_castsi128_si256(paires0[2]), paires0[3], 1);
    const __m256i b01 = _mm256_inserti128_si256(_mm256_castsi128_si256(paires1[0]), paires1[1], 1);
    const __m256i b23 = _mm256_inserti128_si256(_mm256_castsi128_si256(paires1[2]), paires1[3], 1);
    // Lanes of a01: p0l p0r p1l p1r | p2l p2r p3l p3r. Even lanes to t00, odd to t01, in the
    // order 0 1 2 3 4 5 6 7 of the pixels.
    const __m256i pairs = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
    const __m256i x0 = _mm256_permutevar8x32_epi32(a01, pairs); // p0l p1l p2l p3l p0r p1r p2r p3r
    const __m256i x1 = _mm256_permutevar8x32_epi32(a23, pairs); // p4l ... p7l p4r ... p7r
    const __m256i y0 = _mm256_permutevar8x32_epi32(b01, pairs);
    const __m256i y1 = _mm256_permutevar8x32_epi32(b23, pairs);
    const __m256i t00 = _mm256_permute2x128_si256(x0, x1, 0x20);
    const __m256i t01 = _mm256_permute2x128_si256(x0, x1, 0x31);
    const __m256i t10 = _mm256_permute2x128_si256(y0, y1, 0x20);
    const __m256i t11 = _mm256_permute2x128_si256(y0, y1, 0x31);
    const __m256i fu = Doubler(_mm256_and_si256(U, f255));
    const __m256i fv = Doubler(_mm256_and_si256(V, f255));
    const __m256i tout = _mm256_set1_epi32(0x01000100);
    const __m256i gu = _mm256_sub_epi32(tout, fu), gv = _mm256_sub_epi32(tout, fv);
    return Melange8(Melange8(t00, t01, gu, fu), Melange8(t10, t11, gu, fu), gv, fv);
}

// The day picture at eight pixels, dimmed by the Moon's shadow.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i JourAvx2(const RangeeACouleur& r,
                                                                    __m256i U, __m256i V, int k) {
    __m256i j = Texel8(r.jour, r.W, r.H, U, V);
    if (r.lumiere) {
        const __m256i l =
            Doubler(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(r.lumiere + k)));
        j = Melange8(_mm256_setzero_si256(), j, _mm256_sub_epi32(_mm256_set1_epi32(0x01000100), l),
                     l);
    }
    return j;
}

[[gnu::target("avx2")]] void ColorerAvx2(const RangeeACouleur& r) {
    const __m256i tout = _mm256_set1_epi32(0x01000100);
    const __m256i jourPlein = _mm256_set1_epi32(256);
    const __m256i huit = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    // The sine of the Sun's altitude first in single precision, eight pixels in one go. While
    // |a| i + |b| stays within 16, x = a i + b is off by less than 4e-6 (a few roundings of
    // 6e-8 relative), r2 - x x by less than 1e-5 on the disc (|x| <= 1), whose square root z
    // then moves by at most the root of that, 3.2e-3; the sine, with its own roundings, by
    // less than 4e-3. A group whose eight sines lie more than MargeSimple beyond the day's or
    // the night's bound is then wholly in the day or in the night in double precision too;
    // the lanes past the row's end are not copied out.
    constexpr float MargeSimple = 0.01f;
    const bool simple = std::fabs(r.a) * (r.i0 + r.n + 8) + std::fabs(r.b) <= 16;
    // (a and b are converted only within that bound.)
    const __m256 af = _mm256_set1_ps(simple ? static_cast<float>(r.a) : 0.0f);
    const __m256 bf = _mm256_set1_ps(simple ? static_cast<float>(r.b) : 0.0f);
    const __m256 r2f = _mm256_set1_ps(static_cast<float>(r.r2));
    const __m256 sXf = _mm256_set1_ps(static_cast<float>(r.sX)), sZf = _mm256_set1_ps(static_cast<float>(r.sZ));
    const __m256 sYyf = _mm256_set1_ps(static_cast<float>(r.sY * r.y));
    const __m256 jourSur = _mm256_set1_ps(static_cast<float>(r.sinJour) + MargeSimple);
    const __m256 nuitSure = _mm256_set1_ps(static_cast<float>(r.sinNuit) - MargeSimple);
    // The texels a few pixels ahead are asked of the memory early, both rows of the first of
    // each eight (the others mostly share its lines): the picture is larger than the caches.
    constexpr int Avance = 24;
    auto prevenir = [&](const std::uint32_t* image, int k) {
        const int iu = std::clamp(r.us[k] >> 8, 0, r.W - 1), iv = std::clamp(r.vs[k] >> 8, 0, r.H - 1);
        const std::uint32_t* l = image + static_cast<std::size_t>(iv) * (r.W + 1) + iu;
        __builtin_prefetch(l);
        __builtin_prefetch(l + r.W + 1);
    };
    for (int k = 0; k < r.n; k += 8) {
        if (k + Avance < r.n) {
            prevenir(r.jour, k + Avance);
            if (r.nuit) prevenir(r.nuit, k + Avance);
        }
        const __m256i U = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r.us + k));
        const __m256i V = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r.vs + k));
        __m256i c;
        if (!r.nuit) {
            c = JourAvx2(r, U, V, k);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(r.sortie + k), c);
            continue;
        }
        const __m256i idx = _mm256_add_epi32(_mm256_set1_epi32(r.i0 + k), huit);
        if (simple) {
            const __m256 xf = _mm256_add_ps(_mm256_mul_ps(af, _mm256_cvtepi32_ps(idx)), bf);
            const __m256 zf = _mm256_sqrt_ps(
                _mm256_max_ps(_mm256_sub_ps(r2f, _mm256_mul_ps(xf, xf)), _mm256_setzero_ps()));
            const __m256 sf = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(sXf, xf), sYyf),
                                            _mm256_mul_ps(sZf, zf));
            if (_mm256_movemask_ps(_mm256_cmp_ps(sf, jourSur, _CMP_GT_OQ)) == 0xFF) {
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(r.sortie + k), JourAvx2(r, U, V, k));
                continue;
            }
            if (_mm256_movemask_ps(_mm256_cmp_ps(sf, nuitSure, _CMP_LT_OQ)) == 0xFF) {
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(r.sortie + k),
                                    Texel8(r.nuit, r.W, r.H, U, V));
                continue;
            }
        }
        {
            // The Sun's altitude at the eight pixels, in the order of the operations of the
            // one-pixel reading.
            __m128i pas[2];
            for (int h = 0; h < 2; ++h) {
                const __m256d i = _mm256_cvtepi32_pd(h ? _mm256_extracti128_si256(idx, 1)
                                                       : _mm256_castsi256_si128(idx));
                const __m256d x = _mm256_add_pd(_mm256_mul_pd(_mm256_set1_pd(r.a), i),
                                                _mm256_set1_pd(r.b));
                const __m256d z = _mm256_sqrt_pd(_mm256_max_pd(
                    _mm256_setzero_pd(), _mm256_sub_pd(_mm256_set1_pd(r.r2), _mm256_mul_pd(x, x))));
                const __m256d sinH = _mm256_add_pd(
                    _mm256_add_pd(_mm256_mul_pd(_mm256_set1_pd(r.sX), x),
                                  _mm256_set1_pd(r.sY * r.y)),
                    _mm256_mul_pd(_mm256_set1_pd(r.sZ), z));
                const __m256d t = _mm256_mul_pd(_mm256_sub_pd(sinH, _mm256_set1_pd(r.sinNuit)),
                                                _mm256_set1_pd(r.versPas));
                const __m128i plein = _mm256_castsi256_si128(_mm256_castps_si256(_mm256_permutevar8x32_ps(
                    _mm256_castpd_ps(_mm256_cmp_pd(sinH, _mm256_set1_pd(r.sinJour), _CMP_GE_OQ)),
                    _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7))));
                const __m128i noir = _mm256_castsi256_si128(_mm256_castps_si256(_mm256_permutevar8x32_ps(
                    _mm256_castpd_ps(_mm256_cmp_pd(sinH, _mm256_set1_pd(r.sinNuit), _CMP_NGT_UQ)),
                    _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7))));
                __m128i p = _mm_min_epi32(_mm256_cvttpd_epi32(t), _mm_set1_epi32(r.pasCrepuscule));
                p = _mm_blendv_epi8(p, _mm_set1_epi32(r.pasCrepuscule + 1), noir);
                p = _mm_blendv_epi8(p, _mm_set1_epi32(r.pasCrepuscule + 2), plein);
                pas[h] = p;
            }
            const __m256i pas8 =
                _mm256_inserti128_si256(_mm256_castsi128_si256(pas[0]), pas[1], 1);
            // Most groups lie wholly in the day or wholly in the night.
            int tousJour = _mm256_movemask_epi8(
                _mm256_cmpeq_epi32(pas8, _mm256_set1_epi32(r.pasCrepuscule + 2)));
            int tousNuit = _mm256_movemask_epi8(
                _mm256_cmpeq_epi32(pas8, _mm256_set1_epi32(r.pasCrepuscule + 1)));
            __m256i f = _mm256_setzero_si256();
            if (tousJour != -1 && tousNuit != -1) {
                f = _mm256_i32gather_epi32(r.parts, pas8, 4);
                tousJour = _mm256_movemask_epi8(_mm256_cmpeq_epi32(f, jourPlein));
                tousNuit = _mm256_movemask_epi8(_mm256_cmpeq_epi32(f, _mm256_setzero_si256()));
            }
            if (tousJour == -1) {
                c = JourAvx2(r, U, V, k);
            } else if (tousNuit == -1) {
                c = Texel8(r.nuit, r.W, r.H, U, V);
            } else {
                const __m256i f2 = Doubler(f);
                c = Melange8(Texel8(r.nuit, r.W, r.H, U, V), JourAvx2(r, U, V, k), _mm256_sub_epi32(tout, f2), f2);
            }
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(r.sortie + k), c);
    }
}
#endif
} // namespace

void ColorerHuitParHuit(bool oui) {
#ifdef KALVEN_RELIEF_AVX2
    huitParHuitPermis.store(oui, std::memory_order_relaxed);
#else
    (void)oui;
#endif
}

void DemanderGrandesPages(void* p, std::size_t octets) {
    ::madvise(p, octets, MADV_HUGEPAGE);
}

std::optional<ImageTerre> DecoderImageTerre(std::string_view octets, std::string& raison,
                                            int largeur, int hauteur) {
    QImage image;
    if (octets.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) ||
        !image.loadFromData(reinterpret_cast<const uchar*>(octets.data()),
                            static_cast<int>(octets.size())) ||
        image.isNull()) {
        raison = "ce n'est pas une image lisible";
        return std::nullopt;
    }
    if (image.width() < CoteImageTerreMin || image.height() < CoteImageTerreMin ||
        image.width() > LargeurImageTerreMax || image.height() > HauteurImageTerreMax) {
        raison = "l'image n'a pas une taille permise";
        return std::nullopt;
    }
    if (largeur > 0 && hauteur > 0 && (image.width() != largeur || image.height() != hauteur))
        image = image.scaled(largeur, hauteur, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    image = image.convertToFormat(QImage::Format_RGB32);
    if (image.isNull()) {
        raison = "ce n'est pas une image lisible";
        return std::nullopt;
    }
    ImageTerre t;
    t.Largeur = image.width();
    t.Hauteur = image.height();
    t.Pixels.resize(static_cast<std::size_t>(t.Largeur) * t.Hauteur);
    for (int j = 0; j < t.Hauteur; ++j) {
        const QRgb* ligne = reinterpret_cast<const QRgb*>(image.constScanLine(j));
        for (int i = 0; i < t.Largeur; ++i)
            t.Pixels[static_cast<std::size_t>(j) * t.Largeur + i] = ligne[i] & 0xFFFFFFu;
    }
    return t;
}

TextureTerre::TextureTerre(ImageTerre image) {
    const bool valide = image.Largeur >= 1 && image.Hauteur >= 1 &&
                        image.Pixels.size() ==
                            static_cast<std::size_t>(image.Largeur) * image.Hauteur;
    if (!valide) return;
    niveaux_.push_back(std::move(image));
    while (niveaux_.back().Largeur >= 128 && niveaux_.back().Hauteur >= 64 &&
           niveaux_.back().Largeur % 2 == 0 && niveaux_.back().Hauteur % 2 == 0)
        niveaux_.push_back(Moitie(niveaux_.back()));
    for (const ImageTerre& n : niveaux_) {
        const std::size_t w = static_cast<std::size_t>(n.Largeur);
        const std::size_t h = static_cast<std::size_t>(n.Hauteur);
        auto& b = bordees_.emplace_back((w + 1) * (h + 1));
        for (std::size_t j = 0; j <= h; ++j) {
            const std::uint32_t* l = n.Pixels.data() + std::min(j, h - 1) * w;
            std::copy(l, l + w, b.data() + j * (w + 1));
            b[j * (w + 1) + w] = l[0];
        }
    }
}

std::uint32_t CouleurImage(const ImageTerre& image, double latitude, double lonEst) {
    if (image.Largeur < 1 || image.Hauteur < 1 || !Fini(latitude) || !Fini(lonEst)) return 0;
    double u = (lonEst + 180) / 360 * image.Largeur - 0.5;
    u = std::fmod(u, image.Largeur);
    if (u < 0) u += image.Largeur;
    const double v = std::clamp((90 - latitude) / 180 * image.Hauteur - 0.5, -1.0,
                                static_cast<double>(image.Hauteur));
    return Texel(image, static_cast<std::int32_t>(std::floor(u * 256)),
                 static_cast<std::int32_t>(std::floor(v * 256)));
}

double PartJour(double hauteurSoleil) {
    if (!(hauteurSoleil < HauteurJour)) return 1;
    if (!(hauteurSoleil > HauteurAstronomique)) return 0;
    return (hauteurSoleil - HauteurAstronomique) / (HauteurJour - HauteurAstronomique);
}

// The pixel centres of a row are X = a i + b in the view frame, of a column Y = c j + d, as the
// night pass takes them. For each pixel on the disc the point of the sphere (X, Y, Z) is turned
// back into the Earth's frame, and its longitude and latitude give the texel. The arc tangents
// are taken exactly every few pixels only: between two exact ones the texel position is
// interpolated, once a third exact one, in the middle, shows that the straight line stays
// near it; else (near the poles and the limb) the span is cut in two, down to single pixels.
void PasseRelief(const Projection& projection, Surface& surface, const TextureTerre& jour,
                 const TextureTerre* nuit, const EntreeNuit* soleil, MemoireRelief* memoire,
                 bool enMouvement, const OmbreLune* ombre) {
    const int colonnes = surface.ColonnesPixels(), lignes = surface.LignesPixels();
    const double largeur = surface.LargeurEchelle(), hauteur = surface.HauteurEchelle();
    const double grs = projection.Grs();
    if (jour.Niveaux() < 1 || colonnes < 1 || lignes < 1 || !(largeur > 0) || !(hauteur > 0) ||
        !(grs > 0) || !Fini(grs) || !Fini(projection.Lambda()) || !Fini(projection.T()) ||
        !Fini(projection.CentreX()) || !Fini(projection.CentreY()))
        return;
    const bool avecNuit = nuit && soleil && nuit->Niveaux() >= 1 &&
                          nuit->Niveau(0).Largeur == jour.Niveau(0).Largeur &&
                          nuit->Niveau(0).Hauteur == jour.Niveau(0).Hauteur &&
                          Fini(soleil->DeltaSoleil) && Fini(soleil->AngleGreenwichSoleil);

    // The same inputs as the picture kept: written again as it was.
    const std::array<double, 12> cle{projection.Lambda(),
                                     projection.T(),
                                     grs,
                                     projection.CentreX(),
                                     projection.CentreY(),
                                     static_cast<double>(colonnes),
                                     static_cast<double>(lignes),
                                     largeur,
                                     hauteur,
                                     avecNuit ? soleil->DeltaSoleil : 0.0,
                                     avecNuit ? soleil->AngleGreenwichSoleil : 0.0,
                                     enMouvement ? 1.0 : 0.0};
    const TextureTerre* nuitLue = avecNuit ? nuit : nullptr;
    const bool ombrePossible = avecNuit && ombre && ombre->Valide;
    if (memoire && !ombrePossible && memoire->valide_ && memoire->cle_ == cle &&
        memoire->jour_ == &jour && memoire->nuit_ == nuitLue) {
        for (const MemoireRelief::Plage& p : memoire->plages_)
            surface.PixelsRgb(p.ligne, p.x1,
                           std::span<const std::uint32_t>(memoire->pixels_.data() + p.debut, p.n));
        return;
    }
    // The Moon's shadow on the day side, when it falls on the view.
    std::optional<AttenuationOmbre> attenuation;
    if (avecNuit && ombre && ombre->Valide) {
        attenuation.emplace(projection, surface, *ombre);
        if (!attenuation->Active()) attenuation.reset();
    }
    const bool garder = memoire && !attenuation &&
                        static_cast<std::size_t>(colonnes) * static_cast<std::size_t>(lignes) <=
                            MemoireRelief::PixelsMemoireMax;
    if (memoire) {
        memoire->valide_ = false;
        memoire->plages_.clear();
        memoire->pixels_.clear();
    }

    const double uniteX = largeur / colonnes, uniteY = hauteur / lignes;
    const double a = uniteX / (90 * grs), b = (0.5 * uniteX - projection.CentreX()) / (90 * grs);
    const double c = -uniteY / (90 * grs), d = -(0.5 * uniteY - projection.CentreY()) / (90 * grs);

    // The level whose texel is nearest to a pixel at the centre of the disc, never smaller.
    int niveau = 0;
    {
        const double texelsParPixel = jour.Niveau(0).Largeur / (2 * DemiTour) * std::fabs(a);
        double r = enMouvement ? 2 * texelsParPixel : texelsParPixel;
        while (r > 1.05 && niveau + 1 < jour.Niveaux() &&
               (!avecNuit || niveau + 1 < nuit->Niveaux())) {
            r /= 2;
            ++niveau;
        }
    }
    const ImageTerre& imageJour = jour.Niveau(niveau);
    const ImageTerre* imageNuit = avecNuit ? &nuit->Niveau(niveau) : nullptr;
    const int W = imageJour.Largeur, H = imageJour.Hauteur;

    const double sinT = std::sin(projection.T() * Rad), cosT = std::cos(projection.T() * Rad);
    const double lambda = projection.Lambda() * Rad;
    const double echelleU = W / (2 * DemiTour), echelleV = H / DemiTour;
    // The texel position, in 1/256 texel, of the view point (x, y, z).
    struct Position {
        double u, v;
        double cosLat; // the cosine of the latitude
    };
    auto exacte = [&](double x, double y, double z) -> Position {
        const double sinPhi = cosT * y - sinT * z;
        const double p = sinT * y + cosT * z;
        double lonEst = ArcTangente2(x, p) - lambda;
        const double cosLat = std::sqrt(x * x + p * p);
        const double lat = ArcTangente2(sinPhi, cosLat);
        double u = (lonEst + DemiTour) * echelleU - 0.5;
        if (u < 0) u += W;
        if (u >= W) u -= W;
        if (!(u >= 0 && u < W)) u = 0;
        return {u * 256, ((DemiTour / 2 - lat) * echelleV - 0.5) * 256, cosLat};
    };

    DirectionVue s{};
    double sinJour = 0, sinNuit = 0;
    // The share of the day (in 256ths) against the sine of the Sun's altitude through the
    // twilight, in steps of a fiftieth of a degree.
    constexpr int PasCrepuscule = 1024;
    std::array<std::uint16_t, PasCrepuscule + 1> partCrepuscule{};
    double versPas = 0;
    if (avecNuit) {
        s = projection.VersVue(soleil->DeltaSoleil, soleil->AngleGreenwichSoleil);
        sinJour = std::sin(HauteurJour * Rad);
        sinNuit = std::sin(HauteurAstronomique * Rad);
        versPas = PasCrepuscule / (sinJour - sinNuit);
        for (int k = 0; k <= PasCrepuscule; ++k) {
            const double sinH = sinNuit + (k + 0.5) / versPas;
            partCrepuscule[static_cast<std::size_t>(k)] = static_cast<std::uint16_t>(
                std::lround(PartJour(std::asin(std::min(sinH, 1.0)) / Rad) * 256));
        }
    }
    const double W256 = 256.0 * W;
    // Rows near the poles of the picture: every pixel exact.
    const double margePole = 256.0 * H * 4 / 180;

    auto borne = [](double x, int bas, int haut) {
        if (!(x > bas)) return bas;
        if (!(x < haut)) return haut;
        return static_cast<int>(x);
    };
    const int j0 = borne(std::ceil((1 - d) / c), 0, lignes);
    const int j1 = borne(std::floor((-1 - d) / c), -1, lignes - 1);
    constexpr int Pas = 32;
    // Eight more than a row: the last pixels are coloured eight at a time.
    std::vector<std::uint32_t> rangee(static_cast<std::size_t>(colonnes) + 8);
    std::vector<std::int32_t> us(static_cast<std::size_t>(colonnes) + 8),
        vs(static_cast<std::size_t>(colonnes) + 8);
    // The share of the day by step of the twilight, then at night, then by day.
    std::vector<std::int32_t> parts(partCrepuscule.begin(), partCrepuscule.end());
    parts.push_back(0);
    parts.push_back(256);
#ifdef KALVEN_RELIEF_AVX2
    const bool huitParHuit = Avx2();
#endif

    LumiereRestante restante;
    restante.colonnes = colonnes;
    restante.lignes = lignes;
    restante.largeur = largeur;
    restante.hauteur = hauteur;
    // The disc in bands of columns, each row by row: the texels of a band come back from one
    // row to the next while they are still in the caches.
    constexpr int LargeurBande = 96;
#ifdef KALVEN_RELIEF_AVX2
    // The spans of a row of a band, of two pixels at least, and its ends every Pas pixels.
    static_assert(LargeurBande / 2 + 3 <= Travees4::Max && LargeurBande / Pas + 2 <= Travees4::Max);
#endif
    for (int bande = 0; bande < colonnes; bande += LargeurBande)
    for (int j = j0; j <= j1; ++j) {
        const double y = c * j + d;
        const double r2 = 1 - y * y;
        if (!(r2 >= 0)) continue;
        const double r = std::sqrt(r2);
        const int i0 = std::max(borne(std::ceil((-r - b) / a), 0, colonnes), bande);
        const int i1 = std::min(borne(std::floor((r - b) / a), -1, colonnes - 1),
                                bande + LargeurBande - 1);
        if (i0 > i1) continue;
        auto z = [&](int i) {
            const double x = a * i + b;
            return std::sqrt(std::max(0.0, r2 - x * x));
        };
        auto exactePixel = [&](int i) { return exacte(a * i + b, y, z(i)); };

        // The texel positions of the row: exact at both ends of a span of pixels, and
        // interpolated in between once the exact position in its middle lies near the straight
        // line; else the span is cut in two at its middle, down to single pixels.
        auto poser = [&](int i, Position e) {
            us[static_cast<std::size_t>(i)] = Plancher(e.u);
            vs[static_cast<std::size_t>(i)] = Plancher(e.v);
        };
        // The span [p, q] with its exact middle m: filled along the straight line when the
        // middle lies near it (true), else left to be cut in two (false).
        auto essayer = [&](int p, const Position& pp, int q, const Position& pq, int m,
                           const Position& pmBrut) -> bool {
            // Unwrapped across the date line: within a span the longitude moves by less than
            // half a turn.
            auto deplier = [&](Position x) {
                if (x.u - pp.u > W256 / 2) x.u -= W256;
                if (x.u - pp.u < -W256 / 2) x.u += W256;
                return x;
            };
            const Position pqd = deplier(pq);
            const Position pm = deplier(pmBrut);
            const bool pres = pp.v < margePole || pp.v > 256.0 * H - margePole ||
                              pq.v < margePole || pq.v > 256.0 * H - margePole;
            if (pres) return false;
            const double t = static_cast<double>(m - p) / (q - p);
            // The error along the parallel counts on the ground, by the cosine of the
            // latitude.
            const double cosLat = pm.cosLat;
            // Half the texels a pixel spans there is allowed (near the limb a pixel spans
            // many), never less than half a texel: a shift a bilinear read does not show.
            auto pas = [&](const Position& x, const Position& y2) {
                const double du = (y2.u - x.u) * cosLat, dv = y2.v - x.v;
                return std::sqrt(du * du + dv * dv);
            };
            const double taux =
                std::max(pas(pp, pm) / (m - p), pas(pm, pqd) / (q - m)) / 256;
            const double tolerance = 128 * std::max(1.0, taux);
            const bool lineaire =
                std::fabs(pp.u + t * (pqd.u - pp.u) - pm.u) * cosLat < tolerance &&
                std::fabs(pp.v + t * (pqd.v - pp.v) - pm.v) < tolerance;
            if (!lineaire) return false;
            const double du = (pqd.u - pp.u) / (q - p), dv = (pqd.v - pp.v) / (q - p);
            std::int32_t* ou = us.data() + p;
            std::int32_t* ov = vs.data() + p;
            const double u0 = pp.u, v0 = pp.v;
            for (int k = 1; k < q - p; ++k) {
                ou[k] = Plancher(u0 + du * k);
                ov[k] = Plancher(v0 + dv * k);
            }
            return true;
        };
        auto remplir = [&](auto&& soi, int p, Position pp, int q, Position pq) -> void {
            if (q - p < 2) return;
            const int m = (p + q) / 2;
            const Position pmBrut = exactePixel(m);
            if (essayer(p, pp, q, pq, m, pmBrut)) return;
            poser(m, pmBrut);
            soi(soi, p, pp, m, pmBrut);
            soi(soi, m, pmBrut, q, pq);
        };
#ifdef KALVEN_RELIEF_AVX2
        if (huitParHuit) {
            const ParametresPosition pp4{a,    b,      y,        r2,       cosT,
                                         sinT, lambda, echelleU, echelleV, static_cast<double>(W)};
            PositionsRangee(pp4, i0, i1, Pas, W256, margePole, 256.0 * H - margePole, us.data(),
                            vs.data());
        } else
#endif
        {
            int p = i0;
            Position pp = exactePixel(p);
            poser(p, pp);
            while (p < i1) {
                const int q = std::min(p + Pas, i1);
                const Position pq = exactePixel(q);
                poser(q, pq);
                remplir(remplir, p, pp, q, pq);
                p = q;
                pp = pq;
            }
        }

        // The light the Moon's shadow leaves along the row.
        const std::uint32_t* lumiere = nullptr;
        if (attenuation) {
            restante.debut = i0;
            restante.parts.assign(static_cast<std::size_t>(i1 - i0 + 1) + 8, 256);
            attenuation->Remplir(restante, j, i0, i1 + 1, Couleur{255, 255, 255}, y, r2, a, b);
            lumiere = restante.parts.data();
        }
        auto jourEn = [&](std::size_t k) {
            const std::uint32_t c = Texel(imageJour, us[k], vs[k]);
            return lumiere ? Melange(0, c, lumiere[k - static_cast<std::size_t>(i0)]) : c;
        };

#ifdef KALVEN_RELIEF_AVX2
        if (huitParHuit) {
            for (int i = i1 + 1; i <= i1 + 8; ++i) {
                us[static_cast<std::size_t>(i)] = us[static_cast<std::size_t>(i1)];
                vs[static_cast<std::size_t>(i)] = vs[static_cast<std::size_t>(i1)];
            }
            RangeeACouleur rc{};
            rc.us = us.data() + i0;
            rc.vs = vs.data() + i0;
            rc.n = i1 - i0 + 1;
            rc.jour = jour.Bordee(niveau);
            rc.nuit = imageNuit ? nuit->Bordee(niveau) : nullptr;
            rc.W = W;
            rc.H = H;
            rc.i0 = i0;
            rc.a = a;
            rc.b = b;
            rc.y = y;
            rc.r2 = r2;
            rc.sX = s.X;
            rc.sY = s.Y;
            rc.sZ = s.Z;
            rc.sinJour = sinJour;
            rc.sinNuit = sinNuit;
            rc.versPas = versPas;
            rc.parts = parts.data();
            rc.pasCrepuscule = PasCrepuscule;
            rc.lumiere = lumiere;
            rc.sortie = rangee.data() + i0;
            ColorerAvx2(rc);
        } else
#endif
        {
        // The colours. The texels a few pixels ahead are asked of the memory early: the
        // picture is larger than the caches, and the reads of a row fall on many of its rows.
        constexpr int Avance = 12;
        auto prevenir = [&](const ImageTerre& image, int i) {
            const std::size_t k = static_cast<std::size_t>(i);
            const int iv = std::clamp(vs[k] >> 8, 0, image.Hauteur - 1);
            const int iu = std::clamp(us[k] >> 8, 0, image.Largeur - 1);
            const std::uint32_t* l = image.Pixels.data() + static_cast<std::size_t>(iv) * image.Largeur;
            __builtin_prefetch(l + iu);
            if (iv + 1 < image.Hauteur) __builtin_prefetch(l + image.Largeur + iu);
        };
        for (int i = i0; i <= i1; ++i) {
            const std::size_t k = static_cast<std::size_t>(i);
            if (i + Avance <= i1) {
                prevenir(imageJour, i + Avance);
                if (imageNuit) prevenir(*imageNuit, i + Avance);
            }
            if (!imageNuit) {
                rangee[k] = jourEn(k);
                continue;
            }
            const double x = a * i + b;
            const double sinH = s.X * x + s.Y * y + s.Z * z(i);
            if (sinH >= sinJour) {
                rangee[k] = jourEn(k);
            } else if (!(sinH > sinNuit)) {
                rangee[k] = Texel(*imageNuit, us[k], vs[k]);
            } else {
                const int pas = std::min(static_cast<int>((sinH - sinNuit) * versPas), PasCrepuscule);
                const std::uint32_t f = partCrepuscule[static_cast<std::size_t>(pas)];
                rangee[k] = Melange(Texel(*imageNuit, us[k], vs[k]),
                                    jourEn(k), f);
            }
        }
        }
        const std::span<const std::uint32_t> plage(rangee.data() + i0,
                                                   static_cast<std::size_t>(i1 - i0 + 1));
        surface.PixelsRgb(j, i0, plage);
        if (garder) {
            memoire->plages_.push_back({j, i0, memoire->pixels_.size(), plage.size()});
            memoire->pixels_.insert(memoire->pixels_.end(), plage.begin(), plage.end());
        }
    }
    if (garder) {
        memoire->valide_ = true;
        memoire->cle_ = cle;
        memoire->jour_ = &jour;
        memoire->nuit_ = nuitLue;
    }
}

} // namespace kalven
