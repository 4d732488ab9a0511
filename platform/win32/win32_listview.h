#pragma once
// SendMessageA for the program's own controls: the report-view list and its column header, with
// the list-view and header messages and records the program uses to read a list back.

#include <cstdint>

// Messages, by their system numbers.
inline constexpr unsigned LVM_GETITEMCOUNT = 0x1004;
inline constexpr unsigned LVM_GETITEMA = 0x1005;
inline constexpr unsigned LVM_GETCOLUMNA = 0x1019;
inline constexpr unsigned LVM_GETHEADER = 0x101F;
inline constexpr unsigned HDM_GETITEMCOUNT = 0x1200;

inline constexpr unsigned LVCF_TEXT = 0x4;
inline constexpr unsigned LVIF_TEXT = 0x1;

// A column query: with LVCF_TEXT in `mask` the caption is copied into `pszText`.
struct LVCOLUMNA {
    unsigned mask;
    int fmt;
    int cx;
    char* pszText;
    int cchTextMax;
    int iSubItem;
    int iImage;
    int iOrder;
};

// A cell query: with LVIF_TEXT in `mask` the text of (iItem, iSubItem) is copied into `pszText`.
struct LVITEMA {
    unsigned mask;
    int iItem;
    int iSubItem;
    unsigned state;
    unsigned stateMask;
    char* pszText;
    int cchTextMax;
    int iImage;
    std::intptr_t lParam;
    int iIndent;
};

// Texts come in the system ANSI code page, cut to cchTextMax - 1 bytes and ended by a zero byte.
// A handle that names none of the program's lists or headers, or a message the control does not
// know, gives 0. wParam, lParam and the result are pointer-sized: lParam carries a record's
// address.
std::intptr_t SendMessageA(int window, unsigned message, std::intptr_t wParam,
                           std::intptr_t lParam);
