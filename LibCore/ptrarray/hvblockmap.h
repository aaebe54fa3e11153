#ifndef HVBLOCKMAP_H
#define HVBLOCKMAP_H

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>

// An ordered map without a heap node per key: the entries stand sorted in
// blocks of up to kBlockSize, and a flat vector holds where each block's keys
// start. A key past the last is written at the end of the last block, as in a
// vector; one added or removed elsewhere moves the entries of one block and a
// block's few words per block, never every later entry. A small map is one
// block that grows as a vector does, so that a container of a few records
// takes little room. It offers the few members of std::map that the keyed
// pointer array uses; any change to the map ends the life of its iterators
// and entry references.
template <class K, class V>
class HVBlockMap {
public:
    static constexpr int kBlockSize = 128;

    // What an iterator points at, as std::map's pair.
    struct Entry {
        const K& first;
        const V& second;
    };

private:
    // The keys and their values side by side, so that a search reads keys only.
    struct Block {
        int count() const { return static_cast<int>(keys.size()); }
        std::vector<K> keys;
        std::vector<V> values;
    };

public:
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Entry;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Entry;

        Entry operator*() const {
            const std::size_t slot = static_cast<std::size_t>(m_slot);
            return Entry{m_block->keys[slot], m_block->values[slot]};
        }
        // The entry is made on the fly; the arrow hands out its address.
        struct Arrow {
            Entry entry;
            const Entry* operator->() const { return &entry; }
        };
        Arrow operator->() const { return Arrow{**this}; }
        const_iterator& operator++() {
            if (++m_slot == m_block->count()) {
                ++m_block;
                m_slot = 0;
            }
            return *this;
        }
        bool operator==(const const_iterator& other) const {
            return m_block == other.m_block && m_slot == other.m_slot;
        }
        bool operator!=(const const_iterator& other) const { return !(*this == other); }

    private:
        friend class HVBlockMap;
        const_iterator(const Block* block, int slot) : m_block(block), m_slot(slot) {}

        const Block* m_block;
        int m_slot;
    };

    bool empty() const { return m_blocks.empty(); }
    std::size_t size() const { return m_size; }
    const_iterator begin() const { return const_iterator(m_blocks.data(), 0); }
    const_iterator end() const { return const_iterator(m_blocks.data() + m_blocks.size(), 0); }

    // The first entry whose key is not less than the key.
    const_iterator lower_bound(const K& key) const {
        if (empty()) return end();
        const std::size_t block = block_of(key);
        const int slot = slot_of(m_blocks[block], key);
        if (slot == m_blocks[block].count()) return const_iterator(&m_blocks[block] + 1, 0);
        return const_iterator(&m_blocks[block], slot);
    }

    const_iterator find(const K& key) const {
        const const_iterator found = lower_bound(key);
        return found == end() || key < found->first ? end() : found;
    }

    void insert_or_assign(const K& key, const V& value) {
        // Records are filed in id order (a file is read so).
        if (empty() || m_blocks.back().keys.back() < key) return append(key, value);
        std::size_t block = block_of(key);
        int slot = slot_of(m_blocks[block], key);
        const std::size_t at = static_cast<std::size_t>(slot);
        if (slot < m_blocks[block].count() && !(key < m_blocks[block].keys[at])) {
            m_blocks[block].values[at] = value;
            return;
        }
        if (m_blocks[block].count() == kBlockSize) {
            split(block);
            if (slot > kHalf) {
                slot -= kHalf;
                ++block;
            }
        }
        place(block, slot, key, value);
    }

    void erase(const_iterator at) {
        const std::size_t index = static_cast<std::size_t>(at.m_block - m_blocks.data());
        Block& block = m_blocks[index];
        block.keys.erase(block.keys.begin() + at.m_slot);
        block.values.erase(block.values.begin() + at.m_slot);
        --m_size;
        if (block.count() == 0) return drop_block(index);
        if (block.count() < kBlockSize / 4) merge_around(index);
    }

    void clear() {
        m_blocks.clear();
        m_first.clear();
        m_size = 0;
    }

private:
    static constexpr int kHalf = kBlockSize / 2;
    // Neighbours join when they fill no more than this together, so that a
    // joined block takes a quarter of its size in adds before it splits again.
    static constexpr int kJoinedMost = kBlockSize * 3 / 4;

    // The block that holds the key or would: the last whose keys start at or
    // before it, else the first block. The map is not empty.
    std::size_t block_of(const K& key) const {
        const auto after = std::upper_bound(m_first.begin() + 1, m_first.end(), key);
        return static_cast<std::size_t>(after - m_first.begin() - 1);
    }
    static int slot_of(const Block& block, const K& key) {
        return static_cast<int>(std::lower_bound(block.keys.begin(), block.keys.end(), key) - block.keys.begin());
    }

    void append(const K& key, const V& value) {
        if (empty())
            add_block(0, key, 0);
        else if (m_blocks.back().count() == kBlockSize)
            // A map that has filled a block is a large one: the next takes its room at once.
            add_block(m_blocks.size(), key, kBlockSize);
        Block& last = m_blocks.back();
        last.keys.push_back(key);
        last.values.push_back(value);
        ++m_size;
    }

    // Writes an entry at a place of a block that has room.
    void place(std::size_t index, int slot, const K& key, const V& value) {
        Block& block = m_blocks[index];
        block.keys.insert(block.keys.begin() + slot, key);
        block.values.insert(block.values.begin() + slot, value);
        ++m_size;
    }

    // An empty block for the keys from the first key on, with room for so many.
    void add_block(std::size_t index, const K& first, int room) {
        const auto block = m_blocks.insert(m_blocks.begin() + static_cast<std::ptrdiff_t>(index), Block());
        block->keys.reserve(static_cast<std::size_t>(room));
        block->values.reserve(static_cast<std::size_t>(room));
        m_first.insert(m_first.begin() + static_cast<std::ptrdiff_t>(index), first);
    }

    void drop_block(std::size_t index) {
        m_blocks.erase(m_blocks.begin() + static_cast<std::ptrdiff_t>(index));
        m_first.erase(m_first.begin() + static_cast<std::ptrdiff_t>(index));
    }

    // The upper half of a full block becomes the block after it.
    void split(std::size_t index) {
        // A copy: the blocks may move while the new one goes in.
        const K first = m_blocks[index].keys[kHalf];
        add_block(index + 1, first, kBlockSize);
        Block& low = m_blocks[index];
        Block& high = m_blocks[index + 1];
        high.keys.assign(low.keys.begin() + kHalf, low.keys.end());
        high.values.assign(low.values.begin() + kHalf, low.values.end());
        low.keys.resize(kHalf);
        low.values.resize(kHalf);
    }

    void merge_around(std::size_t index) {
        const auto fits = [this](std::size_t low) {
            return m_blocks[low].count() + m_blocks[low + 1].count() <= kJoinedMost;
        };
        if (index + 1 < m_blocks.size() && fits(index))
            join_next(index);
        else if (index > 0 && fits(index - 1))
            join_next(index - 1);
    }

    void join_next(std::size_t index) {
        Block& low = m_blocks[index];
        const Block& high = m_blocks[index + 1];
        low.keys.insert(low.keys.end(), high.keys.begin(), high.keys.end());
        low.values.insert(low.values.end(), high.values.begin(), high.values.end());
        drop_block(index + 1);
    }

    std::vector<Block> m_blocks;
    // Where the keys of each block but the first start: no key of the block
    // is less, and every key of the block before is. It was the block's first
    // key when the block was made; keys erased since may leave it below the
    // first. The first block's is never read: every key before the second
    // block's start belongs to the first.
    std::vector<K> m_first;
    std::size_t m_size = 0;
};

#endif
