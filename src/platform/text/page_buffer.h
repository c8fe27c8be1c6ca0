// The room a long page is written into, kept on its thread between renders.
// A text past the allocator's largest reusable block (32 MB with glibc) is
// a fresh mapping every time it is allocated: each of its pages is faulted
// in and zeroed by the kernel while the text is written, and unmapped again
// when it is freed, which costs a 100,000-row report a third of its render.
// So the table renderer writes a long page into its thread's kept buffer,
// already faulted in, and hands that buffer out as the page; whoever is done
// with a long page (the C interface when the host frees it, a host of the
// late-bound call, a benchmark) gives it back for the next one.
//
// Bounds: one buffer a thread, freed when the thread ends; a buffer is kept
// only from kWorthKeeping (below it the allocator's own heap reuses the
// memory) and while the buffers of every thread together stay within
// kProcessBound; any other text given back is freed as usual.
//
// Thread safety: a thread's buffer is its own and never shared; a text given
// back on another thread than the one that wrote it becomes that thread's.
#pragma once

#include <cstddef>
#include <string>

namespace lumetra::page_buffer {

constexpr size_t kWorthKeeping = size_t{4} << 20;
constexpr size_t kProcessBound = size_t{1} << 30;

// An empty text with the room of the thread's kept buffer, which the thread
// gives up, or a new empty text when it keeps none. `written` becomes how
// much of that room was written before (0 for a new text): that much is
// faulted in already.
std::string take(size_t& written);

// Keeps the room of `text` for the next take() on this thread when it is
// worth keeping, within the bound, and larger than the buffer the thread
// keeps already; otherwise frees it. `text` is left empty.
void give_back(std::string&& text);

// The room kept by every thread together, in bytes.
size_t kept_bytes();

}  // namespace lumetra::page_buffer
