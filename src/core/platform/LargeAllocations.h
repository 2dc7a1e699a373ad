#pragma once

#include <cstddef>

namespace lexivane {

// From this size on, a block gets pages of its own, given back to the system
// when it is freed.
inline constexpr std::size_t kLargeAllocationBytes = 256 * 1024;

// Makes every large block come from pages of its own. The C library's default
// raises that size to the largest block freed so far, so that once a long article
// has passed through the program (its text is several strings of a megabyte or
// more) the next ones come from the heap, whose freed middle the system does not
// get back: the program kept up to 10 MB after reading one such article. Called
// before the application starts; where the C library is another, it does nothing.
void returnLargeAllocationsToTheSystem();

} // namespace lexivane
