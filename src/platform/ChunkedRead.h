#pragma once

#include <functional>
#include <mutex>
#include <vector>

class Recordset;
class RowChunk;

// A long read spread over threads: this thread steps the query and copies
// its rows, a few thousand at a time, into RowChunks, while the threads of a
// QThreadPool make of each chunk what the caller needs (a report's rows,
// say). `make` must touch nothing that this thread uses meanwhile: not the
// connection, nor any window, nor what another chunk's `make` writes. A
// result that fits in one chunk is made on this thread, without others. An
// error of either side (a failed step, or one `make` throws) stops all and
// is thrown here once no chunk is being made any more.
class ChunkedRead {
public:
    static constexpr int ChunkRows = 4096;

    // What `make` made of each chunk, in the order of the rows.
    template <class Part>
    static std::vector<Part> map(Recordset& rs, const std::function<Part(const RowChunk&)>& make)
    {
        std::vector<Part> parts;
        std::mutex mutex;
        spread(rs, [&](const RowChunk& chunk, size_t index) {
            Part part = make(chunk);
            std::lock_guard lock(mutex);
            if (parts.size() <= index)
                parts.resize(index + 1);
            parts[index] = std::move(part);
        });
        return parts;
    }

private:
    // Hands each chunk with its place to `take` on one of several threads.
    static void spread(Recordset& rs, const std::function<void(const RowChunk&, size_t)>& take);
};
