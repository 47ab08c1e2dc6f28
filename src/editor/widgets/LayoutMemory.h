#pragma once
// How the process gets memory for laying text out.  Qt lays a long line out
// in arrays of tens of bytes per character, made anew for every edit of the
// line; handed out by the system (glibc maps blocks of 128 KiB and more
// fresh each time), each layout of a megabyte line first touches and clears
// some 40 MB of new pages, which takes longer than the layout itself.  Taken
// from the heap and given back to it, the same pages serve the next layout.

// Call once at start, before anything is allocated in earnest.  Does
// nothing where the C library offers no such choice.
void KeepLayoutMemoryInTheHeap();
