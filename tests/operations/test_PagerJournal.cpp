// What a command's record says about the pager, and the journal on a real
// history file in a temporary folder.
#include "operations/PagerJournal.h"

#include "codecs/Identity.h"
#include "core/DefaultImage.h"
#include "files/FileTestSupport.h"
#include "history/HistoryStore.h"
#include "operations/BandSettings.h"

#include <gtest/gtest.h>

namespace pager {
namespace {

using namespace pager::testing;

// Builds a pager image tuned by band preset 4 that carries `serial` and a first capcode. A serial
// shorter than kSerialLength is padded with spaces. The checksum is stamped after the serial cells
// so that it covers them and the serial area reads as valid.
EepromImage pagerWithSerial(const std::string& serial, std::uint32_t capcode)
{
    AppState tuned(LinkKind::Usb); // the default image at 153 MHz in band 4
    tuned.image = DefaultImage();
    SpacingDisplay display;
    applyBandPreset(tuned, 4, 0, display);
    EepromImage image = tuned.image;
    for (int i = 0; i < kSerialLength; ++i)
        image.setCell(kSerialAddress + i, i < static_cast<int>(serial.size()) ? serial[static_cast<std::size_t>(i)] : ' ');
    stampSerialChecksum(image);
    setCapcodeValue(image, 0, capcode);
    return image;
}

TEST(PagerRecordTest, NamesThePagerFoundAndTheSettingsLeftInIt)
{
    AppState state(LinkKind::Usb);
    state.band = 4;
    const EepromImage before = pagerWithSerial("OLD12345678", 1111);
    const EepromImage written = pagerWithSerial("NEW12345678", 2222);

    // The record's serial and capcodes come from the pager as read back, the last image argument.
    // Its imageKinds list one entry for each image it was handed, in before, written, read order.
    const HistoryRecord record = pagerRecord(state, "/dev/ttyUSB1", HistoryCommand::Write, HistoryOutcome::Ok, "Verify Success!",
                                             before, written, written);
    // The serial read back is "NEW12345678" padded with a space by pagerWithSerial, yet the record
    // holds it without the pad.
    EXPECT_EQ(record.serial, "NEW12345678") << "the serial number the verified pager carries now";
    EXPECT_EQ(record.model, "TQM07");
    EXPECT_EQ(record.capcodes[0], 2222u) << "what it holds now";
    // The frequency is written in 10 Hz units, so "15300000" is the preset's 153 MHz.
    EXPECT_EQ(record.frequency, "15300000");
    EXPECT_EQ(record.port, "/dev/ttyUSB1");
    EXPECT_EQ(record.imageKinds, (std::vector{HistoryImage::Before, HistoryImage::Written, HistoryImage::Read}));
    // With no image read back, the record falls back to the image found before the write, which is
    // why the old serial shows.
    const HistoryRecord failed = pagerRecord(state, "/dev/ttyUSB1", HistoryCommand::Write, HistoryOutcome::Failed,
                                             "Write error!", before, written, std::nullopt);
    EXPECT_EQ(failed.serial, "OLD12345678") << "a failed write leaves the pager as it was found";

    // A new pager: blank bytes give no serial number and a model of dots.
    EepromImage blank;
    blank.bytes().fill(0xFF);
    const HistoryRecord fresh =
        pagerRecord(state, "/dev/ttyUSB1", HistoryCommand::Write, HistoryOutcome::Failed, "", blank, std::nullopt, std::nullopt);
    EXPECT_EQ(fresh.serial, "");
    EXPECT_EQ(fresh.model, ".....");
}

TEST(HistoryJournalTest, KeepsRecordsAsItsProgramOrSaysWhyNot)
{
    TempFolder folder;
    // The journal stamps HistoryProgram::Pagerctl on what it keeps, even though the record itself
    // never sets a program.
    HistoryJournal journal(folder.path("h/journal.sqlite"), HistoryProgram::Pagerctl);
    ASSERT_TRUE(journal.available()) << journal.unavailableReason();
    HistoryRecord record;
    // keep answers nullopt when the record was stored, and otherwise a reason.
    EXPECT_EQ(journal.keep(record), std::nullopt);
    EXPECT_EQ(journal.store()->get(record.id)->program, HistoryProgram::Pagerctl);

    // A plain file named "file" makes any path below it impossible to create, so this journal
    // cannot open.
    writeBytes(folder.path("file"), {1});
    HistoryJournal broken(folder.path("file/journal.sqlite"), HistoryProgram::Window);
    EXPECT_FALSE(broken.available());
    EXPECT_EQ(broken.store(), nullptr);
    EXPECT_NE(broken.unavailableReason().find(folder.path("file/journal.sqlite")), std::string::npos);
    // An unavailable journal stores nothing, and keep hands back the same reason the journal gave
    // when it failed to open.
    EXPECT_EQ(broken.keep(record), broken.unavailableReason());
    EXPECT_EQ(historyOffNote("Broken"), "Broken. The program goes on without history.");
}

} // namespace
} // namespace pager
