#pragma once

/// Lets the kernel back the main thread's heap with huge pages; the program calls it first thing.
///
/// Starting a process write-protects all of our memory, and the window then takes a fault for each page that it
/// touches again. After a prediction that is some ten thousand small pages of heat map and frame, which freezes it for
/// up to half a second in a virtual machine. Where the system has no huge pages, nothing changes but the speed.
void PreferHugePages();
