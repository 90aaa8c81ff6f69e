#pragma once

/// What fake_sim_server does with a system. The radio's power in milliwatts chooses it; with any other power, the
/// server answers -30 dBm less the distance in metres.
enum class FakeServerFault { Hang = 1001, Crash, ReportFailure, ReportError, DropAPoint, IgnoreShutdown, HangUp };
