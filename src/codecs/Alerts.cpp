#include "codecs/Alerts.h"

#include "codecs/NumberText.h"
#include "core/Rounding.h"

#include <cstdio>

namespace pager {

namespace {

int timedListIndex(const EepromImage& image, TimedOption option)
{
    if (image.GetField(kOptionAddress, option.onBit, 1) == 0)
        return 0;
    return image.GetField(kTimeAddress, option.timeBit, 2) + 1;
}

void selectTimed(EepromImage& image, TimedOption option, int index)
{
    if (index < 0 || index > 4)
        return;
    if (index == 0) {
        image.SetField(kOptionAddress, option.onBit, 0, 1);
        return;
    }
    image.SetField(kOptionAddress, option.onBit, 1, 1);
    image.SetField(kTimeAddress, option.timeBit, index - 1, 2);
}

bool validRow(int row) { return row >= 0 && row < kCapcodeRows; }
bool validBox(int box) { return box >= kFirstMusicLengthBox && box <= kLastMusicLengthBox; }

} // namespace

int baudListIndex(const EepromImage& image)
{
    return image.GetField(kBaudAddress, kBaudBit, kBaudWidth) - 1; // code 0 gives -1
}

void selectBaud(EepromImage& image, int index)
{
    if (index < 0 || index >= static_cast<int>(kBaudTexts.size()))
        return;
    image.SetField(kBaudAddress, kBaudBit, index + 1, kBaudWidth);
}

int outOfServiceListIndex(const EepromImage& image) { return timedListIndex(image, kOutOfService); }
int sequentialLockListIndex(const EepromImage& image) { return timedListIndex(image, kSequentialLock); }
void selectOutOfService(EepromImage& image, int index) { selectTimed(image, kOutOfService, index); }
void selectSequentialLock(EepromImage& image, int index) { selectTimed(image, kSequentialLock, index); }

bool batterySavingOn(const EepromImage& image) { return image.cell(kBatterySavingAddress) != 0; }

void setBatterySaving(EepromImage& image, bool on) { image.setCell(kBatterySavingAddress, on ? 14 : 0); }

int tuneListIndex(const EepromImage& image, int capcodeRow)
{
    if (!validRow(capcodeRow))
        return -1;
    const int code = image.cell(tuneAddress(capcodeRow));
    for (std::size_t i = 0; i < kTuneTable.size(); ++i) {
        if (kTuneTable[i].code == code)
            return static_cast<int>(i);
    }
    return -1;
}

void selectTune(EepromImage& image, int capcodeRow, int index)
{
    if (!validRow(capcodeRow) || index < 0 || index >= static_cast<int>(kTuneTable.size()))
        return;
    image.setCell(tuneAddress(capcodeRow), kTuneTable[static_cast<std::size_t>(index)].code);
}

std::string musicLengthText(const EepromImage& image, int box)
{
    if (!validBox(box))
        return {};
    const int stored = image.cell(musicLengthAddress(box));
    if (stored == kMusicContinue)
        return "255";
    char text[8];
    std::snprintf(text, sizeof text, "%03d", stored / 2);
    return text;
}

EditResult enterMusicLength(EepromImage& image, int box, std::string_view text)
{
    if (text.empty() || !validBox(box))
        return EditResult::unchanged();
    const auto number = readNumber(text);
    if (!number)
        return EditResult::refused(kMusicLengthNotNumber);
    if (*number == kMusicContinue) {
        image.setCell(musicLengthAddress(box), kMusicContinue);
        return EditResult::stored(kMusicContinueNote);
    }
    if (*number < 0 || *number > 127)
        return EditResult::refused(kMusicLengthOutOfRange);
    image.setCell(musicLengthAddress(box), static_cast<int>(nearest(*number * 2)));
    return EditResult::stored();
}

} // namespace pager
