#include "protocol/UsableCores.h"

#include <sched.h>

#include <algorithm>
#include <thread>

int UsableCores() {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof cores, &cores) != 0)
        return static_cast<int>(std::max(std::thread::hardware_concurrency(), 1U));
    return std::max(CPU_COUNT(&cores), 1);
}
