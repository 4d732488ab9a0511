#include "export/private/sheet_escape.h"

#include <bitset>

#include "platform/core/codepage.h"

namespace {

constexpr unsigned char kEucFirst = 0xA1, kEucLast = 0xFE;

// The two-byte codes GB2312 assigns in its EUC form. Rows and cells run from 0xA1, but not every
// one is assigned, and GBK fills some of the gaps, so the character set itself decides. Indexed by
// both bytes: a text is mostly such pairs, and each is looked up.
class Gb2312Codes {
  public:
    Gb2312Codes() {
        for (int lead = kEucFirst; lead <= kEucLast; ++lead)
            for (int trail = kEucFirst; trail <= kEucLast; ++trail) {
                ByteSet code{static_cast<std::uint8_t>(lead), static_cast<std::uint8_t>(trail)};
                assigned_[Index(lead, trail)] =
                    !ConvertEncoding(code, "GB2312", "UTF-16LE").empty();
            }
    }

    bool Contains(unsigned char lead, unsigned char trail) const {
        return assigned_[Index(lead, trail)];
    }

  private:
    static std::size_t Index(unsigned lead, unsigned trail) { return lead << 8 | trail; }
    std::bitset<0x10000> assigned_;
};

bool IsLeadByte(unsigned char c) {
    return c >= 0x81 && c <= 0xFE;
}
bool IsTrailByte(unsigned char c) {
    return c >= 0x40 && c <= 0xFE && c != 0x7F;
}
bool IsDigitByte(unsigned char c) {
    return c >= 0x30 && c <= 0x39;
}

// Texts converted from the service's answer may hold GB18030's four-byte characters (those
// outside GBK): lead, digit, lead, digit.
bool IsFourByteStart(std::string_view text, std::size_t i) {
    auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    return i + 3 < text.size() && IsLeadByte(at(0)) && IsDigitByte(at(1)) && IsLeadByte(at(2)) &&
           IsDigitByte(at(3));
}

void AppendReference(Text& out, std::string_view character) {
    std::u16string converted = AnsiToWide(character);
    // A byte that is no character of the code page stands as the replacement character.
    std::u16string_view units = converted.empty() ? std::u16string_view(u"\uFFFD") : converted;
    // A reference names a code point: a surrogate pair is one character.
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t point = units[i];
        if (point >= 0xD800 && point <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF)
            point = 0x10000 + ((point - 0xD800) << 10) + (units[++i] - 0xDC00);
        out.append("&#").append(std::to_string(static_cast<std::uint32_t>(point))).append(";");
    }
}

// The end of the run from `i` of bytes that stay as they are: ASCII other than "&", "<" and ">",
// and GB2312's pairs.
std::size_t PlainRunEnd(std::string_view text, std::size_t i) {
    static const Gb2312Codes gb2312;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    while (i < size) {
        unsigned char c = bytes[i];
        if (c < 0x80) {
            if (c == '&' || c == '<' || c == '>')
                break;
            ++i;
        } else if (i + 1 < size && gb2312.Contains(c, bytes[i + 1])) {
            i += 2;
        } else {
            break;
        }
    }
    return i;
}

} // namespace

std::size_t SheetTextPlainLength(std::string_view text) {
    return PlainRunEnd(text, 0);
}

void AppendSheetText(Text& out, std::string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size;) {
        // Bytes that stay as they are are appended in runs.
        std::size_t run = i;
        i = PlainRunEnd(text, i);
        out.append(text.data() + run, i - run);
        if (i == size)
            break;
        auto c = bytes[i];
        switch (c) {
        case '&':
            out.append("&amp;");
            ++i;
            continue;
        case '<':
            out.append("&lt;");
            ++i;
            continue;
        case '>':
            out.append("&gt;");
            ++i;
            continue;
        default:
            break;
        }
        bool pair = IsLeadByte(c) && i + 1 < size && IsTrailByte(bytes[i + 1]);
        std::string_view character = text.substr(i, pair ? 2 : IsFourByteStart(text, i) ? 4 : 1);
        AppendReference(out, character);
        i += character.size();
    }
}
