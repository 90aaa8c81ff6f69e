#pragma once

#include <cstddef>

/// Prepares the heap for calculations; a program calls it first thing, before it starts a thread.
///
/// A prediction fills a hundred megabytes of fresh memory in a fraction of a second, and faulting that in four
/// kilobytes at a time can take longer than the tracing, in a virtual machine above all. So a stretch of address space
/// is set aside that the kernel may back with huge pages, and that is kept from one calculation to the next. Only what
/// is used of it takes memory. Where the system does not play along, nothing changes but the speed.
void ReserveHeapForCalculations();

/// Has the first `bytes` of that stretch given memory now, on `threads` threads, without changing what the heap has
/// already handed out of it. Does nothing where nothing was reserved.
void PrepareHeap(std::size_t bytes, int threads);

/// Has up to `bytes` of that stretch given memory in the background, on `threads` threads, while the program waits
/// for work: the kernel clears a fresh page at its first touch, which costs a prediction a good part of its time. The
/// memory stays with the heap for the calculations to come. Returns at once; does nothing where nothing was reserved,
/// or once the preparation has ended. Asked again for more, it goes on up to that, where the kernel fills the memory
/// in: a program may make ready a little while it waits, and the rest once it knows what its work will take. Asked
/// again, it takes the program to be at work beside it, and from then on has the kernel fill memory in only on
/// processors that would otherwise stand idle.
void PrepareHeapInBackground(std::size_t bytes, int threads);

/// Stops the preparation. Where the heap's blocks were touched, waits the moment it takes to give what is ready back
/// to the heap; where the kernel fills the memory in, the heap has it already, and this returns at once. A
/// calculation that ends it (see HeapPreparationMeetsCalculation) finds that memory free, and never waits for more to
/// be touched than there was time for.
void EndHeapPreparation();

/// Called as a calculation on `threads` threads begins. Ends the preparation, as EndHeapPreparation does, except where
/// the kernel fills the memory in and the calculation leaves processors idle: there the preparation goes on beside
/// it, up to what was asked, on those processors alone, ahead of what the heap hands out.
void HeapPreparationMeetsCalculation(int threads);
