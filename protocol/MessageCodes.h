#pragma once

// The vocabulary of the protocol; docs/protocol.md says what travels under which type. Other values may arrive from a
// peer and are ignored.

enum eMsgType : int {
    MSGTYPE_NONE = 0,
    MSGTYPE_CONTROL = 1,
    MSGTYPE_STATEUPDATE = 2,
    MSGTYPE_SET = 3,
    MSGTYPE_SETREPLY = 4,
    MSGTYPE_GET = 5,
    MSGTYPE_GETREPLY = 6,
    MSGTYPE_STATUSQUERY = 7,
    MSGTYPE_STATUSREPLY = 8,
    MSGTYPE_ERROR = 9,
};

enum eMsg : int {
    MSG_NONE = 0,

    MSG_DISCONNECT = 2,
    MSG_SYSTEM = 3,
    MSG_STOPPROCESSING = 4,
    MSG_RESULTSYSTEM = 5,
    MSG_SHUTDOWN = 8,

    MSG_UPDATEIDLE = 10,
    MSG_UPDATEPROCESSING = 11,
    MSG_UPDATESUCCESS = 12,
    MSG_UPDATEFAILED = 13,

    MSG_VERSION = 14,
    MSG_MATERIALNAMES = 16,
    MSG_MATERIALDESC = 17,
    MSG_APNAMES = 18,
    MSG_APDESC = 19,
    MSG_APDETAILS = 20,
    MSG_ANTNAMES = 21,
    MSG_ANTDESC = 22,
    MSG_ANTDETAILS = 23,
    MSG_DATALOCATION = 25,
    MSG_THREADED = 26,
    MSG_ERRORLOG = 27,
    MSG_LASTERROR = 28,

    MSG_SVR_NOTINIT = 29,
    MSG_SVR_READY = 30,
    MSG_SVR_CALCULATING = 31,
    MSG_SVR_CALCSUCCESS = 32,
    MSG_SVR_CALCFAILED = 33,
    MSG_SVR_CALCERRORS = 34,
    MSG_SVR_STATEUNKNOWN = 35,
};
