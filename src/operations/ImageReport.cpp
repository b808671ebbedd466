#include "operations/ImageReport.h"

#include "operations/BandSettings.h"

#include <algorithm>
#include <array>

namespace pager {

namespace {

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

std::vector<ReportField> imageReport(const ImageSettings& settings, ValueForm form)
{
    std::vector<ReportField> report;
    for (const Setting& setting : settingsTable()) {
        ReportField field;
        field.key = setting.key;
        field.name = setting.reportName;
        field.caption = setting.caption;
        field.page = setting.page;
        field.value = form == ValueForm::Exact ? setting.show(settings) : setting.shownInWindow(settings);
        field.isText = setting.isText();
        field.readOnly = setting.readOnly(settings);
        field.bits = setting.bits(settings);
        field.setting = &setting;
        field.bound = setting.bound;
        report.push_back(std::move(field));
    }
    return report;
}

std::vector<FieldDifference> imageDifferences(const ImageSettings& first, const ImageSettings& second,
                                             ValueForm form)
{
    const std::vector<ReportField> a = imageReport(first, form);
    const std::vector<ReportField> b = imageReport(second, form);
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
                                   a[i].isText, {}, {}, a[i].caption, a[i].setting};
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
                               hexByte(x), hexByte(y), "", address, false, {}, {}, "", nullptr});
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
    ImageDocument document{image, current.band, current.pllMultiplier};
    RecogniseBand(document);
    return {document.image, document.band, document.pllMultiplier};
}

} // namespace pager
