// Stands in for KestraneServer in tests, and misbehaves on request.

#include "app/predict/run/FakeServer_test.h"
#include "protocol/ClientServerMessage.h"
#include "protocol/FrameConnection.h"

#include <unistd.h>

#include <cmath>
#include <csignal>
#include <utility>

namespace {

void Send(FrameConnection& client, eMsgType type, eMsg code, SystemPtr system = {}) {
    ClientServerMessage message(type, code);
    if (system)
        message.SetMsg(system.release());
    std::string text;
    message.ToString(text);
    if (client.Send(text) != FrameConnection::Sent::Whole)
        _exit(EXIT_FAILURE);
}

void Answer(FrameConnection& client, SystemPtr system) {
    const e_Vector_ radio = system->accessPoints->location;
    for (e_SamplePoint_* point = system->samplePoints; point; point = point->next)
        point->receivedPower_dBm = -30 - std::hypot(point->location.x - radio.x, point->location.y - radio.y);

    const auto fault = FakeServerFault(std::lround(system->accessPoints->power * 1000));
    if (fault == FakeServerFault::Crash)
        raise(SIGKILL);
    if (fault == FakeServerFault::DropAPoint)
        DeleteList(std::exchange(system->samplePoints->next, nullptr));

    if (fault == FakeServerFault::ReportFailure)
        Send(client, MSGTYPE_STATEUPDATE, MSG_UPDATEFAILED);
    else if (fault == FakeServerFault::ReportError)
        Send(client, MSGTYPE_ERROR, MSG_NONE);
    else if (fault == FakeServerFault::HangUp)
        Send(client, MSGTYPE_CONTROL, MSG_DISCONNECT);
    else if (fault != FakeServerFault::Hang)
        Send(client, MSGTYPE_CONTROL, MSG_RESULTSYSTEM, std::move(system));

    while (fault == FakeServerFault::Hang || fault == FakeServerFault::IgnoreShutdown)
        pause();
}

} // namespace

int main(int argc, char** argv) {
    const OpenedSocket listener = ListenOnLoopback(argc > 1 ? std::atoi(argv[1] + 2) : 0);
    if (!listener.socket)
        return EXIT_FAILURE;
    // Any program on the machine may knock on the port and leave without a word; like the real server, wait for the
    // next caller then.
    for (bool heard = false; !heard;) {
        Descriptor caller = AcceptConnection(listener.socket);
        if (!caller)
            return EXIT_FAILURE;
        FrameConnection client(std::move(caller));
        for (std::string text; client.Receive(text, waitForever) == FrameConnection::Received::Frame;) {
            heard = true;
            ClientServerMessage message;
            message.FromString(text);
            if (message.TestMsg(MSG_SHUTDOWN))
                break;
            if (message.TestMsg(MSG_SYSTEM))
                Answer(client, message.TakeSystem());
        }
    }
}
