#include "render/cachecouches.h"

#include "render/graticule.h"

#include <algorithm>
#include <bit>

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
    zone_ = QRect();
    if (!pixels_.empty()) {
        const std::uint32_t largeur = static_cast<std::uint32_t>(r.LargeurPixels);
        std::uint32_t gauche = largeur, droite = 0;
        for (const std::uint32_t n : pixels_) {
            gauche = std::min(gauche, n % largeur);
            droite = std::max(droite, n % largeur);
        }
        zone_ = QRect(QPoint(static_cast<int>(gauche), static_cast<int>(pixels_.front() / largeur)),
                      QPoint(static_cast<int>(droite), static_cast<int>(pixels_.back() / largeur)));
    }
    // Runs of consecutive pixels.
    suites_.clear();
    for (std::size_t p = 0; p < pixels_.size(); ++p) {
        if (!suites_.empty() && pixels_[p] == pixels_[p - 1] + 1)
            ++suites_.back().Longueur;
        else
            suites_.push_back({p, 1});
    }
    // The values of a pixel on every colour side by side: the frame reads one of them.
    valeurs_.resize(pixels_.size() * nombreFonds);
    for (std::size_t k = 0; k < nombreFonds; ++k) {
        const QImage image = surFond(fonds_[k]);
        const QRgb* bits = reinterpret_cast<const QRgb*>(image.constBits());
        for (std::size_t p = 0; p < pixels_.size(); ++p)
            valeurs_[p * nombreFonds + k] = bits[pixels_[p]];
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

    if (octets_.empty()) {
        const auto ajouter = [&](const auto& valeur) { octets_.append(OctetsDe(valeur)); };
        ajouter(reglages.LargeurPixels);
        ajouter(reglages.HauteurPixels);
        ajouter(reglages.LargeurEchelle);
        ajouter(reglages.HauteurEchelle);
        ajouter(reglages.Epaisseur);
        ajouter(reglages.Resolution);
        ajouter(reglages.PointsPolice);
        ajouter(reglages.Gras);
        ajouter(reglages.NomPolice.size());
        octets_.append(reglages.NomPolice);
        appels.AjouterOctets(octets_);
    }
    // Each pixel written from its own value and the calls alone.
    QImage& image = surface.PixelsAEcrire(zone_, octets_);
    // Rows follow one another without a gap in a 32-bit picture.
    QRgb* bits = reinterpret_cast<QRgb*>(image.bits());
    const std::size_t nombreFonds = fonds_.size();
    if (unies.size() == 1) {
        // One colour everywhere (a cleared picture): the pixels of that colour, run by run.
        const QRgb* valeurs =
            valeurs_.data() +
            (std::find(fonds_.begin(), fonds_.end(), unies.front()) - fonds_.begin());
        for (const Suite& suite : suites_) {
            QRgb* debut = bits + pixels_[suite.Rang];
            const QRgb* source = valeurs + suite.Rang * nombreFonds;
            for (std::size_t i = 0; i < suite.Longueur; ++i)
                debut[i] = source[i * nombreFonds];
        }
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
        pixel = valeurs_[p * nombreFonds + k];
    }
    return true;
}

void CacheGraticule::Dessiner(const Projection& projection, Surface& surface) {
    const CleVue cle(projection);
    if (cle_ != cle || !appels_ || !MemeCible(*appels_, surface)) {
        appels_.emplace(surface);
        PasseGraticule(projection, *appels_);
        cle_ = cle;
    }
    if (!appels_->Complet()) {
        PasseGraticule(projection, surface);
        return;
    }
    if (auto* qt = dynamic_cast<SurfaceQt*>(&surface); qt && calque_.Dessiner(cle, *appels_, *qt))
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
        resultat_ = PasseCotes(projection, *appels_, contour, contourComplet);
        cle_ = cle;
        contour_.assign(contour.begin(), contour.end());
        contourComplet_ = contourComplet;
    }
    if (!appels_->Complet()) return PasseCotes(projection, surface, contour, contourComplet);
    appels_->Rejouer(surface);
    return resultat_;
}

} // namespace kalven
