#pragma once

#include "engine/render/GuiMouseEvent.h"

/// The tool that a press, drag or release on a building or city element applies. An edit command chooses it.
enum eEditMode : int {
    EDITMODE_NONE = 1,
    EDITMODE_ADD_BARRIER = 2,    ///< Two points per wall.
    EDITMODE_LINKED_BARRIER = 3, ///< A chain of walls until a right click.
    EDITMODE_OUTLINE_BLOCK = 4,
    EDITMODE_AUTO_BARRIER = 5, ///< A wall along a line of the imported plan.
    EDITMODE_ADD_TUNNEL = 6,
    EDITMODE_ADD_WAYLINE = 7,
    EDITMODE_CHANGE_BARRIER = 8, ///< Gives the nearest wall the element's wall parameters.
    EDITMODE_MOVE_BARRIER = 9,   ///< Moves the nearest corner of a wall.
    EDITMODE_REMOVE_BARRIER = 10,
    EDITMODE_MOVE_OBJECT = 11,
    EDITMODE_REMOVE_OBJECT = 12,
    EDITMODE_EDIT_BARRIER = 13,
    EDITMODE_EDIT_BUILDING = 14,
    EDITMODE_ADD_SOURCE = 15,
    EDITMODE_ADD_TEST_POINT = 16,
    EDITMODE_MOVE_TEST_POINT = 17,
    EDITMODE_REMOVE_TEST_POINT = 18,
    EDITMODE_MOVE_SOURCE = 19,
    EDITMODE_REMOVE_SOURCE = 20,
    EDITMODE_EDIT_SOURCE = 21,
    EDITMODE_CHANGE_SOURCE = 22,
    EDITMODE_EDIT_CITY = 23,
    EDITMODE_ADD_BLOCK = 24,
    EDITMODE_MOVE_BLOCK = 25,
    EDITMODE_EDIT_BLOCK = 26,
    EDITMODE_CHANGE_BLOCK = 27,
    EDITMODE_REMOVE_BLOCK = 28,
    EDITMODE_SELECTION_TO_SCRATCH = 29,
    EDITMODE_SCRATCH_TO_SELECTION = 30,
    EDITMODE_SELECT_IN_DATA_TREE = 31,
};

/// What a selecting tool asks the view to do with its choice (Renderable::selectedResponse).
enum eSelectedResponse : int {
    SELECTED_NOTHING = 0,
    SELECTED_TO_SCRATCH = 1,
    SELECTED_FROM_SCRATCH = 2,
    SELECTED_IN_DATA_TREE = 3,
    SELECTED_FOR_EDITING = 4,
};

/// The mode that an edit command chooses, or 0 for a command that chooses none.
int EditModeOfCommand(int command);
