#include "platform/ChunkedRead.h"

#include "platform/Recordset.h"
#include "platform/RowChunk.h"

#include <QRunnable>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>

namespace {

// Chunks handed out ahead of the threads that make them, per thread, at the
// most: the reading thread waits rather than copy the whole result at once.
constexpr int MaxWaiting = 4;

// The threads that make the chunks. Reads have a pool of their own: a read
// started from a task of Qt's global pool then never waits for threads that
// its own caller keeps busy. This thread reads, so the pool leaves it a core.
class MakerPool : public QThreadPool {
public:
    MakerPool()
    {
        setObjectName(QStringLiteral("ChunkedRead"));
        setMaxThreadCount(std::clamp(QThread::idealThreadCount() - 1, 1, 3));
    }
};

QThreadPool& makers()
{
    static MakerPool pool;
    return pool;
}

// What the reading thread and the makers of one read share.
struct ReadState {
    std::mutex mutex;
    std::condition_variable changed;
    int handedOut = 0;   // chunks given to the pool and not yet made
    bool stopped = false;
    std::exception_ptr takeError;
};

// One chunk made on a thread of the pool.
class ChunkTask : public QRunnable {
public:
    ChunkTask(ReadState& state, const std::function<void(const RowChunk&, size_t)>& take, RowChunk chunk,
              size_t index)
        : m_state(state), m_take(take), m_chunk(std::move(chunk)), m_index(index)
    {
    }

    void run() override
    {
        bool skip;
        {
            std::lock_guard lock(m_state.mutex);
            skip = m_state.stopped;
        }
        if (!skip) {
            try {
                m_take(m_chunk, m_index);
            } catch (...) {
                std::lock_guard lock(m_state.mutex);
                if (!m_state.takeError)
                    m_state.takeError = std::current_exception();
                m_state.stopped = true;
            }
        }
        // The chunk's memory goes before the reader hears that it may read on.
        m_chunk = RowChunk();
        // Told under the lock: once the reader has seen the last chunk
        // made, it may end the read and the state with it.
        std::lock_guard lock(m_state.mutex);
        --m_state.handedOut;
        m_state.changed.notify_all();
    }

private:
    ReadState& m_state;
    const std::function<void(const RowChunk&, size_t)>& m_take;
    RowChunk m_chunk;
    size_t m_index;
};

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

    QThreadPool& pool = makers();
    // As many chunks as the pool makes at once, and MaxWaiting each behind them.
    const int limit = (MaxWaiting + 1) * pool.maxThreadCount();
    ReadState state;
    std::exception_ptr readError;
    try {
        RowChunk chunk = std::move(first);
        for (size_t index = 0;; ++index) {
            {
                std::unique_lock lock(state.mutex);
                state.changed.wait(lock, [&] { return state.stopped || state.handedOut < limit; });
                if (state.stopped)
                    break;
                ++state.handedOut;
            }
            auto* task = new ChunkTask(state, take, std::move(chunk), index);
            task->setAutoDelete(true);
            pool.start(task);
            if (rs.eof())
                break;
            chunk = fill();
        }
    } catch (...) {
        readError = std::current_exception();
    }
    {
        // Every chunk handed out is made (or skipped, once one failed)
        // before the state they share goes.
        std::unique_lock lock(state.mutex);
        if (readError)
            state.stopped = true;
        state.changed.wait(lock, [&] { return state.handedOut == 0; });
    }
    if (readError)
        std::rethrow_exception(readError);
    if (state.takeError)
        std::rethrow_exception(state.takeError);
}
