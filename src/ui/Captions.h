#pragma once

#include "core/LinkKind.h"

#include <QString>

namespace pager {

// The model and firmware version the program names in its captions.
inline constexpr char kModelAndVersion[] = "TQM07 V5.13";

// The main window's caption at start-up: "Zelk Ombrix USB TQM07 V5.13" for
// the USB board, "Zelk Ombrix TQM07 V5.13" for the parallel-port board.
QString mainWindowCaption(LinkKind kind);

// The About box's title: the model part of kModelAndVersion (its first six
// characters, "TQM07 ") followed by "(USB) Pager Programmer" for the USB
// board or " Pager Programmer" for the parallel-port board.
QString aboutTitle(LinkKind kind);

} // namespace pager
