// Windows virtual-key codes under our names, for every layer (hook data, sent
// input, key sequences, key state). Key names, layouts and scan codes live
// with their users (keyseq, platform/keyboard), not here.
#pragma once

#include <cstdint>

namespace tw::vk {

// Mouse buttons, as key state knows them.
inline constexpr std::uint16_t kLButton = 0x01;
inline constexpr std::uint16_t kRButton = 0x02;
inline constexpr std::uint16_t kCancel = 0x03;  // Ctrl+Break
inline constexpr std::uint16_t kMButton = 0x04;
inline constexpr std::uint16_t kXButton1 = 0x05;
inline constexpr std::uint16_t kXButton2 = 0x06;

inline constexpr std::uint16_t kBack = 0x08;
inline constexpr std::uint16_t kTab = 0x09;
inline constexpr std::uint16_t kReturn = 0x0D;
inline constexpr std::uint16_t kShift = 0x10;
inline constexpr std::uint16_t kControl = 0x11;
inline constexpr std::uint16_t kMenu = 0x12;  // Alt
inline constexpr std::uint16_t kPause = 0x13;
inline constexpr std::uint16_t kCapital = 0x14;  // Caps Lock
inline constexpr std::uint16_t kEscape = 0x1B;
inline constexpr std::uint16_t kSpace = 0x20;
inline constexpr std::uint16_t kPrior = 0x21;  // Page Up
inline constexpr std::uint16_t kNext = 0x22;   // Page Down
inline constexpr std::uint16_t kEnd = 0x23;
inline constexpr std::uint16_t kHome = 0x24;
inline constexpr std::uint16_t kLeft = 0x25;
inline constexpr std::uint16_t kUp = 0x26;
inline constexpr std::uint16_t kRight = 0x27;
inline constexpr std::uint16_t kDown = 0x28;
inline constexpr std::uint16_t kSnapshot = 0x2C;  // Print Screen
inline constexpr std::uint16_t kInsert = 0x2D;
inline constexpr std::uint16_t kDelete = 0x2E;

// Digits and letters are their ASCII upper-case characters.
inline constexpr std::uint16_t k0 = 0x30;
inline constexpr std::uint16_t k9 = 0x39;
inline constexpr std::uint16_t kA = 0x41;
inline constexpr std::uint16_t kC = 0x43;
inline constexpr std::uint16_t kV = 0x56;
inline constexpr std::uint16_t kZ = 0x5A;

inline constexpr std::uint16_t kLWin = 0x5B;
inline constexpr std::uint16_t kRWin = 0x5C;
inline constexpr std::uint16_t kApps = 0x5D;  // context-menu key

inline constexpr std::uint16_t kNumpad0 = 0x60;
inline constexpr std::uint16_t kNumpad9 = 0x69;
inline constexpr std::uint16_t kMultiply = 0x6A;
inline constexpr std::uint16_t kAdd = 0x6B;
inline constexpr std::uint16_t kSubtract = 0x6D;
inline constexpr std::uint16_t kDecimal = 0x6E;
inline constexpr std::uint16_t kDivide = 0x6F;

// F1 to F24 are consecutive: F(n) is kF1 + n - 1.
inline constexpr std::uint16_t kF1 = 0x70;
inline constexpr std::uint16_t kF3 = 0x72;
inline constexpr std::uint16_t kF9 = 0x78;
inline constexpr std::uint16_t kF24 = 0x87;

inline constexpr std::uint16_t kNumLock = 0x90;
inline constexpr std::uint16_t kScroll = 0x91;  // Scroll Lock

// Left and right forms of the modifiers: Shift, Ctrl, Alt in pairs.
inline constexpr std::uint16_t kLShift = 0xA0;
inline constexpr std::uint16_t kRShift = 0xA1;
inline constexpr std::uint16_t kLControl = 0xA2;
inline constexpr std::uint16_t kRControl = 0xA3;
inline constexpr std::uint16_t kLMenu = 0xA4;
inline constexpr std::uint16_t kRMenu = 0xA5;

inline constexpr std::uint16_t kBrowserBack = 0xA6;
inline constexpr std::uint16_t kBrowserForward = 0xA7;
inline constexpr std::uint16_t kBrowserRefresh = 0xA8;
inline constexpr std::uint16_t kBrowserStop = 0xA9;
inline constexpr std::uint16_t kBrowserSearch = 0xAA;
inline constexpr std::uint16_t kBrowserFavorites = 0xAB;
inline constexpr std::uint16_t kBrowserHome = 0xAC;
inline constexpr std::uint16_t kVolumeMute = 0xAD;
inline constexpr std::uint16_t kVolumeDown = 0xAE;
inline constexpr std::uint16_t kVolumeUp = 0xAF;
inline constexpr std::uint16_t kMediaNextTrack = 0xB0;
inline constexpr std::uint16_t kMediaPrevTrack = 0xB1;
inline constexpr std::uint16_t kMediaStop = 0xB2;
inline constexpr std::uint16_t kMediaPlayPause = 0xB3;

// Punctuation keys, named by their US-layout characters.
inline constexpr std::uint16_t kOem1 = 0xBA;  // ; :
inline constexpr std::uint16_t kOemPlus = 0xBB;
inline constexpr std::uint16_t kOemComma = 0xBC;
inline constexpr std::uint16_t kOemMinus = 0xBD;
inline constexpr std::uint16_t kOemPeriod = 0xBE;
inline constexpr std::uint16_t kOem2 = 0xBF;    // / ?
inline constexpr std::uint16_t kOem3 = 0xC0;    // ` ~
inline constexpr std::uint16_t kOem4 = 0xDB;    // [ {
inline constexpr std::uint16_t kOem5 = 0xDC;    // \ |
inline constexpr std::uint16_t kOem6 = 0xDD;    // ] }
inline constexpr std::uint16_t kOem7 = 0xDE;    // ' "
inline constexpr std::uint16_t kOem102 = 0xE2;  // the ISO key beside left Shift

inline constexpr std::uint16_t kProcessKey = 0xE5;  // the input method took the key
inline constexpr std::uint16_t kPacket = 0xE7;      // a character sent as a key

}  // namespace tw::vk
