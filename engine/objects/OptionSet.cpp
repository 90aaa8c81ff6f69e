#include "engine/objects/OptionSet.h"

#include "engine/parameters/ParamVocabulary.h"

namespace {

std::vector<std::string> KeywordTexts(std::initializer_list<eParamValue> keywords) {
    std::vector<std::string> texts;
    for (const eParamValue keyword : keywords)
        texts.emplace_back(ParamVocabulary::paramValStrings(keyword));
    return texts;
}

} // namespace

bool OptionSet::checkOptions() {
    if (optionsFilled)
        return true;
    surfaceTypes = KeywordTexts({PV_SURFACE_FLAT, PV_SURFACE_POLYNOMIAL, PV_SURFACE_SPHERICAL});
    apertureShapes = KeywordTexts({PV_APERTURE_CIRCLE, PV_APERTURE_SQUARE});
    lensTypes = KeywordTexts({PV_SEQUENCE_DCX, PV_SEQUENCE_DCV, PV_SEQUENCE_PCX, PV_SEQUENCE_PCV});
    arrayShapes = KeywordTexts({PV_LAYOUT_SINGLE, PV_LAYOUT_LINE, PV_LAYOUT_CIRCLE_FULL, PV_LAYOUT_CIRCLE_EMPTY,
                                PV_LAYOUT_SQUARE_FULL, PV_LAYOUT_SQUARE_EMPTY, PV_LAYOUT_STAR});
    arrayTypes = KeywordTexts({PV_SOURCE_POINT, PV_SOURCE_PLANE});
    mediaNames = {"vacuum", "air", "water", "silicon_dioxide", "Glass (ITU)", "diamond"};
    optionsFilled = true;
    return true;
}
