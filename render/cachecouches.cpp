#include "render/cachecouches.h"

#include "render/graticule.h"

#include <QPainter>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace kalven {

namespace {

// A surface's own extent and grid, which the calls were made for.
bool MemeCible(const AppelsPasse& appels, const Surface& surface) {
    return std::bit_cast<std::uint64_t>(appels.LargeurEchelle()) ==
               std::bit_cast<std::uint64_t>(surface.LargeurEchelle()) &&
           std::bit_cast<std::uint64_t>(appels.HauteurEchelle()) ==
               std::bit_cast<std::uint64_t>(surface.HauteurEchelle()) &&
           appels.ColonnesPixels() == surface.ColonnesPixels() &&
           appels.LignesPixels() == surface.LignesPixels();
}

// The settings of a surface, which with the calls drawn on it decide the pixels a kept layer
// writes.
std::string OctetsReglages(const ReglagesSurfaceQt& reglages) {
    std::string octets;
    const auto ajouter = [&](const auto& valeur) { octets.append(OctetsDe(valeur)); };
    ajouter(reglages.LargeurPixels);
    ajouter(reglages.HauteurPixels);
    ajouter(reglages.LargeurEchelle);
    ajouter(reglages.HauteurEchelle);
    ajouter(reglages.Epaisseur);
    ajouter(reglages.Resolution);
    ajouter(reglages.PointsPolice);
    ajouter(reglages.Gras);
    ajouter(reglages.NomPolice.size());
    octets.append(reglages.NomPolice);
    return octets;
}

std::string OctetsCalque(const ReglagesSurfaceQt& reglages, const AppelsPasse& appels) {
    std::string octets = OctetsReglages(reglages);
    appels.AjouterOctets(octets);
    return octets;
}

// The rectangle that holds the pixels of `elements` in a picture `largeurPixels` wide, each at
// the offset `pixel` gives.
template <typename T, typename F>
QRect ZonePixels(std::span<const T> elements, int largeurPixels, F pixel) {
    if (elements.empty()) return {};
    const std::uint32_t largeur = static_cast<std::uint32_t>(largeurPixels);
    const std::uint32_t premier = pixel(elements.front());
    std::uint32_t gauche = largeur, droite = 0, haut = premier / largeur, bas = haut;
    for (const T& e : elements) {
        const std::uint32_t n = pixel(e);
        gauche = std::min(gauche, n % largeur);
        droite = std::max(droite, n % largeur);
        haut = std::min(haut, n / largeur);
        bas = std::max(bas, n / largeur);
    }
    return QRect(QPoint(static_cast<int>(gauche), static_cast<int>(haut)),
                 QPoint(static_cast<int>(droite), static_cast<int>(bas)));
}

// x times a / 255 in each of the four bytes of x, rounded as the raster engine rounds it.
inline std::uint32_t OctetsFois(std::uint32_t x, std::uint32_t a) {
    std::uint64_t t = ((static_cast<std::uint64_t>(x) | static_cast<std::uint64_t>(x) << 24) &
                       0x00ff00ff00ff00ffull) *
                      a;
    t = (t + ((t >> 8) & 0x00ff00ff00ff00ffull) + 0x0080008000800080ull) >> 8;
    t &= 0x00ff00ff00ff00ffull;
    return static_cast<std::uint32_t>(t) | static_cast<std::uint32_t>(t >> 24);
}

// Pixels of a picture at most, for the flat-colour layer: beyond it the calls are drawn.
constexpr std::int64_t PixelsCalqueMax = 4096LL * 4096;
// Values kept at most (pixels changed times colours): 64 MB.
constexpr std::size_t ValeursMax = 16u << 20;

} // namespace

AppelsPasse::AppelsPasse(const Surface& cible)
    : largeur_(cible.LargeurEchelle()), hauteur_(cible.HauteurEchelle()),
      colonnes_(cible.ColonnesPixels()), lignes_(cible.LignesPixels()) {}

void AppelsPasse::Segment(double x1, double y1, double x2, double y2, Couleur couleur) {
    if (appels_.empty() || appels_.back().Debut == appels_.back().Fin ||
        !(appels_.back().Trait == couleur))
        appels_.push_back({couleur, traits_.size(), traits_.size(), 0, 0, {}});
    traits_.push_back({x1, y1, x2, y2});
    appels_.back().Fin = traits_.size();
}

void AppelsPasse::Texte(double x, double y, std::string_view texte, Couleur couleur) {
    appels_.push_back({couleur, traits_.size(), traits_.size(), x, y, std::string(texte)});
}

void AppelsPasse::AjouterOctets(std::string& octets) const {
    const auto ajouter = [&](const auto& valeur) { octets.append(OctetsDe(valeur)); };
    ajouter(appels_.size());
    for (const Appel& a : appels_) {
        ajouter(a.Trait);
        ajouter(a.Debut);
        ajouter(a.Fin);
        ajouter(a.X);
        ajouter(a.Y);
        ajouter(a.Texte.size());
        octets.append(a.Texte);
    }
    ajouter(traits_.size());
    octets.append(OctetsDe(traits_.data(), traits_.size()));
}

bool AppelsPasse::AvecTextes() const {
    return std::any_of(appels_.begin(), appels_.end(),
                       [](const Appel& a) { return a.Debut == a.Fin; });
}

void AppelsPasse::Rejouer(Surface& surface) const {
    for (const Appel& a : appels_) {
        if (a.Debut == a.Fin)
            surface.Texte(a.X, a.Y, a.Texte, a.Trait);
        else
            surface.Segments(traits_.data() + a.Debut, a.Fin - a.Debut, a.Trait);
    }
}

void CalqueFixe::Oublier() {
    cle_.reset();
    reglages_.reset();
    fonds_.clear();
    pixels_.clear();
    suites_.clear();
    valeurs_.clear();
    refuse_ = false;
    zone_ = QRect();
    octets_.clear();
}

bool CalqueFixe::preparer(const AppelsPasse& appels) {
    const ReglagesSurfaceQt& r = *reglages_;
    // The pass drawn on one flat colour; one picture at a time is held.
    const auto surFond = [&](QRgb fond) {
        SurfaceQt essai(r);
        const Couleur c{qRed(fond), qGreen(fond), qBlue(fond)};
        for (int j = 0; j < essai.LignesPixels(); ++j)
            essai.Plage(j, 0, essai.ColonnesPixels(), c);
        appels.Rejouer(essai);
        return essai.Image();
    };
    const std::size_t total =
        static_cast<std::size_t>(r.LargeurPixels) * static_cast<std::size_t>(r.HauteurPixels);
    const std::size_t nombreFonds = fonds_.size();
    // The pixels some colour sees changed. Every other pixel keeps its colour whichever of them
    // it had.
    std::vector<bool> change(total, false);
    for (QRgb fond : fonds_) {
        const QImage image = surFond(fond);
        const QRgb* bits = reinterpret_cast<const QRgb*>(image.constBits());
        for (std::size_t n = 0; n < total; ++n)
            if (bits[n] != fond) change[n] = true;
    }
    pixels_.clear();
    for (std::size_t n = 0; n < total; ++n)
        if (change[n]) pixels_.push_back(static_cast<std::uint32_t>(n));
    if (pixels_.size() * nombreFonds > ValeursMax) return false;
    // The rectangle of the pixels changed.
    zone_ = ZonePixels(std::span<const std::uint32_t>(pixels_), r.LargeurPixels,
                       [](std::uint32_t n) { return n; });
    // Runs of consecutive pixels.
    suites_.clear();
    for (std::size_t p = 0; p < pixels_.size(); ++p) {
        if (!suites_.empty() && pixels_[p] == pixels_[p - 1] + 1)
            ++suites_.back().Longueur;
        else
            suites_.push_back({p, 1});
    }
    // The values of the pixels on each colour, one colour after the other: on a picture of one
    // colour a run of pixels is a run of values.
    const std::size_t n = pixels_.size();
    valeurs_.resize(n * nombreFonds);
    for (std::size_t k = 0; k < nombreFonds; ++k) {
        const QImage image = surFond(fonds_[k]);
        const QRgb* bits = reinterpret_cast<const QRgb*>(image.constBits());
        for (std::size_t p = 0; p < n; ++p)
            valeurs_[k * n + p] = bits[pixels_[p]];
    }
    return true;
}

bool CalqueFixe::Dessiner(const CleVue& cle, const AppelsPasse& appels, SurfaceQt& surface) {
    if (!surface.CouleursUnies()) return false;
    const std::vector<QRgb> unies = *surface.CouleursUnies();
    const ReglagesSurfaceQt reglages = surface.Reglages();
    if (static_cast<std::int64_t>(reglages.LargeurPixels) * reglages.HauteurPixels >
        PixelsCalqueMax)
        return false;
    if (cle_ == cle && reglages_ == reglages && refuse_) return false;
    if (cle_ != cle || reglages_ != reglages) {
        // A view drawn once (a still picture) is drawn from its calls: its pixels are kept
        // from the second frame of the view on.
        Oublier();
        cle_ = cle;
        reglages_ = reglages;
        return false;
    }
    bool nouvelles = false;
    for (QRgb c : unies)
        if (std::find(fonds_.begin(), fonds_.end(), c) == fonds_.end()) {
            fonds_.push_back(c);
            nouvelles = true;
        }
    if (nouvelles && !preparer(appels)) {
        // Too many pixels to keep: this view is drawn from its calls.
        Oublier();
        cle_ = cle;
        reglages_ = reglages;
        refuse_ = true;
        return false;
    }

    if (octets_.empty()) octets_ = OctetsCalque(reglages, appels);
    // Each pixel written from its own value and the calls alone.
    QImage& image = surface.PixelsAEcrire(zone_, octets_);
    // Rows follow one another without a gap in a 32-bit picture.
    QRgb* bits = reinterpret_cast<QRgb*>(image.bits());
    const std::size_t nombreFonds = fonds_.size();
    const std::size_t n = pixels_.size();
    if (unies.size() == 1) {
        // One colour everywhere (a cleared picture): the pixels of that colour, run by run.
        const QRgb* valeurs =
            valeurs_.data() +
            static_cast<std::size_t>(std::find(fonds_.begin(), fonds_.end(), unies.front()) -
                                     fonds_.begin()) *
                n;
        for (const Suite& suite : suites_)
            std::memcpy(bits + pixels_[suite.Rang], valeurs + suite.Rang,
                        suite.Longueur * sizeof(QRgb));
        return true;
    }
    // Neighbouring pixels mostly share their colour: the last one found is tried first.
    std::size_t k = 0;
    for (std::size_t p = 0; p < pixels_.size(); ++p) {
        QRgb& pixel = bits[pixels_[p]];
        if (fonds_[k] != pixel) {
            k = 0;
            while (k < nombreFonds && fonds_[k] != pixel)
                ++k;
            // Every pixel has one of the surface's flat colours, all of which are kept.
            if (k == nombreFonds) {
                k = 0;
                continue;
            }
        }
        pixel = valeurs_[k * n + p];
    }
    return true;
}

void CalqueTraits::Oublier() {
    cle_.reset();
    reglages_.reset();
    etapes_.clear();
    blocs_.clear();
    cadres_ = 0;
    pret_ = false;
    refuse_ = false;
}

void CalqueTraits::Appliquer(std::span<const Etape> etapes, QImage& image) {
    // Rows follow one another without a gap in a 32-bit picture.
    QRgb* bits = reinterpret_cast<QRgb*>(image.bits());
    for (const Etape& e : etapes) {
        QRgb& pixel = bits[e.Pixel];
        pixel = e.Terme + OctetsFois(pixel, 255 - (e.Terme >> 24));
    }
}

bool CalqueTraits::preparer(const AppelsPasse& appels, SurfaceQt& cible) {
    const ReglagesSurfaceQt& r = *reglages_;
    if (r.Epaisseur != 1 || (!textes_ && appels.AvecTextes())) return false;
    const int largeur = r.LargeurPixels, hauteur = r.HauteurPixels;
    // Each segment alone in white on black: every channel of a pixel it covers then reads its
    // coverage.
    QImage essai(largeur, hauteur, QImage::Format_RGB32);
    essai.fill(Qt::black);
    struct EtapeLue {
        std::size_t Bloc, Rang; // the texts before its segment, and the segment's rank
        Etape Lue;
    };
    std::vector<EtapeLue> etapes;
    bool forme = true;
    std::size_t rang = 0, bloc = 0;
    // The key of each group of steps: the settings and its segments, colour by colour.
    const std::string reglages = OctetsReglages(r);
    std::vector<std::string> cles(1, reglages);
    {
        QPainter p(&essai);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(cible.StyloTrait({255, 255, 255}));
        // The painter draws straight into the picture's rows, which are read as it goes.
        QRgb* bits = reinterpret_cast<QRgb*>(const_cast<uchar*>(essai.constBits()));
        const auto lire = [&](const Surface::Trait& trait, Couleur couleur) {
            ++rang;
            if (!forme) return;
            const std::optional<QLineF> ligne = cible.LignePixels(trait);
            if (!ligne) return;
            p.drawLine(*ligne);
            const QRect boite =
                QRect(QPoint(static_cast<int>(std::floor(std::min(ligne->x1(), ligne->x2()))) - 2,
                             static_cast<int>(std::floor(std::min(ligne->y1(), ligne->y2()))) - 2),
                      QPoint(static_cast<int>(std::ceil(std::max(ligne->x1(), ligne->x2()))) + 2,
                             static_cast<int>(std::ceil(std::max(ligne->y1(), ligne->y2()))) + 2)) &
                essai.rect();
            const QRgb c = qRgb(std::clamp(couleur.r, 0, 255), std::clamp(couleur.g, 0, 255),
                                std::clamp(couleur.b, 0, 255));
            for (int j = boite.top(); j <= boite.bottom(); ++j) {
                QRgb* rangee = bits + static_cast<std::size_t>(j) * largeur;
                for (int i = boite.left(); i <= boite.right(); ++i) {
                    const QRgb v = rangee[i] & 0xFFFFFFu;
                    if (v == 0) continue;
                    const std::uint32_t a = v & 0xFF;
                    if (v != (a << 16 | a << 8 | a)) forme = false;
                    etapes.push_back(
                        {bloc,
                         rang,
                         {static_cast<std::uint32_t>(j * largeur + i), OctetsFois(c, a)}});
                    rangee[i] = 0xFF000000u;
                }
            }
        };
        appels.PourChaqueAppel(
            [&](const Surface::Trait* traits, std::size_t nombre, Couleur couleur) {
                for (std::size_t n = 0; n < nombre; ++n)
                    lire(traits[n], couleur);
                std::string& cle = cles.back();
                cle.append(OctetsDe(couleur));
                cle.append(OctetsDe(nombre));
                cle.append(OctetsDe(traits, nombre));
            },
            [&](double, double, std::string_view, Couleur) {
                ++bloc;
                cles.push_back(reglages);
            });
    }
    if (!forme || etapes.size() > ValeursMax) return false;
    // Group by group, pixel by pixel, each one's steps in the order of the segments.
    std::sort(etapes.begin(), etapes.end(), [](const EtapeLue& x, const EtapeLue& y) {
        if (x.Bloc != y.Bloc) return x.Bloc < y.Bloc;
        return x.Lue.Pixel != y.Lue.Pixel ? x.Lue.Pixel < y.Lue.Pixel : x.Rang < y.Rang;
    });
    etapes_.clear();
    etapes_.reserve(etapes.size());
    blocs_.clear();
    for (std::size_t b = 0, n = 0; b < cles.size(); ++b) {
        const std::size_t debut = etapes_.size();
        for (; n < etapes.size() && etapes[n].Bloc == b; ++n)
            etapes_.push_back(etapes[n].Lue);
        blocs_.push_back(
            {etapes_.size(),
             ZonePixels(std::span<const Etape>(etapes_).subspan(debut, etapes_.size() - debut),
                        largeur, [](const Etape& e) { return e.Pixel; }),
             std::move(cles[b])});
    }
    // The steps against the pass on pictures of one colour each, whose channels take many
    // values: every pixel of the picture as the pass leaves it.
    const Couleur fonds[] = {{0, 0, 0},       {255, 255, 255}, {1, 128, 254},
                             {200, 37, 99},   {90, 250, 15},   {33, 66, 177}};
    // Two pictures filled again for each colour: a new picture costs more in page faults than
    // its filling.
    SurfaceQt passe(r), calque(r);
    for (const Couleur& fond : fonds) {
        for (SurfaceQt* s : {&passe, &calque})
            for (int j = 0; j < hauteur; ++j)
                s->Plage(j, 0, largeur, fond);
        appels.Rejouer(passe);
        dessiner(appels, calque);
        const QImage &image = calque.Image(), &attendu = passe.Image();
        for (int j = 0; j < hauteur; ++j)
            if (std::memcmp(image.constScanLine(j), attendu.constScanLine(j),
                            static_cast<std::size_t>(largeur) * 4) != 0)
                return false;
    }
    return true;
}

void CalqueTraits::dessiner(const AppelsPasse& appels, SurfaceQt& surface) const {
    // Each pixel written from its own value and the segments of its group alone.
    std::size_t bloc = 0, debut = 0;
    const auto etapes = [&] {
        const Bloc& b = blocs_[bloc++];
        if (b.Fin > debut)
            Appliquer(std::span(etapes_).subspan(debut, b.Fin - debut),
                      surface.PixelsAEcrire(b.Zone, b.Cle));
        debut = b.Fin;
    };
    appels.PourChaqueAppel([](const Surface::Trait*, std::size_t, Couleur) {},
                           [&](double x, double y, std::string_view texte, Couleur couleur) {
                               etapes();
                               surface.Texte(x, y, texte, couleur);
                           });
    etapes();
}

bool CalqueTraits::Dessiner(const CleVue& cle, const AppelsPasse& appels, SurfaceQt& surface) {
    // The font does not decide the pixels of segments.
    ReglagesSurfaceQt reglages = surface.Reglages();
    reglages.NomPolice.clear();
    reglages.PointsPolice = 0;
    reglages.Gras = false;
    if (static_cast<std::int64_t>(reglages.LargeurPixels) * reglages.HauteurPixels >
        PixelsCalqueMax)
        return false;
    if (cle_ != cle || reglages_ != reglages) {
        Oublier();
        cle_ = cle;
        reglages_ = reglages;
    }
    if (refuse_) return false;
    if (!pret_) {
        // Reading the steps costs some tens of milliseconds, which only a run of frames of the
        // view repays: a still picture and a few frames are drawn from their calls.
        if (++cadres_ < CadresAvantEtapes) return false;
        if (!preparer(appels, surface)) {
            etapes_.clear();
            blocs_.clear();
            refuse_ = true;
            return false;
        }
        pret_ = true;
    }
    dessiner(appels, surface);
    return true;
}

void CacheGraticule::Dessiner(const Projection& projection, Surface& surface) {
    const CleVue cle(projection);
    if (cle_ != cle || !appels_ || !MemeCible(*appels_, surface)) {
        appels_.emplace(surface);
        traits_.Oublier();
        PasseGraticule(projection, *appels_);
        cle_ = cle;
    }
    if (!appels_->Complet()) {
        PasseGraticule(projection, surface);
        return;
    }
    if (auto* qt = dynamic_cast<SurfaceQt*>(&surface);
        qt && (calque_.Dessiner(cle, *appels_, *qt) || traits_.Dessiner(cle, *appels_, *qt)))
        return;
    appels_->Rejouer(surface);
}

ResultatCotes CacheCotes::Dessiner(const Projection& projection, Surface& surface,
                                   std::span<const PointCote> contour, bool contourComplet) {
    const CleVue cle(projection);
    const auto memePoint = [](const PointCote& a, const PointCote& b) {
        return std::bit_cast<std::uint64_t>(a.Latitude) ==
                   std::bit_cast<std::uint64_t>(b.Latitude) &&
               std::bit_cast<std::uint64_t>(a.LongitudeOuest) ==
                   std::bit_cast<std::uint64_t>(b.LongitudeOuest);
    };
    if (cle_ != cle || !appels_ || !MemeCible(*appels_, surface) ||
        contourComplet != contourComplet_ ||
        !std::equal(contour.begin(), contour.end(), contour_.begin(), contour_.end(), memePoint)) {
        appels_.emplace(surface);
        calque_.Oublier();
        resultat_ = PasseCotes(projection, *appels_, contour, contourComplet);
        cle_ = cle;
        contour_.assign(contour.begin(), contour.end());
        contourComplet_ = contourComplet;
    }
    if (!appels_->Complet()) return PasseCotes(projection, surface, contour, contourComplet);
    if (auto* qt = dynamic_cast<SurfaceQt*>(&surface); qt && calque_.Dessiner(cle, *appels_, *qt))
        return resultat_;
    appels_->Rejouer(surface);
    return resultat_;
}

} // namespace kalven
