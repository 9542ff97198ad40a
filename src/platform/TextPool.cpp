/*
 * Interns UTF-8 texts in a hash table, so equal bytes give QStrings that share their data. A
 * lookup tries the last slot used, then probes from the hash; a miss makes the text and, while
 * there is room, stores it. Slots keep offsets into m_bytes, not pointers, because appending may
 * move that buffer.
 */
#include "platform/TextPool.h"

#include <cstring>
#include <functional>
#include <string_view>

QString TextPool::text(QByteArrayView bytes)
{
    if (bytes.isEmpty() || m_bypass)
        return QString::fromUtf8(bytes); // null stays null, empty stays empty
    // Judged once, at the 8192nd text asked for: fewer than 6144 found before it turns the pool
    // off for good.
    if (++m_asked == Trial && m_found * 4 < Trial * 3)
        m_bypass = true;
    if (m_slots.empty())
        m_slots.resize(256);
    {
        const Slot& last = m_slots[m_last];
        if (last.length == bytes.size()
            && std::memcmp(m_bytes.data() + last.offset, bytes.data(), std::size_t(bytes.size())) == 0) {
            ++m_found;
            return last.text;
        }
    }
    const std::size_t hash = std::hash<std::string_view>{}(std::string_view(bytes.data(), std::size_t(bytes.size())));
    // The table size is a power of two, so the mask does the work of a remainder.
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        Slot& slot = m_slots[i];
        if (slot.length < 0)
            break;
        if (slot.hash == hash && slot.length == bytes.size()
            && std::memcmp(m_bytes.data() + slot.offset, bytes.data(), std::size_t(bytes.size())) == 0) {
            m_last = i;
            ++m_found;
            return slot.text;
        }
    }
    QString made = QString::fromUtf8(bytes);
    if (m_count >= MaxTexts)
        return made;
    // At least half the slots stay empty, which keeps probes short and ensures that they end. The
    // 129th text doubles 256 slots to 512.
    if ((m_count + 1) * 2 > m_slots.size())
        grow();
    // The table may have just grown, so the free slot is searched for afresh with the new mask.
    const std::size_t newMask = m_slots.size() - 1;
    std::size_t i = hash & newMask;
    while (m_slots[i].length >= 0)
        i = (i + 1) & newMask;
    Slot& slot = m_slots[i];
    m_last = i;
    slot.hash = hash;
    slot.offset = m_bytes.size();
    slot.length = bytes.size();
    slot.text = made;
    m_bytes.append(bytes.data(), std::size_t(bytes.size()));
    ++m_count;
    return made;
}

void TextPool::grow()
{
    std::vector<Slot> old(m_slots.size() * 2);
    old.swap(m_slots);
    const std::size_t mask = m_slots.size() - 1;
    // Every text's place depends on the mask, so each is placed again from its stored hash without
    // reading its bytes.
    for (Slot& slot : old) {
        if (slot.length < 0)
            continue;
        std::size_t i = slot.hash & mask;
        while (m_slots[i].length >= 0)
            i = (i + 1) & mask;
        m_slots[i] = std::move(slot);
    }
}
