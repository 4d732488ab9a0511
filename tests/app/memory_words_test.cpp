/*
 * Checks the helpers that treat memory addresses as pointer-sized integers: reading and exchanging
 * words, finding a byte set's data, and cutting a buffer in place. Each test passes addresses of
 * its own local variables and then looks at the variables themselves.
 */
#include <gtest/gtest.h>

#include "app/private/memory_words.h"
#include "platform/core/text.h"

namespace {

TEST(MemoryWords, ReadAndExchangeWholePointerSizedWords) {
    static_assert(sizeof(MemoryWord) == sizeof(void*));
    MemoryWord words[3] = {11, 0x123456789ABC, -3};
    EXPECT_EQ(ReadInt(AddressOf(words[1])), 0x123456789ABC);
    // The offset counts bytes, so one word's size reaches words[1]. The old value is returned, and
    // its neighbours must stay as they were. It needs more than 32 bits, so a narrower access
    // would show.
    EXPECT_EQ(SwapIntAt(AddressOf(words), sizeof(MemoryWord), 42), 0x123456789ABC);
    EXPECT_EQ(words[1], 42);
    EXPECT_EQ(words[0], 11);
    EXPECT_EQ(words[2], -3);

    struct Case {
        MemoryWord a, b, v;
    } cases[] = {{1, 2, 3}, {0, -1, 0}, {0x7FFFFFFFFFFF, 5, -0x7FFFFFFFFFFF}};
    for (const auto& c : cases) {
        MemoryWord a = c.a, b = c.b;
        // With 1, 2, 3: TakeValue returns b's 2 and copies a's 1 into b; from the same start
        // GiveBack moves 2 into a and puts 3 into b.
        EXPECT_EQ(TakeValue(AddressOf(a), AddressOf(b)), c.b);
        EXPECT_EQ(a, c.a);
        EXPECT_EQ(b, c.a);
        a = c.a;
        b = c.b;
        GiveBack(AddressOf(a), AddressOf(b), c.v);
        EXPECT_EQ(a, c.b);
        EXPECT_EQ(b, c.v);
    }
}

TEST(MemoryWords, ByteSetDataAddresses) {
    ByteSet bytes{1, 2, 3};
    EXPECT_EQ(ByteSetData(AddressOf(bytes)), reinterpret_cast<MemoryWord>(bytes.data()));
    EXPECT_EQ(ByteSetDataOrNull(AddressOf(bytes)), reinterpret_cast<MemoryWord>(bytes.data()));
    ByteSet empty;
    EXPECT_EQ(ByteSetDataOrNull(AddressOf(empty)), 0);
}

TEST(MemoryWords, CutBuffer) {
    struct ByteCase {
        int length;
        std::size_t size;
    } byteCases[] = {{5, 4}, {4, 4}, {2, 2}, {0, 0}, {-1, 4}};
    // A length beyond the end or below zero leaves the buffer whole; zero empties it.
    for (const auto& c : byteCases) {
        ByteSet bytes{1, 2, 3, 4};
        CutBuffer(AddressOf(bytes), c.length, 1);
        EXPECT_EQ(bytes.size(), c.size) << c.length;
    }
    struct TextCase {
        int length;
        int mode;
        Text text;
    } textCases[] = {{3, 0, "Gra"},      {0, 0, ""},          {8, 0, "GraphBuf"},
                     {9, 0, "GraphBuf"}, {-2, 0, "GraphBuf"}, {4, 7, "Grap"}};
    for (const auto& c : textCases) {
        Text text = "GraphBuf";
        CutBuffer(AddressOf(text), c.length, c.mode);
        EXPECT_EQ(text, c.text) << c.length;
    }
}

} // namespace
