// Feeds every input to the image decoder as the bytes of a file, and checks that it either gives a whole image or
// says why not. Built only with -DHALVERN_FUZZ=ON and clang, under the address and undefined-behaviour sanitizers:
//
//   cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++-16 \
//         -DHALVERN_FUZZ=ON -DHALVERN_DESKTOP=OFF
//   cmake --build build-fuzz --target ImageFileDecoder_fuzz
//   mkdir -p corpus && build-fuzz/bin/ImageFileDecoder_fuzz corpus engine/import/decoders/fuzz-seeds \
//         -dict=engine/import/decoders/ImageFileDecoder_fuzz.dict \
//         -timeout=1 -rss_limit_mb=2048
//
// The seeds are small plans of every kind the importer reads: baseline and progressive JPEGs in colour and grey, and
// PNGs in RGB, palette (with and without transparency), alpha, grey with alpha, 1- and 16-bit grey and interlaced. The
// two libraries are the system's own builds, which carry neither coverage marks nor the sanitizers' checks: the fuzzer
// steers by the decoder's code and by the dictionary of chunk types and markers, and the sanitizers watch the
// decoder's own code and what it does with the libraries' output.

#include "engine/import/decoders/ImageFileDecoder.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

/// Far below the importer's limit, so that a header that claims a huge image does not make one input take seconds;
/// the decoder takes the same paths either way.
constexpr int fuzzSidePixels = 2048;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    DecodedImage image;
    std::string problem;
    if (DecodeImageBytes(data, size, image, problem, fuzzSidePixels)) {
        const std::size_t expected = std::size_t(image.width) * std::size_t(image.height) * 3;
        if (image.width <= 0 || image.height <= 0 || image.width > fuzzSidePixels || image.height > fuzzSidePixels ||
            image.rgb.size() != expected || !problem.empty())
            __builtin_trap();
    } else if (problem.empty() || image.width != 0 || !image.rgb.empty()) {
        __builtin_trap();
    }
    return 0;
}
