#include "platform/core/codepage.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iconv.h>
#include <map>
#include <memory>
#include <type_traits>

namespace {

// One iconv conversion descriptor, closed when the holder goes.
class IconvHandle {
  public:
    IconvHandle(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~IconvHandle() {
        if (valid())
            iconv_close(cd_);
    }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;
    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }

  private:
    iconv_t cd_;
};

// Opening a descriptor costs more than most conversions: each thread keeps the ones it used.
iconv_t Descriptor(const char* to, const char* from) {
    thread_local std::map<std::pair<std::string, std::string>, std::unique_ptr<IconvHandle>> cache;
    auto& handle = cache[{to, from}];
    if (!handle)
        handle = std::make_unique<IconvHandle>(to, from);
    return handle->valid() ? handle->get() : nullptr;
}

struct CodePageName {
    int codePage;
    const char* iconvName;
    const char* defaultChar;
};

// Windows code page numbers and the iconv names of the same character sets.
constexpr CodePageName kCodePages[] = {
    {936, "CP936", "?"},        {54936, "GB18030", "?"}, {65001, "UTF-8", "?"},
    {950, "CP950", "?"},        {932, "CP932", "?"},     {949, "CP949", "?"},
    {1252, "CP1252", "?"},      {1200, "UTF-16LE", "?"}, {20127, "ASCII", "?"},
    {28591, "ISO-8859-1", "?"}, {437, "CP437", "?"},
};

const CodePageName* FindCodePage(int codePage) {
    if (codePage == 0)
        codePage = kSystemAnsiCodePage;
    for (const auto& entry : kCodePages)
        if (entry.codePage == codePage)
            return &entry;
    return nullptr;
}

// Runs the descriptor over the whole input. On a sequence that does not convert (no character of
// the source, one the target lacks, or a character cut off at the end) `onUnmappable` decides: it
// appends a replacement and returns how many input bytes to skip, or returns 0 to fail the
// conversion.
template <typename OnUnmappable>
std::optional<std::string> Run(iconv_t cd, const char* in, std::size_t inLeft,
                               OnUnmappable onUnmappable) {
    iconv(cd, nullptr, nullptr, nullptr,
          nullptr); // a cached descriptor starts from its initial state
    std::string out;
    char buffer[4096];
    char* input = const_cast<char*>(in);
    while (inLeft > 0) {
        char* output = buffer;
        std::size_t outLeft = sizeof buffer;
        std::size_t r = iconv(cd, &input, &inLeft, &output, &outLeft);
        out.append(buffer, output - buffer);
        if (r != static_cast<std::size_t>(-1))
            continue;
        if (errno == E2BIG)
            continue;
        if (errno != EILSEQ && errno != EINVAL) // EINVAL: the input ends inside a character
            return std::nullopt;
        std::size_t skip = onUnmappable(out, input, inLeft);
        if (skip == 0 || skip > inLeft)
            return std::nullopt;
        input += skip;
        inLeft -= skip;
    }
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
    if (unit >= 0xD800 && unit <= 0xDBFF && left >= 4) {
        auto next = static_cast<unsigned char>(in[2]) | (static_cast<unsigned char>(in[3]) << 8);
        if (next >= 0xDC00 && next <= 0xDFFF)
            return 4;
    }
    return 2;
}

template <typename Units> bool IsAscii(const Units& units) {
    return std::all_of(units.begin(), units.end(), [](auto c) {
        return static_cast<std::uint32_t>(static_cast<std::make_unsigned_t<decltype(c)>>(c)) < 0x80;
    });
}

// UTF-16LE bytes as units; this platform is little-endian.
std::u16string FromUtf16Bytes(const std::string& bytes) {
    std::u16string units(bytes.size() / 2, u'\0');
    std::memcpy(units.data(), bytes.data(), units.size() * 2);
    return units;
}

} // namespace

std::optional<std::string> WideToCodePage(std::u16string_view units, int codePage) {
    const CodePageName* target = FindCodePage(codePage);
    if (!target)
        return std::nullopt;
    iconv_t cd = Descriptor(target->iconvName, "UTF-16LE");
    if (!cd)
        return std::nullopt;
    std::string input(units.size() * 2, '\0');
    std::memcpy(input.data(), units.data(), input.size());
    const char* fallback = target->defaultChar;
    return Run(cd, input.data(), input.size(),
               [fallback](std::string& out, const char* in, std::size_t left) {
                   out.append(fallback);
                   return Utf16CharBytes(in, left);
               });
}

namespace {

// GB18030's forms of every unit of the basic plane, and the reverse for its two-byte forms, made
// once: texts cross by the million (answers, list cells) and a converter call per text or
// character costs far more than a look-up. Four-byte forms outside the plane go to iconv.
class Gb18030Tables {
  public:
    struct Form {
        std::uint8_t length = 0; // 0: a surrogate, which has no form of its own
        char bytes[4] = {};
    };

    static const Gb18030Tables& Get() {
        static const Gb18030Tables tables;
        return tables;
    }

    const Form& Encode(char16_t unit) const { return forms_[unit]; }
    // 0 when the pair is no character.
    char16_t DecodePair(unsigned char lead, unsigned char trail) const {
        return pairs_[(lead - 0x81) * 256 + trail];
    }

  private:
    Gb18030Tables() : forms_(0x10000), pairs_(126 * 256) {
        iconv_t cd = Descriptor("GB18030", "UTF-16LE");
        for (std::uint32_t unit = 1; unit < 0x10000 && cd; ++unit) {
            if (unit >= 0xD800 && unit <= 0xDFFF)
                continue;
            char16_t u = static_cast<char16_t>(unit);
            auto bytes = Run(cd, reinterpret_cast<const char*>(&u), 2,
                             [](std::string&, const char*, std::size_t) { return std::size_t{0}; });
            if (!bytes || bytes->empty() || bytes->size() > 4)
                continue;
            Form& form = forms_[unit];
            form.length = static_cast<std::uint8_t>(bytes->size());
            std::memcpy(form.bytes, bytes->data(), bytes->size());
            if (bytes->size() == 2)
                pairs_[(static_cast<unsigned char>((*bytes)[0]) - 0x81) * 256 +
                       static_cast<unsigned char>((*bytes)[1])] = u;
        }
    }

    std::vector<Form> forms_;
    std::vector<char16_t> pairs_;
};

bool InRange(unsigned char c, unsigned char low, unsigned char high) {
    return c >= low && c <= high;
}

} // namespace

std::u16string AnsiToWide(std::string_view text) {
    // ASCII reads the same in both, and most texts that cross are ASCII.
    if (IsAscii(text))
        return std::u16string(text.begin(), text.end());
    const Gb18030Tables& tables = Gb18030Tables::Get();
    std::u16string units;
    units.reserve(text.size());
    auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = at(i);
        if (c < 0x80) {
            units.push_back(c);
            ++i;
            continue;
        }
        if (InRange(c, 0x81, 0xFE) && i + 1 < text.size()) {
            unsigned char t = at(i + 1);
            if (char16_t unit = tables.DecodePair(c, t); unit != 0 && t >= 0x40) {
                units.push_back(unit);
                i += 2;
                continue;
            }
            if (InRange(t, 0x30, 0x39) && i + 3 < text.size() && InRange(at(i + 2), 0x81, 0xFE) &&
                InRange(at(i + 3), 0x30, 0x39)) {
                iconv_t cd = Descriptor("UTF-16LE", "GB18030");
                auto four =
                    cd ? Run(cd, text.data() + i, 4,
                             [](std::string&, const char*, std::size_t) { return std::size_t{0}; })
                       : std::nullopt;
                if (four && !four->empty()) {
                    units += FromUtf16Bytes(*four);
                    i += 4;
                    continue;
                }
            }
        }
        // 0x80 is the euro sign in code page 936, though GB18030 leaves it out; anything else
        // that is no character becomes U+FFFD, and the text goes on after that byte.
        units.push_back(c == 0x80 ? u'\u20AC' : u'\uFFFD');
        ++i;
    }
    return units;
}

namespace {

// Hands the text of each character to `sink` (bytes, count), which answers whether to go on.
template <typename Sink> void EncodeUnits(std::u16string_view units, Sink sink) {
    const Gb18030Tables& tables = Gb18030Tables::Get();
    for (std::size_t i = 0; i < units.size(); ++i) {
        char16_t unit = units[i];
        if (unit < 0x80) {
            char c = static_cast<char>(unit);
            if (!sink(&c, 1))
                return;
            continue;
        }
        if (unit == u'\u20AC') { // code page 936's single byte rather than GB18030's A2E3
            if (!sink("\x80", 1))
                return;
            continue;
        }
        const auto& form = tables.Encode(unit);
        if (form.length > 0) {
            if (!sink(form.bytes, form.length))
                return;
            continue;
        }
        bool pair = unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() &&
                    units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF;
        std::string four = pair ? WideToCodePage(units.substr(i, 2), 54936).value_or("?") : "?";
        i += pair ? 1 : 0;
        if (!sink(four.data(), four.size()))
            return;
    }
}

} // namespace

Text WideToAnsi(std::u16string_view units) {
    if (IsAscii(units))
        return Text(units.begin(), units.end());
    Text text;
    text.reserve(units.size() * 2);
    EncodeUnits(units, [&](const char* bytes, std::size_t n) {
        text.append(bytes, n);
        return true;
    });
    return text;
}

std::size_t WideToAnsiBytes(std::u16string_view units, char* out, std::size_t room) {
    const Gb18030Tables& tables = Gb18030Tables::Get();
    std::size_t written = 0, i = 0;
    // The common case, one- and two-byte characters that fit whole, without the general path.
    for (; i < units.size() && written + 2 <= room; ++i) {
        char16_t unit = units[i];
        if (unit < 0x80) {
            out[written++] = static_cast<char>(unit);
            continue;
        }
        const auto& form = tables.Encode(unit);
        if (form.length != 2 || unit == u'\u20AC')
            break;
        std::memcpy(out + written, form.bytes, 2);
        written += 2;
    }
    EncodeUnits(units.substr(i), [&](const char* bytes, std::size_t n) {
        std::size_t fits = std::min(n, room - written);
        std::memcpy(out + written, bytes, fits);
        written += fits;
        return written < room;
    });
    return written;
}

ByteSet ConvertEncoding(const ByteSet& bytes, std::string_view from, std::string_view to) {
    if (bytes.empty())
        return {};
    iconv_t cd = Descriptor(std::string(to).c_str(), std::string(from).c_str());
    if (!cd)
        return {};
    auto converted = Run(cd, reinterpret_cast<const char*>(bytes.data()), bytes.size(),
                         [](std::string&, const char*, std::size_t) { return std::size_t{0}; });
    if (!converted)
        return {};
    return ByteSet(converted->begin(), converted->end());
}

std::string AnsiToLocal(std::string_view text) {
    return WideToCodePage(AnsiToWide(text), 65001).value_or(std::string());
}

Text LocalToAnsi(std::string_view path) {
    iconv_t cd = Descriptor("UTF-16LE", "UTF-8");
    if (!cd)
        return {};
    auto converted =
        Run(cd, path.data(), path.size(), [](std::string& out, const char*, std::size_t) {
            out.append("\xFD\xFF", 2);
            return std::size_t{1};
        });
    return converted ? WideToAnsi(FromUtf16Bytes(*converted)) : Text();
}
