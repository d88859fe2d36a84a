#include "render/surfaceqt.h"

#include <QColor>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QPolygonF>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <span>

namespace kalven {

namespace {

constexpr int CotePixelsMax = 16384;
constexpr int EpaisseurMax = 64;
constexpr double PointsPoliceMax = 200;
// Beyond this many pixels from the picture nothing drawn can show; coordinates are kept well
// inside what the rasteriser handles.
constexpr double MargePixels = 16;
constexpr double LointainPixels = 1e6;
// Texts longer than this are cut: a label is a few words.
constexpr std::size_t OctetsTexteMax = 4096;

QColor VersQColor(Couleur c) {
    return QColor(std::clamp(c.r, 0, 255), std::clamp(c.g, 0, 255), std::clamp(c.b, 0, 255));
}

int CotePixels(int n) {
    return std::clamp(n, 1, CotePixelsMax);
}

// Dots per inch of a side of n pixels showing the design square.
double Resolution(int pixels) {
    return pixels * 1440.0 / TwipsDessin;
}

void DefinirPointsParPouce(QImage& image, double x, double y) {
    image.setDotsPerMeterX(static_cast<int>(std::lround(x / 0.0254)));
    image.setDotsPerMeterY(static_cast<int>(std::lround(y / 0.0254)));
}

QImage NouvelleImage(int largeur, int hauteur) {
    QImage image(CotePixels(largeur), CotePixels(hauteur), QImage::Format_RGB32);
    if (image.isNull()) image = QImage(1, 1, QImage::Format_RGB32);
    image.fill(QColor(0, 0, 0));
    DefinirPointsParPouce(image, Resolution(image.width()), Resolution(image.height()));
    return image;
}

// Liang-Barsky: keeps the part of the segment inside the rectangle; false when none is.
bool Couper(QPointF& a, QPointF& b, double xmin, double ymin, double xmax, double ymax) {
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - xmin, xmax - a.x(), a.y() - ymin, ymax - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    const QPointF debut = a;
    a = QPointF(debut.x() + t0 * dx, debut.y() + t0 * dy);
    b = QPointF(debut.x() + t1 * dx, debut.y() + t1 * dy);
    return true;
}

bool Fini(QPointF p) {
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

// The whole pixels around a box of the picture, with a margin for the smoothing and the pen.
QRect Autour(double gauche, double haut, double droite, double bas, double marge) {
    return QRect(QPoint(static_cast<int>(std::floor(gauche - marge)),
                        static_cast<int>(std::floor(haut - marge))),
                 QPoint(static_cast<int>(std::ceil(droite + marge)),
                        static_cast<int>(std::ceil(bas + marge))));
}

// Calls noted at most for a picture.
constexpr std::size_t NotesMax = 2048;
// Texts measured and kept at most.
constexpr std::size_t RectanglesTextesMax = 4096;

// The rectangles as a region of whole tiles: few rectangles, each a run of tiles of one row of
// tiles, since a region of many small rectangles costs more to show than the pixels it leaves
// out.
constexpr int CoteTuile = 32;

QRegion Reunion(std::span<const QRect> zones, QSize taille) {
    if (zones.empty()) return {};
    const int colonnes = (taille.width() + CoteTuile - 1) / CoteTuile;
    const int lignes = (taille.height() + CoteTuile - 1) / CoteTuile;
    std::vector<unsigned char> tuiles(static_cast<std::size_t>(colonnes) * lignes, 0);
    for (const QRect& z : zones)
        for (int j = z.top() / CoteTuile; j <= z.bottom() / CoteTuile; ++j)
            std::fill_n(tuiles.begin() + j * colonnes + z.left() / CoteTuile,
                        z.right() / CoteTuile - z.left() / CoteTuile + 1, 1);
    // Most of the picture: all of it, one rectangle being shown faster than many.
    if (static_cast<std::size_t>(std::count(tuiles.begin(), tuiles.end(), 1)) * 3 >= tuiles.size())
        return QRegion(QRect(QPoint(0, 0), taille));
    QRegion region;
    std::vector<QRect> rectangles;
    for (int j = 0; j < lignes; ++j) {
        for (int i = 0; i < colonnes;) {
            if (!tuiles[static_cast<std::size_t>(j) * colonnes + i]) {
                ++i;
                continue;
            }
            const int debut = i;
            while (i < colonnes && tuiles[static_cast<std::size_t>(j) * colonnes + i])
                ++i;
            rectangles.emplace_back(debut * CoteTuile, j * CoteTuile, (i - debut) * CoteTuile,
                                    CoteTuile);
        }
    }
    region.setRects(rectangles.data(), static_cast<int>(rectangles.size()));
    return region & QRect(QPoint(0, 0), taille);
}
} // namespace

QString FamillePolice(std::string_view) {
    // "MS Sans Serif" has no counterpart on the machines the program runs on now, and the
    // zodiac signs are Unicode characters which DejaVu Sans draws.
    return QStringLiteral("DejaVu Sans");
}

SurfaceQt::SurfaceQt(int largeurPixels, int hauteurPixels, double largeurEchelle,
                     double hauteurEchelle)
    : image_(NouvelleImage(largeurPixels, hauteurPixels)), largeur_(EchelleDessin),
      hauteur_(EchelleDessin), couleursUnies_{qRgb(0, 0, 0)} {
    DefinirEchelle(largeurEchelle, hauteurEchelle);
    appliquerPolice();
}

SurfaceQt::SurfaceQt(const ReglagesSurfaceQt& r)
    : SurfaceQt(r.LargeurPixels, r.HauteurPixels, r.LargeurEchelle, r.HauteurEchelle) {
    EpaisseurTrait(r.Epaisseur);
    DefinirResolution(r.Resolution);
    Police(r.NomPolice, r.PointsPolice, r.Gras);
}

ReglagesSurfaceQt SurfaceQt::Reglages() const {
    return {image_.width(), image_.height(), largeur_,      hauteur_, epaisseur_,
            resolution_,    nomPolice_,      pointsPolice_, gras_};
}

QImage& SurfaceQt::PixelsAEcrire() {
    terminer();
    unies_ = false;
    // Nothing says which pixels change: the notes no longer tell the picture until it is
    // cleared.
    journalComplet_ = false;
    toutChange_ = true;
    return image_;
}

QImage& SurfaceQt::PixelsAEcrire(const QRect& zone, std::string_view cle) {
    terminer();
    unies_ = false;
    if (suivi_ && journalComplet_) noter(Genre::Ecriture, zone, {cle});
    return image_;
}

void SurfaceQt::SuivreChangements(bool suivre) {
    if (suivre == suivi_) return;
    suivi_ = suivre;
    notes_.clear();
    octets_.clear();
    // What was drawn before is not noted: the notes tell the picture from its next clearing.
    journalComplet_ = false;
    toutChange_ = true;
}

void SurfaceQt::noter(Genre genre, QRect zone, std::initializer_list<std::string_view> octets) {
    if (!journalComplet_) return;
    zone &= image_.rect();
    if (zone.isEmpty()) return;
    if (notes_.size() >= NotesMax) {
        // A picture of so many calls (rows of pixels, thousands of places) mostly changes as a
        // whole: it is not followed until it is cleared.
        journalComplet_ = false;
        notes_.clear();
        octets_.clear();
        return;
    }
    const std::size_t debut = octets_.size();
    for (std::string_view o : octets)
        octets_.append(o);
    notes_.push_back({genre, debut, octets_.size() - debut, zone});
}

namespace {

// A hash of a note's kind, rectangle and bytes, eight bytes at a time.
template <typename Note> std::uint64_t Empreinte(const Note& note, const std::string& octets) {
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(note.Type);
    const auto melanger = [&](std::uint64_t v) {
        h ^= v;
        h *= 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    };
    melanger(static_cast<std::uint64_t>(static_cast<std::uint32_t>(note.Zone.x())) << 32 |
             static_cast<std::uint32_t>(note.Zone.y()));
    melanger(static_cast<std::uint64_t>(static_cast<std::uint32_t>(note.Zone.width())) << 32 |
             static_cast<std::uint32_t>(note.Zone.height()));
    const char* p = octets.data() + note.Debut;
    std::size_t n = note.Longueur;
    for (; n >= 8; n -= 8, p += 8) {
        std::uint64_t v;
        std::memcpy(&v, p, 8);
        melanger(v);
    }
    std::uint64_t reste = n;
    for (std::size_t i = 0; i < n; ++i)
        reste = reste << 8 | static_cast<unsigned char>(p[i]);
    melanger(reste);
    return h;
}

} // namespace

QRegion SurfaceQt::Changements() const {
    if (!suivi_ || toutChange_ || !journalComplet_) return QRegion(image_.rect());
    const auto egales = [&](const Note& montree, const Note& note) {
        return montree.Type == note.Type && montree.Zone == note.Zone &&
               montree.Longueur == note.Longueur &&
               std::memcmp(octetsMontres_.data() + montree.Debut, octets_.data() + note.Debut,
                           note.Longueur) == 0;
    };
    // Pairs kept in the order of both pictures, each call of the picture with the first equal
    // one of the picture shown after the last paired: a pixel outside every unpaired call's
    // rectangle sees the same calls in the same order in both.
    const std::size_t nombre = notesMontrees_.size();
    std::vector<std::pair<std::uint64_t, std::size_t>> index(nombre);
    for (std::size_t k = 0; k < nombre; ++k)
        index[k] = {Empreinte(notesMontrees_[k], octetsMontres_), k};
    std::sort(index.begin(), index.end());
    std::vector<QRect> zones;
    std::size_t i = 0;
    for (const Note& note : notes_) {
        const std::uint64_t h = Empreinte(note, octets_);
        std::size_t k = nombre;
        for (auto it = std::lower_bound(index.begin(), index.end(), std::make_pair(h, i));
             it != index.end() && it->first == h; ++it)
            if (egales(notesMontrees_[it->second], note)) {
                k = it->second;
                break;
            }
        if (k == nombre) {
            zones.push_back(note.Zone);
            continue;
        }
        for (; i < k; ++i)
            zones.push_back(notesMontrees_[i].Zone);
        i = k + 1;
    }
    for (; i < nombre; ++i)
        zones.push_back(notesMontrees_[i].Zone);
    return Reunion(zones, image_.size());
}

void SurfaceQt::Montree() {
    notesMontrees_ = notes_;
    octetsMontres_ = octets_;
    toutChange_ = !journalComplet_;
}

SurfaceQt::~SurfaceQt() {
    terminer();
}

void SurfaceQt::DefinirEchelle(double largeur, double hauteur) {
    if (!(std::isfinite(largeur) && std::isfinite(hauteur) && largeur > 0 && hauteur > 0)) return;
    largeur_ = largeur;
    hauteur_ = hauteur;
}

double SurfaceQt::PointsParPouceX() const {
    return resolution_ > 0 ? resolution_ : Resolution(image_.width());
}
double SurfaceQt::PointsParPouceY() const {
    return resolution_ > 0 ? resolution_ : Resolution(image_.height());
}

void SurfaceQt::DefinirResolution(double pointsParPouce) {
    if (!(std::isfinite(pointsParPouce) && pointsParPouce > 0)) return;
    terminer();
    resolution_ = std::min(pointsParPouce, 16384.0);
    DefinirPointsParPouce(image_, resolution_, resolution_);
    appliquerPolice();
}

QPointF SurfaceQt::versPixels(double x, double y) const {
    return {x * image_.width() / largeur_, y * image_.height() / hauteur_};
}

QPainter& SurfaceQt::peintre() {
    if (!peintre_) {
        peintre_ = std::make_unique<QPainter>(&image_);
        peintre_->setRenderHint(QPainter::Antialiasing, true);
        peintre_->setRenderHint(QPainter::TextAntialiasing, true);
    }
    return *peintre_;
}

void SurfaceQt::terminer() const {
    if (peintre_) {
        peintre_->end();
        peintre_.reset();
    }
}

const QImage& SurfaceQt::Image() const {
    terminer();
    return image_;
}

void SurfaceQt::Redimensionner(int largeurPixels, int hauteurPixels) {
    terminer();
    image_ = NouvelleImage(largeurPixels, hauteurPixels);
    if (resolution_ > 0) DefinirPointsParPouce(image_, resolution_, resolution_);
    appliquerPolice();
    couleursUnies_.assign(1, qRgb(0, 0, 0));
    unies_ = true;
    notes_.clear();
    octets_.clear();
    journalComplet_ = true;
    toutChange_ = true;
}

void SurfaceQt::Effacer() {
    terminer();
    image_.fill(QColor(0, 0, 0));
    couleursUnies_.assign(1, qRgb(0, 0, 0));
    unies_ = true;
    notes_.clear();
    octets_.clear();
    journalComplet_ = true;
}

void SurfaceQt::EpaisseurTrait(int pixels) {
    epaisseur_ = std::clamp(pixels, 1, EpaisseurMax);
}

std::optional<QLineF> SurfaceQt::LignePixels(const Trait& t) const {
    QPointF a = versPixels(t.X1, t.Y1), b = versPixels(t.X2, t.Y2);
    if (!Fini(a) || !Fini(b)) return std::nullopt;
    if (!Couper(a, b, -MargePixels, -MargePixels, image_.width() + MargePixels,
                image_.height() + MargePixels))
        return std::nullopt;
    return QLineF(a, b);
}

QPen SurfaceQt::StyloTrait(Couleur couleur) const {
    QPen stylo(VersQColor(couleur), epaisseur_);
    stylo.setCosmetic(true);
    stylo.setCapStyle(Qt::FlatCap);
    return stylo;
}

void SurfaceQt::Segment(double x1, double y1, double x2, double y2, Couleur couleur) {
    const std::optional<QLineF> ligne = LignePixels({x1, y1, x2, y2});
    if (!ligne) return;
    const QPointF a = ligne->p1(), b = ligne->p2();
    QPainter& p = peintre();
    p.setPen(StyloTrait(couleur));
    p.drawLine(a, b);
    unies_ = false;
    if (suivi_ && journalComplet_)
        noter(Genre::Ligne,
              Autour(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::max(a.x(), b.x()),
                     std::max(a.y(), b.y()), epaisseur_ + 2),
              {OctetsDe(couleur), OctetsDe(epaisseur_), OctetsDe(a), OctetsDe(b)});
}

void SurfaceQt::Segments(const Trait* traits, std::size_t nombre, Couleur couleur) {
    // A wider pen is stroked as one outline for several lines of a call, which would not
    // darken the crossings twice: those go one by one.
    if (epaisseur_ != 1 || nombre < 2) {
        Surface::Segments(traits, nombre, couleur);
        return;
    }
    lignes_.clear();
    for (std::size_t i = 0; i < nombre; ++i)
        if (const std::optional<QLineF> ligne = LignePixels(traits[i])) lignes_.push_back(*ligne);
    if (lignes_.empty()) return;
    QPainter& p = peintre();
    p.setPen(StyloTrait(couleur));
    p.drawLines(lignes_.data(), static_cast<int>(lignes_.size()));
    unies_ = false;
    if (suivi_ && journalComplet_) {
        double gauche = lignes_.front().x1(), droite = gauche;
        double haut = lignes_.front().y1(), bas = haut;
        for (const QLineF& l : lignes_) {
            gauche = std::min({gauche, l.x1(), l.x2()});
            droite = std::max({droite, l.x1(), l.x2()});
            haut = std::min({haut, l.y1(), l.y2()});
            bas = std::max({bas, l.y1(), l.y2()});
        }
        noter(Genre::Lignes, Autour(gauche, haut, droite, bas, epaisseur_ + 2),
              {OctetsDe(couleur), OctetsDe(epaisseur_), OctetsDe(lignes_.data(), lignes_.size())});
    }
}

void SurfaceQt::Cercle(double x, double y, double rayon, Couleur contour, Couleur remplissage,
                       bool plein) {
    const QPointF c = versPixels(x, y);
    const double rx = rayon * image_.width() / largeur_;
    const double ry = rayon * image_.height() / hauteur_;
    if (!Fini(c) || !std::isfinite(rx) || !std::isfinite(ry) || rx < 0 || ry < 0) return;
    if (rx > LointainPixels || ry > LointainPixels) return;
    if (c.x() + rx < -MargePixels || c.x() - rx > image_.width() + MargePixels ||
        c.y() + ry < -MargePixels || c.y() - ry > image_.height() + MargePixels)
        return;
    QPen stylo(VersQColor(contour), epaisseur_);
    stylo.setCosmetic(true);
    QPainter& p = peintre();
    p.setPen(stylo);
    if (plein)
        p.setBrush(VersQColor(remplissage));
    else
        p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, rx, ry);
    unies_ = false;
    if (suivi_ && journalComplet_) {
        const int pleine = plein ? 1 : 0;
        noter(Genre::Cercle, Autour(c.x() - rx, c.y() - ry, c.x() + rx, c.y() + ry, epaisseur_ + 2),
              {OctetsDe(c), OctetsDe(rx), OctetsDe(ry), OctetsDe(contour), OctetsDe(remplissage),
               OctetsDe(pleine), OctetsDe(epaisseur_)});
    }
}

void SurfaceQt::Point(double x, double y, Couleur couleur) {
    const QPointF c = versPixels(x, y);
    if (!Fini(c) || std::fabs(c.x()) > LointainPixels || std::fabs(c.y()) > LointainPixels) return;
    // One pixel, the one the point falls in (a wider pen gives a square around it).
    const int cote = epaisseur_;
    const int gauche = static_cast<int>(std::floor(c.x())) - (cote - 1) / 2;
    const int haut = static_cast<int>(std::floor(c.y())) - (cote - 1) / 2;
    if (gauche + cote <= 0 || haut + cote <= 0 || gauche >= image_.width() ||
        haut >= image_.height())
        return;
    const QRect carre(gauche, haut, cote, cote);
    peintre().fillRect(carre, VersQColor(couleur));
    unies_ = false;
    if (suivi_ && journalComplet_)
        noter(Genre::Point, carre.adjusted(-1, -1, 1, 1), {OctetsDe(carre), OctetsDe(couleur)});
}

void SurfaceQt::Pixels(int ligne, int x, const Couleur* couleurs, int n) {
    if (ligne < 0 || ligne >= image_.height()) return;
    const int debut = std::max(x, 0), fin = std::min(x + n, image_.width());
    if (debut >= fin) return;
    terminer();
    QRgb* rangee = reinterpret_cast<QRgb*>(image_.scanLine(ligne));
    // Each channel kept within 0 to 255 without a branch.
    auto canal = [](int v) { return static_cast<QRgb>(std::min(std::max(v, 0), 255)); };
    const Couleur* source = couleurs + (debut - x);
    for (int i = debut; i < fin; ++i, ++source)
        rangee[i] = 0xff000000u | canal(source->r) << 16 | canal(source->g) << 8 | canal(source->b);
    // Colours of every shade: the picture no longer holds only flat colours.
    unies_ = false;
    if (suivi_ && journalComplet_)
        noter(Genre::Pixels, QRect(debut, ligne, fin - debut, 1),
              {OctetsDe(couleurs + (debut - x), static_cast<std::size_t>(fin - debut))});
}

void SurfaceQt::Plage(int ligne, int x1, int x2, Couleur couleur) {
    if (ligne < 0 || ligne >= image_.height()) return;
    x1 = std::max(x1, 0);
    x2 = std::min(x2, image_.width());
    if (x1 >= x2) return;
    // Written straight into the picture's row: the painter, if one is open, finishes first.
    terminer();
    QRgb* debut = reinterpret_cast<QRgb*>(image_.scanLine(ligne)) + x1;
    const std::size_t n = static_cast<std::size_t>(x2 - x1);
    const QRgb valeur = qRgb(std::clamp(couleur.r, 0, 255), std::clamp(couleur.g, 0, 255),
                             std::clamp(couleur.b, 0, 255));
    // Eight pixels at a time, which the compiler turns into wide stores, then the rest.
    std::array<QRgb, 8> motif;
    motif.fill(valeur);
    std::size_t i = 0;
    for (; i + motif.size() <= n; i += motif.size())
        std::memcpy(debut + i, motif.data(), sizeof motif);
    for (; i < n; ++i)
        debut[i] = valeur;
    if (suivi_ && journalComplet_)
        noter(Genre::Plage, QRect(x1, ligne, x2 - x1, 1), {OctetsDe(valeur)});
    if (unies_ &&
        std::find(couleursUnies_.begin(), couleursUnies_.end(), valeur) == couleursUnies_.end()) {
        if (couleursUnies_.size() < 8)
            couleursUnies_.push_back(valeur);
        else
            unies_ = false;
    }
}

void SurfaceQt::PixelsRgb(int ligne, int x1, std::span<const std::uint32_t> couleurs) {
    if (ligne < 0 || ligne >= image_.height()) return;
    const long long debut = std::max<long long>(x1, 0);
    const long long fin = std::min<long long>(
        static_cast<long long>(x1) + static_cast<long long>(couleurs.size()), image_.width());
    if (debut >= fin) return;
    terminer();
    QRgb* rangee = reinterpret_cast<QRgb*>(image_.scanLine(ligne));
    const std::uint32_t* source = couleurs.data() + (debut - x1);
    for (long long x = debut; x < fin; ++x)
        rangee[x] = 0xFF000000u | (*source++ & 0xFFFFFFu);
    unies_ = false;
    if (suivi_ && journalComplet_)
        noter(Genre::Pixels,
              QRect(static_cast<int>(debut), ligne, static_cast<int>(fin - debut), 1),
              {OctetsDe(couleurs.data() + (debut - x1), static_cast<std::size_t>(fin - debut))});
}

void SurfaceQt::Polyligne(std::span<const Sommet> points, Couleur couleur) {
    if (points.size() < 2) return;
    // The whole line in one call when it lies near the picture; otherwise segment by segment,
    // each cut to the picture.
    QPolygonF ligne;
    ligne.reserve(static_cast<qsizetype>(points.size()));
    const double xmin = -MargePixels, ymin = -MargePixels;
    const double xmax = image_.width() + MargePixels, ymax = image_.height() + MargePixels;
    bool dedans = true;
    for (const Sommet& s : points) {
        const QPointF p = versPixels(s.X, s.Y);
        if (!Fini(p) || p.x() < xmin || p.x() > xmax || p.y() < ymin || p.y() > ymax) {
            dedans = false;
            break;
        }
        ligne.append(p);
    }
    if (!dedans) {
        Surface::Polyligne(points, couleur);
        return;
    }
    QPen stylo(VersQColor(couleur), epaisseur_);
    stylo.setCosmetic(true);
    stylo.setCapStyle(Qt::FlatCap);
    stylo.setJoinStyle(Qt::BevelJoin);
    QPainter& p = peintre();
    p.setPen(stylo);
    p.drawPolyline(ligne);
    unies_ = false;
    if (suivi_ && journalComplet_) {
        const QRectF boite = ligne.boundingRect();
        noter(Genre::Polyligne,
              Autour(boite.left(), boite.top(), boite.right(), boite.bottom(), epaisseur_ + 2),
              {OctetsDe(couleur), OctetsDe(epaisseur_),
               OctetsDe(ligne.constData(), static_cast<std::size_t>(ligne.size()))});
    }
}

void SurfaceQt::appliquerPolice() {
    QFont police(FamillePolice(nomPolice_));
    police.setStretch(LargeurPolice);
    // Qt turns points into pixels with a whole number of dots per inch; the exact resolution
    // of the picture is restored by scaling the size.
    const double dpiEntier = image_.logicalDpiY() > 0 ? image_.logicalDpiY() : 96;
    police.setPointSizeF(pointsPolice_ * PointsParPouceY() / dpiEntier);
    police.setBold(gras_);
    police_ = police;
    ascendante_ = -1;
    const double pointsParPouce = PointsParPouceY();
    const int gras = gras_ ? 1 : 0;
    signature_.clear();
    for (std::string_view o : {OctetsDe(pointsPolice_), OctetsDe(pointsParPouce), OctetsDe(resolution_),
                               OctetsDe(gras), std::string_view(nomPolice_)})
        signature_.append(o);
    signature_.push_back('\0');
}

QRect SurfaceQt::zoneTexte(QPointF origine, const QString& texte, std::string_view octetsTexte) {
    std::string cle = signature_;
    cle.append(octetsTexte);
    auto it = rectanglesTextes_.find(cle);
    if (it == rectanglesTextes_.end()) {
        if (rectanglesTextes_.size() >= RectanglesTextesMax) rectanglesTextes_.clear();
        // Qt's rectangle holds at least the pixels the text covers drawn at its origin.
        it = rectanglesTextes_
                 .emplace(std::move(cle), QFontMetricsF(police_, &image_).boundingRect(texte))
                 .first;
    }
    const QRectF r = it->second.translated(origine);
    return Autour(r.left(), r.top(), r.right(), r.bottom(), 2);
}

void SurfaceQt::Police(std::string_view nom, double points, bool gras) {
    nomPolice_ = std::string(nom.substr(0, 256));
    if (std::isfinite(points) && points > 0) pointsPolice_ = std::min(points, PointsPoliceMax);
    gras_ = gras;
    appliquerPolice();
}

void SurfaceQt::Gras(bool gras) {
    if (gras == gras_) return;
    gras_ = gras;
    appliquerPolice();
}

void SurfaceQt::Texte(double x, double y, std::string_view texte, Couleur couleur) {
    const QPointF coin = versPixels(x, y);
    if (!Fini(coin) || std::fabs(coin.x()) > LointainPixels || std::fabs(coin.y()) > LointainPixels)
        return;
    texte = texte.substr(0, OctetsTexteMax);
    QPainter& p = peintre();
    p.setFont(police_);
    p.setPen(VersQColor(couleur));
    // Measured once per font: the picture's resolution only changes with the font set again.
    if (ascendante_ < 0) ascendante_ = QFontMetricsF(police_, &image_).ascent();
    const QPointF origine(coin.x(), coin.y() + ascendante_);
    const QString chaine = QString::fromUtf8(texte.data(), static_cast<qsizetype>(texte.size()));
    p.drawText(origine, chaine);
    unies_ = false;
    if (suivi_ && journalComplet_)
        noter(Genre::Texte, zoneTexte(origine, chaine, texte),
              {std::string_view(signature_), OctetsDe(couleur), OctetsDe(origine), texte});
}

} // namespace kalven
