// The block map against a plain map under random keys, inserts and erases.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "LibCore/ptrarray/hvblockmap.h"
#include "LibCore/ptrarray/hvptrarrayindex.h"

namespace {

using BlockMap = HVBlockMap<int, long>;
using ModelMap = std::map<int, long>;
constexpr int kBlock = BlockMap::kBlockSize;

// How a case's keys come: each is a multiple of three, so that the key after
// any key is one that is never held (a probe between two blocks).
enum class KeyOrder { ascending, descending, random, interleaved, largest_first };

struct BlockMapCase {
    const char* name;
    KeyOrder order;
    int count;
    // Random keys are drawn from [0, range) times three: a small range repeats keys.
    int range;
    // Every so many held keys are erased and added again.
    int eraseEvery;
};

std::vector<int> keys_of(const BlockMapCase& c, std::mt19937& random) {
    std::vector<int> keys;
    for (int i = 0; i < c.count; ++i) keys.push_back(3 * i);
    switch (c.order) {
    case KeyOrder::ascending:
        break;
    case KeyOrder::descending:
        std::reverse(keys.begin(), keys.end());
        break;
    case KeyOrder::random:
        for (int& key : keys) key = 3 * std::uniform_int_distribution<int>(0, c.range - 1)(random);
        break;
    case KeyOrder::interleaved:
        // The even positions first, then each odd one between two of them.
        std::stable_partition(keys.begin(), keys.end(), [](int key) { return key / 3 % 2 == 0; });
        break;
    case KeyOrder::largest_first:
        // The first block starts with its largest key, and the others go in before it.
        std::rotate(keys.begin(), keys.end() - 1, keys.end());
        break;
    }
    return keys;
}

// The same entries in the same order, and the same answers to find and
// lower_bound for every held key and its neighbours.
void expect_agree(const BlockMap& map, const ModelMap& model, const std::string& step) {
    SCOPED_TRACE(step);
    ASSERT_EQ(map.size(), model.size());
    ASSERT_EQ(map.empty(), model.empty());
    auto entry = map.begin();
    for (const auto& expected : model) {
        ASSERT_NE(entry, map.end());
        ASSERT_EQ(entry->first, expected.first);
        ASSERT_EQ(entry->second, expected.second);
        ++entry;
    }
    ASSERT_EQ(entry, map.end());
    std::vector<int> probes{-1, 0, 1};
    for (const auto& held : model) probes.insert(probes.end(), {held.first - 1, held.first, held.first + 1});
    for (int key : probes) {
        const auto found = model.find(key);
        if (found == model.end())
            ASSERT_EQ(map.find(key), map.end()) << key;
        else
            ASSERT_EQ(map.find(key)->second, found->second) << key;
        const auto bound = model.lower_bound(key);
        if (bound == model.end())
            ASSERT_EQ(map.lower_bound(key), map.end()) << key;
        else
            ASSERT_EQ(map.lower_bound(key)->first, bound->first) << key;
    }
}

class BlockMapTest : public ::testing::TestWithParam<BlockMapCase> {};

// Adds (fresh and repeated keys), erases of scattered keys and of whole
// blocks' worth, adds of the erased keys again and an erase of everything in
// random order, each checked against std::map.
TEST_P(BlockMapTest, AgreesWithAStdMap) {
    const BlockMapCase& c = GetParam();
    std::mt19937 random(20261217);
    BlockMap map;
    ModelMap model;
    long value = 0;
    const auto put = [&](int key) {
        map.insert_or_assign(key, ++value);
        model.insert_or_assign(key, value);
    };
    const auto erase = [&](int key) {
        map.erase(map.find(key));
        model.erase(key);
    };
    const std::vector<int> keys = keys_of(c, random);
    for (int key : keys) put(key);
    expect_agree(map, model, "added");
    for (int key : keys) put(key);
    expect_agree(map, model, "added again with new values");

    std::vector<int> held;
    for (const auto& entry : model) held.push_back(entry.first);
    std::vector<int> erased;
    for (std::size_t i = 0; i < held.size(); i += static_cast<std::size_t>(c.eraseEvery)) erased.push_back(held[i]);
    for (int key : erased) erase(key);
    expect_agree(map, model, "scattered keys erased");
    // A run longer than a block from the middle: whole blocks go and their
    // neighbours join.
    std::vector<int> run;
    for (const auto& entry : model) run.push_back(entry.first);
    const std::size_t from = run.size() / 3;
    run.assign(run.begin() + static_cast<std::ptrdiff_t>(from),
               run.begin() + static_cast<std::ptrdiff_t>(std::min(run.size(), from + kBlock + kBlock / 2)));
    for (int key : run) erase(key);
    expect_agree(map, model, "a run erased");

    for (int key : erased) put(key);
    for (int key : run) put(key);
    expect_agree(map, model, "erased keys added again");

    std::shuffle(held.begin(), held.end(), random);
    for (std::size_t i = 0; i < held.size(); ++i) {
        erase(held[i]);
        if (i % static_cast<std::size_t>(kBlock / 2) == 0) expect_agree(map, model, "emptied in random order");
    }
    expect_agree(map, model, "emptied");
    put(7);
    expect_agree(map, model, "used again after emptied");
    map.clear();
    model.clear();
    expect_agree(map, model, "cleared");
}

const BlockMapCase kBlockMapCases[] = {
    {"one_key", KeyOrder::ascending, 1, 0, 1},
    {"one_block_exactly", KeyOrder::ascending, kBlock, 0, 2},
    {"one_past_a_block", KeyOrder::ascending, kBlock + 1, 0, 3},
    {"ascending", KeyOrder::ascending, 10 * kBlock + 7, 0, 5},
    {"descending", KeyOrder::descending, 10 * kBlock + 7, 0, 4},
    {"interleaved", KeyOrder::interleaved, 6 * kBlock, 0, 7},
    {"largest_first", KeyOrder::largest_first, 3 * kBlock, 0, 6},
    {"random_distinct_mostly", KeyOrder::random, 3000, 1000000, 3},
    {"random_many_repeats", KeyOrder::random, 3000, 700, 2},
};

INSTANTIATE_TEST_SUITE_P(Orders, BlockMapTest, ::testing::ValuesIn(kBlockMapCases),
                         [](const ::testing::TestParamInfo<BlockMapCase>& info) { return info.param.name; });

// The keyed pointer array on keys far past its table by position, so that
// every look-up is the block map's: the same element found for each key, the
// same key named for each position, through adds, removals and re-adds.
TEST(BlockMapIndex, FindsAndNamesWhatAPlainMapDoes) {
    struct Element {
        int id;
    };
    constexpr int kFar = 1000000000;
    std::mt19937 random(17);
    HVPtrArrayIndex<int, Element> index(true);
    std::map<int, Element*> model;
    const auto add = [&](int key) {
        Element* element = new Element{key};
        if (model.count(key) > 0) index.remove(key);
        index.add(element, key);
        model[key] = element;
    };
    const auto agree = [&](const char* step) {
        SCOPED_TRACE(step);
        ASSERT_EQ(index.array().size(), static_cast<int>(model.size()));
        for (int position = 0; position < index.array().size(); ++position)
            ASSERT_EQ(index.key_at(position), index.array().at(position)->id);
        for (const auto& entry : model)
            for (int key : {entry.first - 1, entry.first, entry.first + 1}) {
                const auto found = model.find(key);
                ASSERT_EQ(index.find(key), found == model.end() ? nullptr : found->second) << key;
            }
    };
    std::vector<int> keys;
    for (int i = 0; i < 5 * kBlock; ++i)
        keys.push_back(kFar + 3 * std::uniform_int_distribution<int>(0, 2 * kBlock)(random));
    for (int key : keys) add(key);
    agree("added in any order, some twice");
    std::vector<int> held;
    for (const auto& entry : model) held.push_back(entry.first);
    for (std::size_t i = 0; i < held.size(); i += 2) {
        index.remove(held[i]);
        model.erase(held[i]);
    }
    agree("every other key removed");
    for (std::size_t i = 1; i < held.size(); i += 4) {
        delete index.take(held[i]);
        model.erase(held[i]);
    }
    agree("more taken");
    for (int key : held) add(key);
    agree("added again");
}

}  // namespace
