/*
 * Converts text between encodings with iconv, going through UTF-16 between code pages. The public
 * functions choose a descriptor and a rule for characters that do not convert, then hand the input
 * to one shared loop that feeds iconv and collects its output. The two directions between code
 * page 936 and UTF-16 skip iconv for pure ASCII and otherwise keep one descriptor per thread,
 * reset before each use; the other conversions open one per call.
 */
#include "platform/codepage.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace {

// One iconv conversion descriptor, closed when the holder goes.
class IconvHandle {
public:
    // iconv_open takes the target first, then the source.
    IconvHandle(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~IconvHandle() {
        if (valid())
            iconv_close(cd_);
    }
    // A copy would close the same descriptor twice.
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;
    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }

private:
    iconv_t cd_;
};

// defaultChar is what gets written for a character the code page lacks.
struct CodePageName {
    int codePage;
    const char* iconvName;
    const char* defaultChar;
};

// Windows code page numbers and the iconv names of the same character sets.
constexpr CodePageName kCodePages[] = {
    {936, "CP936", "?"},       {54936, "GB18030", "?"},  {65001, "UTF-8", "?"},
    {950, "CP950", "?"},       {932, "CP932", "?"},      {949, "CP949", "?"},
    {1252, "CP1252", "?"},     {1200, "UTF-16LE", "?"},  {20127, "ASCII", "?"},
    {28591, "ISO-8859-1", "?"}, {437, "CP437", "?"},
};

// Gives a pointer into the static table, so it stays valid; nullptr means the number is not
// listed.
const CodePageName* FindCodePage(int codePage) {
    if (codePage == 0)
        codePage = kSystemAnsiCodePage;
    for (const auto& entry : kCodePages)
        if (entry.codePage == codePage)
            return &entry;
    return nullptr;
}

// Runs the descriptor over the whole input. On a character the target lacks (EILSEQ on valid
// input) `onUnmappable` decides: it appends a replacement and returns how many input bytes to
// skip, or returns 0 to fail the conversion.
template <typename OnUnmappable>
std::optional<std::string> Run(iconv_t cd, const char* in, std::size_t inLeft,
                               OnUnmappable onUnmappable) {
    std::string out;
    char buffer[4096];
    // iconv's signature wants a non-const pointer, though it only moves the pointer and leaves the
    // input bytes alone.
    char* input = const_cast<char*>(in);
    while (inLeft > 0) {
        char* output = buffer;
        std::size_t outLeft = sizeof buffer;
        std::size_t r = iconv(cd, &input, &inLeft, &output, &outLeft);
        // iconv also delivers output when it stops early, so this comes before the error checks; a
        // replacement then lands after the characters that precede it.
        out.append(buffer, output - buffer);
        if (r != static_cast<std::size_t>(-1))
            continue;
        // The buffer was full and has just been emptied, so the loop resumes where iconv stopped.
        // For example, 5000 ASCII characters going to UTF-16LE make 10000 bytes, taken in passes
        // of 4096, 4096 and 1808.
        if (errno == E2BIG)
            continue;
        if (errno != EILSEQ)
            return std::nullopt; // EINVAL: the input ends inside a character
        std::size_t skip = onUnmappable(out, input, inLeft);
        // A skip beyond the remaining input would wrap the unsigned inLeft and run the loop past
        // the end.
        if (skip == 0 || skip > inLeft)
            return std::nullopt;
        input += skip;
        inLeft -= skip;
    }
    // A null input asks iconv for the bytes that return a stateful target encoding to its initial
    // state; without them such output could end in a shifted state.
    char* output = buffer;
    std::size_t outLeft = sizeof buffer;
    iconv(cd, nullptr, nullptr, &output, &outLeft);
    out.append(buffer, output - buffer);
    return out;
}

// Bytes of the UTF-16LE character at `in`: a surrogate pair counts as one character.
std::size_t Utf16CharBytes(const char* in, std::size_t left) {
    if (left < 2)
        return left;
    auto unit = static_cast<unsigned char>(in[0]) | (static_cast<unsigned char>(in[1]) << 8);
    // Bytes 3D D8 00 DE read as 0xD83D and 0xDE00, a pair, so 4 bytes are skipped and one
    // replacement stands for the character instead of two. An unpaired surrogate counts as 2
    // bytes.
    if (unit >= 0xD800 && unit <= 0xDBFF && left >= 4) {
        auto next = static_cast<unsigned char>(in[2]) | (static_cast<unsigned char>(in[3]) << 8);
        if (next >= 0xDC00 && next <= 0xDFFF)
            return 4;
    }
    return 2;
}

} // namespace

std::u16string AnsiToWide(std::string_view text) {
    // ASCII is the same in both, and most texts that cross are ASCII; they skip the converter.
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::u16string(text.begin(), text.end());
    // Opening a descriptor costs more than converting a short text: each thread keeps its own.
    thread_local IconvHandle cd("UTF-16LE", "CP936");
    if (!cd.valid())
        return {};
    // The descriptor outlives the call, and an earlier conversion that failed midway may have left
    // state in it.
    iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
    auto converted = Run(cd.get(), text.data(), text.size(), [](std::string& out, const char*, std::size_t) {
        out.append("\xFD\xFF", 2); // U+FFFD, then go on after the byte that does not convert
        return std::size_t{1};
    });
    if (!converted)
        return {};
    // The output is UTF-16LE, two bytes a unit; the units are put together by shifting, so the
    // result does not depend on the machine's byte order.
    std::u16string units(converted->size() / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(static_cast<unsigned char>((*converted)[2 * i]) |
                                         (static_cast<unsigned char>((*converted)[2 * i + 1]) << 8));
    return units;
}

namespace {

// Spells the units out as little-endian bytes to match the descriptor's UTF-16LE source. `ok`
// tells a failed conversion from one whose result is rightly empty.
std::string ConvertWide(iconv_t cd, std::u16string_view units, const char* fallback, bool& ok) {
    std::string input(units.size() * 2, '\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
        input[2 * i] = static_cast<char>(units[i] & 0xFF);
        input[2 * i + 1] = static_cast<char>(units[i] >> 8);
    }
    auto converted = Run(cd, input.data(), input.size(), [fallback](std::string& out, const char* in, std::size_t left) {
        out.append(fallback);
        return Utf16CharBytes(in, left);
    });
    ok = converted.has_value();
    return converted.value_or(std::string());
}

} // namespace

std::optional<std::string> WideToCodePage(std::u16string_view units, int codePage) {
    const CodePageName* target = FindCodePage(codePage);
    if (!target)
        return std::nullopt;
    IconvHandle cd(target->iconvName, "UTF-16LE");
    if (!cd.valid())
        return std::nullopt;
    bool ok = false;
    std::string converted = ConvertWide(cd.get(), units, target->defaultChar, ok);
    return ok ? std::optional<std::string>(std::move(converted)) : std::nullopt;
}

Text WideToAnsi(std::u16string_view units) {
    if (std::all_of(units.begin(), units.end(), [](char16_t u) { return u < 0x80; }))
        return Text(units.begin(), units.end());
    // The lookup needs no null check, because 936 is in the table.
    thread_local IconvHandle cd(FindCodePage(kSystemAnsiCodePage)->iconvName, "UTF-16LE");
    if (!cd.valid())
        return {};
    iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
    bool ok = false;
    // `ok` is not passed on: a failed conversion gives the caller an empty text.
    return ConvertWide(cd.get(), units, FindCodePage(kSystemAnsiCodePage)->defaultChar, ok);
}

ByteSet ConvertEncoding(const ByteSet& bytes, std::string_view from, std::string_view to) {
    if (bytes.empty())
        return {};
    // The std::string copies supply the terminating zero that iconv_open needs and a string_view
    // need not have; they live until the constructor returns.
    IconvHandle cd(std::string(to).c_str(), std::string(from).c_str());
    if (!cd.valid())
        return {};
    // Returning 0 makes the loop fail at the first character that does not convert, so no
    // replacement is ever mixed into the bytes.
    auto converted = Run(cd.get(), reinterpret_cast<const char*>(bytes.data()), bytes.size(),
                         [](std::string&, const char*, std::size_t) { return std::size_t{0}; });
    if (!converted)
        return {};
    return ByteSet(converted->begin(), converted->end());
}

// Goes from 936 to UTF-16 to UTF-8; a name that fails to convert comes back empty.
std::string AnsiToLocal(std::string_view text) {
    return WideToCodePage(AnsiToWide(text), 65001).value_or(std::string());
}

Text LocalToAnsi(std::string_view path) {
    IconvHandle cd("UTF-16LE", "UTF-8");
    if (!cd.valid())
        return {};
    auto converted = Run(cd.get(), path.data(), path.size(), [](std::string& out, const char*, std::size_t) {
        // The replacement becomes "?" in the second step, as code page 936 lacks U+FFFD: the bytes
        // FF 41 give "?A".
        out.append("\xFD\xFF", 2);
        return std::size_t{1};
    });
    if (!converted)
        return {};
    std::u16string units(converted->size() / 2, u'\0');
    std::memcpy(units.data(), converted->data(), units.size() * 2);
    return WideToAnsi(units);
}
