#include "app/sortie_png.h"

#include <png.h>

#include <csetjmp>
#include <new>

namespace kalven {

namespace {

struct Sortie {
    std::string octets;
    bool memoire = false; // an allocation failed
};

void Ajouter(png_structp png, png_bytep donnees, png_size_t taille) {
    auto* sortie = static_cast<Sortie*>(png_get_io_ptr(png));
    try {
        sortie->octets.append(reinterpret_cast<const char*>(donnees), taille);
    } catch (const std::bad_alloc&) {
        sortie->memoire = true;
        png_error(png, "memoire");
    }
}

void Vider(png_structp) {}

// libpng's messages are not shown: a failure is reported once, by the caller.
void Erreur(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void Avertissement(png_structp, png_const_charp) {}

// The encoding proper, apart from the C++ objects the long jump must not skip.
bool Encoder(const QImage& image, bool alpha, const ReglagesPng& r, Sortie& sortie) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Erreur, Avertissement);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &sortie, Ajouter, Vider);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, r.filtres);
    png_set_compression_level(png, r.niveau);
    if (r.strategie >= 0) png_set_compression_strategy(png, r.strategie);
    const auto largeur = static_cast<png_uint_32>(image.width());
    const auto hauteur = static_cast<png_uint_32>(image.height());
    png_set_IHDR(png, info, largeur, hauteur, 8, alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    // The resolution, as Qt's writer records it.
    if (image.dotsPerMeterX() > 0 || image.dotsPerMeterY() > 0)
        png_set_pHYs(png, info, static_cast<png_uint_32>(image.dotsPerMeterX()),
                     static_cast<png_uint_32>(image.dotsPerMeterY()), PNG_RESOLUTION_METER);
    png_write_info(png, info);
    // Qt's 32-bit pixels are 0xAARRGGBB words: B, G, R, A in memory on a little-endian machine.
    if (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        png_set_bgr(png);
        if (!alpha) png_set_filler(png, 0, PNG_FILLER_AFTER);
    } else {
        png_set_swap_alpha(png);
        if (!alpha) png_set_filler(png, 0, PNG_FILLER_BEFORE);
    }
    for (png_uint_32 y = 0; y < hauteur; ++y)
        png_write_row(png, image.constScanLine(static_cast<int>(y)));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

std::optional<std::string> EncoderPng(const QImage& image, std::string* raison,
                                      ReglagesPng reglages) {
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) {
        if (raison) *raison = "image vide";
        return std::nullopt;
    }
    const bool alpha = image.hasAlphaChannel();
    const QImage::Format format = alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    const QImage pixels = image.format() == format ? image : image.convertToFormat(format);
    Sortie sortie;
    try {
        // Most pictures compress to under a quarter of their pixels' bytes.
        sortie.octets.reserve(static_cast<std::size_t>(pixels.sizeInBytes() / 4) + 1024);
    } catch (const std::bad_alloc&) {
    }
    if (pixels.isNull() || !Encoder(pixels, alpha, reglages, sortie)) {
        if (raison) *raison = "mémoire insuffisante pour encoder l'image";
        return std::nullopt;
    }
    const auto brut = static_cast<std::size_t>(pixels.width()) *
                      static_cast<std::size_t>(pixels.height()) * (alpha ? 4 : 3);
    if (reglages.repli && sortie.octets.size() * 12 < brut) {
        Sortie autre;
        if (Encoder(pixels, alpha, ReglagesPng{PNG_ALL_FILTERS, 6, false, -1}, autre) &&
            autre.octets.size() < sortie.octets.size())
            return std::move(autre.octets);
    }
    return std::move(sortie.octets);
}

} // namespace kalven
