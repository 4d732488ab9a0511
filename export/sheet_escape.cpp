#include "export/sheet_escape.h"

#include <bitset>

#include "platform/codepage.h"

namespace {

constexpr unsigned char kEucFirst = 0xA1, kEucLast = 0xFE;
constexpr int kEucSpan = kEucLast - kEucFirst + 1;

// The two-byte codes GB2312 assigns in its EUC form. Rows and cells run from 0xA1, but not every
// one is assigned, and GBK fills some of the gaps, so the character set itself decides.
class Gb2312Codes {
public:
    Gb2312Codes() {
        for (int lead = kEucFirst; lead <= kEucLast; ++lead)
            for (int trail = kEucFirst; trail <= kEucLast; ++trail) {
                ByteSet code{static_cast<std::uint8_t>(lead), static_cast<std::uint8_t>(trail)};
                assigned_[Index(lead, trail)] = !ConvertEncoding(code, "GB2312", "UTF-16LE").empty();
            }
    }

    bool Contains(unsigned char lead, unsigned char trail) const {
        return lead >= kEucFirst && trail >= kEucFirst && assigned_[Index(lead, trail)];
    }

private:
    static std::size_t Index(int lead, int trail) {
        return static_cast<std::size_t>((lead - kEucFirst) * kEucSpan + (trail - kEucFirst));
    }
    std::bitset<kEucSpan * kEucSpan> assigned_;
};

bool IsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
bool IsTrailByte(unsigned char c) { return c >= 0x40 && c <= 0xFE && c != 0x7F; }
bool IsDigitByte(unsigned char c) { return c >= 0x30 && c <= 0x39; }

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
    for (char16_t unit : units)
        out.append("&#").append(std::to_string(static_cast<unsigned>(unit))).append(";");
}

} // namespace

void AppendSheetText(Text& out, std::string_view text) {
    static const Gb2312Codes gb2312;
    // Bytes that stay as they are are appended in runs.
    std::size_t run = 0, i = 0;
    auto replace = [&](std::size_t length, auto&& write) {
        out.append(text.substr(run, i - run));
        write();
        i += length;
        run = i;
    };
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            switch (c) {
            case '&': replace(1, [&] { out.append("&amp;"); }); break;
            case '<': replace(1, [&] { out.append("&lt;"); }); break;
            case '>': replace(1, [&] { out.append("&gt;"); }); break;
            default: ++i; break;
            }
            continue;
        }
        bool pair = IsLeadByte(c) && i + 1 < text.size() &&
                    IsTrailByte(static_cast<unsigned char>(text[i + 1]));
        if (pair && gb2312.Contains(c, static_cast<unsigned char>(text[i + 1]))) {
            i += 2;
            continue;
        }
        std::string_view character = text.substr(i, pair ? 2 : IsFourByteStart(text, i) ? 4 : 1);
        replace(character.size(), [&] { AppendReference(out, character); });
    }
    out.append(text.substr(run));
}
