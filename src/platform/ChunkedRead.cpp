#include "platform/ChunkedRead.h"

#include "platform/Recordset.h"
#include "platform/RowChunk.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace {

// Chunks read ahead of the consuming thread at the most.
constexpr size_t MaxWaiting = 4;

} // namespace

void ChunkedRead::run(Recordset& rs, const std::function<void(const RowChunk&)>& consume)
{
    auto fill = [&rs] {
        RowChunk chunk;
        rs.startChunk(chunk);
        for (int i = 0; i < ChunkRows && !rs.eof(); ++i, rs.next())
            rs.appendTo(chunk);
        return chunk;
    };

    RowChunk first = fill();
    if (rs.eof()) {
        consume(first);
        return;
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<RowChunk> waiting;
    bool finished = false; // no more chunks will come
    bool stopped = false;  // one half failed: the other gives up
    std::exception_ptr consumeError;

    std::thread consumer([&] {
        try {
            for (;;) {
                RowChunk chunk;
                {
                    std::unique_lock lock(mutex);
                    changed.wait(lock, [&] { return stopped || finished || !waiting.empty(); });
                    if (stopped || waiting.empty())
                        return;
                    chunk = std::move(waiting.front());
                    waiting.pop_front();
                }
                changed.notify_all();
                consume(chunk);
            }
        } catch (...) {
            std::lock_guard lock(mutex);
            consumeError = std::current_exception();
            stopped = true;
        }
        changed.notify_all();
    });

    std::exception_ptr readError;
    try {
        RowChunk chunk = std::move(first);
        for (;;) {
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return stopped || waiting.size() < MaxWaiting; });
                if (stopped)
                    break;
                waiting.push_back(std::move(chunk));
            }
            changed.notify_all();
            if (rs.eof())
                break;
            chunk = fill();
        }
    } catch (...) {
        readError = std::current_exception();
    }
    {
        std::lock_guard lock(mutex);
        finished = true;
        if (readError)
            stopped = true;
    }
    changed.notify_all();
    consumer.join();
    if (readError)
        std::rethrow_exception(readError);
    if (consumeError)
        std::rethrow_exception(consumeError);
}
