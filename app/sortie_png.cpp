#include "app/sortie_png.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <new>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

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

// Below this many bytes of rows a picture is encoded on one thread: starting threads would
// cost more than they save.
constexpr std::size_t OctetsParalleles = 256 * 1024;
// A band's stream is primed with this much of the rows before it, zlib's whole window.
constexpr std::size_t Fenetre = 32768;

void Gros32(std::string& s, std::uint32_t v) {
    const char o[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 8), static_cast<char>(v)};
    s.append(o, 4);
}

// A chunk: length, type, data and the CRC of type and data.
void Bloc(std::string& s, const char* type, std::string_view donnees) {
    Gros32(s, static_cast<std::uint32_t>(donnees.size()));
    s.append(type, 4);
    s.append(donnees);
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
    if (!donnees.empty())
        crc = crc32(crc, reinterpret_cast<const Bytef*>(donnees.data()),
                    static_cast<uInt>(donnees.size()));
    Gros32(s, static_cast<std::uint32_t>(crc));
}

// One band of the unfiltered rows as raw deflate data, primed with the window before it; every
// band but the last ends on a byte boundary (a sync flush), so that the bands' data follow one
// another as one stream. Empty on failure.
std::string Bande(const unsigned char* debut, std::size_t taille, std::size_t amorce, bool derniere,
                  int niveau) {
    z_stream z{};
    if (deflateInit2(&z, niveau, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    std::string sortie;
    bool bon = amorce == 0 || deflateSetDictionary(&z, debut - amorce,
                                                   static_cast<uInt>(amorce)) == Z_OK;
    try {
        if (bon) sortie.resize(deflateBound(&z, static_cast<uLong>(taille)) + 16);
    } catch (const std::bad_alloc&) {
        bon = false;
    }
    if (bon) {
        z.next_in = const_cast<Bytef*>(debut);
        z.avail_in = static_cast<uInt>(taille);
        z.next_out = reinterpret_cast<Bytef*>(sortie.data());
        z.avail_out = static_cast<uInt>(sortie.size());
        const int r = deflate(&z, derniere ? Z_FINISH : Z_SYNC_FLUSH);
        bon = z.avail_in == 0 && (derniere ? r == Z_STREAM_END : r == Z_OK && z.avail_out > 0);
        sortie.resize(sortie.size() - z.avail_out);
    }
    deflateEnd(&z);
    if (!bon) return {};
    return sortie;
}

// The unfiltered picture compressed in bands on several threads, written chunk by chunk as the
// one-thread encoder writes it. nullopt when memory or a thread is lacking: the caller then
// encodes on one thread.
std::optional<std::string> EncoderEnBandes(const QImage& image, bool alpha, int niveau,
                                           int fils) {
    const auto largeur = static_cast<std::size_t>(image.width());
    const auto hauteur = static_cast<std::size_t>(image.height());
    const std::size_t parPixel = alpha ? 4 : 3;
    const std::size_t parLigne = 1 + largeur * parPixel;
    if (parLigne * hauteur < OctetsParalleles || hauteur < 2 || fils < 2) return std::nullopt;
    const std::size_t bandes = std::min<std::size_t>(
        {static_cast<std::size_t>(fils), hauteur, parLigne * hauteur / (OctetsParalleles / 2)});
    try {
        // The rows as the file holds them: a filter byte (none), then R, G, B (and A).
        std::vector<unsigned char> lignes(parLigne * hauteur);
        const auto convertir = [&](std::size_t y0, std::size_t y1) {
            for (std::size_t y = y0; y < y1; ++y) {
                unsigned char* o = lignes.data() + y * parLigne;
                const auto* p = reinterpret_cast<const QRgb*>(image.constScanLine(static_cast<int>(y)));
                *o++ = 0;
                for (std::size_t x = 0; x < largeur; ++x) {
                    const QRgb c = p[x];
                    *o++ = static_cast<unsigned char>(qRed(c));
                    *o++ = static_cast<unsigned char>(qGreen(c));
                    *o++ = static_cast<unsigned char>(qBlue(c));
                    if (alpha) *o++ = static_cast<unsigned char>(qAlpha(c));
                }
            }
        };
        std::vector<std::size_t> bornes(bandes + 1);
        for (std::size_t b = 0; b <= bandes; ++b) bornes[b] = hauteur * b / bandes;
        std::vector<std::string> donnees(bandes);
        std::vector<uLong> sommes(bandes);
        // Each thread converts its band's rows; once all rows are there (a band is primed with
        // the rows before it), each compresses its band.
        const auto travailler = [&](bool compresser) {
            std::vector<std::jthread> travailleurs;
            const auto tache = [&](std::size_t b) {
                if (!compresser) return convertir(bornes[b], bornes[b + 1]);
                const std::size_t debut = bornes[b] * parLigne, fin = bornes[b + 1] * parLigne;
                donnees[b] = Bande(lignes.data() + debut, fin - debut, std::min(debut, Fenetre),
                                   b + 1 == bandes, niveau);
                sommes[b] = adler32(1, lignes.data() + debut, static_cast<uInt>(fin - debut));
            };
            for (std::size_t b = 1; b < bandes; ++b) travailleurs.emplace_back(tache, b);
            tache(0);
        };
        travailler(false);
        travailler(true);

        uLong adler = sommes[0];
        std::size_t total = 0;
        for (std::size_t b = 0; b < bandes; ++b) {
            if (donnees[b].empty()) return std::nullopt;
            if (b > 0) {
                const std::size_t n = (bornes[b + 1] - bornes[b]) * parLigne;
                adler = adler32_combine(adler, sommes[b], static_cast<z_off_t>(n));
            }
            total += donnees[b].size();
        }

        std::string png;
        png.reserve(total + 1024);
        png.append("\x89PNG\r\n\x1a\n", 8);
        std::string entete;
        Gros32(entete, static_cast<std::uint32_t>(largeur));
        Gros32(entete, static_cast<std::uint32_t>(hauteur));
        entete += {8, alpha ? '\x06' : '\x02', 0, 0, 0}; // 8 bits, RGBA or RGB, no interlace
        Bloc(png, "IHDR", entete);
        if (image.dotsPerMeterX() > 0 || image.dotsPerMeterY() > 0) {
            std::string phys;
            Gros32(phys, static_cast<std::uint32_t>(image.dotsPerMeterX()));
            Gros32(phys, static_cast<std::uint32_t>(image.dotsPerMeterY()));
            phys += '\x01'; // per metre
            Bloc(png, "pHYs", phys);
        }
        // The zlib header: deflate with a 32 KiB window, the level's class, no dictionary.
        std::string flux;
        flux.reserve(total + 6);
        const unsigned classe = niveau < 2 ? 0 : niveau < 6 ? 1 : niveau == 6 ? 2 : 3;
        unsigned tete = 0x7800 | (classe << 6);
        tete += 31 - tete % 31;
        flux.push_back(static_cast<char>(tete >> 8));
        flux.push_back(static_cast<char>(tete & 0xff));
        for (const std::string& d : donnees) flux += d;
        Gros32(flux, static_cast<std::uint32_t>(adler));
        // Chunks of at most 1 MiB of the stream.
        constexpr std::size_t ParBloc = 1 << 20;
        for (std::size_t i = 0; i < flux.size(); i += ParBloc)
            Bloc(png, "IDAT", std::string_view(flux).substr(i, ParBloc));
        Bloc(png, "IEND", {});
        return png;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    } catch (const std::system_error&) { // no thread to be had
        return std::nullopt;
    }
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
    if (reglages.fils > 1 && reglages.filtres == PNG_FILTER_NONE) {
        if (std::optional<std::string> bandes =
                EncoderEnBandes(pixels, alpha, reglages.niveau, reglages.fils))
            sortie.octets = std::move(*bandes);
    }
    if (sortie.octets.empty()) {
        try {
            // Most pictures compress to under a quarter of their pixels' bytes.
            sortie.octets.reserve(static_cast<std::size_t>(pixels.sizeInBytes() / 4) + 1024);
        } catch (const std::bad_alloc&) {
        }
        if (pixels.isNull() || !Encoder(pixels, alpha, reglages, sortie)) {
            if (raison) *raison = "mémoire insuffisante pour encoder l'image";
            return std::nullopt;
        }
    }
    const auto brut = static_cast<std::size_t>(pixels.width()) *
                      static_cast<std::size_t>(pixels.height()) * (alpha ? 4 : 3);
    if (reglages.repli && sortie.octets.size() * 12 < brut) {
        Sortie autre;
        if (Encoder(pixels, alpha, ReglagesPng{PNG_ALL_FILTERS, 6, false, -1, 1}, autre) &&
            autre.octets.size() < sortie.octets.size())
            return std::move(autre.octets);
    }
    return std::move(sortie.octets);
}

} // namespace kalven
