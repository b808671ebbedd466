#pragma once

namespace pager {

// The link to the programming board, whichever kind this build drives.
// Later operations (read, write, verify the image) join findBoard here.
class BoardLink {
public:
    virtual ~BoardLink() = default;
    // LinkFindBoard: looks for the board; true when one answered. Afterwards
    // the state's boardPort names the board or is empty.
    virtual bool findBoard() = 0;
};

} // namespace pager
