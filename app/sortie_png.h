// The PNG files kalven-cli writes, encoded in memory before any byte reaches a file, so that a
// failure to write is the system's alone and said in one line.
#pragma once

#include <QImage>

#include <optional>
#include <string>

namespace kalven {

// How the rows are filtered and how hard zlib works. The defaults are the ones measured fastest
// on the program's pictures (bench/bench_png.cpp) with files no larger than Qt's own writer.
// A picture with few details (a globe alone on black) compresses so well that the rows'
// filters matter more than the time: when the first encoding is under a twelfth of the pixels'
// bytes, the adaptive filters at zlib's level 6 (Qt's own settings) are tried too and the
// smaller file kept.
struct ReglagesPng {
    int filtres = 0x08; // libpng's PNG_FILTER_NONE
    int niveau = 2;     // zlib's compression level
    bool repli = true;  // try Qt's settings on a picture that compresses very well
    int strategie = -1; // zlib's strategy; -1 for libpng's choice (Z_FILTERED with filters)
    // Threads one picture's unfiltered rows may be compressed on, in bands of rows whose
    // streams follow one another in the file (each primed with the band before it, so the file
    // is about as small). Frames of a sequence, already encoded side by side, keep one.
    int fils = 1;
};

// The PNG of the image: 8-bit RGB, or RGBA when the image has an alpha channel; the same pixels
// as Qt's writer gives. nullopt when the encoder fails (memory), with the reason in RAISON.
std::optional<std::string> EncoderPng(const QImage& image, std::string* raison = nullptr,
                                      ReglagesPng reglages = {});

} // namespace kalven
