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

void LogImageRefusal(const std::string& fileName, const std::string& problem) {
    ParvoBase::statusLog_p() << "Cannot read the image " << fileName << ": " << problem << "\n";
}

bool DecodeImage(const std::string& fileName, DecodedImage& image) {
    image = {};
    const ImageDecoder decoder = installedDecoder.load();
    if (!decoder) {
        const std::string problem = "this program has no image decoder installed.";
        ParvoBase::errorLog_p() << "Cannot read the image " << fileName << ": " << problem << "\n";
        LogImageRefusal(fileName, problem);
        return false;
    }
    std::string problem;
    const bool decoded = decoder(fileName, image, problem);
    const bool whole = decoded && image.width > 0 && image.height > 0 &&
                       image.rgb.size() == std::size_t(image.width) * std::size_t(image.height) * 3;
    if (!whole) {
        image = {};
        LogImageRefusal(fileName, decoded ? "the decoder gave no whole image" : problem);
    }
    return whole;
}
