#include "engine/import/ImageDecoder.h"

#include "engine/base/ParvoBase.h"

#include <atomic>

namespace {

std::atomic<ImageDecoder> installedDecoder = nullptr;

} // namespace

void InstallImageDecoder(ImageDecoder decoder) {
    installedDecoder.store(decoder);
}

bool HasImageDecoder() {
    return installedDecoder.load() != nullptr;
}

bool DecodeImage(const std::string& fileName, DecodedImage& image) {
    image = {};
    const ImageDecoder decoder = installedDecoder.load();
    if (!decoder) {
        ParvoBase::errorLog_p() << "Cannot read the image " << fileName
                                << ": this program has no image decoder installed.\n";
        return false;
    }
    const bool decoded = decoder(fileName, image);
    const bool whole = decoded && image.width > 0 && image.height > 0 &&
                       image.rgb.size() == std::size_t(image.width) * std::size_t(image.height) * 3;
    if (!whole)
        image = {};
    return whole;
}
