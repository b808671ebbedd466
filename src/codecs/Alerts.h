#pragma once

#include "codecs/EditResult.h"
#include "core/EepromImage.h"

#include <array>
#include <string>
#include <string_view>

namespace pager {

// Option editors whose stored form is not a plain copy of the on-screen
// choice: baud rate, out-of-service and sequential-lock times, battery saving,
// and per capcode the alert tune and its play length.
//
// List positions are those of the lists' entries (0 = first). A position of -1
// means "no selection": every `...ListIndex` may return it, and every
// `select...` ignores it (and any other position outside its list), so a list
// that the program clears never writes into the image.

// --- Baud rate: address 31, bits 4-5, code = position + 1 --------------------
inline constexpr std::array<std::string_view, 3> kBaudTexts{"2400 bps", " 512 bps", "1200 bps"};
inline constexpr int kBaudAddress = 31;
inline constexpr int kBaudBit = 4;
inline constexpr int kBaudWidth = 2;
inline constexpr Byte kBaudMask = ((1 << kBaudWidth) - 1) << kBaudBit;

// Position for the stored code; -1 when the code is 0.
int baudListIndex(const EepromImage& image);
void selectBaud(EepromImage& image, int index);

// --- Out-of-service time: address 32 bit 0 (on), address 36 bits 4-5 (time) -
inline constexpr std::array<std::string_view, 5> kOutOfServiceTexts{"Disable", "60 sec", "120 sec", "5 min",
                                                                    "10 min"};
// --- Sequential-lock time: address 32 bit 1 (on), address 36 bits 0-1 (time) -
inline constexpr std::array<std::string_view, 5> kSequentialLockTexts{"Disable", "30 sec", "60 sec", "120 sec",
                                                                      "180 sec"};

// Each of the two is an on bit at address 32 and a two-bit time code at address 36.
inline constexpr int kOptionAddress = 32;
inline constexpr int kTimeAddress = 36;
struct TimedOption {
    int onBit;
    int timeBit;
    constexpr Byte onMask() const { return static_cast<Byte>(1 << onBit); }
    constexpr Byte timeMask() const { return static_cast<Byte>(3 << timeBit); }
};
inline constexpr TimedOption kOutOfService{0, 4};
inline constexpr TimedOption kSequentialLock{1, 0};

// Position 0 when the option is off, else the time code + 1.
int outOfServiceListIndex(const EepromImage& image);
int sequentialLockListIndex(const EepromImage& image);
// Position 0 clears the option's bit and keeps its time; 1-4 set the bit and
// store position - 1 as the time.
void selectOutOfService(EepromImage& image, int index);
void selectSequentialLock(EepromImage& image, int index);

// --- Battery saving without time: address 29, 14 on / 0 off ------------------
inline constexpr int kBatterySavingAddress = 29;
// On whenever address 29 is not 0.
bool batterySavingOn(const EepromImage& image);
void setBatterySaving(EepromImage& image, bool on);

// --- Tunes: capcode row r (0-3) keeps its tune code at 80 + 2r ---------------
struct TuneEntry {
    std::string_view text;
    int code;
};

inline constexpr std::array<TuneEntry, 24> kTuneTable{{
    {"Tone 1", 36},   {"Tone 2", 37},   {"Tone 3", 38},   {"Tone 4", 39},   {"Tone 5", 25},   {"Tone 6", 32},
    {"Tone 7", 33},   {"Tone 8", 35},   {"Music 1", 0},   {"Music 2", 1},   {"Music 3", 2},   {"Music 4", 3},
    {"Music 5", 4},   {"Music 6", 5},   {"Music 7", 6},   {"Music 8", 7},   {"Music 9", 8},   {"Music 10", 9},
    {"Music 11", 16}, {"Music 12", 17}, {"Music 13", 18}, {"Music 14", 19}, {"Music 15", 20}, {"Music 16", 21},
}};

inline constexpr int kCapcodeRows = 4;
constexpr int tuneAddress(int capcodeRow) { return 80 + 2 * capcodeRow; }

// Position of the first entry whose code is the stored byte; -1 (no
// selection) when the byte is no tune's code or the row is outside 0..3, so
// the list shows no tune rather than a wrong one and the byte is kept.
int tuneListIndex(const EepromImage& image, int capcodeRow);
// Stores the entry's code at the row's address.
void selectTune(EepromImage& image, int capcodeRow, int index);

// Asked (OK/Cancel) when a row's "Tone Of Fun. Bit" is ticked: on OK its tune
// becomes the first entry, "Tone 1", and stays so while the bit is on.
inline constexpr const char* kToneQuestion = "The Music Type will change to Tone 1 ! Are you sure ?";

// --- Music length: box k (4-7) at address 2k + 73, half seconds, 255 = continue
inline constexpr int kFirstMusicLengthBox = 4;
inline constexpr int kLastMusicLengthBox = 7;
inline constexpr int kMusicContinue = 255;
inline constexpr const char* kMusicLengthNotNumber = "Please insert a decimal numeric!";
inline constexpr const char* kMusicLengthOutOfRange = "Please insert a number between 000 to 127 or 255(continue)";
inline constexpr const char* kMusicContinueNote =
    "Please disable the Reminder Tone Option,otherwise the music can not continue.";

constexpr int musicLengthAddress(int box) { return 2 * box + 73; }

// "255" for continue, else the whole seconds in at least three digits ("008").
// Empty for a box outside 4..7.
std::string musicLengthText(const EepromImage& image, int box);
// The length box's text after a key release: empty text changes nothing; 255
// is stored with the note to show first; 0 to 127 seconds are stored doubled,
// taken to the nearest whole number; anything else is refused.
EditResult enterMusicLength(EepromImage& image, int box, std::string_view text);

} // namespace pager
