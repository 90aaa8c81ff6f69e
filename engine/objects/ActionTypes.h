#pragma once

/// The set of actions that an action belongs to.
enum eActionSource : int {
    ACTSRC_NONE = 1,
    ACTSRC_ALL = 2,         ///< Only for ClearActions.
    ACTSRC_ID_STRING = 3,   ///< A choice that arrives as a bare ID string.
    ACTSRC_VIEW_3D = 4,     ///< Keyed by render id.
    ACTSRC_OBJECT_TREE = 5, ///< Keyed by SimObjectID.
};

/// The kind of a command. What it means is up to the object that receives it.
enum eActionType : int {
    ACTTYPE_NONE = 1,                 ///< A menu header.
    ACTTYPE_RENDER_REQUEST = 2,       ///< For the renderer. Value 1 is an eRenderRequest.
    ACTTYPE_NEW_ELEMENT = 3,          ///< Value 1 is the preset.
    ACTTYPE_CENTRE_VIEW = 4,          ///< For the renderer. From here on value 1 is a SimObjectID.
    ACTTYPE_POSITION = 5,             ///< Value 2 is the step.
    ACTTYPE_PARAMETER_CHOICE = 6,     ///< Value 2 is the parameter, value 3 a keyword or the number of an option.
    ACTTYPE_PARAMETER_MULTIPLIER = 7, ///< Value 2 is the parameter, value 3 the multiplier.
    ACTTYPE_PARAMETER_VALUE = 8,      ///< Value 2 is the parameter, value 3 a keyword.
    ACTTYPE_EDIT = 9,                 ///< Value 3 is the edit command.
    ACTTYPE_REMOVE_ELEMENT = 10,
};

/// What a render request asks the renderer to show or hide, in the order of the renderer's switches. Clients send
/// the numbers back.
enum eRenderRequest : int {
    RENDREQ_ELEMENTS = 1,
    RENDREQ_PROFILE = 2,
    RENDREQ_PROFILE_DATA = 3,
    RENDREQ_PARTS = 4,
    RENDREQ_RAYS = 5,
    RENDREQ_TRACE_VOLUME = 6,
    RENDREQ_FDTD_VOLUME = 7,
};

/// What has to follow a command.
enum eActionRequest : int {
    ACTREQ_NONE = 1,
    ACTREQ_RESIMULATE = 2,
    ACTREQ_REDRAW_TREE = 3,
    ACTREQ_REDRAW_3D = 4,
};

constexpr int REQ_NONE = 0;
constexpr int REQ_RESIMULATE = 1;
constexpr int REQ_REDRAW_3D = 2;
constexpr int REQ_REDRAW_TREE = 4;

/// An edit command or edit option; the enumerators are in EditOptions.h.
enum eActionEditOptions : int;
