#include "engine/base/AttributeNames.h"

#include <array>

namespace {

struct Names {
    const char* gui;
    const char* file;
};

constexpr std::array<Names, attributeNameCount> names = {{
    {"", ""},
    {"att_unknown", "A_UNK"},
    {"initSoftwareDesc", "A_INITSWDESC"},
    {"initBuildTimeStamp", "A_INITBUILDTSMP"},
    {"initSaveTimeStamp", "A_INITSAVETSMP"},
    {"lastSoftwareDesc", "A_LASTSWDESC"},
    {"lastBuildTimeStamp", "A_LASTBUILDTSMP"},
    {"lastSaveTimeStamp", "A_LASTSAVETSMP"},
    {"willRender", "A_WILREND"},
    {"renderId", "A_RENDID"},
    {"highlighted", "A_HILIGHT"},
    {"pointhickness", "A_PNTTHICK"},
    {"lineThickness", "A_LINTHICK"},
    {"filled", "A_FILL"},
    {"SimObjectID", "A_SIMOBJID"},
    {"objTypeStr", "A_OBJTYP"},
    {"objTypeId", "A_OBJTYPID"},
    {"Name", "A_NAME"},
    {"objNameId", "A_OBJNAMEID"},
    {"Caption", "A_CAPT"},
    {"quickSet", "A_QIKSET"},
    {"storeType", "A_STOTYPE"},
    {"paramName", "A_PARNAME"},
    {"number", "A_NUM"},
    {"value", "A_VAL"},
    {"stringValue", "A_STRVAL"},
    {"paramType", "A_PARTYPE"},
    {"units", "A_UNITS"},
    {"multiplier", "A_MULT"},
    {"minValue", "A_MINVAL"},
    {"maxValue", "A_MAXVAL"},
    {"index", "A_INDEX"},
    {"intValue", "A_INTVAL"},
    {"doubleValue", "A_DBLVAL"},
    {"floatValue", "A_FLTVAL"},
    {"boolValue", "A_BOOLVAL"},
    {"angle", "A_ANG"},
    {"angleSpeed", "A_ANGSP"},
    {"speed", "A_SP"},
    {"X", "A_X"},
    {"Y", "A_Y"},
    {"Z", "A_Z"},
    {"R", "A_R"},
    {"G", "A_G"},
    {"B", "A_B"},
    {"top", "A_TOP"},
    {"left", "A_LEFT"},
    {"width", "A_WIDTH"},
    {"height", "A_HEIGHT"},
    {"componentType", "A_COMPTYP"},
}};

const Names& NamesOf(int id) {
    return names[id > 0 && id < attributeNameCount ? id : 0];
}

std::optional<eAttrNameId> Find(const char* Names::*column, std::string_view name) {
    for (int id = A_UNK; id < attributeNameCount; ++id) {
        if (name == names[id].*column)
            return static_cast<eAttrNameId>(id);
    }
    return std::nullopt;
}

} // namespace

const char* AttributeGuiName(int id) {
    return NamesOf(id).gui;
}

const char* AttributeFileName(int id) {
    return NamesOf(id).file;
}

std::optional<eAttrNameId> AttributeFromGuiName(std::string_view name) {
    return Find(&Names::gui, name);
}

std::optional<eAttrNameId> AttributeFromFileName(std::string_view name) {
    return Find(&Names::file, name);
}
