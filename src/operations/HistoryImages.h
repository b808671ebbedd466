#pragma once

#include "core/AppState.h"
#include "history/HistoryRecord.h"
#include "operations/ImageReport.h"
#include "operations/TableCommands.h"

#include <optional>
#include <string>

namespace pager {

// An image from the history with the band and multiplier recognised from its
// bytes, as after a read (the start band where the bytes name none).
ImageSettings historyImageSettings(const EepromImage::Bytes& bytes);

// "history record 12, before": how the window's caption names an image of a record.
std::string historyImageCaption(const HistoryRecord& record, HistoryImage kind);

// What differs between the images a record keeps, one kept image against the
// next (before, written, read), field by field; a line when two are equal,
// a note when the record keeps fewer than two.
std::string historyDifferences(const HistoryRecord& record);

// Puts one image of a record into the editor as File > Open does: the band
// recognised, every editor refreshed, the caption naming the record. False,
// with nothing changed, when the record does not keep that image.
bool openHistoryImage(AppState& state, TableFrontEnd& frontEnd, const HistoryRecord& record, HistoryImage kind);

// Saves one image as a table file (band recognised); the save-failed
// message when it could not be saved.
std::optional<std::string> saveHistoryImage(const std::string& path, const EepromImage::Bytes& bytes);

} // namespace pager
