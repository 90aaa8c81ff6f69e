#pragma once

/// The processors that this process may run on: those of its affinity mask, which a container or `taskset` may hold
/// to fewer than the machine has; at least 1. Both programs size their threads by it.
int UsableCores();
