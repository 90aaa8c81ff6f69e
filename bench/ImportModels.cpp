#include "engine/base/HeapReserve.h"
#include "engine/import/HGTCode.h"
#include "engine/import/ImageImp.h"
#include "engine/import/OBJCode.h"
#include "engine/import/OSMCode.h"
#include "engine/import/decoders/ImageFileDecoder.h"
#include "tests/support/TestEnvironment.h"

#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <png.h>

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <numbers>

namespace {

/// A rolling surface of `columns` x 500 quadrilaterals, two triangles each.
std::string WriteMesh(const ScratchFolder& folder, int columns) {
    const std::string path = folder.File("surface.obj");
    std::ofstream file(path);
    const int rows = 500;
    char line[96];
    for (int row = 0; row <= rows; ++row) {
        for (int column = 0; column <= columns; ++column) {
            std::snprintf(line, sizeof line, "v %.4f %.4f %.4f\n", column * 0.1, std::sin(row * 0.05 + column * 0.03),
                          row * 0.1);
            file << line;
        }
    }
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const int corner = row * (columns + 1) + column + 1;
            file << "f " << corner << ' ' << corner + 1 << ' ' << corner + columns + 2 << ' ' << corner + columns + 1
                 << '\n';
        }
    }
    return path;
}

/// A tile with a hill, as the survey tiles of a mountain valley look.
std::string WriteTile(const ScratchFolder& folder) {
    const std::string path = folder.File("N45E007.hgt");
    std::ofstream file(path, std::ios::binary);
    for (int row = 0; row < 1201; ++row) {
        for (int column = 0; column < 1201; ++column) {
            const double dr = row - 500, dc = column - 650;
            const int height = int(400 + 1500 * std::exp(-(dr * dr + dc * dc) / (2 * 200.0 * 200.0)));
            file.put(char(height >> 8)).put(char(height & 0xFF));
        }
    }
    return path;
}

/// Blocks of buildings along streets: squares, L shapes and courtyards in turn, 20 m apart.
std::string WriteMap(const ScratchFolder& folder, int buildings) {
    const std::string path = folder.File("city.osm");
    std::ofstream file(path);
    file << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<osm version=\"0.6\">\n";
    const double metresToLatitude = 180 / (6371000 * std::numbers::pi);
    const double metresToLongitude = metresToLatitude / std::cos(45.07 * std::numbers::pi / 180);
    const std::vector<std::vector<std::pair<double, double>>> shapes = {
        {{0, 0}, {12, 0}, {12, 10}, {0, 10}},
        {{0, 0}, {14, 0}, {14, 6}, {6, 6}, {6, 14}, {0, 14}},
        {{0, 14}, {5, 14}, {5, 5}, {11, 5}, {11, 14}, {16, 14}, {16, 0}, {0, 0}},
    };
    const int perRow = 100;
    long node = 1;
    std::string ways;
    char line[160];
    for (int building = 0; building < buildings; ++building) {
        const double east = (building % perRow) * 20.0, north = (building / perRow) * 20.0;
        const auto& shape = shapes[std::size_t(building) % shapes.size()];
        std::string way = "  <way id=\"" + std::to_string(building + 1) + "\">\n";
        const long first = node;
        for (const auto& [x, y] : shape) {
            std::snprintf(line, sizeof line, "  <node id=\"%ld\" lat=\"%.8f\" lon=\"%.8f\"/>\n", node,
                          45.07 + (north + y) * metresToLatitude, 7.68 + (east + x) * metresToLongitude);
            file << line;
            way += "    <nd ref=\"" + std::to_string(node++) + "\"/>\n";
        }
        way += "    <nd ref=\"" + std::to_string(first) + "\"/>\n    <tag k=\"building\" v=\"yes\"/>\n";
        way += "    <tag k=\"building:levels\" v=\"" + std::to_string(1 + building % 6) + "\"/>\n  </way>\n";
        ways += way;
    }
    file << ways << "</osm>\n";
    return path;
}

/// A scanned floor plan of 2400 x 1600 pixels: off-white paper, walls 6 pixels thick on a grid of rooms, thin grey
/// furniture lines, and the scanner's faint noise, which keeps the files from compressing to nothing.
std::vector<unsigned char> PlanPixels(int width, int height) {
    std::vector<unsigned char> rgb(std::size_t(width) * std::size_t(height) * 3);
    unsigned noise = 12345;
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            noise = noise * 1103515245U + 12345U;
            const bool wall = row % 400 < 6 || column % 500 < 6 || row >= height - 6 || column >= width - 6;
            const bool furniture = (row % 400 == 150 && column % 500 > 100 && column % 500 < 300) ||
                                   (column % 500 == 350 && row % 400 > 50 && row % 400 < 250);
            const int shade = wall ? 30 : furniture ? 120 : 245;
            const int value = shade + int(noise >> 29) - 4;
            unsigned char* pixel = &rgb[(std::size_t(row) * std::size_t(width) + std::size_t(column)) * 3];
            pixel[0] = pixel[1] = pixel[2] = static_cast<unsigned char>(std::clamp(value, 0, 255));
        }
    }
    return rgb;
}

void WritePlanPng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgb) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file.get());
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int row = 0; row < height; ++row)
        png_write_row(png, &rgb[std::size_t(row) * std::size_t(width) * 3]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
}

void WritePlanJpeg(const std::string& path, int width, int height, const std::vector<unsigned char>& rgb) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    jpeg_compress_struct compressor{};
    jpeg_error_mgr errors{};
    compressor.err = jpeg_std_error(&errors);
    jpeg_create_compress(&compressor);
    jpeg_stdio_dest(&compressor, file.get());
    compressor.image_width = JDIMENSION(width);
    compressor.image_height = JDIMENSION(height);
    compressor.input_components = 3;
    compressor.in_color_space = JCS_RGB;
    jpeg_set_defaults(&compressor);
    jpeg_set_quality(&compressor, 90, TRUE);
    jpeg_start_compress(&compressor, TRUE);
    while (compressor.next_scanline < compressor.image_height) {
        JSAMPROW row = const_cast<unsigned char*>(&rgb[std::size_t(compressor.next_scanline) * std::size_t(width) * 3]);
        jpeg_write_scanlines(&compressor, &row, 1);
    }
    jpeg_finish_compress(&compressor);
    jpeg_destroy_compress(&compressor);
}

/// Lets the process's peak memory start again from what it holds now, with what the heap keeps of the cases before
/// given back: so each case reports its own peak, not the largest so far.
void ResetPeakMemory() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

template <class Reader, class Prepare>
void Import(benchmark::State& state, const std::string& path, std::size_t expected, Prepare prepare) {
    ReserveHeapForCalculations(); // as the server does
    ResetPeakMemory();
    state.counters["start_MB"] = PeakMemoryMb();
    for (auto _ : state) {
        Reader reader;
        prepare(reader);
        if (!reader.loadFile(path, false) || std::size_t(reader.getAllTriangleCoordCount() / 3) != expected)
            state.SkipWithError("the file did not load whole");
    }
    state.counters["triangles"] = double(expected);
    state.counters["peak_MB"] = PeakMemoryMb();
}

void ImportModelsObj(benchmark::State& state) {
    const ScratchFolder folder;
    const int columns = int(state.range(0));
    const std::string path = WriteMesh(folder, columns);
    Import<OBJCode>(state, path, std::size_t(columns) * 500 * 2, [](OBJCode&) {});
}

/// A tenth of the tile (380 x 380 samples) or all of it.
void ImportModelsHgt(benchmark::State& state) {
    const ScratchFolder folder;
    const std::string path = WriteTile(folder);
    const bool whole = state.range(0) == 1;
    const std::size_t side = whole ? 1201 : 380;
    Import<HGTCode>(state, path, 2 * (side - 1) * (side - 1), [whole](HGTCode& tile) {
        if (!whole)
            tile.setGPSLimits(7.0, 7.0 + 380.5 / 1201.0, 46.0 - 379.5 / 1201.0, 46.0);
    });
    state.counters["points"] = double(side * side);
}

void ImportModelsOsm(benchmark::State& state) {
    const ScratchFolder folder;
    const int buildings = int(state.range(0));
    const std::string path = WriteMap(folder, buildings);
    // Walls of 4, 6 and 8 corners; roofs of 2, 4 and 6 triangles.
    std::size_t triangles = 0;
    for (int building = 0; building < buildings; ++building)
        triangles += std::array<std::size_t, 3>{8 + 2, 12 + 4, 16 + 6}[std::size_t(building % 3)];
    Import<OSMCode>(state, path, triangles, [](OSMCode&) {});
}

/// The floor plan as a PNG (0) or a baseline JPEG (1), loaded as the importer loads it.
void ImportModelsImage(benchmark::State& state) {
    const ScratchFolder folder;
    const int width = 2400, height = 1600;
    const std::vector<unsigned char> rgb = PlanPixels(width, height);
    const bool jpeg = state.range(0) == 1;
    const std::string path = folder.File(jpeg ? "plan.jpg" : "plan.png");
    (jpeg ? WritePlanJpeg : WritePlanPng)(path, width, height, rgb);
    InstallImageDecoder(DecodeImageFile);
    ResetPeakMemory();
    state.counters["start_MB"] = PeakMemoryMb();
    for (auto _ : state) {
        ImageImp image;
        if (!image.loadFile(path) || image.getWidth() != width || image.getHeight() != height)
            state.SkipWithError("the plan did not load");
    }
    InstallImageDecoder(nullptr);
    state.counters["pixels"] = double(width) * height;
    state.counters["peak_MB"] = PeakMemoryMb();
}

void Timing(benchmark::internal::Benchmark* benchmark) {
    benchmark->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->Iterations(3);
}

BENCHMARK(ImportModelsObj)->Arg(100)->Arg(1000)->Apply(Timing);
BENCHMARK(ImportModelsHgt)->Arg(0)->Arg(1)->Apply(Timing);
BENCHMARK(ImportModelsOsm)->Arg(1000)->Arg(10000)->Apply(Timing);
BENCHMARK(ImportModelsImage)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Iterations(10);

} // namespace
