// The PNG files kalven-cli writes, encoded in memory before any byte reaches a file, so that a
// failure to write is the system's alone and said in one line.
#pragma once

#include <QImage>

#include <optional>
#include <string>

namespace kalven {

// How the rows are filtered and how hard zlib works. The defaults are the ones measured fastest
// on the program's pictures (bench/bench_png.cpp) with files no larger than Qt's own writer.
struct ReglagesPng {
    int filtres = 0x08; // libpng's PNG_FILTER_NONE
    int niveau = 2;     // zlib's compression level
};

// The PNG of the image: 8-bit RGB, or RGBA when the image has an alpha channel; the same pixels
// as Qt's writer gives. nullopt when the encoder fails (memory), with the reason in RAISON.
std::optional<std::string> EncoderPng(const QImage& image, std::string* raison = nullptr,
                                      ReglagesPng reglages = {});

} // namespace kalven
