#pragma once

#include <functional>

class Recordset;
class RowChunk;

// A long read in two halves at once: this thread steps the query and copies
// its rows, a few thousand at a time, into RowChunks; a second thread hands
// each chunk, in order, to `consume`, which makes of the rows what the
// caller needs (a report's texts, say). `consume` must touch nothing that
// this thread uses meanwhile: not the connection, nor any window. A result
// that fits in one chunk is consumed on this thread, without a second one.
// An error of either half (a failed step, or one `consume` throws) stops
// both and is thrown here once both have stopped.
class ChunkedRead {
public:
    static constexpr int ChunkRows = 4096;
    static void run(Recordset& rs, const std::function<void(const RowChunk&)>& consume);
};
