#include "operations/ImageReport.h"

#include "codecs/Alerts.h"
#include "codecs/Frequency.h"
#include "codecs/Identity.h"
#include "codecs/NumberText.h"
#include "codecs/PhraseCalled.h"
#include "codecs/Phrases.h"
#include "operations/BandSettings.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>

namespace pager {

namespace {

constexpr Byte kWholeByte = 0xFF;
constexpr int kFrequencyFirstAddress = 48; // digits, INCD, divider, layout mark, reference word
constexpr int kFrequencyLastAddress = 61;
constexpr int kReferenceHighAddress = 3;   // the 130 layout's reference word; 0 in the 137 layout
constexpr std::array<std::string_view, kCapcodeSlots> kCapcodeNames{"1st capcode", "2nd capcode", "3rd capcode",
                                                                    "4th capcode"};
constexpr int kFirstEnableIndex = 10; // chkCtl(10) to chkCtl(13)

std::vector<FieldBits> wholeBytes(int first, int last)
{
    std::vector<FieldBits> bits;
    for (int address = first; address <= last; ++address)
        bits.push_back({address, kWholeByte});
    return bits;
}

std::string onOff(bool on) { return on ? "on" : "off"; }

// "Capcode #1: Vibrate Then Beep" -> "capcode-1-vibrate-then-beep".
std::string keyOf(std::string_view name)
{
    std::string key;
    for (const char c : name) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        else if (!key.empty() && key.back() != '-')
            key += '-';
    }
    while (!key.empty() && key.back() == '-')
        key.pop_back();
    return key;
}

std::string bandText(int band)
{
    if (band < 0 || band >= kBandCount)
        return "none";
    return std::string(kBandPresets[static_cast<std::size_t>(band)].text);
}

// A list entry as the window shows it, or what the list would hold when the
// stored value is no entry's.
template <typename Texts>
std::string entryText(const Texts& texts, int index, std::string_view none)
{
    if (index < 0 || index >= static_cast<int>(texts.size()))
        return std::string(none);
    return std::string(trimSpaces(texts[static_cast<std::size_t>(index)]));
}

ReportField boundField(const BoundField& field, const EepromImage& image)
{
    ReportField report;
    report.key = keyOf(field.readableName());
    report.name = field.readableName();
    report.page = field.page;
    const int value = image.GetField(field.address, field.bit, field.width);
    report.value = field.isCheckBox() ? onOff(value != 0) : entryText(field.entries, value, "none");
    report.bits = {{field.address, static_cast<Byte>(((1 << field.width) - 1) << field.bit)}};
    report.kind = SettingKind::Bound;
    report.bound = &field;
    return report;
}

ReportField field(std::string key, std::string name, Page page, std::string value, std::vector<FieldBits> bits,
                  SettingKind kind, int index = 0)
{
    ReportField report;
    report.key = std::move(key);
    report.name = std::move(name);
    report.page = page;
    report.value = std::move(value);
    report.bits = std::move(bits);
    report.kind = kind;
    report.index = index;
    return report;
}

std::string tuneText(const EepromImage& image, int row)
{
    const int index = tuneListIndex(image, row);
    if (index < 0)
        return "code " + std::to_string(image.cell(tuneAddress(row)));
    return std::string(kTuneTable[static_cast<std::size_t>(index)].text);
}

void addCodeAndFeatures(std::vector<ReportField>& report, const ImageSettings& settings)
{
    const EepromImage& image = settings.image;
    constexpr Page page = Page::CodeAndFeatures;
    const PllReading reading = decodePll(image, settings.band, settings.pllMultiplier, 0.0f);

    report.push_back(field("band", "Range Of Frequency", page, bandText(settings.band), {}, SettingKind::Band));
    report.push_back(field("multiplier", "MUTL", page, reading.mutl, {}, SettingKind::Multiplier));
    std::vector<FieldBits> frequencyBits = wholeBytes(kFrequencyFirstAddress, kFrequencyLastAddress);
    if (layoutOfBand(settings.band) != SynthLayout::Direct)
        frequencyBits.insert(frequencyBits.begin(), {kReferenceHighAddress, kWholeByte});
    report.push_back(field("frequency", "Frequency Of Pager", page, reading.frequencyText, std::move(frequencyBits),
                           SettingKind::Frequency));
    report.push_back(field("spacing", "Channel", page, reading.channel, {}, SettingKind::Spacing));

    for (int slot = 0; slot < kCapcodeSlots; ++slot) {
        const int first = capcodeAddress(slot);
        report.push_back(field("capcode" + std::to_string(slot + 1), std::string(kCapcodeNames[slot]), page,
                               capcodeText(image, slot),
                               {{first, 0x7F}, {first + 1, kWholeByte}, {first + 2, kWholeByte}},
                               SettingKind::Capcode, slot));
        if (const BoundField* enable = findBoundField(BoundField::Kind::CheckBox, kFirstEnableIndex + slot))
            report.push_back(boundField(*enable, image));
    }
    for (const BoundField& bound : boundFields())
        if (bound.page == page && !(bound.isCheckBox() && bound.index >= kFirstEnableIndex
                                    && bound.index < kFirstEnableIndex + kCapcodeSlots))
            report.push_back(boundField(bound, image));

    report.push_back(field("baud-rate", "POCSAG Signal Baud Rate", page,
                           entryText(kBaudTexts, baudListIndex(image), "none"), {{kBaudAddress, 0x30}},
                           SettingKind::BaudRate));
    ReportField serial = field("serial-number", "Serial Number", page, serialText(image),
                               wholeBytes(kSerialAddress, kSerialCheckLowAddress), SettingKind::SerialNumber);
    serial.isText = true;
    report.push_back(std::move(serial));
}

void addAlertAndPhase(std::vector<ReportField>& report, const EepromImage& image)
{
    constexpr Page page = Page::AlertAndPhase;
    report.push_back(field("password", "Password Code", page, passwordText(image),
                           wholeBytes(kPasswordAddress, kPasswordAddress + kPasswordDigits - 1),
                           SettingKind::Password));
    report.push_back(field("password-modification", "Password Modification Enable", page,
                           onOff(passwordModificationOn(image)), wholeBytes(kPasswordModificationAddress,
                                                                            kPasswordModificationAddress),
                           SettingKind::PasswordModification));
    for (const BoundField& bound : boundFields())
        if (bound.page == page)
            report.push_back(boundField(bound, image));

    constexpr int kOptionAddress = 32;
    constexpr int kTimeAddress = 36;
    report.push_back(field("out-of-service-time", "Out Of Service Time", page,
                           entryText(kOutOfServiceTexts, outOfServiceListIndex(image), "none"),
                           {{kOptionAddress, 0x01}, {kTimeAddress, 0x30}}, SettingKind::OutOfServiceTime));
    report.push_back(field("sequential-lock-time", "Sequential Lock Time", page,
                           entryText(kSequentialLockTexts, sequentialLockListIndex(image), "none"),
                           {{kOptionAddress, 0x02}, {kTimeAddress, 0x03}}, SettingKind::SequentialLockTime));
    report.push_back(field("battery-saving", "Battery Saving Without Time", page, onOff(batterySavingOn(image)),
                           wholeBytes(kBatterySavingAddress, kBatterySavingAddress), SettingKind::BatterySaving));
    report.push_back(field("phrase-called", "Code Of Phrase Called", page, phraseCalledText(image),
                           wholeBytes(kPhraseCalledAddress, kPhraseCalledAddress), SettingKind::PhraseCalled));
    for (int phrase = 0; phrase < kPhraseCount; ++phrase) {
        const std::string number = std::to_string(kFirstPhraseNumber + phrase);
        ReportField text = field("phrase" + number, "Phrase " + number, page, phraseText(image, phrase),
                                 wholeBytes(phraseAddress(phrase), phraseAddress(phrase) + kPhraseLength - 1),
                                 SettingKind::Phrase, phrase);
        text.isText = true;
        report.push_back(std::move(text));
    }
}

void addMusicAndTone(std::vector<ReportField>& report, const EepromImage& image)
{
    constexpr Page page = Page::MusicAndTone;
    for (int row = 0; row < kCapcodeRows; ++row) {
        const std::string number = std::to_string(row + 1);
        const std::string rowName = "Capcode #" + number + ": ";
        const int box = kFirstMusicLengthBox + row;
        report.push_back(field("music-type" + number, rowName + "Music Type", page, tuneText(image, row),
                               wholeBytes(tuneAddress(row), tuneAddress(row)), SettingKind::MusicType, row));
        report.push_back(field("music-length" + number, rowName + "Music Length", page,
                               musicLengthText(image, box),
                               wholeBytes(musicLengthAddress(box), musicLengthAddress(box)),
                               SettingKind::MusicLength, row));
        for (const BoundField& bound : boundFields())
            if (bound.page == page && bound.frame == "Capcode #" + number + ":")
                report.push_back(boundField(bound, image));
    }
}

bool ownsDifferingBits(const ReportField& field, const EepromImage& a, const EepromImage& b)
{
    return std::ranges::any_of(field.bits, [&](const FieldBits& bits) {
        return ((a.cell(bits.address) ^ b.cell(bits.address)) & bits.mask) != 0;
    });
}

// The differing bytes a field owns: "address 48: 01, address 52: 00".
std::string byteDetail(const ReportField& field, const EepromImage& own, const EepromImage& other)
{
    std::string detail;
    for (const FieldBits& bits : field.bits) {
        if (((own.cell(bits.address) ^ other.cell(bits.address)) & bits.mask) == 0)
            continue;
        if (!detail.empty())
            detail += ", ";
        detail += "address " + std::to_string(bits.address) + ": " + hexByte(own.cell(bits.address));
    }
    return detail;
}

// The fields of both sides by key; the bits of a field are those it has on
// either side (the frequency takes address 3 only in bands 4 and 5).
std::vector<FieldBits> bitsOnEitherSide(const ReportField& a, const ReportField& b)
{
    std::vector<FieldBits> bits = a.bits;
    for (const FieldBits& more : b.bits) {
        const auto same = std::ranges::find_if(bits, [&](const FieldBits& f) { return f.address == more.address; });
        if (same == bits.end())
            bits.push_back(more);
        else
            same->mask = static_cast<Byte>(same->mask | more.mask);
    }
    return bits;
}

} // namespace

std::string hexByte(Byte value)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return {kDigits[value >> 4], kDigits[value & 0x0F]};
}

std::vector<ReportField> imageReport(const ImageSettings& settings)
{
    std::vector<ReportField> report;
    addCodeAndFeatures(report, settings);
    addAlertAndPhase(report, settings.image);
    addMusicAndTone(report, settings.image);
    return report;
}

std::vector<FieldDifference> imageDifferences(const ImageSettings& first, const ImageSettings& second)
{
    const std::vector<ReportField> a = imageReport(first);
    const std::vector<ReportField> b = imageReport(second);
    std::array<Byte, EepromImage::kSize> covered{};
    std::vector<FieldDifference> differences;

    // Both reports list the same fields in the same order; only their values and the
    // frequency's bits depend on the image and the band.
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        ReportField joined = a[i];
        joined.bits = bitsOnEitherSide(a[i], b[i]);
        for (const FieldBits& bits : joined.bits)
            covered[static_cast<std::size_t>(bits.address)] |= bits.mask;

        const bool bytesDiffer = ownsDifferingBits(joined, first.image, second.image);
        if (!bytesDiffer && a[i].value == b[i].value)
            continue;
        FieldDifference difference{a[i].name, a[i].page, a[i].value, b[i].value, a[i].key, std::nullopt,
                                   a[i].isText, {}, {}};
        if (a[i].value == b[i].value) {
            // Same text from different bytes: say which bytes.
            difference.firstBytes = byteDetail(joined, first.image, second.image);
            difference.secondBytes = byteDetail(joined, second.image, first.image);
        }
        differences.push_back(std::move(difference));
    }

    for (int address = 0; address < EepromImage::kSize; ++address) {
        const Byte x = first.image.cell(address);
        const Byte y = second.image.cell(address);
        if (((x ^ y) & ~covered[static_cast<std::size_t>(address)] & 0xFF) == 0)
            continue;
        const ImageArea& area = imageAreaAt(address);
        differences.push_back({std::string(area.name) + " (address " + std::to_string(address) + ")", area.page,
                               hexByte(x), hexByte(y), "", address, false, {}, {}});
    }
    return differences;
}

std::string differenceLine(const FieldDifference& difference, std::string_view firstSide,
                           std::string_view secondSide)
{
    auto shown = [&](const std::string& value, const std::string& bytes) {
        std::string text = difference.isText ? "\"" + value + "\"" : value.empty() ? "(empty)" : value;
        return bytes.empty() ? text : text + " (" + bytes + ")";
    };
    const std::string_view page = difference.page == Page::None ? "no page" : pageName(difference.page);
    return "[" + std::string(page) + "] " + difference.name + ": " + std::string(firstSide) + " "
           + shown(difference.first, difference.firstBytes) + ", " + std::string(secondSide) + " "
           + shown(difference.second, difference.secondBytes);
}

std::string differencesText(const std::vector<FieldDifference>& differences, std::string_view firstSide,
                            std::string_view secondSide)
{
    std::string text;
    for (const FieldDifference& difference : differences)
        text += differenceLine(difference, firstSide, secondSide) + "\n";
    return text;
}

ImageSettings recognisedSettings(const EepromImage& image, const ImageSettings& current)
{
    AppState state(LinkKind::Usb);
    state.image = image;
    state.band = current.band;
    state.pllMultiplier = current.pllMultiplier;
    RecogniseBand(state);
    return {state.image, state.band, state.pllMultiplier};
}

} // namespace pager
