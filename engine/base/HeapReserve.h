#pragma once

/// Prepares the heap for calculations; a program calls it first thing, before it starts a thread.
///
/// A prediction fills a hundred megabytes of fresh memory in a fraction of a second, and faulting that in four
/// kilobytes at a time can take longer than the tracing, in a virtual machine above all. So a stretch of address space
/// is set aside that the kernel may back with huge pages, and that is kept from one calculation to the next. Only what
/// is used of it takes memory. Where the system does not play along, nothing changes but the speed.
void ReserveHeapForCalculations();
