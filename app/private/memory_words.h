#pragma once
// Memory-word operations on the addresses of the caller's variables: reading and exchanging what a
// variable holds, the data address of a ByteSet, and ending a buffer at a reported length. Words
// and addresses are pointer-sized on this platform.

#include <cstdint>

using MemoryWord = std::intptr_t;

// The address of a variable, as the word that travels through system calls.
template <typename T> MemoryWord AddressOf(T& variable) {
    return reinterpret_cast<MemoryWord>(&variable);
}

// The word the variable holds.
MemoryWord ReadInt(MemoryWord variable);
// Stores `value` at base + offset (bytes) and gives the word that stood there.
MemoryWord SwapIntAt(MemoryWord base, MemoryWord offset, MemoryWord value);
// The target receives the source's word; gives the target's previous word.
MemoryWord TakeValue(MemoryWord source, MemoryWord target);
// The target receives the source's word, then the source receives `value`.
void GiveBack(MemoryWord target, MemoryWord source, MemoryWord value);

// The address of the first data byte of the ByteSet variable (which must not be empty).
MemoryWord ByteSetData(MemoryWord byteSetVariable);
// The same, or 0 for the empty (null) ByteSet.
MemoryWord ByteSetDataOrNull(MemoryWord byteSetVariable);

// Mode 1: a ByteSet variable is cut to `length` bytes when it holds at least that many. Any other
// mode: a Text variable ends at byte offset `length`. A length outside the buffer changes nothing.
void CutBuffer(MemoryWord variable, int length, int mode);
