#pragma once

// A hot function marked BUILT_FOR_EACH_KIND is built twice, and the processor's own kind is chosen when the program
// starts: the newer instructions name three registers where the older overwrite one of two, which spares a good part
// of the copies between registers. They do the same operations, rounded alike, and products are never fused into sums,
// so the results are the same to the bit.
// Under a sanitizer the choice would be made by instrumented code before the sanitizer has started, and clang makes it
// only for callers that see the attribute on the declaration too: both build one kind.
#if defined(__clang__) || defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define BUILT_FOR_EACH_KIND
#else
#define BUILT_FOR_EACH_KIND [[gnu::target_clones("avx2", "default")]]
#endif
