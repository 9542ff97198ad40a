#include "platform/ChunkedRead.h"

#include "platform/Recordset.h"
#include "platform/RowChunk.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace {

// Chunks read ahead of the consuming thread at the most.
constexpr size_t MaxWaiting = 4;

} // namespace

void ChunkedRead::spread(Recordset& rs, const std::function<void(const RowChunk&, size_t)>& take)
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
        take(first, 0);
        return;
    }

    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const unsigned workers = std::clamp(cores - 1, 1u, 3u);

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::pair<RowChunk, size_t>> waiting;
    bool finished = false;
    bool stopped = false;
    std::exception_ptr takeError;

    auto work = [&] {
        try {
            for (;;) {
                std::pair<RowChunk, size_t> item;
                {
                    std::unique_lock lock(mutex);
                    changed.wait(lock, [&] { return stopped || finished || !waiting.empty(); });
                    if (stopped || waiting.empty())
                        return;
                    item = std::move(waiting.front());
                    waiting.pop_front();
                }
                changed.notify_all();
                take(item.first, item.second);
            }
        } catch (...) {
            std::lock_guard lock(mutex);
            if (!takeError)
                takeError = std::current_exception();
            stopped = true;
        }
        changed.notify_all();
    };
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < workers; ++i)
        threads.emplace_back(work);

    std::exception_ptr readError;
    try {
        RowChunk chunk = std::move(first);
        for (size_t index = 0;; ++index) {
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return stopped || waiting.size() < MaxWaiting * workers; });
                if (stopped)
                    break;
                waiting.emplace_back(std::move(chunk), index);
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
    for (std::thread& t : threads)
        t.join();
    if (readError)
        std::rethrow_exception(readError);
    if (takeError)
        std::rethrow_exception(takeError);
}
