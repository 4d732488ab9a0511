/*
 * Treats integers as the addresses of variables and reads, swaps or shortens what stands there.
 * The exchange functions all go through SwapIntAt, so TakeValue can lend one variable's word to
 * another and GiveBack can undo it.
 */
#include "app/private/memory_words.h"

#include "platform/core/text.h"

MemoryWord ReadInt(MemoryWord variable) {
    return *reinterpret_cast<const MemoryWord*>(variable);
}

MemoryWord SwapIntAt(MemoryWord base, MemoryWord offset, MemoryWord value) {
    auto* slot = reinterpret_cast<MemoryWord*>(base + offset);
    MemoryWord previous = *slot;
    *slot = value;
    return previous;
}

MemoryWord TakeValue(MemoryWord source, MemoryWord target) {
    return SwapIntAt(target, 0, ReadInt(source));
}

// Undoes TakeValue: if A held 5 and B held 9, TakeValue(A, B) gave 9 and left 5 in B; GiveBack(A,
// B, 9) puts 5 in A and 9 in B.
void GiveBack(MemoryWord target, MemoryWord source, MemoryWord value) {
    SwapIntAt(target, 0, ReadInt(source));
    SwapIntAt(source, 0, value);
}

MemoryWord ByteSetData(MemoryWord byteSetVariable) {
    return reinterpret_cast<MemoryWord>(reinterpret_cast<ByteSet*>(byteSetVariable)->data());
}

MemoryWord ByteSetDataOrNull(MemoryWord byteSetVariable) {
    return reinterpret_cast<ByteSet*>(byteSetVariable)->empty() ? 0 : ByteSetData(byteSetVariable);
}

void CutBuffer(MemoryWord variable, int length, int mode) {
    if (length < 0)
        return;
    auto size = static_cast<std::size_t>(length);
    if (mode == 1) {
        auto& bytes = *reinterpret_cast<ByteSet*>(variable);
        // A resize beyond the current size would lengthen the buffer, so it runs only within it.
        if (bytes.size() >= size)
            bytes.resize(size);
        return;
    }
    // A Text ends at its first zero byte; the bytes after it go with it.
    auto& text = *reinterpret_cast<Text*>(variable);
    if (size <= text.size())
        text.resize(size);
}
