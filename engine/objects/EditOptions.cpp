#include "engine/objects/EditOptions.h"

#include "engine/objects/Component.h"

#include <atomic>

namespace {

constexpr std::string_view barrierIcon = ":/new/icons/icons/barrier_final.png";
constexpr std::string_view transIcon = ":/new/icons/icons/trans_final.png";
constexpr std::string_view buildingIcon = ":/new/icons/icons/building_final.png";
constexpr std::string_view cityIcon = ":/new/icons/icons/city_final.png";
constexpr std::string_view addIcon = ":/new/icons/icons/add_final.png";
constexpr std::string_view moveIcon = ":/new/icons/icons/move_final.png";
constexpr std::string_view editIcon = ":/new/icons/icons/edit_final.png";
constexpr std::string_view removeIcon = ":/new/icons/icons/remove_final.png";

struct Row {
    int key = 0;
    std::string_view caption;
    std::string_view baseIcon = {};
    std::string_view overlayIcon = {};
};

constexpr Row commands[] = {
    {EDIT_FLOOR_MATERIAL, "Floor material"},
    {EDIT_CEILING_MATERIAL, "Ceiling material"},
    {EDIT_ADD_BARRIER, "Add Barrier", barrierIcon, addIcon},
    {EDIT_LINKED_BARRIER, "Linked Barrier", barrierIcon, addIcon},
    {EDIT_TAKE_BARRIER, "Take Barrier", barrierIcon, removeIcon},
    {EDIT_ADD_SOURCE, "Add Source", transIcon, addIcon},
    {EDIT_MOVE_SOURCE, "Move Source", transIcon, moveIcon},
    {EDIT_REMOVE_SOURCE, "Remove Source", transIcon, removeIcon},
    {EDIT_ADD_TEST_POINT, "Add TestPoint"},
    {EDIT_MOVE_TEST_POINT, "Move TestPoint"},
    {EDIT_REMOVE_TEST_POINT, "remove TestPoint"},
    {EDIT_SELECTION_TO_SCRATCH, "selectionToScratch", "", "selectionToScratch"},
    {EDIT_SCRATCH_TO_SELECTION, "scratchToSelection", "", "scratchToSelection"},
    {EDIT_SELECT_IN_DATA_TREE, "selectInDataTree", "", "selectInDataTree"},
    {EDIT_NEW_BUILDING_NETWORK, "New Building Network"},
    {EDIT_NEW_URBAN_NETWORK, "New Urban Network"},
    {EDIT_NEW_SUBURBAN_NETWORK, "New Suburban Network"},
    {EDIT_NEW_RURAL_NETWORK, "New Rural Network"},
    {EDIT_NEW_TUNNEL_NETWORK, "New Tunnel Network"},
    {EDIT_ADD_BUILDING_2D, "Add Building (2D)", buildingIcon, addIcon},
    {EDIT_ADD_BUILDING_3D, "Add Building (3D)", buildingIcon, addIcon},
    {EDIT_EDIT_BUILDING, "Edit Building", buildingIcon, editIcon},
    {EDIT_BUILDING_ADD_SOURCE, "Add Source", transIcon, addIcon},
    {EDIT_BUILDING_MOVE_SOURCE, "Move Source", transIcon, moveIcon},
    {EDIT_BUILDING_EDIT_SOURCE, "Edit Source", transIcon, editIcon},
    {EDIT_BUILDING_CHANGE_SOURCE, "Change Source", transIcon, editIcon},
    {EDIT_BUILDING_REMOVE_SOURCE, "Remove Source", transIcon, removeIcon},
    {EDIT_BUILDING_ADD_TEST_POINT, "Add TestPoint", transIcon, addIcon},
    {EDIT_BUILDING_MOVE_TEST_POINT, "Move TestPoint"},
    {EDIT_BUILDING_REMOVE_TEST_POINT, "Remove TestPoint"},
    {EDIT_BUILDING_ADD_BARRIER, "Add Barrier", barrierIcon, addIcon},
    {EDIT_BUILDING_LINKED_BARRIER, "Linked Barrier", barrierIcon, addIcon},
    {EDIT_BUILDING_AUTO_BARRIER, "Auto Barrier", barrierIcon, addIcon},
    {EDIT_BUILDING_MOVE_BARRIER, "Move Barrier", barrierIcon, moveIcon},
    {EDIT_BUILDING_EDIT_BARRIER, "Edit Barrier", barrierIcon, editIcon},
    {EDIT_BUILDING_CHANGE_BARRIER, "Change barrier", barrierIcon, editIcon},
    {EDIT_BUILDING_REMOVE_BARRIER, "Remove Barrier", barrierIcon, removeIcon},
    {EDIT_BUILDING_MOVE_OBJECT, "Move Object"},
    {EDIT_BUILDING_REMOVE_OBJECT, "Remove Object"},
    {EDIT_BUILDING_ADD_WAYLINE, "Add Wayline"},
    {EDIT_BUILDING_ADD_TUNNEL, "Add Tunnel"},
    {EDIT_ADD_CITY_2D, "Add City (2D)", cityIcon, addIcon},
    {EDIT_ADD_CITY_3D, "Add City (3D)", cityIcon, addIcon},
    {EDIT_EDIT_CITY, "Edit City", cityIcon, editIcon},
    {EDIT_CITY_ADD_SOURCE, "Add Source", transIcon, addIcon},
    {EDIT_CITY_MOVE_SOURCE, "Move Source", transIcon, moveIcon},
    {EDIT_CITY_EDIT_SOURCE, "Edit Source", transIcon, editIcon},
    {EDIT_CITY_CHANGE_SOURCE, "Change Source", transIcon, editIcon},
    {EDIT_CITY_REMOVE_SOURCE, "Remove Source", transIcon, removeIcon},
    {EDIT_CITY_ADD_TEST_POINT, "Add TestPoint", transIcon, addIcon},
    {EDIT_CITY_MOVE_TEST_POINT, "Move TestPoint"},
    {EDIT_CITY_REMOVE_TEST_POINT, "Remove TestPoint"},
    {EDIT_CITY_ADD_WAYLINE, "Add Wayline"},
    {EDIT_CITY_ADD_TUNNEL, "Add Tunnel"},
    {EDIT_CITY_ADD_BLOCK, "Add Block", buildingIcon, addIcon},
    {EDIT_CITY_OUTLINE_BLOCK, "Outline Block"},
    {EDIT_CITY_MOVE_BLOCK, "move Block", buildingIcon, moveIcon},
    {EDIT_CITY_EDIT_BLOCK, "Edit Block", buildingIcon, editIcon},
    {EDIT_CITY_CHANGE_BLOCK, "Change Block", buildingIcon, editIcon},
    {EDIT_CITY_REMOVE_BLOCK, "Remove Block", buildingIcon, removeIcon},
    {EDIT_CITY_MOVE_OBJECT, "Move Object"},
    {EDIT_CITY_REMOVE_OBJECT, "Remove Object"},
};

constexpr Row options[] = {
    {OPTION_WALL_SINGLE_BRICK, "single brick"},
    {OPTION_WALL_DOUBLE_BRICK, "double brick"},
    {OPTION_WALL_CINDER_BLOCK, "cinder block"},
    {OPTION_WALL_PLASTERBOARD, "plasterboard"},
    {OPTION_WALL_GLASS, "glass"},
    {OPTION_WALL_TIMBER_DOOR_HOLLOW, "timber door hollow"},
    {OPTION_WALL_TIMBER_DOOR_SOLID, "timber door solid"},
    {OPTION_WALL_METAL_PLATE, "metal plate"},
    {OPTION_BLOCK_20M_1_1_1, "block 20m 1:1:1"},
    {OPTION_BLOCK_20M_1_1_2, "block 20m 1:1:2"},
    {OPTION_BLOCK_20M_1_1_5, "block 20m 1:1:5"},
    {OPTION_BLOCK_20M_1_2_2, "block 20m 1:2:2"},
    {OPTION_BLOCK_20M_1_2_5, "block 20m 1:2:5"},
    {OPTION_BLOCK_50M_1_1_1, "block 50m 1:1:1"},
    {OPTION_BLOCK_50M_1_1_2, "block 50m 1:1:2"},
    {OPTION_BLOCK_100M_1_1_1, "block 100m 1:1:1"},
    {OPTION_BLOCK_100M_1_1_2, "block 100m 1:1:2"},
    {OPTION_FLOOR_CONCRETE_ITU, "Concrete (ITU)"},
    {OPTION_FLOOR_BOARD, "board"},
    {OPTION_FLOOR_VINYL, "vinyl"},
    {OPTION_FLOOR_CARPET, "carpet"},
    {OPTION_CEILING_CONCRETE_ITU, "Concrete (ITU)"},
    {OPTION_CEILING_BOARD, "board"},
    {OPTION_CEILING_VINYL, "vinyl"},
    {OPTION_SOURCE_2_4GHZ_20MW_CH1, "2.4GHz 20mW ch1"},
    {OPTION_SOURCE_2_4GHZ_100MW_CH1, "2.4GHz 100mW ch1"},
    {OPTION_SOURCE_2_4GHZ_20MW_CH6, "2.4GHz 20mW ch6"},
    {OPTION_SOURCE_2_4GHZ_100MW_CH6, "2.4GHz 100mW ch6"},
    {OPTION_SOURCE_5GHZ_20MW_CH36, "5GHz 20mW ch36"},
    {OPTION_SOURCE_5GHZ_100MW_CH36, "5GHz 100mW ch36"},
    {OPTION_SOURCE_5GHZ_20MW_CH52, "5GHz 20mW ch52"},
    {OPTION_SOURCE_5GHZ_100MW_CH52, "5GHz 100mW ch52"},
};

std::atomic<bool> tablesCleared = false;

Row Find(std::span<const Row> table, int key) {
    const auto row = std::ranges::find(table, key, &Row::key);
    return row == table.end() || tablesCleared ? Row{} : *row;
}

} // namespace

std::string_view Component::componentEditStrings(int command) {
    return Find(commands, command).caption;
}

std::string_view Component::componentEditIconBase(int command) {
    return Find(commands, command).baseIcon;
}

std::string_view Component::componentEditIconTop(int command) {
    return Find(commands, command).overlayIcon;
}

std::string_view Component::componentEditOptionStrings(int option) {
    return Find(options, option).caption;
}

bool Component::ClearStaticSpace() {
    tablesCleared = true;
    return true;
}
