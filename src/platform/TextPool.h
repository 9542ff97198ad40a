#pragma once

#include <QByteArrayView>
#include <QString>

#include <cstddef>
#include <string>
#include <vector>

// Texts read from many rows in which few distinct values recur (client
// names, file numbers, payees, dates, statuses): each distinct text is made
// once and the rows share it, so a long read neither allocates a string per
// field nor keeps a million copies of the same name. A pool stops taking new
// texts once it holds MaxTexts of them, and once it has seen that most texts
// asked for are new it makes every text fresh: for a column of many
// different values, looking each up costs more than making it.
class TextPool {
public:
    static constexpr std::size_t MaxTexts = 4096;
    // Asked this often, a pool that found fewer than three in four of the
    // texts it was asked for stops looking.
    static constexpr std::size_t Trial = 8192;

    // The text of UTF-8 `bytes`, shared with every earlier equal text.
    QString text(QByteArrayView bytes);

    std::size_t size() const { return m_count; }

private:
    // Open addressing with linear probing over a power-of-two table; the
    // UTF-8 keys lie one after another in m_bytes.
    struct Slot {
        std::size_t hash = 0;
        std::size_t offset = 0;
        qsizetype length = -1; // -1: empty
        QString text;
    };
    void grow();

    std::vector<Slot> m_slots;
    std::size_t m_last = 0; // the slot found last: columns often repeat a text
    std::string m_bytes;
    std::size_t m_count = 0;
    std::size_t m_asked = 0;
    std::size_t m_found = 0;
    bool m_bypass = false;
};
